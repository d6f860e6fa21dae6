// Zemba's own start-up, as the program entry does it, up to the first painted main window.
// Messages are not shown (a box waiting for the user would stop the clock).
#include "startup_probe.h"

#include "Unit2.h"
#include "errorreport.h"
#include "miniedit/Expand.h"
#include "platform.h"

#include <QIcon>

int main(int argc, char** argv) {
    zemba::Application app(argc, argv);
    zemba::setMessageSink([](zemba::MessageKind, const QString&) {});
    // The program's own fonts, registered at start as the program does.
    zemba::addFontsFrom(QStringLiteral(ZEMBA_BENCH_FONT_DIR));
    zemba::installFontSubstitutes();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zemba.png")));
    zemba::THMain HMain;
    FirstPaintExit probe(&HMain);
    HMain.show();
    new zemba::Ttwind(&HMain);
    return QApplication::exec();
}
