#include "filestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zemba {

std::optional<QByteArray> readFileIfPresent(const QString& path, const char* cannotOpen) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw FileError(QString::fromLatin1(cannotOpen).arg(path));
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QString::fromLatin1(cannotOpen).arg(path));
    return content;
}

void saveFile(const QString& path, const QByteArray& content, const SaveMessages& messages) {
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QString::fromLatin1(messages.cannotCreate).arg(path));
    // The content is flushed before the commit: an error that only shows when the buffer
    // goes to disk (a full disk) must stop the new file from taking the old one's place.
    if (file.write(content) != content.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        throw FileError(QString::fromLatin1(messages.writeFailed).arg(path));
    }
    if (!file.commit()) {
        // A commit that fails after a complete write is a disk that filled or a replace
        // that was refused; the old file is still whole.
        throw FileError(QString::fromLatin1(messages.writeFailed).arg(path));
    }
}

} // namespace zemba
