// Types a key file into the real main window, the way keys arrive from the window system:
// each line's keys are queued, then the event loop handles them and paints. Expand is on,
// so every line entered collects in the Mini-edit. Used to compare whole-process cost per key
// with another editor fed the same keys.
#include "Unit2.h"
#include "errorreport.h"
#include "miniedit/Expand.h"
#include "platform.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>

#include <cstdio>

namespace {

void post(QWidget* to, char c) {
    int key = 0;
    QString text(QChar::fromLatin1(c));
    if (c == '\n') {
        key = Qt::Key_Return;
        text = QStringLiteral("\r");
    } else if (c == ' ') {
        key = Qt::Key_Space;
    } else if (c >= 'a' && c <= 'z') {
        key = Qt::Key_A + (c - 'a');
    } else if (c >= 'A' && c <= 'Z') {
        key = Qt::Key_A + (c - 'A');
    } else {
        key = c;
    }
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s KEYFILE\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QByteArray keys = file.readAll();

    zemba::Application app(argc, argv);
    zemba::setMessageSink([](zemba::MessageKind, const QString&) {});
    // The program's own fonts, registered at start as the program does.
    zemba::addFontsFrom(QStringLiteral(ZEMBA_BENCH_FONT_DIR));
    zemba::installFontSubstitutes();
    zemba::THMain w;
    w.show();
    auto* mini = new zemba::Ttwind(&w);
    w.English1->trigger(); // the keys are those of the English keyboard
    w.CheckBox1->setChecked(true);
    w.CheckBox1Click();
    QCoreApplication::processEvents();

    for (const char c : keys) {
        post(w.Edit1, c);
        if (c == '\n') QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    std::printf("%zu keys, %zu lines in the Mini-edit\n", static_cast<std::size_t>(keys.size()),
                mini->EngMemo.lineCount());
    return 0;
}
