// What the program takes from the desktop session it starts in.
#pragma once

#include <string>

namespace zemba {

// The window-system platform to ask the toolkit for. The program places its windows exactly
// and serves 8-bit X11 clipboard formats, which a native Wayland client cannot do: on a Wayland
// session that has an X server for older programs (XWayland), it runs as an X11 program. A
// platform the user chose (QT_QPA_PLATFORM) stands. Empty: the toolkit chooses as it would.
// A null or empty variable counts as unset.
std::string platformFor(const char* qtPlatform, const char* waylandDisplay, const char* sessionType,
                        const char* display);

// The program's configuration folder by the XDG base-directory rules: $XDG_CONFIG_HOME/zemba
// when that is an absolute path (a relative one is ignored, as the rules say), else
// $HOME/.config/zemba when HOME is an absolute path; empty when there is nowhere to keep files.
// The bytes of the variables are kept as they are.
std::string configFolderOf(const char* xdgConfigHome, const char* home);

// The program's cache folder by the same rules: $XDG_CACHE_HOME/zemba, else
// $HOME/.cache/zemba; empty when there is none.
std::string cacheFolderOf(const char* xdgCacheHome, const char* home);

} // namespace zemba
