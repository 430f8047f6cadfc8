# Compiles the translations under po/ (one LANG.po each) into the catalogs the game reads,
# build/locale/LANG/LC_MESSAGES/kajuta.mo, and installs them under share/locale.
find_program(MSGFMT msgfmt REQUIRED)
file(GLOB PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(CATALOGS)
foreach(po ${PO_FILES})
    get_filename_component(lang ${po} NAME_WE)
    set(catalog ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/kajuta.mo)
    add_custom_command(
        OUTPUT ${catalog}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES
        COMMAND ${MSGFMT} --check -o ${catalog} ${po}
        DEPENDS ${po}
        COMMENT "Compiling the ${lang} texts")
    list(APPEND CATALOGS ${catalog})
    install(FILES ${catalog} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
add_custom_target(translations ALL DEPENDS ${CATALOGS})
