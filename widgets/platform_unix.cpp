// SPDX-License-Identifier: GPL-3.0-or-later
// Linux and other X11 systems: the XDG configuration folder reached name by name, fonts
// through fontconfig, files through POSIX calls, and the X11 clipboard read and kept by the
// program's own means (x11/).
#include "platform.h"

#include "core/filelocations.h"
#include "core/session.h"
#include "platform_system.h"
#include "wait.h"
#include "x11/clipread.h"
#include "x11/clipserve.h"
#include "x11/xcbutil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string_view>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifdef ZEMBA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#ifdef ZEMBA_HAVE_XCB_XKB
// The XKB header names a field "explicit", which C++ reserves.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit
#endif

extern char** environ;

namespace zemba {

namespace {

// A folder that other users may change: another user's (root's aside), or one its group or
// others may write to. A link in it may have been put there by someone else to have the
// program write a file of the user's own elsewhere; it is not followed.
bool othersMayChange(const struct stat& st) {
    return (st.st_uid != ::getuid() && st.st_uid != 0) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool othersMayChange(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && othersMayChange(st);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The real file behind a path as a save reaches it: each link followed, unless it lies in a
// folder that other users may change (`refused`, with `path` that link), or the links go round
// in a loop (`loop`, with `path` still a link). `followed` tells that a link was followed.
struct RealFile {
    std::string path;
    bool refused = false, loop = false, followed = false;
};

RealFile realFileOf(const QString& given) {
    RealFile real{QFile::encodeName(QFileInfo(given).absoluteFilePath()).toStdString()};
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(real.path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return real;
        const std::string folder = folderOf(real.path);
        if (othersMayChange(folder)) {
            real.refused = true;
            return real;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(real.path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return real;
        target.resize(static_cast<std::size_t>(n));
        real.path = target.front() == '/' ? target : folder + "/" + target;
        real.followed = true;
    }
    real.loop = true;
    return real;
}

// Opens the folder at `path`, making each missing folder on the way (mode 0700, as the XDG
// rules ask), one name at a time so that no call sees more than one name of it: a handle that
// only finds the folder (O_PATH), or -1 with errno set. Without `make` nothing is made.
int openFolderMaking(const std::string& path, bool make = true) {
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t i = 0; fd >= 0 && i < path.size();) {
        std::size_t end = path.find('/', i);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(i, end - i);
        i = end + 1;
        if (name.empty() || name == ".") continue;
        int next = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && make &&
            (::mkdirat(fd, name.c_str(), 0700) == 0 || errno == EEXIST))
            next = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int error = errno;
        ::close(fd);
        fd = next;
        errno = error;
    }
    return fd;
}

// The handle of a folder reached that way, kept while the program runs: one for each folder
// asked for (the window tests ask for many), made again when the folder was removed.
QString folderHandle(const std::string& path, QString& problem) {
    static std::string handled;
    static int fd = -1;
    struct stat st {};
    if (fd >= 0 && (path != handled || ::fstat(fd, &st) != 0 || st.st_nlink == 0)) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        fd = openFolderMaking(path);
        if (fd < 0) {
            const int error = errno;
            const QString shown =
                QFile::decodeName(QByteArray::fromStdString(shortenedPath(path, 40)));
            problem =
                QStringLiteral("The folder for the options and favourite phrases, %1, cannot be "
                               "used: %2. Zemba works as usual but saves nothing.")
                    .arg(shown,
                         error == ENAMETOOLONG
                             ? QStringLiteral("a name in it is longer than the system allows")
                             : QString::fromLocal8Bit(std::strerror(error)));
            return {};
        }
        handled = path;
    }
    const QString through = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (::access(QFile::encodeName(through).constData(), F_OK) != 0) {
        problem = QStringLiteral("The folder for the options and favourite phrases, %1, cannot be "
                                 "used: its name is not UTF-8 or is very long, and /proc is not "
                                 "there to reach it by. Zemba works as usual but saves nothing.")
                      .arg(QFile::decodeName(QByteArray::fromStdString(shortenedPath(path, 40))));
        return {};
    }
    return through;
}

} // namespace

ConfigFolder configFolder() {
    const std::string bytes = configFolderOf(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (bytes.empty()) return {{}, {}, QString::fromLatin1(kNoFolder)};
    const QString shown = QFile::decodeName(QByteArray::fromStdString(bytes));
    ConfigFolder folder;
    if (nameableAsText(bytes, PATH_MAX, NAME_MAX)) {
        folder = {shown, shown, {}};
    } else {
        folder.path = folderHandle(bytes, folder.problem);
        if (!folder.path.isEmpty()) folder.shown = shown;
    }
    if (!folder.path.isEmpty() && othersMayChange(QFile::encodeName(folder.path).toStdString()))
        folder.unsafe =
            QStringLiteral("The folder for the options and favourite phrases, %1, is not safe: "
                           "other users may change what is in it (it is another user's, or its "
                           "group or others may write to it). Zemba follows no link in it, for "
                           "reading or for saving, until it is yours alone to change "
                           "(chmod go-w).")
                .arg(QFile::decodeName(QByteArray::fromStdString(shortenedPath(bytes, 40))));
    return folder;
}

#ifdef ZEMBA_HAVE_FONTCONFIG
namespace {

// True when fontconfig already has the Web Hebrew fonts (installed system-wide).
bool fontconfigHasOwnFonts(FcConfig* config) {
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString,
                                        reinterpret_cast<const FcChar8*>("Web Hebrew Monospace"),
                                        static_cast<char*>(nullptr));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* found = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    const bool has = found && found->nfont > 0;
    if (found) FcFontSetDestroy(found);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return has;
}

// Adds the fonts in `folder` to fontconfig's application fonts before Qt reads its font
// list, so Qt sees them as it sees installed fonts, and for this program only. Fontconfig
// keeps what the folder holds in a cache file, as fc-cache does for installed fonts: a start
// after the first reads the list from there instead of opening every font file. False when
// the folder has no font.
bool addFolderToFontconfig(FcConfig* config, const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    const auto* dir = reinterpret_cast<const FcChar8*>(path.constData());
    FcFontSet* before = FcConfigGetFonts(config, FcSetApplication);
    const int had = before ? before->nfont : 0;
    if (!FcConfigAppFontAddDir(config, dir)) return false;
    FcFontSet* after = FcConfigGetFonts(config, FcSetApplication);
    return after && after->nfont > had;
}

// The system's fontconfig setup, read as fontconfig reads it by itself (FONTCONFIG_FILE
// included), with a cache folder of the program's own ahead of the shared ones. Fontconfig
// writes a cache file into the first of its cache folders it may write to; without this the
// cache of the program's fonts, when they come from the build tree or another folder that
// fontconfig does not list, would go into the system's cache (/var/cache/fontconfig, which
// root may write) or the user's, one file for every folder the program was ever run from.
// The fonts' cache lies in the program's cache folder instead, and the system's own caches
// are read from where they are. Null when there is no cache folder or no setup.
FcConfig* setupWithOwnCache() {
    // Fontconfig's setup is UTF-8 text: a folder whose name is not is left alone.
    const QByteArray bytes = QByteArray::fromStdString(
        cacheFolderOf(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")));
    const QString cache = QString::fromUtf8(bytes);
    if (cache.isEmpty() || cache.toUtf8() != bytes) return nullptr;
    // Fontconfig makes the folder when it first writes there.
    const QString folder = cache + QStringLiteral("/fontconfig");
    const QByteArray xml =
        "<fontconfig><cachedir>" + folder.toHtmlEscaped().toUtf8() + "</cachedir></fontconfig>";
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()),
                                        FcFalse) ||
        !FcConfigParseAndLoad(config, nullptr, FcTrue) || !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

} // namespace
#endif

bool addOwnFontsNatively(const QDir& bin) {
#ifdef ZEMBA_HAVE_FONTCONFIG
    if (FcConfig* config = setupWithOwnCache()) {
        bool found = fontconfigHasOwnFonts(config);
        for (const char* folder : {"fonts", ZEMBA_FONTS_FROM_BIN})
            if (!found) found = addFolderToFontconfig(config, bin.filePath(QLatin1String(folder)));
        // Qt reads its font list from the current setup; that holds a reference of its own.
        const bool current = FcConfigSetCurrent(config);
        FcConfigDestroy(config);
        if (current && found) return true;
    }
#else
    (void)bin;
#endif
    return false;
}

void useDetectableKeyRepeat() {
#ifdef ZEMBA_HAVE_XCB_XKB
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    std::free(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    std::free(xcb_xkb_per_client_flags_reply(
        c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
#endif
}

namespace {

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    return FileKind::Other;
}

} // namespace

FileKind fileKind(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unreachable;
    return kindOf(st.st_mode);
}

FileStamp fileStamp(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {true, static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
            static_cast<qint64>(st.st_ino)};
}

namespace {

ReadStatus readInto(const QString& path, qint64 limit, std::string& content) {
    const QByteArray name = QFile::encodeName(path);
    // In a folder that other users may change the file is opened only as itself.
    struct stat link {};
    const bool noFollow = othersMayChange(folderOf(name.toStdString()));
    if (noFollow && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
        return ReadStatus::LinkRefused;
    if (const auto refused = refusedUnopened(fileKind(path))) return *refused;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                                (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0 && errno == ELOOP && noFollow) return ReadStatus::LinkRefused;
    if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    ReadStatus status = ReadStatus::Read;
    struct stat st {};
    // The path may have been changed between the look and the open.
    if (::fstat(fd, &st) != 0) {
        status = ReadStatus::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        status = S_ISDIR(st.st_mode) ? ReadStatus::Missing : ReadStatus::NotRegular;
    } else if (st.st_size > limit) {
        status = ReadStatus::TooLarge;
    } else {
        // The size may grow while it is read: at most one byte past the limit is taken.
        content.resize(static_cast<std::size_t>(st.st_size) + 1);
        qint64 have = 0;
        for (;;) {
            const auto size = static_cast<qint64>(content.size());
            if (have == size) {
                if (have > limit) break;
                content.resize(static_cast<std::size_t>(
                    std::min<qint64>(limit + 1, std::max<qint64>(have * 2, 4096))));
            }
            const ssize_t n =
                ::read(fd, content.data() + have,
                       static_cast<size_t>(static_cast<qint64>(content.size()) - have));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                status = ReadStatus::Failed;
                break;
            }
            if (n == 0) break;
            have += n;
        }
        if (status == ReadStatus::Read && have > limit) status = ReadStatus::TooLarge;
        content.resize(status == ReadStatus::Read ? static_cast<std::size_t>(have) : 0);
    }
    ::close(fd);
    return status;
}

} // namespace

FileBytes readRegularFileBytes(const QString& path, qint64 limit) {
    FileBytes file;
    file.status = readInto(path, limit, file.content);
    return file;
}

namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A name for a temporary beside `name`: the name, a dot and six letters or digits.
std::string temporaryName(const std::string& name) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string temp = name + '.';
    for (int i = 0; i < 6; ++i)
        temp += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return temp;
}

// Gives the unnamed file `fd` a temporary name in the folder `dir`, one that nothing has:
// false, with `temp` empty, when it cannot be given one.
bool nameUnnamed(int fd, int dir, const std::string& name, std::string& temp) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temporaryName(name);
        if (::linkat(AT_FDCWD, self.c_str(), dir, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        // Without /proc the file is named by its handle, which needs more privilege.
        if (errno == ENOENT && ::linkat(fd, "", dir, temp.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != EEXIST) break;
    }
    temp.clear();
    return false;
}

} // namespace

SaveStatus replaceFile(const QString& path, const QByteArray& content) {
    const RealFile real = realFileOf(path);
    if (real.refused) return SaveStatus::LinkRefused;
    const std::string name = nameOf(real.path);
    // The folders on the way are made for the path as it was given, not where a link leads.
    const int dir = openFolderMaking(folderOf(real.path), !real.followed);
    if (dir < 0) return SaveStatus::CannotCreate;
    // Everything from here is done in that folder by its handle, and the name is never
    // followed: a link put there since the look above is refused, and the rename that puts
    // the new file in place replaces whatever is at the name, never what it leads to.
    mode_t mode = 0600;
    struct stat st {};
    SaveStatus status = SaveStatus::Saved;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            status = real.loop ? SaveStatus::CannotCreate : SaveStatus::LinkRefused;
        else if (!S_ISREG(st.st_mode))
            status = SaveStatus::NotRegular;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        status = SaveStatus::CannotCreate;
    }
    // The new file has no name until it is whole (O_TMPFILE), so a save cut short leaves
    // nothing behind; where the file system cannot do that it is made under a temporary name
    // that nothing has, and removed again when the save fails.
    std::string temp;
    int fd = -1;
    if (status == SaveStatus::Saved) {
        fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
                temp = temporaryName(name);
                fd = ::openat(dir, temp.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                if (fd < 0 && errno != EEXIST) break;
            }
            if (fd < 0) temp.clear();
        }
        if (fd < 0) status = SaveStatus::CannotCreate;
    }
    if (status == SaveStatus::Saved) {
        // The mode is set as it is meant, whatever the umask.
        const bool written =
            ::fchmod(fd, mode) == 0 &&
            writeAll(fd, content.constData(), static_cast<std::size_t>(content.size())) &&
            ::fsync(fd) == 0;
        if (!written || (temp.empty() && !nameUnnamed(fd, dir, name, temp)) ||
            ::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) {
            status = SaveStatus::WriteFailed;
            if (!temp.empty()) ::unlinkat(dir, temp.c_str(), 0);
        }
        ::close(fd);
    }
    if (status == SaveStatus::Saved) {
        // The file itself was synced before it was moved; the move is kept by syncing its folder.
        const int sync = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (sync >= 0) {
            ::fsync(sync); // a file system that cannot sync folders has nothing to lose here
            ::close(sync);
        }
    }
    ::close(dir);
    return status;
}

FileLock::FileLock(const QString& path, int waitMs) {
    // The lock lies beside the file a save writes; a link it could not follow leaves the lock
    // beside the link, where that save is refused anyway.
    const RealFile real = realFileOf(path);
    const int dir = openFolderMaking(folderOf(real.path), !real.followed);
    if (dir < 0) {
        status_ = Status::NoFolder;
        return;
    }
    // A link at the lock's name is not followed, and only a regular file is locked.
    const std::string name = nameOf(real.path) + ".lock";
    const int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(dir, name.c_str(), O_RDWR | flags, 0600);
    if (fd < 0 && errno == EACCES) fd = ::openat(dir, name.c_str(), O_RDONLY | flags, 0600);
    ::close(dir);
    struct stat st {};
    if (fd < 0) return;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    // flock, not fcntl: its lock belongs to this open of the file, so two saves in one process
    // exclude each other too, and closing another handle of the file does not let it go.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            status_ = Status::Locked;
            handle_ = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (deadline.hasExpired()) {
            status_ = Status::Busy;
            break;
        }
        ::usleep(2000);
    }
    ::close(fd);
}

FileLock::~FileLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_)); // the lock goes with the handle
}

namespace {

// Reads the clipboard on a thread of its own while the window waits (wait.h); Escape cancels
// the read.
x11::ClipboardText readWhileWaiting(int quietMs, std::size_t limit) {
    int cancel[2];
    if (::pipe2(cancel, O_CLOEXEC) != 0) return x11::readClipboardText(nullptr, quietMs, limit);
    x11::ClipboardText text;
    text.status = x11::ClipboardText::Status::Cancelled;
    waitFor([&text, quietMs, limit,
             fd = cancel[0]] { text = x11::readClipboardText(nullptr, quietMs, limit, fd); },
            [fd = cancel[1]] {
                const char c = 1;
                (void)!::write(fd, &c, 1);
            });
    ::close(cancel[0]);
    ::close(cancel[1]);
    return text;
}

} // namespace

ClipboardFetch fetchClipboardText(int quietMs, std::size_t limit) {
    using Status = ClipboardFetch::Status;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
    // A second paste while one waits (from a screen reader's action, say) pastes nothing.
    if (waiting()) return {Status::Cancelled, false, {}};
    x11::ClipboardText text = readWhileWaiting(quietMs, limit);
    ClipboardFetch fetched;
    switch (text.status) {
    case x11::ClipboardText::Status::Text: fetched.status = Status::Text; break;
    case x11::ClipboardText::Status::NoText: fetched.status = Status::NoText; break;
    case x11::ClipboardText::Status::TimedOut: fetched.status = Status::TimedOut; break;
    case x11::ClipboardText::Status::TooLarge: fetched.status = Status::TooLarge; break;
    case x11::ClipboardText::Status::Refused: fetched.status = Status::Refused; break;
    case x11::ClipboardText::Status::NoServer: fetched.status = Status::Unsupported; break;
    case x11::ClipboardText::Status::Cancelled: fetched.status = Status::Cancelled; break;
    }
    fetched.utf8 = text.utf8;
    fetched.data = std::move(text.data);
    return fetched;
}

namespace {

// The socket to the clipboard process, started at the first copy and handed every copy after
// it. It stays open while the program runs: the process learns from its closing that the
// program has ended.
int keeperSocket = -1;

QString keeperPath() {
#ifdef ZEMBA_TEST_HOOKS
    // Test builds only: the tests put a stand-in in its place. A released build has no such
    // variable; it starts only the program installed beside it.
    if (const char* path = std::getenv("ZEMBA_TEST_KEEPER"); path && *path)
        return QFile::decodeName(path);
#endif
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& path : {bin.filePath(QStringLiteral("zemba-clipboard")),
                                bin.filePath(QLatin1String(ZEMBA_KEEPER_FROM_BIN))})
        if (QFileInfo(path).isExecutable()) return path;
    return {};
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left == 0) return false;
        pollfd pfd{fd, events, 0};
        const int n = ::poll(&pfd, 1, static_cast<int>(left));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

bool sendAll(int fd, const char* data, std::size_t size, const QDeadlineTimer& deadline) {
    while (size > 0) {
        if (!waitFor(fd, POLLOUT, deadline)) return false;
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Starts the clipboard process with `theirs` as its standard input; its first process ends at
// once, leaving the one that serves in the background. One that has not ended within a
// second is ended.
bool startKeeper(const QString& path, int theirs) {
    const QByteArray program = QFile::encodeName(path);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs, STDIN_FILENO);
    char* const argv[] = {const_cast<char*>(program.constData()), nullptr};
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    const QDeadlineTimer deadline(1000);
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0 && errno != EINTR) return false;
        if (deadline.hasExpired()) break;
        ::poll(nullptr, 0, 2);
    }
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

// How the clipboard process took a copy.
enum class Kept {
    Ready,   // it serves the copy
    Closed,  // its socket has closed: it has ended
    Refused, // it could not take the clipboard, or did not answer in time
};

// Reads the process's answer: "ready\n" within the deadline.
Kept answerBy(int fd, const QDeadlineTimer& deadline) {
    std::string answer;
    while (answer.size() < 16 && answer.find('\n') == std::string::npos) {
        if (!waitFor(fd, POLLIN, deadline)) return Kept::Refused;
        char part[16];
        const ssize_t got = ::recv(fd, part, sizeof part, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got == 0 || (got < 0 && errno == ECONNRESET)) return Kept::Closed;
        if (got < 0) return Kept::Refused;
        answer.append(part, static_cast<std::size_t>(got));
    }
    return answer == "ready\n" ? Kept::Ready : Kept::Refused;
}

// Hands one copy to the process: a second for it, and one more for each 16 MiB it is sent,
// then a second for its answer.
Kept handOver(int fd, const QByteArray& bytes, const QByteArray& utf8) {
    const QByteArray head = "ZEMBA-CLIPBOARD 1\n" + QByteArray::number(bytes.size()) + ' ' +
                            QByteArray::number(utf8.size()) + '\n';
    const QDeadlineTimer sent(1000 + (bytes.size() + utf8.size()) / (16 * 1024));
    const bool whole =
        sendAll(fd, head.constData(), static_cast<std::size_t>(head.size()), sent) &&
        sendAll(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), sent) &&
        sendAll(fd, utf8.constData(), static_cast<std::size_t>(utf8.size()), sent);
    if (!whole) {
        // A process that has ended takes nothing: the socket says so at once.
        pollfd pfd{fd, POLLOUT, 0};
        const bool closed = ::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR));
        return closed ? Kept::Closed : Kept::Refused;
    }
    return answerBy(fd, QDeadlineTimer(1000));
}

bool keepWithProcess(const QByteArray& bytes, const QByteArray& utf8) {
    if (keeperSocket >= 0) {
        const Kept kept = handOver(keeperSocket, bytes, utf8);
        if (kept == Kept::Ready) return true;
        // One that did not take the copy is let go (it ends once it no longer holds the
        // clipboard) and the program serves the copy; one that has ended is started again.
        ::close(keeperSocket);
        keeperSocket = -1;
        if (kept == Kept::Refused) return false;
    }
    const QString path = keeperPath();
    if (path.isEmpty()) return false;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
    const int ours = pair[0], theirs = pair[1];
    const bool started = startKeeper(path, theirs);
    ::close(theirs);
    if (!started || handOver(ours, bytes, utf8) != Kept::Ready) {
        ::close(ours);
        return false;
    }
    keeperSocket = ours;
    return true;
}

// Where the clipboard process cannot start, the program serves the copy itself, on a thread
// of its own with a connection of its own, the same way, while it runs: until another program
// takes the clipboard, the next copy, or the end of the program.
class ServingThread {
public:
    ~ServingThread() { stop(); }

    bool start(const QByteArray& bytes, const QByteArray& utf8) {
        stop();
        int screen = 0;
        xcb_connection_t* c = xcb_connect(nullptr, &screen);
        int wake[2] = {-1, -1};
        if (xcb_connection_has_error(c) || ::pipe2(wake, O_CLOEXEC) != 0) {
            xcb_disconnect(c);
            return false;
        }
        auto server = std::make_unique<x11::ClipboardServer>(c, screen);
        if (!server->own(x11::Copy{bytes.toStdString(), utf8.toStdString()})) {
            server.reset();
            xcb_disconnect(c);
            ::close(wake[0]);
            ::close(wake[1]);
            return false;
        }
        stop_ = wake[1];
        thread_ = std::thread([c, s = std::move(server), fd = wake[0]]() mutable {
            s->run({fd, {}, false});
            s.reset();
            xcb_disconnect(c);
            ::close(fd);
        });
        return true;
    }

    void stop() {
        if (stop_ >= 0) ::close(stop_); // the thread sees its end of the pipe close
        stop_ = -1;
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
    int stop_ = -1;
};

ServingThread servingThread;

} // namespace

bool keepOnClipboard(const QByteArray& bytes, const QByteArray& utf8) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    if (keepWithProcess(bytes, utf8)) {
        servingThread.stop(); // it has lost the clipboard to the process already
        return true;
    }
    return servingThread.start(bytes, utf8);
}

QMargins frameExtentsBeforeShowing(QWidget* window) {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window || QGuiApplication::platformName() != QLatin1String("xcb")) return {};
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    QMargins margins;
    if (!xcb_connection_has_error(c)) {
        const auto id = static_cast<xcb_window_t>(window->winId());
        xcb_flush(x11->connection()); // the window is made on the server before it is named
        const xcb_window_t root = x11::rootOf(c, screen);
        const xcb_atom_t request = x11::atom(c, "_NET_REQUEST_FRAME_EXTENTS");
        const xcb_atom_t extents = x11::atom(c, "_NET_FRAME_EXTENTS");
        const xcb_atom_t supported = x11::atom(c, "_NET_SUPPORTED");
        // Only a running window manager that says it answers is asked, so nothing waits in
        // vain: its check window names itself (one that has gone leaves the root's word stale).
        const xcb_atom_t check = x11::atom(c, "_NET_SUPPORTING_WM_CHECK");
        const auto checkWindow = [&](xcb_window_t of) {
            xcb_window_t named = XCB_WINDOW_NONE;
            if (auto* r = xcb_get_property_reply(
                    c, xcb_get_property(c, 0, of, check, XCB_ATOM_WINDOW, 0, 1), nullptr)) {
                if (r->format == 32 && xcb_get_property_value_length(r) == 4)
                    named = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
                std::free(r);
            }
            return named;
        };
        const xcb_window_t wm = checkWindow(root);
        const bool wmRuns = wm != XCB_WINDOW_NONE && checkWindow(wm) == wm;
        bool answers = false;
        if (auto* r = !wmRuns
                          ? nullptr
                          : xcb_get_property_reply(
                                c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 1024),
                                nullptr)) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            const int n = xcb_get_property_value_length(r) / 4;
            answers = r->format == 32 && std::find(atoms, atoms + n, request) != atoms + n;
            std::free(r);
        }
        if (answers) {
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = id;
            message.type = request;
            char bytes[32] = {};
            std::memcpy(bytes, &message, sizeof message);
            xcb_send_event(
                c, 0, root,
                XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, bytes);
            xcb_flush(c);
            const auto deadline = x11::Clock::now() + std::chrono::milliseconds(300);
            while (xcb_generic_event_t* e = x11::nextEvent(c, deadline)) {
                const bool set = x11::eventType(e) == XCB_PROPERTY_NOTIFY &&
                                 reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == extents;
                std::free(e);
                if (set) break;
            }
            if (auto* r = xcb_get_property_reply(
                    c, xcb_get_property(c, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr)) {
                if (r->format == 32 && xcb_get_property_value_length(r) == 16) {
                    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
                    // The server's pixels, as the toolkit's own at a scale of 1: at another
                    // scale the window's places are in pixels of that scale.
                    const qreal scale = std::max<qreal>(window->devicePixelRatioF(), 1e-3);
                    const auto logical = [scale](uint32_t px) { return qRound(px / scale); };
                    margins = QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
                }
                std::free(r);
            }
        }
    }
    xcb_disconnect(c);
    return margins;
}

} // namespace zemba
