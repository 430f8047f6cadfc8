# What makes the game a desktop application, and where make install puts it: the icon in the
# sizes of the hicolor theme, the desktop entry, the AppStream metadata with the release list
# of NEWS.md, and the manual page. Desktop files go under the data root (share/), whatever
# CMAKE_INSTALL_DATADIR says, since the Debian package moves only the game's data
# (share/games).

# The releases, newest first, from NEWS.md's headings "## VERSION (YYYY-MM-DD)"; the newest
# must be this project's version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/NEWS.md)
file(STRINGS ${CMAKE_SOURCE_DIR}/NEWS.md NEWS_HEADINGS
     REGEX "^## [0-9]+\\.[0-9]+\\.[0-9]+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
if(NOT NEWS_HEADINGS)
    message(FATAL_ERROR "NEWS.md has no heading \"## VERSION (YYYY-MM-DD)\"")
endif()
set(KAJUTA_RELEASES "")
foreach(heading ${NEWS_HEADINGS})
    string(REGEX REPLACE "^## ([0-9.]+) \\(([0-9-]+)\\)$" "\\1;\\2" release "${heading}")
    list(GET release 0 release_version)
    list(GET release 1 release_date)
    if(NOT DEFINED KAJUTA_RELEASE_DATE)
        if(NOT release_version VERSION_EQUAL PROJECT_VERSION)
            message(FATAL_ERROR "NEWS.md's newest version is ${release_version}, the project's "
                                "${PROJECT_VERSION} (CMakeLists.txt): say what it brings")
        endif()
        set(KAJUTA_RELEASE_DATE ${release_date})
    endif()
    string(APPEND KAJUTA_RELEASES
           "    <release version=\"${release_version}\" date=\"${release_date}\"/>\n")
endforeach()
string(STRIP "${KAJUTA_RELEASES}" KAJUTA_RELEASES)
# For make deb and make dist: the version and its date.
file(WRITE ${CMAKE_BINARY_DIR}/release.txt "${PROJECT_VERSION} ${KAJUTA_RELEASE_DATE}\n")

# The icon, drawn from the game's own tile pictures.
set(ICON_SIZES 32 48 64 128 256)
add_executable(kajuta_icon tools/make_icon.cpp)
target_link_libraries(kajuta_icon PRIVATE kajuta_core)
if(${GAME_DIR}/Rysunki.dat IN_LIST GAME_DATA_OUTPUTS)
    set(ICON_FILES)
    foreach(size ${ICON_SIZES})
        set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/kajuta.png)
        add_custom_command(
            OUTPUT ${icon}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
            COMMAND kajuta_icon ${GAME_DIR} ${icon} ${size}
            DEPENDS kajuta_icon ${GAME_DIR}/Rysunki.dat
            COMMENT "Drawing the desktop icon, ${size} x ${size}")
        list(APPEND ICON_FILES ${icon})
        install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
                OPTIONAL)
    endforeach()
    add_custom_target(desktop_icon ALL DEPENDS ${ICON_FILES})
endif()

set(KAJUTA_APP_ID io.github.kajuta.Kajuta)
configure_file(packaging/${KAJUTA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${KAJUTA_APP_ID}.metainfo.xml @ONLY)
# The manual page, made from the manual (docs/playing.md) so that the two never drift.
add_executable(kajuta_manpage tools/make_manpage.cpp)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/kajuta.6
    COMMAND kajuta_manpage ${CMAKE_SOURCE_DIR}/docs/playing.md ${PROJECT_VERSION}
            ${CMAKE_BINARY_DIR}/kajuta.6
    DEPENDS kajuta_manpage ${CMAKE_SOURCE_DIR}/docs/playing.md
    COMMENT "Making the manual page from docs/playing.md")
add_custom_target(manual_page ALL DEPENDS ${CMAKE_BINARY_DIR}/kajuta.6)

install(FILES packaging/kajuta.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${KAJUTA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/kajuta.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
