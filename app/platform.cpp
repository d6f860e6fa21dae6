#include "platform.h"

#include "core/filelocations.h"

#include <QDir>
#include <QFont>
#include <QStandardPaths>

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

} // namespace zemba
