// SPDX-License-Identifier: GPL-3.0-or-later
// The few things that differ between systems: where a bare file name lives, the fonts that
// stand in for ones the system does not have, how the X server reports held keys, how files
// are opened and synced, and the X11 clipboard read and kept by the program's own means.
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QString>

#include <cstddef>
#include <string>

class QWidget;

namespace zemba {

// On a Wayland session with XWayland, asks for the X11 platform unless the user chose one.
// Call it before the application object is made.
void chooseWindowSystem();

// The frame a window manager will give `window`, asked of it before the window shows (X11:
// _NET_REQUEST_FRAME_EXTENTS, answered within a fraction of a second); zero margins where no
// window manager answers, or elsewhere.
QMargins frameExtentsBeforeShowing(QWidget* window);

// The per-user configuration folder of the program ($XDG_CONFIG_HOME/zemba, by the XDG
// base-directory rules, on Linux). `path` is how files in it are opened: its name, or, for a
// folder whose name is not UTF-8 or too long to name a file in it, an open handle of it
// (/proc/self/fd/N, made at once), which keeps every byte; `shown` is how messages name it.
// Both are empty where there is none, and `problem` then says why, for the user: no absolute
// XDG_CONFIG_HOME and no HOME, or a folder that cannot be made or opened. `unsafe` says, for
// the user, that the folder is one that other users may change (Unix: owned by another user,
// or writable by its group or by others): a link there may have been put by someone else, so
// no link in it is followed, for reading or for saving. Empty for a folder that is safe.
struct ConfigFolder {
    QString path, shown, problem;
    QString unsafe = {};
};
ConfigFolder configFolder();

// A bare file name goes to the configuration folder (empty when there is none); a path with a
// folder stays as it is.
QString placeFile(const QString& path);

// A path as messages show it: one reached through the folder's handle by the folder's name.
QString shownPath(const QString& path);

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

// What tells one version of a file from another without reading it: a save that replaces the
// file changes it. Equal stamps of a missing file are equal too.
struct FileStamp {
    bool exists = false;
    qint64 size = 0, modified = 0, changed = 0, inode = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStamp(const QString& path);

// LinkRefused: a link in a folder that other users may change, which is not followed.
enum class ReadStatus { Missing, Read, NotRegular, TooLarge, Failed, LinkRefused };
struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    QByteArray content;
};

// Reads a regular file of at most `limit` bytes. Nothing else is read, nor waited for: a
// named pipe or a device is NotRegular, and the file is opened without blocking. A folder
// counts as Missing. A link in a folder that other users may change is not followed.
FileRead readRegularFile(const QString& path, qint64 limit);

// The same, into a standard string: the favourites are taken apart in the buffer they are read
// into.
struct FileBytes {
    ReadStatus status = ReadStatus::Missing;
    std::string content;
};
FileBytes readRegularFileBytes(const QString& path, qint64 limit);

// Saves `content` as the file at `path` in one step: a new file is written beside the real file
// (a link followed, unless it lies in a folder that other users may change) and moved into
// place, so a failed save leaves the old file whole. A file replaced keeps its mode; a new one
// is made readable by its owner only, and missing folders on the way are made mode 0700. The
// save makes no file but the new one, and removes nothing but a temporary of its own that it
// could not move into place.
enum class SaveStatus {
    Saved,
    NotRegular,   // a folder, a device or a named pipe at the path: left alone
    LinkRefused,  // a link in a folder that other users may change: not followed
    CannotCreate, // the folder cannot be made, or no file can be made in it
    WriteFailed   // writing, syncing or moving the new file into place failed
};
SaveStatus replaceFile(const QString& path, const QByteArray& content);

// An advisory lock, held while the object lives, that the program's saves of one file take
// around their read, merge and write: on a lock file of the program's own beside the real file
// ("<name>.lock" where a save writes, a link followed as a save follows it), made empty and
// readable by its owner only when missing. The lock file is never written, truncated nor
// removed, so a file of that name that is not the program's own loses nothing. Another
// program's save of the same file waits for it at most `waitMs` milliseconds.
class FileLock {
public:
    // Busy: still held by another after the wait; NoFolder: the folder cannot be made or
    // opened (nor then can the file be saved); Failed: the lock file cannot be made or opened.
    enum class Status { Locked, Busy, NoFolder, Failed };
    FileLock(const QString& path, int waitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    Status status() const { return status_; }

private:
    Status status_ = Status::Failed;
    qintptr handle_ = -1;
};

// The clipboard's text read from the window system on a connection of its own, each step
// within `quietMs` of the one before, the whole within a bound that grows with the size to at
// most 10 s, and at most `limit` bytes (X11). Meanwhile the windows repaint but take no input;
// Escape cancels. On Windows the system's clipboard is read directly: the program's own format
// as bytes, else an 8-bit program's CF_TEXT as bytes or CF_UNICODETEXT as UTF-8, whichever the
// owner put first. Unsupported where the toolkit's clipboard is to be read instead; Cancelled
// for a paste cancelled, or asked for while another waits.
struct ClipboardFetch {
    enum class Status { Unsupported, NoText, Text, TimedOut, TooLarge, Refused, Cancelled };
    Status status = Status::Unsupported;
    bool utf8 = false; // Unicode text as UTF-8; otherwise 8-bit bytes
    std::string data;
};
ClipboardFetch fetchClipboardText(int quietMs, std::size_t limit);

// Hands a copy to the program's clipboard process (X11), which serves `bytes` as the 8-bit
// types and `utf8` as the Unicode ones, and keeps doing so after the program ends, until
// another program takes the clipboard. Where the process cannot start (it is missing, or
// does not answer within about a second), the program serves the copy the same way itself
// while it runs. On Windows the copy goes on the system's clipboard directly (CF_TEXT with
// its CF_LOCALE, CF_UNICODETEXT, the program's own format), where it stays after the program
// ends. False where none of these can be done (no connection to the X server): the toolkit's
// clipboard is used then.
bool keepOnClipboard(const QByteArray& bytes, const QByteArray& utf8);

} // namespace zemba
