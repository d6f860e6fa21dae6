// SPDX-License-Identifier: GPL-3.0-or-later
// What every system shares: where a bare file name goes, the program's fonts and their
// stand-ins, and what a read refuses before it opens anything. What differs lies in
// platform_unix.cpp (Linux and other X11 systems) and platform_windows.cpp.
#include "platform.h"

#include "core/filelocations.h"
#include "core/session.h"
#include "platform_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <cstdlib>

namespace zemba {

void chooseWindowSystem() {
    const std::string platform =
        platformFor(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"),
                    std::getenv("XDG_SESSION_TYPE"), std::getenv("DISPLAY"));
    if (!platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
}

const char kNoFolder[] = "There is no folder to keep the options and favourite phrases in: neither "
                         "XDG_CONFIG_HOME nor HOME is set to a folder. Zemba works as usual but "
                         "saves nothing.";

QString placeFile(const QString& path) {
    if (!isBareName(path.toStdString())) return path;
    const QString folder = configFolder().path;
    return folder.isEmpty() ? QString() : QDir(folder).filePath(path);
}

FileRead readRegularFile(const QString& path, qint64 limit) {
    FileBytes file = readRegularFileBytes(path, limit);
    return {file.status, QByteArray::fromStdString(file.content)};
}

QString shownPath(const QString& path) {
    const ConfigFolder folder = configFolder();
    if (folder.path == folder.shown || !path.startsWith(folder.path + QLatin1Char('/')))
        return path;
    return folder.shown + path.mid(folder.path.size());
}

int addFontsFrom(const QString& folder) {
    int added = 0;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name))
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) >= 0) ++added;
    return added;
}

void registerOwnFonts() {
    const QDir bin(QCoreApplication::applicationDirPath());
    if (addOwnFontsNatively(bin)) return;
    // Where the system has no font list of its own to add them to, or turns the fonts away,
    // Qt reads every file.
    for (const char* folder : {"fonts", ZEMBA_FONTS_FROM_BIN})
        if (addFontsFrom(bin.filePath(QLatin1String(folder))) > 0) return;
}

void installFontSubstitutes() {
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                              QStringLiteral("Nimbus Sans"), QStringLiteral("FreeSans"),
                              QStringLiteral("DejaVu Sans")};
    const QStringList serif = {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
                               QStringLiteral("FreeSerif"), QStringLiteral("DejaVu Serif")};
    // The form's captions are plain ASCII in the Windows fonts of its design. The program's own
    // Web Hebrew Sans and Serif are always there, drawn from Liberation and so of the same
    // widths: where no Liberation font is installed they stand in before any font of other
    // widths, in which the captions would not fit their controls. (Arial is left without them:
    // the help's text shows Latin-1 letters as Latin-1, which a Web Hebrew font would draw as
    // Hebrew.)
    QStringList captionSans = sans, captionSerif = serif;
    captionSans.insert(2, QStringLiteral("Web Hebrew Sans"));
    captionSerif.insert(1, QStringLiteral("Web Hebrew Serif"));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), captionSans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Serif"), captionSerif);
    // Without the Web Hebrew fonts the letters are drawn as Unicode Hebrew; a fixed-pitch font
    // that has them keeps the columns of the character chart under each other.
    QFont::insertSubstitutions(QStringLiteral("Web Hebrew Monospace"),
                               {QStringLiteral("FreeMono"), QStringLiteral("DejaVu Sans Mono")});
}
// What a read gives for a path that is not a regular file, told before anything is opened:
// opening a device can itself do something.
std::optional<ReadStatus> refusedUnopened(FileKind kind) {
    switch (kind) {
    case FileKind::Missing:
    case FileKind::Folder: return ReadStatus::Missing;
    case FileKind::Other: return ReadStatus::NotRegular;
    case FileKind::Unreachable: return ReadStatus::Failed;
    case FileKind::Regular: break;
    }
    return std::nullopt;
}

} // namespace zemba
