// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and saving whole files. A save writes a new file beside the old one and then moves
// it into place, so a failed save (a full disk, a crash) leaves the old file whole; saves of one
// file by several programs at once take turns under a lock.
#pragma once

#include "core/phrasefile.h"
#include "platform.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <string>

namespace zemba {

// A file that cannot be read or written; the message is meant for the user.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message)
        : std::runtime_error(message.toUtf8().toStdString()) {}
};

// How much of each file is read at most: far more than the program ever writes, little
// enough that a file of junk cannot freeze it. A save never writes more, so that every file
// the program writes is one the next start reads.
inline constexpr qint64 kOptionsReadLimit = 4 << 20;
inline constexpr qint64 kPhrasesReadLimit = static_cast<qint64>(kPhraseFileLimit);

// Why a file was not read, to follow a message: ": it is not a regular file", ": it is larger
// than 4 MB"; empty for a file that could not be opened, whose message says so already.
QString whyNotRead(ReadStatus status, qint64 limit);

// Why a save is refused that would write more than the next start reads (`limit` bytes):
// ": it would be larger than 4 MB, ...".
QString wouldPassReadLimit(qint64 limit);

// Fills `message` with the path: "%1" in it stands for the path, and a message without "%1"
// is used as it is.
QString withPath(const char* message, const QString& path);

struct SaveMessages {
    const char* cannotCreate; // the file cannot be created or replaced ("%1" is the path)
    const char* writeFailed;  // writing it failed part-way
};

// Saves `content` as the file at `path`, creating its folder when missing (mode 0700). A link
// is written through only to a regular file or to nothing, and never out of a folder that
// other users may change; anything else at the path (a device, a named pipe, a folder) is left
// alone and reported. A save makes no other file and removes none. Throws FileError.
void saveFile(const QString& path, const QByteArray& content, const SaveMessages& messages);

// How long a save waits for another program's save of the same file.
inline constexpr int kSaveLockWaitMs = 1000;

// The lock of a save of the file at `path`, held while it lives, around the read of the file as
// it is, whatever is made of it, and the write: another Zemba's save of the same file waits, so
// each save starts from the other's last. Throws FileError (`message`, "%1" the path) when the
// lock is not had within kSaveLockWaitMs; then nothing is read or written.
class SaveLock {
public:
    SaveLock(const QString& path, const char* message);

private:
    FileLock lock_;
};

} // namespace zemba
