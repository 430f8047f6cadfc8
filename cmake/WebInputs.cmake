# What the web build (cmake/Web.cmake) takes from the desktop build: the font table
# (cmake/FontTable.cmake) and the default game files.
#
# The tests check the font table against the font files it was written from.
if(TARGET kajuta_tests)
    target_sources(kajuta_tests PRIVATE tools/hershey_fonts.cpp)
    target_include_directories(kajuta_tests PRIVATE ${HERSHEYFONT_INCLUDE})
    target_link_libraries(kajuta_tests PRIVATE ${HERSHEYFONT_LIBRARY})
endif()

# The English texts as a generated C++ table, from the catalog msgfmt compiles from po/en.po:
# the web build compiles it in place of gettext's catalogs, and the tests check it against
# gettext.
add_executable(kajuta_translation_table tools/make_translation_table.cpp)
set(ENGLISH_CATALOG ${CMAKE_BINARY_DIR}/locale/en/LC_MESSAGES/kajuta.mo)
set(TRANSLATION_TABLE_SOURCE ${CMAKE_BINARY_DIR}/generated/english_texts.cpp)
add_custom_command(
    OUTPUT ${TRANSLATION_TABLE_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND kajuta_translation_table ${ENGLISH_CATALOG} ${TRANSLATION_TABLE_SOURCE}
    DEPENDS kajuta_translation_table ${ENGLISH_CATALOG}
    COMMENT "Writing the English text table")
add_custom_target(translation_table ALL DEPENDS ${TRANSLATION_TABLE_SOURCE})
if(TARGET kajuta_tests)
    target_sources(kajuta_tests PRIVATE ${TRANSLATION_TABLE_SOURCE})
endif()

# The default game files, as paths inside the game directory, one a line: the web build packs
# them.
set(DEFAULT_FILE_NAMES)
foreach(output ${GAME_DATA_OUTPUTS})
    file(RELATIVE_PATH name ${GAME_DIR} ${output})
    string(APPEND DEFAULT_FILE_NAMES "${name}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/default-game-files.txt "${DEFAULT_FILE_NAMES}")
