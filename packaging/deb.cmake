# The Debian package that `make package` builds with CPack from the install rules.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zemba")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${ZEMBA_AUTHOR} <${ZEMBA_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for Hebrew in the 8-bit Web Hebrew encoding")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Zemba writes Hebrew in the 8-bit Web Hebrew encoding and hands it to other programs "
       "through the clipboard, for programs that have no Hebrew support of their own but show "
       "text in a font of the Web Hebrew family. It brings its own Web Hebrew fonts "
       "(Monospace, Sans and Serif), installed for every program.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "editors")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Libraries from dpkg-shlibdeps; the window-system plugin that Qt loads at run time is no
# linked library, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
include(CPack)
