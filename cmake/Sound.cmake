# Sound effects and music are synthesised at build time by our own tool.
add_executable(juicejar-synth tools/sound/synth.cpp)
set_target_properties(juicejar-synth PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(JJ_SOUND_STAMP ${CMAKE_BINARY_DIR}/sound.stamp)
# The music ships as Ogg Vorbis (a tenth of the WAV's size), which the game streams instead of
# decoding it whole; Debian's vorbis-tools gives the encoder.
# The synthesised WAV is kept outside the shipped assets for the tests of the synthesis.
find_program(JJ_OGGENC oggenc)
set(JJ_BGM ${JJ_GEN_ASSETS}/audio/bgm/bg)
set(JJ_MUSIC_WAV ${CMAKE_BINARY_DIR}/sound-src/bg.wav)
if(JJ_OGGENC)
  set(JJ_ENCODE_MUSIC
    COMMAND ${JJ_OGGENC} -Q -q 4 -o ${JJ_BGM}.ogg ${JJ_BGM}.wav
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/sound-src
    COMMAND ${CMAKE_COMMAND} -E rename ${JJ_BGM}.wav ${JJ_MUSIC_WAV})
else()
  message(WARNING "oggenc is missing: the music ships as WAV and is decoded whole (install vorbis-tools; scripts/jj.sh does)")
endif()
add_custom_command(
  OUTPUT ${JJ_SOUND_STAMP}
  COMMAND juicejar-synth ${JJ_GEN_ASSETS}
  ${JJ_ENCODE_MUSIC}
  COMMAND ${CMAKE_COMMAND} -E touch ${JJ_SOUND_STAMP}
  DEPENDS juicejar-synth
  COMMENT "Synthesising sounds")
add_custom_target(jj_sounds ALL DEPENDS ${JJ_SOUND_STAMP})

function(jj_sound_wire_tests)
  if(TARGET test_engine)
    target_compile_definitions(test_engine PRIVATE JJ_MUSIC_WAV="${JJ_MUSIC_WAV}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL jj_sound_wire_tests)
