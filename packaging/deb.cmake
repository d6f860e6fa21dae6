# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages that `make package` builds with CPack from the install rules, one for
# each install component: zemba (the program) and fonts-webhebrew (the Web Hebrew fonts,
# architecture-independent), on which zemba depends at the same version. `make package`
# builds them with Debian's build flags; lintian finds nothing to warn of in either
# (tests/package_test.sh).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zemba")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${ZEMBA_DEBIAN_REVISION}")
set(CPACK_PACKAGE_CONTACT "${ZEMBA_AUTHOR} <${ZEMBA_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
# Libraries from dpkg-shlibdeps. The window-system plugins Qt loads at run time (xcb, wayland,
# offscreen) come with libqt6gui6 on Debian 12, which libqt6widgets6 depends on.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The first line of each description is its synopsis; the rest is wrapped as it stands.
set(CPACK_DEBIAN_ZEMBA_PACKAGE_NAME "zemba")
set(CPACK_DEBIAN_ZEMBA_PACKAGE_SECTION "editors")
set(CPACK_DEBIAN_ZEMBA_DESCRIPTION [[editor for Hebrew in the 8-bit Web Hebrew encoding
Zemba writes Hebrew in the 8-bit Web Hebrew encoding, which keeps the
Hebrew letters at the byte values ISO 8859-8 gives them, and hands it to
other programs through the clipboard: as shown, reversed into reading
order, padded to a width, or as Unicode Hebrew in reading order. It is
meant for programs that have no Hebrew support of their own but show
text in a font of the Web Hebrew family (package fonts-webhebrew).

You type on an English keyboard, where similar-sounding Latin keys stand
for the Hebrew letters, or on a Hebrew-layout keyboard; the line grows
from right to left and final letters correct themselves.]])

if(ZEMBA_FONTS)
  set(CPACK_COMPONENTS_ALL zemba fonts)
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
  set(CPACK_COMPONENT_ZEMBA_DEPENDS fonts)
  set(CPACK_DEBIAN_FONTS_PACKAGE_NAME "${ZEMBA_FONTS_PACKAGE}")
  set(CPACK_DEBIAN_FONTS_PACKAGE_SOURCE "zemba")
  set(CPACK_DEBIAN_FONTS_PACKAGE_SECTION "fonts")
  set(CPACK_DEBIAN_FONTS_PACKAGE_ARCHITECTURE "all")
  set(CPACK_DEBIAN_FONTS_DESCRIPTION [[fonts that show 8-bit Web Hebrew text as Hebrew
The Web Hebrew fonts carry the Hebrew letters at the byte values that the
8-bit Web Hebrew encoding gives them, 0xE0 to 0xFA: a program without any
Hebrew support that reads such text as Latin-1 and shows it in one of
these fonts shows the Hebrew letters. The Unicode Hebrew letters are
there too.

Three families, Web Hebrew Monospace, Sans and Serif, each in regular,
bold, italic and bold italic, made from the Liberation fonts 2.]])
  # The fonts serve programs of every architecture. CPack has no setting for the field, so
  # it is added once the package is made.
  set(CPACK_ZEMBA_MULTI_ARCH_FOREIGN "${ZEMBA_FONTS_PACKAGE}")
  set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/deb_multiarch.cmake")
  # Fontconfig's cache is brought up to date on install and removal by fontconfig itself: its
  # trigger on /usr/share/fonts runs fc-cache whenever a package adds or removes files there.
  # A package of fonts runs no fc-cache of its own (lintian:
  # maintainer-script-updates-fontconfig-cache-improperly).
else()
  set(CPACK_COMPONENTS_ALL zemba)
endif()
include(CPack)
