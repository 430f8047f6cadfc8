# The layers of the game: kajuta_layer(<folder> USES <lower folders>) makes the library
# kajuta_<folder> from src/<folder>/*.cpp, linked with the libraries of the folders it uses.
#
# Code includes headers by folder ("play/moves.h"). A layer's include root is a directory of
# its own under the build tree that holds links to its folder and to the folders it uses,
# and nothing else: an include of a folder above it does not build. A layer sees the roots of
# the layers it links, so it may use everything below the layers it names.
set(KAJUTA_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

function(kajuta_layer folder)
    cmake_parse_arguments(LAYER "" "" "USES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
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
