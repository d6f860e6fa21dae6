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
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Serif"), serif);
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
