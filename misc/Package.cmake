# The Debian package made by `cpack -G DEB` in the build folder; on Windows, a ZIP and (where
# NSIS is installed) an installer made by `cpack` in the build folder.
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Olbrek")
set(CPACK_PACKAGE_CONTACT "Tarvik developers <tarvik@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "serial terminal for small computers and microcontrollers")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvik shows what a device sends over a serial line on an 80 x 24 screen with a\n"
    "VT100 subset, eight colours and a pixel graphics overlay, and sends what you type.\n"
    "Includes tarvik-replay, which shows what a stream of device output draws, and\n"
    "tarvik-sim, a pretend device on a pseudo-terminal.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
if(WIN32)
  # The programs beside the Qt libraries and plugins they load, as windeployqt gathers
  # them into the installed bin folder.
  set(CPACK_GENERATOR ZIP)
  find_program(TARVIK_MAKENSIS makensis)
  if(TARVIK_MAKENSIS)
    list(APPEND CPACK_GENERATOR NSIS)
    set(CPACK_NSIS_DISPLAY_NAME "Tarvik")
    set(CPACK_NSIS_PACKAGE_NAME "Tarvik ${PROJECT_VERSION}")
    set(CPACK_NSIS_MENU_LINKS "bin/tarvik.exe" "Tarvik")
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  endif()
  set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tarvik")
  return()
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Found by nothing that reads the programs' libraries: the cell font, and Qt's platform
# plugins, which are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ncurses-bin")
