// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the program's files through Qt's own file calls and the system's file locks, and the
// clipboard through the system's own calls rather than Qt's conversions, so that its bytes are
// exact whatever the system code page:
//   CF_TEXT         the 8-bit bytes (after Copy Unicode: the line as shown), marked with a
//                   CF_LOCALE whose code page turns them into the text CF_UNICODETEXT holds
//   CF_UNICODETEXT  the Unicode text, as UTF8_STRING holds it on X11
//   a private format, the exact bytes with their length, for a paste into Zemba itself
// A paste takes Zemba's private format as bytes, then an 8-bit program's own CF_TEXT as bytes,
// then Unicode text under the rule for Unicode.
#include "platform.h"

#include "platform_system.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <windows.h>

#include <cstdint>
#include <cstring>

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

namespace {

ReadStatus readInto(const QString& path, qint64 limit, std::string& content) {
    if (const auto refused = refusedUnopened(fileKind(path))) return *refused;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ReadStatus::Failed;
    if (file.size() > limit) return ReadStatus::TooLarge;
    // The size may grow while it is read: at most one byte past the limit is taken.
    content.resize(static_cast<std::size_t>(std::min(file.size(), limit) + 1));
    qint64 have = 0;
    for (;;) {
        if (have == static_cast<qint64>(content.size())) {
            if (have > limit) break;
            content.resize(static_cast<std::size_t>(
                std::min<qint64>(limit + 1, std::max<qint64>(have * 2, 4096))));
        }
        const qint64 n =
            file.read(content.data() + have, static_cast<qint64>(content.size()) - have);
        if (n < 0) {
            content.resize(0);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        have += n;
    }
    if (have > limit) {
        content.resize(0);
        return ReadStatus::TooLarge;
    }
    content.resize(static_cast<std::size_t>(have));
    return ReadStatus::Read;
}

} // namespace

FileBytes readRegularFileBytes(const QString& path, qint64 limit) {
    FileBytes file;
    file.status = readInto(path, limit, file.content);
    return file;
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

namespace {

// Locales whose ANSI code page turns the 8-bit bytes into the Unicode text beside them: Latin-1
// text (English, code page 1252) and Web Hebrew as shown after Copy Unicode (Hebrew, 1255).
constexpr LCID kLatinLocale = 0x0409;
constexpr LCID kHebrewLocale = 0x040D;

UINT privateFormat() {
    static const UINT format = RegisterClipboardFormatW(L"Zemba Web Hebrew bytes");
    return format;
}

// The clipboard is opened for a window: a message-only window of the program's own, made once.
HWND clipboardWindow() {
    static const HWND window =
        CreateWindowExW(0, L"STATIC", L"Zemba clipboard", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    return window;
}

// Another program may hold the clipboard open for a moment: tried again until the deadline.
bool openClipboard(const QDeadlineTimer& deadline) {
    const HWND window = clipboardWindow();
    if (!window) return false;
    while (!OpenClipboard(window)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

struct ClipboardCloser {
    ~ClipboardCloser() { CloseClipboard(); }
};

HGLOBAL globalCopy(const void* data, std::size_t size) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : size);
    if (!memory) return nullptr;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return nullptr;
    }
    if (size > 0) std::memcpy(target, data, size);
    GlobalUnlock(memory);
    return memory;
}

// Hands `memory` to the clipboard, which then owns it.
bool setData(UINT format, HGLOBAL memory) {
    if (!memory) return false;
    if (SetClipboardData(format, memory)) return true;
    GlobalFree(memory);
    return false;
}

std::wstring toWide(const QByteArray& utf8) {
    if (utf8.isEmpty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.constData(), int(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.constData(), int(utf8.size()), wide.data(), size);
    return wide;
}

// The text of a clipboard block of characters, up to its first NUL or its end; false when it
// holds more than `limit` characters.
template <typename Char>
bool readText(HANDLE handle, std::size_t limit, std::basic_string<Char>& text) {
    const auto* data = static_cast<const Char*>(GlobalLock(handle));
    if (!data) return true; // an empty block holds no text
    const std::size_t units = GlobalSize(handle) / sizeof(Char);
    std::size_t length = 0;
    while (length < units && data[length] != Char(0)) ++length;
    const bool fits = length <= limit;
    if (fits) text.assign(data, length);
    GlobalUnlock(handle);
    return fits;
}

// Which of CF_TEXT and CF_UNICODETEXT the owner put itself: the system lists the formats it
// makes from another after those the owner put. Zero when the clipboard holds neither.
UINT ownersTextFormat() {
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
        if (format == CF_TEXT || format == CF_UNICODETEXT) return format;
    return 0;
}

} // namespace

ClipboardFetch fetchClipboardText(int quietMs, std::size_t limit) {
    using Status = ClipboardFetch::Status;
    if (QGuiApplication::platformName() != QLatin1String("windows")) return {};
    if (!openClipboard(QDeadlineTimer(quietMs))) return {Status::TimedOut, false, {}};
    const ClipboardCloser closer;
    ClipboardFetch fetched{Status::Text, false, {}};

    if (const HANDLE own = GetClipboardData(privateFormat())) {
        const auto* data = static_cast<const char*>(GlobalLock(own));
        if (!data) return {Status::Refused, false, {}};
        std::uint64_t size = 0;
        const std::size_t block = GlobalSize(own);
        if (block >= sizeof size) std::memcpy(&size, data, sizeof size);
        if (block < sizeof size || size > block - sizeof size) {
            GlobalUnlock(own);
            return {Status::Refused, false, {}};
        }
        if (size > limit) {
            GlobalUnlock(own);
            return {Status::TooLarge, false, {}};
        }
        fetched.data.assign(data + sizeof size, static_cast<std::size_t>(size));
        GlobalUnlock(own);
        return fetched;
    }

    const UINT format = ownersTextFormat();
    if (format == 0) return {Status::NoText, false, {}};
    const HANDLE handle = GetClipboardData(format);
    if (!handle) return {Status::Refused, false, {}};
    if (format == CF_TEXT) {
        if (!readText(handle, limit, fetched.data)) return {Status::TooLarge, false, {}};
        return fetched;
    }
    std::wstring wide;
    // A UTF-16 unit takes at least one byte of UTF-8: more units than the limit cannot fit.
    if (!readText(handle, limit, wide)) return {Status::TooLarge, false, {}};
    fetched.utf8 = true;
    if (wide.empty()) return fetched;
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(),
                                         int(wide.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        // A lone surrogate: the rule for Unicode refuses text that is not well-formed.
        fetched.data = "\xFF";
        return fetched;
    }
    if (static_cast<std::size_t>(size) > limit) return {Status::TooLarge, false, {}};
    fetched.data.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), fetched.data.data(), size,
                        nullptr, nullptr);
    return fetched;
}

bool keepOnClipboard(const QByteArray& bytes, const QByteArray& utf8) {
    if (QGuiApplication::platformName() != QLatin1String("windows")) return false;
    if (!openClipboard(QDeadlineTimer(1000))) return false;
    const ClipboardCloser closer;
    if (!EmptyClipboard()) return false;

    const std::size_t size = static_cast<std::size_t>(bytes.size());
    QByteArray own(static_cast<qsizetype>(sizeof(std::uint64_t)), '\0');
    const std::uint64_t length = size;
    std::memcpy(own.data(), &length, sizeof length);
    own += bytes;
    // CF_TEXT ends at its first NUL, as every reader of it takes it.
    const QByteArray text = bytes + '\0';
    const std::wstring wide = toWide(utf8);
    // Latin-1 text is marked as such; the line as shown beside Unicode Hebrew as Hebrew.
    const LCID locale = utf8 == QString::fromLatin1(bytes).toUtf8() ? kLatinLocale : kHebrewLocale;

    const bool put =
        setData(privateFormat(),
                globalCopy(own.constData(), static_cast<std::size_t>(own.size()))) &&
        setData(CF_TEXT, globalCopy(text.constData(), static_cast<std::size_t>(text.size()))) &&
        setData(CF_UNICODETEXT, globalCopy(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t))) &&
        setData(CF_LOCALE, globalCopy(&locale, sizeof locale));
    if (!put) EmptyClipboard(); // nothing half-done: the toolkit's clipboard is used instead
    return put;
}

} // namespace zemba
