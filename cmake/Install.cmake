# What a Linux desktop expects beside the programs: launcher entries, icons in the hicolor theme,
# AppStream metadata, manual pages and the package's copyright and changelog. The sources are in
# packaging/; icons and manual pages are made at build time from the game's art and from the
# programs' own --help.
set(JJ_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(JJ_APP_IDS org.juicejar.JuiceJar org.juicejar.Orvello)
set(JJ_WEB_URL "https://juicejar.example" CACHE STRING
    "Address where the project's pages are published; the metainfo's screenshots are under <address>/screenshots")

# The top entry of the Debian changelog is the release: its version must be the project's, and
# its date is the release date of the metainfo and the manual pages.
file(STRINGS ${JJ_PACKAGING}/debian/changelog jj_changelog_top LIMIT_COUNT 1)
file(STRINGS ${JJ_PACKAGING}/debian/changelog jj_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT jj_changelog_top MATCHES "^juicejar \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/debian/changelog: the top entry is not juicejar (${PROJECT_VERSION})")
endif()
if(NOT jj_changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/debian/changelog: the top entry's date is not in the Debian form")
endif()
set(jj_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND jj_months ${CMAKE_MATCH_2} jj_month)
math(EXPR jj_month "${jj_month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${CMAKE_MATCH_1}" jj_day_digits)
set(jj_day ${CMAKE_MATCH_1})
if(jj_day_digits EQUAL 1)
  set(jj_day 0${jj_day})
endif()
if(jj_month LESS 10)
  set(jj_month 0${jj_month})
endif()
set(JJ_RELEASE_DATE ${CMAKE_MATCH_3}-${jj_month}-${jj_day})

# Data is found relative to the executable (Resources.cpp), so a relocated prefix still works.
file(RELATIVE_PATH JJ_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/juicejar)
set_property(SOURCE src/engine/core/Resources.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  JJ_DATA_FROM_BIN="${JJ_DATA_FROM_BIN}")

set(JJ_DESKTOP_OUT ${CMAKE_BINARY_DIR}/desktop)
file(MAKE_DIRECTORY ${JJ_DESKTOP_OUT}/icons ${JJ_DESKTOP_OUT}/man ${JJ_DESKTOP_OUT}/doc)
foreach(id IN LISTS JJ_APP_IDS)
  configure_file(${JJ_PACKAGING}/linux/${id}.metainfo.xml.in ${JJ_DESKTOP_OUT}/${id}.metainfo.xml @ONLY)
endforeach()

# Icons: one SVG composed from the sprites' SVGs, rasterised at the sizes the hicolor theme asks.
set(JJ_ICON_SIZES 48 64 128 256 512)
find_program(JJ_PYTHON3 NAMES python3 HINTS /usr/bin)
if(NOT JJ_PYTHON3)
  message(FATAL_ERROR "python3 is missing: the icons and the manual pages are made with it")
endif()
set(jj_icon_outputs)
foreach(pair "org.juicejar.JuiceJar;juicejar" "org.juicejar.Orvello;orvello")
  list(GET pair 0 id)
  list(GET pair 1 program)
  set(recipe ${JJ_PACKAGING}/linux/${program}-icon.json)
  # The recipe names sprites, wherever under assets/ their SVGs are kept.
  file(READ ${recipe} recipe_text)
  string(REGEX MATCHALL "\"sprite\": *\"[^\"]+\"" recipe_sprites "${recipe_text}")
  file(GLOB_RECURSE art_svgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.svg)
  set(sprite_sources)
  foreach(entry IN LISTS recipe_sprites)
    string(REGEX REPLACE ".*\"([^\"]+)\"$" "\\1" sprite "${entry}")
    set(matches ${art_svgs})
    list(FILTER matches INCLUDE REGEX "/${sprite}\\.svg$")
    list(APPEND sprite_sources ${matches})
  endforeach()
  set(svg ${JJ_DESKTOP_OUT}/icons/${id}.svg)
  add_custom_command(
    OUTPUT ${svg}
    COMMAND ${JJ_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/icon/compose.py ${recipe} ${CMAKE_SOURCE_DIR}/assets ${svg}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/icon/compose.py ${recipe} ${sprite_sources}
    COMMENT "Composing the icon ${id}"
    VERBATIM)
  list(APPEND jj_icon_outputs ${svg})
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size IN LISTS JJ_ICON_SIZES)
    set(png ${JJ_DESKTOP_OUT}/icons/${size}/${id}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${JJ_DESKTOP_OUT}/icons/${size}
      COMMAND ${JJ_RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rasterising the icon ${id} at ${size} px"
      VERBATIM)
    list(APPEND jj_icon_outputs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${JJ_PACKAGING}/linux/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${JJ_DESKTOP_OUT}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()
add_custom_target(jj_icons ALL DEPENDS ${jj_icon_outputs})

# Manual pages (section 6, games) from each program's --help, so they list what it takes.
set(jj_man_outputs)
foreach(entry "juicejar|tap groups of fruits to fill the juice cups"
              "orvello|the Juice Jar companion: fruits, juices and a quiz")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 summary)
  set(page ${JJ_DESKTOP_OUT}/man/${program}.6.gz)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${JJ_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/man/manpage.py --exe $<TARGET_FILE:${program}>
            --name ${program} --section 6 --summary ${summary} --date ${JJ_RELEASE_DATE}
            --extra ${JJ_PACKAGING}/linux/${program}.man.txt --out ${page}
    DEPENDS ${program} ${CMAKE_SOURCE_DIR}/tools/man/manpage.py ${JJ_PACKAGING}/linux/${program}.man.txt
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  list(APPEND jj_man_outputs ${page})
endforeach()
add_custom_target(jj_man ALL DEPENDS ${jj_man_outputs})
install(FILES ${jj_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Debian keeps a package's copyright and changelog (compressed without a time stamp) in its doc
# folder; the plain install carries them too.
set(jj_changelog_gz ${JJ_DESKTOP_OUT}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${jj_changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E copy ${JJ_PACKAGING}/debian/changelog ${JJ_DESKTOP_OUT}/doc/changelog
  COMMAND gzip -9nf ${JJ_DESKTOP_OUT}/doc/changelog
  DEPENDS ${JJ_PACKAGING}/debian/changelog
  VERBATIM)
add_custom_target(jj_doc ALL DEPENDS ${jj_changelog_gz})
install(FILES ${JJ_PACKAGING}/debian/copyright ${jj_changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/juicejar)

# The install test reads the build itself: every preset that has tests runs it.
# The window class test reads the class of a real window through Xlib.
function(jj_window_class_wire_test)
  find_package(X11)
  if(TARGET test_engine AND X11_FOUND)
    target_link_libraries(test_engine PRIVATE X11::X11)
    target_compile_definitions(test_engine PRIVATE JJ_TEST_X11)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL jj_window_class_wire_test)

function(jj_install_wire_tests)
  # The thread sanitizer's build makes only its suites, not the programs.
  if(NOT JJ_BUILD_TESTS OR JJ_TSAN)
    return()
  endif()
  add_test(NAME install COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(install PROPERTIES LABELS install TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL jj_install_wire_tests)
