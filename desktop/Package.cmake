# The Debian package, made by cpack from the install rules: a program for
# /usr, its dependencies worked out by dpkg-shlibdeps from what the programs
# load. Its file is glyphmill_VERSION_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphmill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor of code page 437 character pictures")
set(CPACK_PACKAGE_DESCRIPTION "Glyphmill draws ANSI and ASCII art, NFO and DIZ files cell by cell with
the mouse, in the glyphs of the IBM PC's code page 437 and the 16 colours
of its text mode. It opens and saves plain text in CP437 or UTF-8, ANSI
art, binary text and XBin pictures with their SAUCE records, letters in
FIGlet and TheDraw fonts, and exports PNG pictures in the IBM VGA fonts.")
set(CPACK_PACKAGE_CONTACT "Glyphmill maintainers <glyphmill@users.noreply.github.com>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/glyphmill/glyphmill)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's window-system plugins are loaded, not linked, and only recommended
# by libqt6gui6; without them no window opens.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# The file types and the desktop entry take effect through these packages'
# triggers; the program runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
