// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the options and the favourites of a real main window over and over, for the save-fault
// test (save_faults.sh), which kills it at random moments and runs it on a full disk.
//
//   save_loop expect DIR   writes the only contents the two files may ever have to
//                          DIR/options-A, options-B, fav-A and fav-B, then exits
//   save_loop loop         saves state A, then B, then A ... until it is killed
//   save_loop once         saves state A once
//   save_loop once-big     saves state B (the long favourites list) once
//
// The files go to $XDG_CONFIG_HOME/zemba/. Every message the program shows is printed on
// stdout, one a line. The window is never shown: its position and size then stay those it is
// built with, so the options file is the same in every run.
#include "Unit2.h"
#include "controls.h"
#include "errorreport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace zemba;
using namespace zemba::testing;

namespace {

// State A: the Hebrew autocorrection on, the English keyboard, three favourites.
// State B: the autocorrection off, the Hebrew keyboard, 200 favourites of a few hundred bytes.
QList<QByteArray> favourites(bool b) {
    if (!b) return {"\xF9\xEC\xE5\xED", "abc 123", "\xF2\xE1\xF8\xE9\xFA"};
    QList<QByteArray> list;
    for (int i = 0; i < 200; ++i) {
        QByteArray phrase = QByteArray::number(i) + ' ';
        for (int k = 0; phrase.size() < 250 + (i * 37) % 150; ++k)
            phrase += (k % 7 == 6) ? ' ' : static_cast<char>(0xE0 + (i + k) % 27);
        list.append(phrase);
    }
    return list;
}

void applyOptions(THMain& main, bool b) {
    const MainControls w(&main);
    // Set directly: the menu commands would save on their own.
    w.AutosaveOption1->setChecked(false);
    w.AutosaveFavourites1->setChecked(false);
    w.SaveWindowSettings1->setChecked(false);
    w.Hebrew2->setChecked(true);
    w.English2->setChecked(false);
    w.Autocorrect1->setChecked(!b);
    w.English1->setChecked(!b);
    w.Hebrew1->setChecked(b);
}

void saveOptions(THMain& main, bool b) {
    applyOptions(main, b);
    MainControls(&main).Save1->trigger();
}

void saveFavourites(THMain& main, bool b) {
    const MainControls w(&main);
    w.Favorites->setPhrases(favourites(b));
    w.SaveFavourites1->trigger();
}

QString optionsFile(const THMain& w) {
    return MainControls(&w).IniFile->text();
}

QString favouritesFile(const THMain& w) {
    return MainControls(&w).fhand->text();
}

std::unique_ptr<THMain> makeWindow() {
    auto w = std::make_unique<THMain>();
    applyOptions(*w, false); // a start without files turns Autosave Options on
    return w;
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeTo(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The four contents, from a configuration folder of their own. They are taken after a full
// round (A, B, A) and checked again by a second window that starts from those files, as every
// restart of the loop does.
int writeExpected(const QString& dir) {
    const QString config = dir + QStringLiteral("/config");
    if (!QDir().mkpath(config)) return 2;
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    QByteArray options[2], favs[2];
    {
        auto w = makeWindow();
        for (bool b : {false, true, false}) {
            saveOptions(*w, b);
            saveFavourites(*w, b);
            options[b] = contentOf(optionsFile(*w));
            favs[b] = contentOf(favouritesFile(*w));
        }
    }
    auto w = makeWindow();
    for (bool b : {true, false}) {
        saveOptions(*w, b);
        saveFavourites(*w, b);
        if (contentOf(optionsFile(*w)) != options[b] || contentOf(favouritesFile(*w)) != favs[b]) {
            std::fprintf(stderr, "save_loop: state %c is saved differently after a restart\n",
                         b ? 'B' : 'A');
            return 2;
        }
    }
    for (bool b : {false, true}) {
        if (options[b].isEmpty() || favs[b].isEmpty()) return 2;
        const QString suffix = b ? QStringLiteral("-B") : QStringLiteral("-A");
        if (!writeTo(dir + QStringLiteral("/options") + suffix, options[b]) ||
            !writeTo(dir + QStringLiteral("/fav") + suffix, favs[b]))
            return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    setMessageSink([](MessageKind, const QString& text) {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "expect") == 0 && argc > 2)
        return writeExpected(QString::fromLocal8Bit(argv[2]));
    if (std::strcmp(mode, "loop") == 0) {
        auto w = makeWindow();
        for (bool b = false;; b = !b) {
            saveOptions(*w, b);
            saveFavourites(*w, b);
        }
    }
    if (std::strcmp(mode, "once") == 0 || std::strcmp(mode, "once-big") == 0) {
        const bool b = std::strcmp(mode, "once-big") == 0;
        auto w = makeWindow();
        saveOptions(*w, b);
        saveFavourites(*w, b);
        return 0;
    }
    std::fprintf(stderr, "usage: save_loop expect DIR | loop | once | once-big\n");
    return 2;
}
