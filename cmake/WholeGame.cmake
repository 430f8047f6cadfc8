# The whole program run in process from a key input, with the checks of a run (fuzz/game_*):
# shared by the whole-game fuzz target, the coverage report and the soak run.
if(NOT TARGET kajuta_whole_game)
    add_library(kajuta_whole_game STATIC EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/fuzz/game_input.cpp
                                                          ${CMAKE_SOURCE_DIR}/fuzz/game_run.cpp)
    target_link_libraries(kajuta_whole_game PUBLIC kajuta_core)
endif()

# make soak: the headless game under random keys for MINUTES of real time (not in CI).
if(NOT TARGET kajuta_soak)
    add_executable(kajuta_soak EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/fuzz/soak.cpp)
    target_link_libraries(kajuta_soak PRIVATE kajuta_whole_game)
    add_dependencies(kajuta_soak game_data)
endif()
