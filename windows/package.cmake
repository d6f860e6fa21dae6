# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows packages (`make windows-package`, the target windows_package), in the build
# folder: the portable zip, zemba-VERSION-windows-x64.zip, and, where Debian's nsis is
# installed, the per-user installer, zemba-VERSION-setup.exe (windows/zemba.nsi).
find_program(ZEMBA_MAKENSIS makensis)
set(ZEMBA_PACKAGE_ZIP "${CMAKE_BINARY_DIR}/zemba-${PROJECT_VERSION}-windows-x64.zip")
set(ZEMBA_PACKAGE_SETUP "${CMAKE_BINARY_DIR}/zemba-${PROJECT_VERSION}-setup.exe")
set(package_py ${PROJECT_SOURCE_DIR}/windows/package.py)
set(package_files
  --exe $<TARGET_FILE:zemba> --fonts ${ZEMBA_FONT_BUILD_DIR} --license ${PROJECT_SOURCE_DIR}/LICENSE
  --readme ${PROJECT_SOURCE_DIR}/windows/README.txt.in --version ${PROJECT_VERSION})
set(package_depends zemba zemba_fonts ${package_py} ${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_SOURCE_DIR}/windows/README.txt.in ${PROJECT_SOURCE_DIR}/fonts/make_fonts.py
    ${PROJECT_SOURCE_DIR}/fonts/OFL.txt ${PROJECT_SOURCE_DIR}/fonts/FONTLOG.txt)

add_custom_command(OUTPUT ${ZEMBA_PACKAGE_ZIP}
  COMMAND ${ZEMBA_PYTHON} ${package_py} zip ${ZEMBA_PACKAGE_ZIP} ${package_files}
  DEPENDS ${package_depends}
  COMMENT "Making the portable zip" VERBATIM)
set(package_outputs ${ZEMBA_PACKAGE_ZIP})

if(ZEMBA_MAKENSIS)
  # The version in the four numbers Windows' version information holds.
  set(version4 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
  if(NOT "${PROJECT_VERSION_PATCH}" STREQUAL "")
    set(version4 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  endif()
  set(stage "${CMAKE_BINARY_DIR}/setup-files")
  add_custom_command(OUTPUT ${ZEMBA_PACKAGE_SETUP}
    COMMAND ${ZEMBA_PYTHON} ${package_py} stage ${stage} ${package_files}
    COMMAND ${ZEMBA_PYTHON} ${package_py} fonts-nsh ${stage}/fonts.nsh --fonts ${ZEMBA_FONT_BUILD_DIR}
    COMMAND ${ZEMBA_MAKENSIS} -V2 -NOCD -DVERSION=${PROJECT_VERSION} -DVERSION4=${version4}
            -DSTAGE=${stage} -DFONTS_NSH=${stage}/fonts.nsh -DICON=${ZEMBA_ICO}
            -DOUTFILE=${ZEMBA_PACKAGE_SETUP} -DPUBLISHER=${ZEMBA_AUTHOR}
            ${PROJECT_SOURCE_DIR}/windows/zemba.nsi
    DEPENDS ${package_depends} ${ZEMBA_ICO} ${PROJECT_SOURCE_DIR}/windows/zemba.nsi
    COMMENT "Making the installer" VERBATIM)
  list(APPEND package_outputs ${ZEMBA_PACKAGE_SETUP})
endif()
add_custom_target(windows_package DEPENDS ${package_outputs})
