# Artwork is drawn as SVG in assets/art/src/<Atlas>/<sprite>.svg. Each SVG is rasterised with
# rsvg-convert at its own width and height, and each folder is packed by our own tool into
# ${JJ_GEN_ASSETS}/atlas/<Atlas>.png + <Atlas>.atlas.json. Only changed sources are redone.
# The packed RGBA image stays in the build tree (${JJ_ART_RASTER}/atlas); what ships is that image
# quantised by pngquant to 8-bit colour, its sprites' edge colours kept in a few extra entries.
find_program(JJ_RSVG_CONVERT rsvg-convert)
if(NOT JJ_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing: install librsvg2-bin (scripts/jj.sh installs it)")
endif()
find_program(JJ_PNGQUANT pngquant)
if(NOT JJ_PNGQUANT)
  message(FATAL_ERROR "pngquant is missing: install pngquant (scripts/jj.sh installs it)")
endif()
find_package(ZLIB REQUIRED)
# Transparent entries for the edge colours; the quantiser gets the rest of the 256.
set(JJ_ATLAS_RING_COLOURS 32)
math(EXPR jj_atlas_colours "256 - ${JJ_ATLAS_RING_COLOURS}")

add_library(jj_atlaspack STATIC tools/atlas/AtlasPacker.cpp tools/atlas/Palette.cpp)
target_include_directories(jj_atlaspack PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(jj_atlaspack PUBLIC ZLIB::ZLIB)
# The packer and the palette step run on every build of every preset: optimised even in debug ones.
target_compile_options(jj_atlaspack PRIVATE -O2)

add_executable(juicejar-atlas tools/atlas/main.cpp)
target_link_libraries(juicejar-atlas PRIVATE jj_atlaspack SDL2_image::SDL2_image SDL2::SDL2
  nlohmann_json::nlohmann_json)
target_compile_options(juicejar-atlas PRIVATE -O2)
set_target_properties(juicejar-atlas PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(JJ_ART_SRC ${CMAKE_SOURCE_DIR}/assets/art/src)
set(JJ_ART_RASTER ${CMAKE_BINARY_DIR}/art)
set(JJ_ATLAS_OUT ${JJ_GEN_ASSETS}/atlas)
set(JJ_ATLAS_MASTER ${JJ_ART_RASTER}/atlas)
file(MAKE_DIRECTORY ${JJ_ATLAS_OUT} ${JJ_ATLAS_MASTER})

file(GLOB jj_art_folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${JJ_ART_SRC}/*)
set(jj_art_outputs)
foreach(folder IN LISTS jj_art_folders)
  if(NOT IS_DIRECTORY ${folder})
    continue()
  endif()
  get_filename_component(atlas ${folder} NAME)
  file(GLOB svgs CONFIGURE_DEPENDS ${folder}/*.svg)
  file(GLOB metas CONFIGURE_DEPENDS ${folder}/*.meta.json)
  if(NOT svgs)
    continue()
  endif()
  file(MAKE_DIRECTORY ${JJ_ART_RASTER}/${atlas})
  set(pngs)
  foreach(svg IN LISTS svgs)
    get_filename_component(sprite ${svg} NAME_WLE)
    set(png ${JJ_ART_RASTER}/${atlas}/${sprite}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${JJ_RSVG_CONVERT} --format=png --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rasterising ${atlas}/${sprite}"
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(settings ${folder}/atlas.json)
  set(settings_arg)
  if(EXISTS ${settings})
    set(settings_arg --settings ${settings})
  else()
    set(settings)
  endif()
  set(master ${JJ_ATLAS_MASTER}/${atlas}.png)
  set(quantised ${JJ_ATLAS_MASTER}/${atlas}.quantised.png)
  add_custom_command(
    OUTPUT ${JJ_ATLAS_OUT}/${atlas}.png ${JJ_ATLAS_OUT}/${atlas}.atlas.json ${master}
    COMMAND juicejar-atlas --name ${atlas} ${settings_arg} --meta-dir ${folder} --out ${JJ_ATLAS_MASTER} ${pngs}
    COMMAND ${JJ_PNGQUANT} --speed 3 --strip --force --output ${quantised} ${jj_atlas_colours} -- ${master}
    COMMAND juicejar-atlas --repalette --master ${master} --quantised ${quantised}
            --ring-colours ${JJ_ATLAS_RING_COLOURS} --output ${JJ_ATLAS_OUT}/${atlas}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${JJ_ATLAS_MASTER}/${atlas}.atlas.json ${JJ_ATLAS_OUT}/${atlas}.atlas.json
    DEPENDS juicejar-atlas ${pngs} ${metas} ${settings}
    COMMENT "Packing atlas ${atlas}"
    VERBATIM)
  list(APPEND jj_art_outputs ${JJ_ATLAS_OUT}/${atlas}.png ${JJ_ATLAS_OUT}/${atlas}.atlas.json)
endforeach()
add_custom_target(jj_art ALL DEPENDS ${jj_art_outputs})

# The art tests check the packer itself and the atlases it made; the test target is declared
# later in the root list, so it is wired up once the whole directory has been read.
function(jj_art_wire_tests)
  if(TARGET test_engine)
    target_link_libraries(test_engine PRIVATE jj_atlaspack)
    target_compile_definitions(test_engine PRIVATE JJ_ATLAS_TOOL="$<TARGET_FILE:juicejar-atlas>"
      JJ_ATLAS_MASTER_DIR="${JJ_ATLAS_MASTER}")
    add_dependencies(test_engine jj_art juicejar-atlas)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL jj_art_wire_tests)
