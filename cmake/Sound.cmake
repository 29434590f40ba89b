# Sound effects and music are synthesised at build time by our own tool.
add_executable(juicejar-synth tools/sound/synth.cpp)
set_target_properties(juicejar-synth PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(JJ_SOUND_STAMP ${CMAKE_BINARY_DIR}/sound.stamp)
# Sounds ship as Ogg Vorbis (a tenth of the WAVs' size); the music is streamed from it instead of
# decoded whole. Debian's vorbis-tools gives the encoder. The synthesised WAVs are kept outside
# the shipped assets, in sound-src, for the tests of the synthesis.
find_program(JJ_OGGENC oggenc)
set(JJ_SOUND_SRC ${CMAKE_BINARY_DIR}/sound-src)
if(JJ_OGGENC)
  set(JJ_ENCODE_MUSIC
    COMMAND ${CMAKE_COMMAND} -DOGGENC=${JJ_OGGENC} -DROOT=${JJ_GEN_ASSETS}/audio -DKEEP=${JJ_SOUND_SRC}
            -P ${CMAKE_SOURCE_DIR}/cmake/EncodeSounds.cmake)
else()
  message(WARNING "oggenc is missing: the sounds ship as WAV and the music is decoded whole (install vorbis-tools; scripts/jj.sh does)")
endif()
add_custom_command(
  OUTPUT ${JJ_SOUND_STAMP}
  COMMAND juicejar-synth ${JJ_GEN_ASSETS}
  ${JJ_ENCODE_MUSIC}
  COMMAND ${CMAKE_COMMAND} -E touch ${JJ_SOUND_STAMP}
  DEPENDS juicejar-synth ${CMAKE_SOURCE_DIR}/cmake/EncodeSounds.cmake
  COMMENT "Synthesising sounds")
add_custom_target(jj_sounds ALL DEPENDS ${JJ_SOUND_STAMP})

function(jj_sound_wire_tests)
  if(TARGET test_engine)
    target_compile_definitions(test_engine PRIVATE JJ_SOUND_SRC="${JJ_SOUND_SRC}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL jj_sound_wire_tests)
