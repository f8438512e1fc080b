# What `cmake --install` puts where, in the layout of the GNU and freedesktop.org conventions:
# the program and its modules, its manual page, desktop entry, icons, AppStream metainfo and
# licences.

set(TRAJEK_APP_ID org.trajek.trajek)
set(TRAJEK_HOMEPAGE "https://example.org/trajek"
    CACHE STRING "The project's web page, named in the AppStream metainfo")
set(TRAJEK_SCREENSHOT_URL "${TRAJEK_HOMEPAGE}/screenshots/case1.png"
    CACHE STRING "Where the metainfo's screenshot (tests/dialogue/golden/case1.png) is published")

set(TRAJEK_DATA_OUT ${PROJECT_BINARY_DIR}/data)
configure_file(data/${TRAJEK_APP_ID}.metainfo.xml.in ${TRAJEK_DATA_OUT}/${TRAJEK_APP_ID}.metainfo.xml
               @ONLY)
configure_file(data/trajek.1.in ${TRAJEK_DATA_OUT}/trajek.1 @ONLY)

# Debian ships manual pages and changelogs compressed, and gzip -n keeps the files free of time
# stamps.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${TRAJEK_DATA_OUT}/trajek.1.gz
                   COMMAND ${GZIP_PROGRAM} -9nc ${TRAJEK_DATA_OUT}/trajek.1 > trajek.1.gz
                   DEPENDS ${TRAJEK_DATA_OUT}/trajek.1
                   WORKING_DIRECTORY ${TRAJEK_DATA_OUT}
                   VERBATIM)
add_custom_command(OUTPUT ${TRAJEK_DATA_OUT}/changelog.gz
                   COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/data/changelog > changelog.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog
                   WORKING_DIRECTORY ${TRAJEK_DATA_OUT}
                   VERBATIM)
add_custom_target(trajek_compressed_docs ALL DEPENDS ${TRAJEK_DATA_OUT}/trajek.1.gz
                                                    ${TRAJEK_DATA_OUT}/changelog.gz)

install(TARGETS trajek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules are installed by trajek_backend_module (src/backends), which makes them. A stripped
# install (cpack, `cmake --install --strip`) also drops the compilers' notes, as Debian's own
# packages do.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
                  execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:trajek>\"
                      COMMAND_ERROR_IS_FATAL ANY)
              endif()")
install(FILES ${TRAJEK_DATA_OUT}/trajek.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/${TRAJEK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TRAJEK_DATA_OUT}/${TRAJEK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${TRAJEK_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# Debian looks for every package's licences in doc/<package>/copyright, and only there: both
# notices in one file.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE
                                                           src/screen/font_vga16_LICENSE.txt)
file(READ LICENSE project_licence)
file(READ src/screen/font_vga16_LICENSE.txt font_licence)
file(WRITE ${TRAJEK_DATA_OUT}/copyright
     "trajek, the program:\n\n${project_licence}\n\nThe screen font:\n\n${font_licence}")
install(FILES ${TRAJEK_DATA_OUT}/copyright ${TRAJEK_DATA_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
