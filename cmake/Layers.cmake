# The layers of the game: kajuta_layer(<folder> USES <lower folders>) makes the library
# kajuta_<folder> from src/<folder>/*.cpp, linked with the libraries of the folders it uses.
#
# Code includes headers by folder ("play/moves.h"). A layer's include root is a directory of
# its own under the build tree that holds links to its folder and to the folders it uses,
# and nothing else: an include of a folder above it does not build. A layer sees the roots of
# the layers it links, so it may use everything below the layers it names.
set(KAJUTA_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# Files of one build only: the web's own (web_*.cpp), and the desktop's SDL files (sdl_*.cpp)
# and PNG files.
if(KAJUTA_WEB)
    set(KAJUTA_OTHER_BUILD_SOURCES "/platform/(sdl_[^/]*|screen_png|translation_gettext)\\.cpp$")
else()
    set(KAJUTA_OTHER_BUILD_SOURCES "/web_[^/]*\\.cpp$")
endif()

# The platform layer's definitions in every build: the version, and where make install puts
# the default game files and the translations (GNUInstallDirs included by the caller).
function(kajuta_platform_definitions)
    target_compile_definitions(kajuta_platform PUBLIC KAJUTA_VERSION="${PROJECT_VERSION}")
    target_compile_definitions(kajuta_platform PRIVATE
        KAJUTA_SHARE_DIR="${CMAKE_INSTALL_DATADIR}/kajuta"
        KAJUTA_LOCALE_DIR="${CMAKE_INSTALL_LOCALEDIR}")
endfunction()

function(kajuta_layer folder)
    cmake_parse_arguments(LAYER "" "" "USES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "${KAJUTA_OTHER_BUILD_SOURCES}")
    add_library(kajuta_${folder} STATIC ${sources})

    set(root ${KAJUTA_LAYER_ROOTS}/${folder})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(visible ${folder} ${LAYER_USES})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${visible} ${root}/${visible} SYMBOLIC)
    endforeach()
    target_include_directories(kajuta_${folder} PUBLIC ${root})

    foreach(lower ${LAYER_USES})
        target_link_libraries(kajuta_${folder} PUBLIC kajuta_${lower})
    endforeach()
endfunction()

# The two lowest layers: the screen (the framebuffer, the video memory, drawing and text,
# plain C++ that knows no machine), and the platform, which presents it and is the only code
# that knows SDL, the OS, the browser and the clock. The caller adds each build's libraries
# and back end files.
function(kajuta_lowest_layers)
    kajuta_layer(screen)
    kajuta_layer(platform USES screen)
endfunction()

# Every layer above the platform, and kajuta_core: all of them, for the programs, tools and
# tests. The desktop and the web build share this list.
function(kajuta_layers_above_platform)
    kajuta_layer(controls USES platform)
    kajuta_layer(model USES platform)
    kajuta_layer(files USES controls model platform screen)
    kajuta_layer(dialogs USES controls files model platform screen)
    kajuta_layer(intro USES platform screen)
    kajuta_layer(play USES controls model platform screen)
    kajuta_layer(solver USES play controls model platform)
    kajuta_layer(game USES solver play intro dialogs controls files model platform screen)
    include(${CMAKE_SOURCE_DIR}/cmake/ShippedSolutions.cmake)
    kajuta_layer(editor USES game solver play dialogs files model platform screen)
    add_library(kajuta_core INTERFACE)
    target_include_directories(kajuta_core INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(kajuta_core INTERFACE kajuta_editor kajuta_game kajuta_solver
                                                kajuta_play kajuta_intro kajuta_dialogs
                                                kajuta_files kajuta_model kajuta_controls
                                                kajuta_platform kajuta_screen)
endfunction()
