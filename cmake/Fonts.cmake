# The UI's CJK-capable font comes from a Debian package (fonts-wqy-microhei) and is copied into
# the build-time assets, where Resources finds it as "fonts/wqy-microhei".
set(JJ_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(JJ_FONT_OUTPUT ${JJ_GEN_ASSETS}/fonts/wqy-microhei.ttc)
if(EXISTS ${JJ_FONT_SOURCE})
  add_custom_command(
    OUTPUT ${JJ_FONT_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${JJ_GEN_ASSETS}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${JJ_FONT_SOURCE} ${JJ_FONT_OUTPUT}
    DEPENDS ${JJ_FONT_SOURCE}
    COMMENT "Copying the UI font")
  add_custom_target(jj_fonts ALL DEPENDS ${JJ_FONT_OUTPUT})
else()
  message(WARNING "UI font ${JJ_FONT_SOURCE} missing: install fonts-wqy-microhei (scripts/jj.sh does)")
endif()
