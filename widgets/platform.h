// The few things that differ between systems: where a bare file name lives, the fonts that
// stand in for ones the system does not have, how the X server reports held keys, how files
// are opened and synced, and asking the clipboard's owner whether it answers at all.
#pragma once

#include <QByteArray>
#include <QString>

namespace zemba {

// The per-user configuration folder of the program ($XDG_CONFIG_HOME/zemba on Linux).
QString configFolder();

// A bare file name goes to the configuration folder; a path with a folder stays as it is.
QString placeFile(const QString& path);

// Makes the fonts in `folder` (*.ttf, *.otf) usable by this program; returns how many.
int addFontsFrom(const QString& folder);

// The program's own Web Hebrew fonts: from the build tree when run from there (a "fonts"
// folder beside the program), otherwise from the installed shared font folder; nothing is
// added when the system has them installed. Call it before the first font is used.
void registerOwnFonts();

// Stand-ins for the Windows font names of the window's design and for the Web Hebrew fonts
// when they are not installed; they apply only to families the system lacks.
void installFontSubstitutes();

// On X11, asks the server to send a held key as repeated presses with one release at the end,
// instead of a release/press pair for every repeat. Elsewhere it does nothing.
void useDetectableKeyRepeat();

// What is at a path, links followed.
enum class FileKind {
    Missing,    // nothing (or a link that leads nowhere)
    Regular,    // a regular file
    Folder,     // a folder
    Other,      // a device, a named pipe, a socket
    Unreachable // the path cannot be looked at (no permission, a loop of links)
};
FileKind fileKind(const QString& path);

enum class ReadStatus { Missing, Read, NotRegular, TooLarge, Failed };
struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    QByteArray content;
};

// Reads a regular file of at most `limit` bytes. Nothing else is read, nor waited for: a
// named pipe or a device is NotRegular, and the file is opened without blocking. A folder
// counts as Missing.
FileRead readRegularFile(const QString& path, qint64 limit);

// Makes a completed rename in `folder` last through a power cut.
void syncFolder(const QString& folder);

// Asks the owner of the clipboard once for the formats it offers and waits up to
// `timeoutMs` for the answer. False only when there is an owner and it did not answer in
// time; true where the system offers no such question.
bool clipboardOwnerAnswers(int timeoutMs);

} // namespace zemba
