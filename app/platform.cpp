#include "platform.h"

#include "core/filelocations.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QStandardPaths>

#ifdef ZEMBA_HAVE_XCB_XKB
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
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

void installFontSubstitutes() {
    const QStringList sans = {"Liberation Sans", "Arimo", "Nimbus Sans", "FreeSans", "DejaVu Sans"};
    const QStringList serif = {"Liberation Serif", "Nimbus Roman", "FreeSerif", "DejaVu Serif"};
    QFont::insertSubstitutions("MS Sans Serif", sans);
    QFont::insertSubstitutions("Arial", sans);
    QFont::insertSubstitutions("MS Serif", serif);
    // Without the Web Hebrew fonts the letters are drawn as Unicode Hebrew; a fixed-pitch font
    // that has them keeps the columns of the character chart under each other.
    QFont::insertSubstitutions("Web Hebrew Monospace", {"FreeMono", "DejaVu Sans Mono"});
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
