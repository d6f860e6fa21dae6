#include "filestore.h"

#include "platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace zemba {

namespace {

// A save's own temporary file is the file's name, a dot and six letters or digits; one that is
// still there after a save of the same file is a left-over of a save that was cut short.
void removeLeftovers(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QLatin1Char('.');
    const auto entries = target.absoluteDir().entryInfoList({prefix + QStringLiteral("??????")},
                                                            QDir::Files | QDir::Hidden);
    for (const QFileInfo& info : entries) {
        const QString tail = info.fileName().mid(prefix.size());
        const bool ours = std::all_of(tail.begin(), tail.end(), [](QChar c) {
            return c.unicode() < 0x80 && c.isLetterOrNumber();
        });
        if (ours && !info.isSymLink()) QFile::remove(info.absoluteFilePath());
    }
}

} // namespace

QString whyNotRead(ReadStatus status, qint64 limit) {
    switch (status) {
    case ReadStatus::NotRegular: return QStringLiteral(": it is not a regular file");
    case ReadStatus::TooLarge: return QStringLiteral(": it is larger than %1 MB").arg(limit >> 20);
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
    return text.contains(QLatin1String("%1")) ? text.arg(shownPath(path)) : text;
}

void saveFile(const QString& path, const QByteArray& content, const SaveMessages& messages) {
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Folder || kind == FileKind::Other)
        throw FileError(withPath(messages.cannotCreate, path) +
                        whyNotRead(ReadStatus::NotRegular, 0));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw FileError(withPath(messages.cannotCreate, path));
    // The content is flushed before the commit: an error that only shows when the buffer
    // goes to disk (a full disk) must stop the new file from taking the old one's place.
    if (file.write(content) != content.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        throw FileError(withPath(messages.writeFailed, path));
    }
    if (!file.commit()) {
        // A commit that fails after a complete write is a disk that filled or a replace
        // that was refused; the old file is still whole.
        throw FileError(withPath(messages.writeFailed, path));
    }
    // The file itself was synced before it was moved; the move is kept by syncing its folder.
    // A link was written through: the file and its temporaries are where the link leads.
    // Only a link is followed: the folder may be reached through a handle of it, whose real
    // name the toolkit cannot hold.
    const QString written = info.isSymLink() ? QFileInfo(path).canonicalFilePath() : QString();
    const QString real = written.isEmpty() ? info.absoluteFilePath() : written;
    syncFolder(QFileInfo(real).absolutePath());
    removeLeftovers(real);
}

} // namespace zemba
