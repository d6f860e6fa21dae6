#include "platform.h"

#include "core/filelocations.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef ZEMBA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#ifdef ZEMBA_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

#ifdef ZEMBA_HAVE_XCB_XKB
#include <QtGui/qguiapplication_platform.h>

// The XKB header names a field "explicit", which C++ reserves.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#endif

namespace zemba {

QString configFolder() {
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/zemba");
#endif
}

QString placeFile(const QString& path) {
    if (!isBareName(path.toStdString())) return path;
    return QDir(configFolder()).filePath(path);
}

int addFontsFrom(const QString& folder) {
    int added = 0;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name))
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) >= 0) ++added;
    return added;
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
// list, so Qt sees them as it sees installed fonts. Fontconfig keeps what the folder holds in
// the user's cache, as fc-cache does for installed fonts: a start after the first reads the
// list from there instead of opening every font file. False when the folder has no font.
bool addFolderToFontconfig(FcConfig* config, const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    const auto* dir = reinterpret_cast<const FcChar8*>(path.constData());
    FcFontSet* before = FcConfigGetFonts(config, FcSetApplication);
    const int had = before ? before->nfont : 0;
    if (!FcConfigAppFontAddDir(config, dir)) return false;
    FcFontSet* after = FcConfigGetFonts(config, FcSetApplication);
    return after && after->nfont > had;
}

} // namespace
#endif

void registerOwnFonts() {
    const QDir bin(QCoreApplication::applicationDirPath());
#ifdef ZEMBA_HAVE_FONTCONFIG
    if (FcConfig* config = FcConfigGetCurrent()) { // reads fontconfig's setup, as Qt would
        if (fontconfigHasOwnFonts(config)) return;
        for (const char* folder : {"fonts", ZEMBA_FONTS_FROM_BIN})
            if (addFolderToFontconfig(config, bin.filePath(QLatin1String(folder)))) return;
    }
#endif
    // Without fontconfig, or where its setup turns the fonts away, Qt reads every file.
    for (const char* folder : {"fonts", ZEMBA_FONTS_FROM_BIN})
        if (addFontsFrom(bin.filePath(QLatin1String(folder))) > 0) return;
}

void installFontSubstitutes() {
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                              QStringLiteral("Nimbus Sans"), QStringLiteral("FreeSans"),
                              QStringLiteral("DejaVu Sans")};
    const QStringList serif = {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
                               QStringLiteral("FreeSerif"), QStringLiteral("DejaVu Serif")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Serif"), serif);
    // Without the Web Hebrew fonts the letters are drawn as Unicode Hebrew; a fixed-pitch font
    // that has them keeps the columns of the character chart under each other.
    QFont::insertSubstitutions(QStringLiteral("Web Hebrew Monospace"),
                               {QStringLiteral("FreeMono"), QStringLiteral("DejaVu Sans Mono")});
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

} // namespace zemba

namespace zemba {

namespace {

// What a read gives for a path that is not a regular file, told before anything is opened:
// opening a device can itself do something.
std::optional<ReadStatus> refusedUnopened(FileKind kind) {
    switch (kind) {
    case FileKind::Missing:
    case FileKind::Folder: return ReadStatus::Missing;
    case FileKind::Other: return ReadStatus::NotRegular;
    case FileKind::Unreachable: return ReadStatus::Failed;
    case FileKind::Regular: break;
    }
    return std::nullopt;
}

} // namespace

#ifndef Q_OS_WIN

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

FileRead readRegularFile(const QString& path, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    if (const auto refused = refusedUnopened(fileKind(path))) return {*refused, {}};
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed, {}};
    FileRead result{ReadStatus::Read, {}};
    struct stat st {};
    // The path may have been changed between the look and the open.
    if (::fstat(fd, &st) != 0) {
        result.status = ReadStatus::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        result.status = S_ISDIR(st.st_mode) ? ReadStatus::Missing : ReadStatus::NotRegular;
    } else if (st.st_size > limit) {
        result.status = ReadStatus::TooLarge;
    } else {
        // The size may grow while it is read: at most one byte past the limit is taken.
        QByteArray content(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
        qint64 have = 0;
        for (;;) {
            if (have == content.size()) {
                if (have > limit) break;
                content.resize(std::min<qint64>(limit + 1, std::max<qint64>(have * 2, 4096)));
            }
            const ssize_t n =
                ::read(fd, content.data() + have, static_cast<size_t>(content.size() - have));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.status = ReadStatus::Failed;
                break;
            }
            if (n == 0) break;
            have += n;
        }
        if (result.status == ReadStatus::Read) {
            if (have > limit) {
                result.status = ReadStatus::TooLarge;
            } else {
                content.truncate(static_cast<qsizetype>(have));
                result.content = std::move(content);
            }
        }
    }
    ::close(fd);
    return result;
}

void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // a file system that cannot sync folders has nothing to lose here
    ::close(fd);
}

#else // Windows

FileKind fileKind(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return FileKind::Missing;
    if (info.isDir()) return FileKind::Folder;
    return info.isFile() ? FileKind::Regular : FileKind::Other;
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

#endif

#ifdef ZEMBA_HAVE_XCB

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

// One question to the clipboard's owner, on a connection of its own, so that its answer, or
// the lack of one, never stands in the way of the window system's other events.
bool askOwner(xcb_connection_t* c, int screenNumber, int timeoutMs) {
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t targets = atom(c, "TARGETS");
    const xcb_atom_t property = atom(c, "ZEMBA_CLIPBOARD_PROBE");
    if (clipboard == XCB_ATOM_NONE || targets == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return true;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    const bool hasOwner = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    if (!hasOwner) return true;

    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i) xcb_screen_next(&it);
    if (it.rem == 0) return true;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, it.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_convert_selection(c, window, clipboard, targets, property, XCB_CURRENT_TIME);
    xcb_flush(c);

    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const bool answer = (event->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
            std::free(event);
            if (answer) return true;
        }
        if (xcb_connection_has_error(c)) return true;
        const qint64 left = deadline.remainingTime();
        if (left <= 0) return false;
        pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(left)) < 0 && errno != EINTR) return true;
    }
}

} // namespace

bool clipboardOwnerAnswers(int timeoutMs) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    // The program's own copy is served without asking the window system.
    if (QGuiApplication::clipboard()->ownsClipboard()) return true;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    const bool answered = xcb_connection_has_error(c) ? true : askOwner(c, screen, timeoutMs);
    xcb_disconnect(c);
    return answered;
}

#else

bool clipboardOwnerAnswers(int) {
    return true;
}

#endif

} // namespace zemba
