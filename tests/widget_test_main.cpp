// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the window tests inside one application object, with a configuration folder of their own.
#include "accessible.h"
#include "errorreport.h"
#include "platform.h"

#include <QTemporaryDir>

#include <cstdio>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv) {
#ifndef _WIN32
    // The folders the tests make for their files are their user's to change alone, as the
    // program's own are: under a umask that lets the group write, the program would find them
    // unsafe.
    ::umask(022);
#endif
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zemba::Application app(argc, argv);
    // The program's own fonts, as the program registers them at start, whether or not the
    // system has them too: the tests see the same fonts on every machine.
    if (zemba::addFontsFrom(QStringLiteral(ZEMBA_TEST_FONT_DIR)) == 0) {
        std::fprintf(stderr, "no fonts in %s\n", ZEMBA_TEST_FONT_DIR);
        return 1;
    }
    // Where the platform reads no font folder of the system's (the offscreen platform on
    // Windows), the system fonts the tests choose come from ZEMBA_TEST_SYSTEM_FONTS.
    if (const QString system = qEnvironmentVariable("ZEMBA_TEST_SYSTEM_FONTS"); !system.isEmpty())
        zemba::addFontsFrom(system);
    zemba::installFontSubstitutes();
    zemba::installAccessibility();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
