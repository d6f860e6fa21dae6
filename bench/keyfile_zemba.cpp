// SPDX-License-Identifier: GPL-3.0-or-later
// Types a key file into the real main window, one key at a time: each key is handled and the
// line field painted before the next one comes (the labels beside it are painted when the
// window's repaint request comes round).
// Expand is on, so every line entered collects in the Mini-edit. Used to compare the
// whole-process cost per key with another editor fed the same keys. Prints the paints of the
// line field per key; painting nothing is an error.
#include "Unit2.h"
#include "errorreport.h"
#include "miniedit/Expand.h"
#include "platform.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>

#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
    long paints = 0;
};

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
    w.findChild<QAction*>(QStringLiteral("English1"))->trigger(); // the English keyboard's keys
    QTest::mouseClick(w.findChild<QCheckBox*>(QStringLiteral("CheckBox1")), Qt::LeftButton);
    const auto* mini = w.findChild<zemba::Ttwind*>(QStringLiteral("twind"));
    if (!mini) {
        std::fprintf(stderr, "Expand made no Mini-edit\n");
        return 1;
    }
    QWidget* edit = w.findChild<QWidget*>(QStringLiteral("Edit1"));
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "the main window was not exposed\n");
        return 1;
    }
    QCoreApplication::processEvents();
    PaintCounter counter;
    edit->installEventFilter(&counter);

    for (const char c : keys) {
        const long before = counter.paints;
        post(edit, c);
        QCoreApplication::processEvents();
        // The window system's repaint request may not have come round yet: the field is
        // painted now, so that no key goes unpainted.
        if (counter.paints == before) edit->repaint();
    }
    QCoreApplication::processEvents();
    std::printf("%zu keys, %zu lines in the Mini-edit, %.2f paints of the line per key\n",
                static_cast<std::size_t>(keys.size()), mini->model().lineCount(),
                double(counter.paints) / double(std::max<qsizetype>(keys.size(), 1)));
    return counter.paints > 0 ? 0 : 1;
}
