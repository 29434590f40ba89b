# The UI's CJK-capable font comes from a Debian package (fonts-wqy-microhei). At build time it is
# cut down to the characters of the shipped tables and the sources' texts (fontTools, Debian's
# python3-fonttools) and written into the build-time assets, where Resources finds it as
# "fonts/wqy-microhei"; without fontTools the whole font is copied.
set(JJ_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
find_program(JJ_PYTHON3 NAMES python3 HINTS /usr/bin)
set(JJ_FONTTOOLS OFF)
if(JJ_PYTHON3)
  execute_process(COMMAND ${JJ_PYTHON3} -c "import fontTools.subset" RESULT_VARIABLE jj_fonttools_missing
                  OUTPUT_QUIET ERROR_QUIET)
  if(jj_fonttools_missing EQUAL 0)
    set(JJ_FONTTOOLS ON)
  endif()
endif()
if(NOT EXISTS ${JJ_FONT_SOURCE})
  message(WARNING "UI font ${JJ_FONT_SOURCE} missing: install fonts-wqy-microhei (scripts/jj.sh does)")
elseif(JJ_FONTTOOLS)
  set(JJ_FONT_OUTPUT ${JJ_GEN_ASSETS}/fonts/wqy-microhei.ttf)
  file(GLOB_RECURSE JJ_FONT_TEXTS CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/assets/*.csv ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/assets/*.txt
       ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
  add_custom_command(
    OUTPUT ${JJ_FONT_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${JJ_GEN_ASSETS}/fonts
    COMMAND ${CMAKE_COMMAND} -E rm -f ${JJ_GEN_ASSETS}/fonts/wqy-microhei.ttc
    COMMAND ${JJ_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/fonts/subset.py ${JJ_FONT_SOURCE} ${JJ_FONT_OUTPUT}
            ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/src
    DEPENDS ${JJ_FONT_SOURCE} ${CMAKE_SOURCE_DIR}/tools/fonts/subset.py ${JJ_FONT_TEXTS}
    COMMENT "Cutting the UI font down to the game's characters")
  add_custom_target(jj_fonts ALL DEPENDS ${JJ_FONT_OUTPUT})
else()
  message(WARNING "fontTools is missing: the whole UI font ships (install python3-fonttools; scripts/jj.sh does)")
  set(JJ_FONT_OUTPUT ${JJ_GEN_ASSETS}/fonts/wqy-microhei.ttc)
  add_custom_command(
    OUTPUT ${JJ_FONT_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${JJ_GEN_ASSETS}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${JJ_FONT_SOURCE} ${JJ_FONT_OUTPUT}
    DEPENDS ${JJ_FONT_SOURCE}
    COMMENT "Copying the UI font")
  add_custom_target(jj_fonts ALL DEPENDS ${JJ_FONT_OUTPUT})
endif()
