# The web build (emcmake cmake -DKAJUTA_WEB=ON -DKAJUTA_NATIVE_BUILD=DIR): the game compiled
# to WebAssembly with the web back end, beside the page. The desktop build in
# KAJUTA_NATIVE_BUILD supplies what only native tools can make: the game's data files and
# the stroke font table.
if(NOT KAJUTA_NATIVE_BUILD)
    message(FATAL_ERROR "the web build needs -DKAJUTA_NATIVE_BUILD=<the desktop build>")
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-fexceptions)

# The same layers as the desktop build, with the web's back end and fonts in the platform in
# place of SDL, libpng and libhersheyfont (cmake/Layers.cmake picks each build's files).
include(cmake/Layers.cmake)
kajuta_layer(platform)
target_sources(kajuta_platform PRIVATE ${KAJUTA_NATIVE_BUILD}/generated/stroke_font_table.cpp
                                       ${KAJUTA_NATIVE_BUILD}/generated/english_texts.cpp)
include(GNUInstallDirs)
kajuta_platform_definitions()
kajuta_layers_above_platform()
add_executable(kajuta src/web_main.cpp src/web_page_calls.cpp)
target_link_libraries(kajuta PRIVATE kajuta_core)

# The default files, packed into kajuta.data and put at /defaults.
set(NATIVE_GAME_DIR ${KAJUTA_NATIVE_BUILD}/game)
file(STRINGS ${KAJUTA_NATIVE_BUILD}/default-game-files.txt DEFAULT_FILES)
set(PRELOADS)
set(DEFAULT_FILE_PATHS)
foreach(file ${DEFAULT_FILES})
    list(APPEND PRELOADS --preload-file ${NATIVE_GAME_DIR}/${file}@/defaults/${file})
    list(APPEND DEFAULT_FILE_PATHS ${NATIVE_GAME_DIR}/${file})
endforeach()
string(REPLACE ";" " " PRELOAD_FLAGS "${PRELOADS}")
set_target_properties(kajuta PROPERTIES SUFFIX ".js" LINK_DEPENDS "${DEFAULT_FILE_PATHS}")
target_link_options(kajuta PRIVATE
    -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=FS
    "SHELL:${PRELOAD_FLAGS}")

# The page beside the program; its footer shows the version.
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html @ONLY)
foreach(page_file storage.js stopped.js files.js page.js layout.js layout.css touch.js
                  gamepad.js language.js)
    configure_file(${CMAKE_SOURCE_DIR}/web/${page_file} ${CMAKE_BINARY_DIR}/${page_file} COPYONLY)
endforeach()
