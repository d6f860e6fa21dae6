/*
 * Works out per-user file paths and prepares the fonts. Font folders are tried in turn until one
 * yields a usable font, and substitutes are then a matter of family names alone, whether or not
 * those families exist.
 */
#include "platform.h"

#include "core/filelocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStandardPaths>

namespace zemba {

QString configFolder() {
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
#else
    // The folder name is written out, so here the path does not depend on the application name set
    // in Qt. The path is only computed; the folder may not exist yet.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/zemba");
#endif
}

QString placeFile(const QString& path) {
    if (!isBareName(path.toStdString())) return path;
    return QDir(configFolder()).filePath(path);
}

int addFontsFrom(const QString& folder) {
    int added = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name))
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) >= 0) ++added;
    return added;
}

void registerOwnFonts() {
#ifndef ZEMBA_FONTS_FROM_BIN
#define ZEMBA_FONTS_FROM_BIN "fonts"
#endif
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const char* folder : {"fonts", ZEMBA_FONTS_FROM_BIN})
        if (addFontsFrom(bin.filePath(QLatin1String(folder))) > 0) return;
}

void installFontSubstitutes() {
    const QStringList sans = {"Liberation Sans", "Arimo", "Nimbus Sans", "FreeSans", "DejaVu Sans"};
    const QStringList serif = {"Liberation Serif", "Nimbus Roman", "FreeSerif", "DejaVu Serif"};
    QFont::insertSubstitutions("MS Sans Serif", sans);
    QFont::insertSubstitutions("Arial", sans);
    QFont::insertSubstitutions("MS Serif", serif);
    // Without the Web Hebrew fonts the letters are drawn as Unicode Hebrew; a fixed-pitch font
    // that has them keeps the columns of the character chart under each other.
    QFont::insertSubstitutions("Web Hebrew Monospace", {"FreeMono", "DejaVu Sans Mono"});
}

} // namespace zemba
