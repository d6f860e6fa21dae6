// Windows: the program's files through Qt's own file calls and the system's file locks, and none
// of the X11 means.
#include "platform.h"

#include "platform_system.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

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

SaveStatus replaceFile(const QString& path, const QByteArray& content) {
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Folder || kind == FileKind::Other) return SaveStatus::NotRegular;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes a new file beside the old one and moves it into place; one that fails
    // removes its own temporary. NTFS keeps a completed move in its journal.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return SaveStatus::CannotCreate;
    if (file.write(content) != content.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return SaveStatus::WriteFailed;
    }
    return file.commit() ? SaveStatus::Saved : SaveStatus::WriteFailed;
}

FileLock::FileLock(const QString& path, int waitMs) {
    // The system's own lock on a lock file beside the file: the file itself is replaced at
    // every save, and a lock on it would lock the old one.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        status_ = Status::NoFolder;
        return;
    }
    const std::wstring name =
        QDir::toNativeSeparators(path + QStringLiteral(".lock")).toStdWString();
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        OVERLAPPED at{};
        if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            status_ = Status::Locked;
            handle_ = reinterpret_cast<qintptr>(file);
            return;
        }
        if (::GetLastError() != ERROR_LOCK_VIOLATION) break;
        if (deadline.hasExpired()) {
            status_ = Status::Busy;
            break;
        }
        ::Sleep(2);
    }
    ::CloseHandle(file);
}

FileLock::~FileLock() {
    if (handle_ == -1) return;
    const auto file = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED at{};
    ::UnlockFileEx(file, 0, 1, 0, &at);
    ::CloseHandle(file);
}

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
