# Sound effects and music are synthesised at build time by our own tool.
add_executable(juicejar-synth tools/sound/synth.cpp)
set_target_properties(juicejar-synth PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(JJ_SOUND_STAMP ${CMAKE_BINARY_DIR}/sound.stamp)
add_custom_command(
  OUTPUT ${JJ_SOUND_STAMP}
  COMMAND juicejar-synth ${JJ_GEN_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E touch ${JJ_SOUND_STAMP}
  DEPENDS juicejar-synth
  COMMENT "Synthesising sounds")
add_custom_target(jj_sounds ALL DEPENDS ${JJ_SOUND_STAMP})
