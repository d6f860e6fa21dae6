// SPDX-License-Identifier: GPL-3.0-or-later
#include "filestore.h"

#include "platform.h"

#include <QFileInfo>

namespace zemba {

QString whyNotRead(ReadStatus status, qint64 limit) {
    switch (status) {
    case ReadStatus::NotRegular: return QStringLiteral(": it is not a regular file");
    // The shift turns bytes into whole megabytes, rounding down: 4 << 20 (4194304) shows as 4.
    case ReadStatus::TooLarge: return QStringLiteral(": it is larger than %1 MB").arg(limit >> 20);
    case ReadStatus::LinkRefused:
        return QStringLiteral(": it is a link in a folder that other users may change, and is not "
                              "followed");
    // Callers append the result unconditionally, so a status without a reason of its own must give
    // an empty string. A new ReadStatus lands here too and adds nothing to the message.
    default: return {};
    }
}

QString wouldPassReadLimit(qint64 limit) {
    return QStringLiteral(": it would be larger than %1 MB, more than the next start reads; the "
                          "file is kept as it is")
        .arg(limit >> 20);
}

QString withPath(const char* message, const QString& path) {
    const QString text = QString::fromLatin1(message);
    // QString::arg warns when there is no place marker, hence the test. The path goes in with a
    // single arg() pass, so a "%1" within the path itself stays as it is.
    return text.contains(QLatin1String("%1")) ? text.arg(shownPath(path)) : text;
}

void saveFile(const QString& path, const QByteArray& content, const SaveMessages& messages) {
    // Every outcome but Saved leaves by a throw; a new SaveStatus needs its own case, or it would
    // return like a success.
    switch (replaceFile(path, content)) {
    case SaveStatus::Saved: return;
    case SaveStatus::NotRegular:
        // The limit of 0 is a filler: only the TooLarge text uses it.
        throw FileError(withPath(messages.cannotCreate, path) +
                        whyNotRead(ReadStatus::NotRegular, 0));
    case SaveStatus::LinkRefused:
        throw FileError(withPath(messages.cannotCreate, path) +
                        whyNotRead(ReadStatus::LinkRefused, 0));
    case SaveStatus::CannotCreate: throw FileError(withPath(messages.cannotCreate, path));
    // A write or a move that fails after the file was made is a disk that filled or a
    // replace that was refused; the old file is still whole.
    case SaveStatus::WriteFailed: throw FileError(withPath(messages.writeFailed, path));
    }
}

// A throw from this constructor body still destroys lock_, which is already built, while the
// caller gets no SaveLock and so never reaches its read or write.
SaveLock::SaveLock(const QString& path, const char* message) : lock_(path, kSaveLockWaitMs) {
    switch (lock_.status()) {
    case FileLock::Status::Locked: return;
    case FileLock::Status::Busy:
        throw FileError(withPath(message, path) +
                        QStringLiteral(": another program is saving it; the file is kept as "
                                       "it is, and this one's changes are saved with the next "
                                       "save"));
    case FileLock::Status::NoFolder: throw FileError(withPath(message, path));
    case FileLock::Status::Failed:
        // arg() binds to this literal before the + joins it, so a "%1" in the path on the left is
        // not replaced.
        throw FileError(withPath(message, path) +
                        QStringLiteral(": its lock file, %1.lock, cannot be made or opened")
                            .arg(QFileInfo(path).fileName()));
    }
}

} // namespace zemba
