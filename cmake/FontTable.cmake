# The strokes of the two text fonts as a C++ table that the screen layer compiles in
# (kajuta_screen): written at build time from the Hershey font files, so that the game reads
# no font file and the desktop and the web build draw the same vertices. The web build takes
# the table this build wrote (font_table).
add_executable(kajuta_font_table tools/make_font_table.cpp tools/hershey_fonts.cpp
                                 src/screen/stroke_font.cpp)
target_include_directories(kajuta_font_table PRIVATE src ${HERSHEYFONT_INCLUDE})
target_link_libraries(kajuta_font_table PRIVATE ${HERSHEYFONT_LIBRARY})
set(FONT_TABLE_SOURCE ${CMAKE_BINARY_DIR}/generated/stroke_font_table.cpp)
add_custom_command(
    OUTPUT ${FONT_TABLE_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND kajuta_font_table ${FONT_TABLE_SOURCE}
    DEPENDS kajuta_font_table
    COMMENT "Writing the stroke font table")
target_sources(kajuta_screen PRIVATE ${FONT_TABLE_SOURCE})
add_custom_target(font_table)
add_dependencies(font_table kajuta_screen)
