# Sound effects and music are synthesised at build time by our own tool.
add_executable(juicejar-synth tools/sound/synth.cpp)
set_target_properties(juicejar-synth PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(JJ_SOUND_STAMP ${CMAKE_BINARY_DIR}/sound.stamp)
# The music ships as Ogg Vorbis (a tenth of the WAV's size), which the game streams instead of
# decoding it whole; Debian's vorbis-tools gives the encoder.
find_program(JJ_OGGENC oggenc)
set(JJ_BGM ${JJ_GEN_ASSETS}/audio/bgm/bg)
if(JJ_OGGENC)
  set(JJ_ENCODE_MUSIC
    COMMAND ${JJ_OGGENC} -Q -q 4 -o ${JJ_BGM}.ogg ${JJ_BGM}.wav
    COMMAND ${CMAKE_COMMAND} -E rm -f ${JJ_BGM}.wav)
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
