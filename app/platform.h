// The few things that differ between systems: where a bare file name lives, the fonts that
// stand in for ones the system does not have, how the X server reports held keys.
#pragma once

#include <QString>

namespace zemba {

// The per-user configuration folder of the program ($XDG_CONFIG_HOME/zemba on Linux).
QString configFolder();

// A bare file name goes to the configuration folder; a path with a folder stays as it is.
QString placeFile(const QString& path);

// Stand-ins for the Windows font names of the window's design and for the Web Hebrew fonts
// when they are not installed; they apply only to families the system lacks.
void installFontSubstitutes();

// On X11, asks the server to send a held key as repeated presses with one release at the end,
// instead of a release/press pair for every repeat. Elsewhere it does nothing.
void useDetectableKeyRepeat();

} // namespace zemba
