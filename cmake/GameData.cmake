# Builds the binary game files from the readable sources under data/ with the project's own tool.
add_executable(kajuta_mkdata tools/mkdata.cpp)
target_link_libraries(kajuta_mkdata PRIVATE kajuta_core)

set(GAME_DATA_OUTPUTS)

add_custom_target(game_data ALL DEPENDS ${GAME_DATA_OUTPUTS})
