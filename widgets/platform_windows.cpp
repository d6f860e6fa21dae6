// Windows: the program's files through Qt's own file calls, and none of the X11 means.
#include "platform.h"

#include "platform_system.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zemba {

ConfigFolder configFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return {folder, folder, folder.isEmpty() ? QString::fromLatin1(kNoFolder) : QString()};
}

bool addOwnFontsNatively(const QDir&) {
    return false;
}

void useDetectableKeyRepeat() {}

FileKind fileKind(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return FileKind::Missing;
    if (info.isDir()) return FileKind::Folder;
    return info.isFile() ? FileKind::Regular : FileKind::Other;
}

FileStamp fileStamp(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch(),
            info.metadataChangeTime().toMSecsSinceEpoch(), 0};
}

FileRead readRegularFile(const QString& path, qint64 limit) {
    if (const auto refused = refusedUnopened(fileKind(path))) return {*refused, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {ReadStatus::Failed, {}};
    if (file.size() > limit) return {ReadStatus::TooLarge, {}};
    QByteArray content = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) return {ReadStatus::Failed, {}};
    if (content.size() > limit) return {ReadStatus::TooLarge, {}};
    return {ReadStatus::Read, content};
}

void syncFolder(const QString&) {} // NTFS keeps a completed rename in its journal

QMargins frameExtentsBeforeShowing(QWidget*) {
    return {};
}

ClipboardFetch fetchClipboardText(int, std::size_t) {
    return {};
}

bool keepOnClipboard(const QByteArray&, const QByteArray&) {
    return false;
}

} // namespace zemba
