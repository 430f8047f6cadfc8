# The web build (emcmake cmake -DKAJUTA_WEB=ON -DKAJUTA_NATIVE_BUILD=DIR): the game compiled
# to WebAssembly with the web back end, beside the page. The desktop build in
# KAJUTA_NATIVE_BUILD supplies what only native tools can make: the game's data files and
# the stroke font table.
if(NOT KAJUTA_NATIVE_BUILD)
    message(FATAL_ERROR "the web build needs -DKAJUTA_NATIVE_BUILD=<the desktop build>")
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-fexceptions)

# The same layers as the desktop build, with the web's back end in the platform in place of
# SDL and libpng (cmake/Layers.cmake picks each build's files), and the font table and the
# English texts that the desktop build wrote.
include(cmake/Layers.cmake)
kajuta_lowest_layers()
target_sources(kajuta_screen PRIVATE ${KAJUTA_NATIVE_BUILD}/generated/stroke_font_table.cpp)
target_sources(kajuta_platform PRIVATE ${KAJUTA_NATIVE_BUILD}/generated/english_texts.cpp)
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
set(PAGE_FILES manifest.webmanifest storage.js stopped.js files.js share.js offline.js page.js
               layout.js layout.css touch.js gamepad.js language.js)
foreach(page_file ${PAGE_FILES})
    configure_file(${CMAKE_SOURCE_DIR}/web/${page_file} ${CMAKE_BINARY_DIR}/${page_file} COPYONLY)
endforeach()
set(WEB_ICONS kajuta-192.png kajuta-512.png)
foreach(icon ${WEB_ICONS})
    configure_file(${KAJUTA_NATIVE_BUILD}/${icon} ${CMAKE_BINARY_DIR}/${icon} COPYONLY)
endforeach()

# The replay of the page's example: the default set played from the title to the end.
file(GLOB SOLUTION_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/solutions/*.txt)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/solutions.txt
    COMMAND ${CMAKE_COMMAND} -DSOLUTIONS=${CMAKE_SOURCE_DIR}/data/solutions
            -DOUTPUT=${CMAKE_BINARY_DIR}/solutions.txt -P ${CMAKE_SOURCE_DIR}/cmake/JoinSolutions.cmake
    DEPENDS ${SOLUTION_FILES} ${CMAKE_SOURCE_DIR}/cmake/JoinSolutions.cmake
    COMMENT "Joining the solutions into the page's example replay")

# The service worker, the list of the site's files and their compressed copies, made anew
# whenever a file of the site changes.
set(SITE_FILES index.html ${PAGE_FILES} ${WEB_ICONS} kajuta.js kajuta.wasm kajuta.data solutions.txt)
list(JOIN SITE_FILES "|" SITE_FILE_LIST)
list(TRANSFORM PAGE_FILES PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE PAGE_FILE_PATHS)
list(APPEND PAGE_FILE_PATHS ${CMAKE_BINARY_DIR}/index.html)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/sw.js ${CMAKE_BINARY_DIR}/site-files.txt
    COMMAND ${CMAKE_COMMAND} -DSITE=${CMAKE_BINARY_DIR} -DFILES=${SITE_FILE_LIST}
            -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
    DEPENDS kajuta ${PAGE_FILE_PATHS} ${CMAKE_BINARY_DIR}/solutions.txt ${CMAKE_SOURCE_DIR}/web/sw.js
            ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
    COMMENT "Writing the page's service worker and compressed files"
    VERBATIM)
add_custom_target(web_site ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
