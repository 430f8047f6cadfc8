# Builds the binary game files from the readable sources under data/ with the project's own tool.
file(GLOB MKDATA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/mkdata*.cpp)
add_executable(kajuta_mkdata ${MKDATA_SOURCES})
target_link_libraries(kajuta_mkdata PRIVATE kajuta_core)

set(GAME_DATA_OUTPUTS)

# The picture bank.
set(PICTURES_SOURCE ${CMAKE_SOURCE_DIR}/data/pictures.txt)
if(EXISTS ${PICTURES_SOURCE} AND EXISTS ${CMAKE_SOURCE_DIR}/tools/mkdata_pictures.cpp)
    add_custom_command(
        OUTPUT ${GAME_DIR}/Rysunki.dat ${CMAKE_BINARY_DIR}/pictures-sheet.png
        COMMAND kajuta_mkdata pictures ${PICTURES_SOURCE} ${GAME_DIR}/Rysunki.dat
                ${CMAKE_BINARY_DIR}/pictures-sheet.png
        DEPENDS kajuta_mkdata ${PICTURES_SOURCE}
        COMMENT "Drawing the picture bank")
    list(APPEND GAME_DATA_OUTPUTS ${GAME_DIR}/Rysunki.dat)
endif()

# The level sets shipped with the game: the default one and the second, harder one. Each is
# built from its own text source.
foreach(LEVEL_SET morvi mistrz)
    set(LEVEL_SOURCE ${CMAKE_SOURCE_DIR}/data/levels/${LEVEL_SET}.txt)
    if(EXISTS ${LEVEL_SOURCE} AND EXISTS ${CMAKE_SOURCE_DIR}/tools/mkdata_levels.cpp)
        add_custom_command(
            OUTPUT ${GAME_DIR}/DANE/${LEVEL_SET}.gra
            COMMAND kajuta_mkdata levels ${GAME_DIR}/DANE/${LEVEL_SET}.gra ${LEVEL_SOURCE}
            DEPENDS kajuta_mkdata ${LEVEL_SOURCE}
            COMMENT "Building the level set ${LEVEL_SET}")
        list(APPEND GAME_DATA_OUTPUTS ${GAME_DIR}/DANE/${LEVEL_SET}.gra)
    endif()
endforeach()

# The two title pictures.
file(GLOB TITLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/title/*)
if(TITLE_SOURCES AND EXISTS ${CMAKE_SOURCE_DIR}/tools/mkdata_title.cpp)
    add_custom_command(
        OUTPUT ${GAME_DIR}/DANE/dane1.dat ${GAME_DIR}/DANE/dane2.dat ${GAME_DIR}/DANE/dane1en.dat
        COMMAND kajuta_mkdata title ${CMAKE_SOURCE_DIR}/data/title ${GAME_DIR}/DANE/dane1.dat
                ${GAME_DIR}/DANE/dane2.dat ${GAME_DIR}/DANE/dane1en.dat
        DEPENDS kajuta_mkdata ${TITLE_SOURCES}
        COMMENT "Drawing the title pictures")
    list(APPEND GAME_DATA_OUTPUTS ${GAME_DIR}/DANE/dane1.dat ${GAME_DIR}/DANE/dane2.dat
         ${GAME_DIR}/DANE/dane1en.dat)
endif()

add_custom_target(game_data ALL DEPENDS ${GAME_DATA_OUTPUTS})
