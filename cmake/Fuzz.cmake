# One libFuzzer program per fuzz/*_fuzz.cpp: kajuta_fuzz_<name> (e.g. kajuta_fuzz_level_set).

# The whole-game target runs in copies of a game directory built from data/ (here, unless the
# build that includes this file makes one itself).
if(NOT TARGET game_data)
    set(GAME_DIR ${CMAKE_BINARY_DIR}/game)
    file(MAKE_DIRECTORY ${GAME_DIR}/DANE)
    include(${CMAKE_SOURCE_DIR}/cmake/GameData.cmake)
endif()
include(${CMAKE_SOURCE_DIR}/cmake/WholeGame.cmake)

file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(source ${FUZZ_SOURCES})
    get_filename_component(stem ${source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${stem})
    add_executable(kajuta_fuzz_${name} ${source})
    target_link_libraries(kajuta_fuzz_${name} PRIVATE kajuta_core)
    target_link_options(kajuta_fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(kajuta_fuzz_${name} PRIVATE KAJUTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endforeach()
target_link_libraries(kajuta_fuzz_game PRIVATE kajuta_whole_game)
target_compile_definitions(kajuta_fuzz_game PRIVATE KAJUTA_FUZZ_GAME_DIR="${GAME_DIR}")
add_dependencies(kajuta_fuzz_game game_data)

# Pixel loops: the fuzzer learns nothing from their comparisons, which would slow every run of
# the whole game to a crawl. Their edges still count.
if(KAJUTA_FUZZ)
    set_source_files_properties(
        ${CMAKE_SOURCE_DIR}/src/screen/graphics.cpp ${CMAKE_SOURCE_DIR}/src/screen/vga256.cpp
        ${CMAKE_SOURCE_DIR}/src/screen/picture_area.cpp ${CMAKE_SOURCE_DIR}/src/screen/text.cpp
        ${CMAKE_SOURCE_DIR}/src/intro/title.cpp
        PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
endif()

# The whole-game target's seed corpus, made from the shipped level sets' solutions (the
# default set first) and the key scripts of the end-to-end tests (kept under
# tests/fuzz/scripts/game/).
add_executable(kajuta_game_seeds ${CMAKE_SOURCE_DIR}/fuzz/make_game_seeds.cpp)
target_link_libraries(kajuta_game_seeds PRIVATE kajuta_whole_game)
set(GAME_SEED_DIR ${CMAKE_BINARY_DIR}/seed-corpus/game)
set(GAME_SEED_SETS ${CMAKE_SOURCE_DIR}/data/levels/morvi.txt ${CMAKE_SOURCE_DIR}/data/solutions)
if(EXISTS ${CMAKE_SOURCE_DIR}/data/solutions/mistrz)
    list(APPEND GAME_SEED_SETS ${CMAKE_SOURCE_DIR}/data/levels/mistrz.txt
         ${CMAKE_SOURCE_DIR}/data/solutions/mistrz)
endif()
file(GLOB_RECURSE GAME_SEED_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/solutions/*.txt
     ${CMAKE_SOURCE_DIR}/data/levels/*.txt ${CMAKE_SOURCE_DIR}/tests/fuzz/scripts/game/*.txt)
add_custom_command(
    OUTPUT ${GAME_SEED_DIR}/whole-set
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${GAME_SEED_DIR}
    COMMAND kajuta_game_seeds ${GAME_SEED_DIR} ${CMAKE_SOURCE_DIR}/tests/fuzz/scripts/game
            ${GAME_SEED_SETS}
    DEPENDS kajuta_game_seeds ${GAME_SEED_SOURCES}
    COMMENT "Making the whole-game seed corpus")
add_custom_target(game_seeds ALL DEPENDS ${GAME_SEED_DIR}/whole-set)
