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

// Makes the fonts in `folder` (*.ttf, *.otf) usable by this program; returns how many.
int addFontsFrom(const QString& folder);

// The program's own Web Hebrew fonts: from the build tree when run from there (a "fonts"
// folder beside the program), otherwise from the installed shared font folder. They are
// registered even when the system has them installed too, which does no harm.
void registerOwnFonts();

// Stand-ins for the Windows font names of the window's design and for the Web Hebrew fonts
// when they are not installed; they apply only to families the system lacks.
void installFontSubstitutes();

// stand in for ones the system does not have, how the X server reports held keys, how files
// are opened and synced, and asking the clipboard's owner whether it answers at all.

} // namespace zemba
