# The browser build (preset "web", Emscripten's toolchain). SDL2 and its add-ons, FreeType, Box2D
# and SQLite come from Debian's source packages, built by scripts/web-deps.sh into JJ_WEB_DEPS;
# glm and nlohmann/json are Debian's headers copied there. The build-time assets (atlases,
# sounds, the cut font) are made by a desktop build's tools and taken from JJ_WEB_HOST_ASSETS.
# The result is a folder any static web server can serve: build/web/site.
set(JJ_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the browser (scripts/web-deps.sh)")
set(JJ_WEB_HOST_ASSETS "" CACHE PATH "A desktop build's bin/assets-gen")
if(NOT EXISTS "${JJ_WEB_DEPS}/.complete")
  message(FATAL_ERROR "JJ_WEB_DEPS (${JJ_WEB_DEPS}) holds no finished dependency build: run scripts/jj.sh web")
endif()
if(NOT IS_DIRECTORY "${JJ_WEB_HOST_ASSETS}/atlas")
  message(FATAL_ERROR "JJ_WEB_HOST_ASSETS (${JJ_WEB_HOST_ASSETS}) holds no generated assets: run scripts/jj.sh web")
endif()
# Ahead of Emscripten's sysroot, whose SDL2 package file stands for its own download-only port.
list(PREPEND CMAKE_PREFIX_PATH ${JJ_WEB_DEPS})
list(PREPEND CMAKE_FIND_ROOT_PATH ${JJ_WEB_DEPS})
set(SDL2_DIR ${JJ_WEB_DEPS}/lib/cmake/SDL2 CACHE PATH "SDL2 built for the browser" FORCE)
set(SQLite3_INCLUDE_DIR ${JJ_WEB_DEPS}/include)
set(SQLite3_LIBRARY ${JJ_WEB_DEPS}/lib/libsqlite3.a)

# Only static libraries were built: the usual target names stand for them.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
# SDL2_image decodes PNG and JPEG with its bundled stb_image here, yet its package file still
# asks for libjpeg and libpng: empty stand-ins answer that.
foreach(lib JPEG PNG)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2_image CONFIG REQUIRED)
foreach(lib SDL2 SDL2_mixer SDL2_ttf SDL2_image)
  if(lib STREQUAL "SDL2")
    set(ns SDL2)
  else()
    set(ns ${lib})
  endif()
  if(NOT TARGET ${ns}::${lib} AND TARGET ${ns}::${lib}-static)
    add_library(${ns}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${ns}::${lib} INTERFACE ${ns}::${lib}-static)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${JJ_WEB_DEPS}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${JJ_WEB_DEPS}/include)

# wasm-ld, like lld, finds symbols in archives in any order; the floors' rescan group is a no-op.
set(CMAKE_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
set(CMAKE_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)

# Emscripten's own SDL 1 must stay out of the include path and the link.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)
# Bad saved data and bad tables are reported by exceptions that the code catches: keep them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Emscripten's libc++ has coroutines only under std::experimental; web/include maps them into std.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A routine that ends hands over to the one awaiting it by a tail call (symmetric transfer):
# WebAssembly's tail calls, in every current browser.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# clang reads typeid(*component) through a smart pointer as an expression with effects; it has none.
add_compile_options(-Wno-potentially-evaluated-expression)

function(jj_web_site)
  set(site ${CMAKE_BINARY_DIR}/site)
  set_target_properties(juicejar PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site})
  target_sources(juicejar PRIVATE ${CMAKE_SOURCE_DIR}/src/app/juicejar/WebPage.cpp)
  set(assets ${CMAKE_SOURCE_DIR}/assets)
  target_link_options(juicejar PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sFETCH=1 -lidbfs.js -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js --js-library ${CMAKE_SOURCE_DIR}/web/library.js
    # The shipped assets without the art's drawings (as installed), and the generated ones beside them.
    "SHELL:--preload-file ${assets}@/assets" "SHELL:--exclude-file *.svg"
    "SHELL:--exclude-file *README.md" "SHELL:--preload-file ${JJ_WEB_HOST_ASSETS}@/assets-gen")
  set_property(TARGET juicejar APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/library.js)
  # The page and its manifest beside the program, and the game's own documents under docs/
  # (the game opens them there in a new tab).
  file(GLOB page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
  file(GLOB docs CONFIGURE_DEPENDS ${assets}/docs/*)
  set(copied)
  foreach(file IN LISTS page docs)
    get_filename_component(name ${file} NAME)
    if(file IN_LIST docs)
      set(name docs/${name})
    endif()
    add_custom_command(OUTPUT ${site}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${site}/${name}
      DEPENDS ${file} VERBATIM)
    list(APPEND copied ${site}/${name})
  endforeach()
  # The home-screen icons, rasterised from the game's own art.
  find_program(JJ_RSVG_CONVERT rsvg-convert REQUIRED)
  set(icon_svg ${CMAKE_SOURCE_DIR}/web/icon.svg)
  foreach(size 192 512)
    add_custom_command(OUTPUT ${site}/icon-${size}.png
      COMMAND ${JJ_RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${site}/icon-${size}.png ${icon_svg}
      DEPENDS ${icon_svg} VERBATIM)
    list(APPEND copied ${site}/icon-${size}.png)
  endforeach()
  add_custom_target(jj_web_page ALL DEPENDS ${copied})
  add_dependencies(juicejar jj_web_page)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL jj_web_site)
