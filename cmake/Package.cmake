# The Debian package, made by CPack from the install rules (`cpack --preset package`, or
# scripts/jj.sh package). Depends is computed by dpkg-shlibdeps from the libraries the programs
# link, so it follows whatever the build linked, plus those they open at run time, listed in
# packaging/debian/runtime-libraries.
set(JJ_PACKAGE_MAINTAINER "The Juice Jar developers <packages@juicejar.example>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME juicejar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Juice Jar developers")
set(CPACK_PACKAGE_CONTACT ${JJ_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${JJ_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${JJ_WEB_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/debian/runtime-libraries jj_runtime_libraries REGEX "^[^#]")
# A line added there reaches Depends without a fresh configure.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/runtime-libraries)
set(CPACK_DEBIAN_PACKAGE_DEPENDS)
foreach(line IN LISTS jj_runtime_libraries)
  string(FIND "${line}" " " space)
  math(EXPR space "${space} + 1")
  string(SUBSTRING "${line}" ${space} -1 dep)
  string(STRIP "${dep}" dep)
  list(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS "${dep}")
endforeach()
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Control files as dpkg-deb wants them (0644), not as they happened to be written.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The first line is the synopsis, the rest the long description (CPack indents it and marks
# the empty line as Debian wants).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "casual puzzle game: tap groups of fruits to fill juice cups
Fruits fall into a glass jar and settle. Tap a fruit, and it bursts together
with every touching fruit of its kind; their juice flies into the cups that
stand for the level's tasks. Fill every cup to pass the level and count its
stars. Large groups leave bombs, four props help when the board is stuck, and
thirteen levels run through four themes.

The package also holds Orvello, the game's companion app: a catalogue of
fruits, juices and recommendations with a two-answer quiz.")

include(CPack)

# The package test makes a package from the build it belongs to; not under the sanitizers, whose
# runtimes such a package would depend on.
function(jj_package_wire_tests)
  if(NOT JJ_BUILD_TESTS OR JJ_SANITIZE OR JJ_TSAN)
    return()
  endif()
  add_test(NAME package COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/package_test.sh --build ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(package PROPERTIES LABELS install TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL jj_package_wire_tests)
