// The few things that differ between systems: where a bare file name lives, the fonts that
// stand in for ones the system does not have, how the X server reports held keys, how files
// are opened and synced, and asking the clipboard's owner whether it answers at all.
#pragma once

#include <QByteArray>
#include <QString>

namespace zemba {

// The per-user configuration folder of the program ($XDG_CONFIG_HOME/zemba on Linux).
QString configFolder();

// A bare file name goes to the configuration folder; a path with a folder stays as it is.
QString placeFile(const QString& path);

// Stand-ins for the Windows font names of the window's design and for the Web Hebrew fonts
// when they are not installed; they apply only to families the system lacks.
void installFontSubstitutes();

// stand in for ones the system does not have, how the X server reports held keys, how files
// are opened and synced, and asking the clipboard's owner whether it answers at all.

} // namespace zemba
