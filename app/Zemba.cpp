// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: the main window, then the event loop until it closes.
#include "Unit2.h"
#include "accessible.h"
#include "errorreport.h"
#include "platform.h"

#include "core/session.h"

#include <QIcon>

#include <cstdio>

int main(int argc, char** argv) {
    const std::string reply = zemba::commandLineReply(argc, argv, ZEMBA_VERSION);
    if (!reply.empty()) {
        std::fputs(reply.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The X server the windows go to (-display, which the toolkit takes) is the one the
    // clipboard is read and kept on: DISPLAY says it to every connection of the program's own
    // and to the clipboard process, which inherits it.
    if (const char* display = zemba::displayArgument(argc, argv)) qputenv("DISPLAY", display);
    zemba::chooseWindowSystem(); // an X11 program on a Wayland session, unless told otherwise
    zemba::Application app(argc, argv);
    zemba::registerOwnFonts();
    zemba::installFontSubstitutes();
    zemba::installAccessibility();
    zemba::useDetectableKeyRepeat();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zemba.png")));
    // Ties the windows to the installed desktop entry (its icon and name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zemba.Zemba"));
    zemba::THMain HMain;
    HMain.show(); // and, once shown, makes the Mini-edit window, hidden until Expand is checked
    return QApplication::exec();
}
