# SPDX-License-Identifier: GPL-3.0-or-later
# The tests of a Windows build (windows/, included from tests/CMakeLists.txt), run under wine
# on Linux: the core tests and the window tests (offscreen platform) as Windows programs, each
# binary as one ctest case (a wine start for every case would cost more than the cases), and the
# real ZEMBA.EXE on Xvfb. ctest runs the Windows programs through CMAKE_CROSSCOMPILING_EMULATOR
# (windows/wine-run.sh); a test that cannot run here exits 77 and is reported skipped.
#
# Left out here: the files' tests (persistence_test.cpp), which keep their files in the XDG
# configuration folder and reach it through POSIX calls (on Windows the files lie beside
# ZEMBA.EXE, checked in the end-to-end run), the reading-order oracle (GNU FriBidi has no mingw
# build in Debian; the bidi code is ICU's on both systems, tested on Linux), the soak test and the fuzz corpora, which
# exercise the same code as on Linux, and everything X11.

add_executable(core_tests ${ZEMBA_CORE_TEST_SOURCES})
target_link_libraries(core_tests PRIVATE zemba_test_support GTest::gtest_main)
set_target_properties(core_tests PROPERTIES AUTOMOC OFF)

add_executable(window_tests ${ZEMBA_WINDOW_TEST_SOURCES})
target_link_libraries(window_tests PRIVATE zemba_app Qt6::Test GTest::gtest)
target_compile_definitions(window_tests PRIVATE ZEMBA_TEST_FONT_DIR="${ZEMBA_FONT_BUILD_DIR}")
add_dependencies(window_tests zemba_fonts)
# A static Qt links only the default platform plugin; the window tests run offscreen.
qt_import_plugins(window_tests INCLUDE Qt6::QOffscreenIntegrationPlugin)

foreach(binary core_tests window_tests)
  target_compile_options(${binary} PRIVATE -include ${CMAKE_CURRENT_SOURCE_DIR}/gtest_printers.h)
endforeach()

add_test(NAME windows.core_tests COMMAND core_tests)
add_test(NAME windows.window_tests COMMAND window_tests)
set_tests_properties(windows.core_tests PROPERTIES LABELS unit TIMEOUT 600)
# The offscreen platform on Windows reads no system fonts: GNU FreeFont (fonts-freefont-ttf),
# which the window tests choose as a font that is not Web Hebrew, is handed to them.
set_tests_properties(windows.window_tests PROPERTIES LABELS window TIMEOUT 900 ENVIRONMENT
                     "QT_QPA_PLATFORM=offscreen;ZEMBA_TEST_SYSTEM_FONTS=/usr/share/fonts/truetype/freefont")

# A Windows program that puts 8-bit text alone on the clipboard, as programs of the 8-bit era
# do, for the end-to-end run.
add_executable(cftext_owner ${PROJECT_SOURCE_DIR}/windows/cftext_owner.cpp)
set_target_properties(cftext_owner PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

add_test(NAME windows.e2e_wine
         COMMAND ${PROJECT_SOURCE_DIR}/windows/e2e_wine.sh $<TARGET_FILE:zemba>
                 $<TARGET_FILE:cftext_owner> ${ZEMBA_FONT_BUILD_DIR})
set_tests_properties(windows.e2e_wine PROPERTIES LABELS e2e TIMEOUT 600 SKIP_RETURN_CODE 77)

# The packages of `make windows-package` under wine, each in a prefix of its own made fresh:
# the zip unpacked and run, and the installer's install, upgrade and uninstall (where Debian's
# nsis made it).
add_test(NAME windows.package_zip
         COMMAND ${PROJECT_SOURCE_DIR}/windows/package_wine.sh zip
                 ${CMAKE_BINARY_DIR}/wineprefix-zip ${ZEMBA_PACKAGE_ZIP} ${PROJECT_VERSION})
set_tests_properties(windows.package_zip PROPERTIES LABELS e2e TIMEOUT 600 SKIP_RETURN_CODE 77)
if(ZEMBA_MAKENSIS)
  add_test(NAME windows.package_setup
           COMMAND ${PROJECT_SOURCE_DIR}/windows/package_wine.sh setup
                   ${CMAKE_BINARY_DIR}/wineprefix-setup ${ZEMBA_PACKAGE_SETUP}
                   ${ZEMBA_FONT_BUILD_DIR} ${PROJECT_SOURCE_DIR}/windows/zemba.nsi
                   ${CMAKE_BINARY_DIR}/setup-files ${PROJECT_VERSION} ${ZEMBA_ICO} ${ZEMBA_AUTHOR})
  set_tests_properties(windows.package_setup PROPERTIES LABELS e2e TIMEOUT 900 SKIP_RETURN_CODE 77)
else()
  add_test(NAME windows.package_setup
           COMMAND sh -c "echo 'SKIP: makensis is not installed (Debian: nsis)'; exit 77")
  set_tests_properties(windows.package_setup PROPERTIES LABELS e2e SKIP_RETURN_CODE 77)
endif()
