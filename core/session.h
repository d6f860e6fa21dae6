// SPDX-License-Identifier: GPL-3.0-or-later
// What the program takes from the desktop session it starts in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zemba {

// The window-system platform to ask the toolkit for. The program places its windows exactly
// and serves 8-bit X11 clipboard formats, which a native Wayland client cannot do: on a Wayland
// session that has an X server for older programs (XWayland), it runs as an X11 program. A
// platform the user chose (QT_QPA_PLATFORM) stands. Empty: the toolkit chooses as it would.
// A null or empty variable counts as unset.
std::string platformFor(const char* qtPlatform, const char* waylandDisplay, const char* sessionType,
                        const char* display);

// The X server named by the toolkit's `-display NAME` argument (also `--display`; the last one
// counts, as for the toolkit), or null when there is none. The program's own connections and
// the clipboard process it starts must use the server its windows are on.
const char* displayArgument(int argc, const char* const* argv);

// The program's configuration folder by the XDG base-directory rules: $XDG_CONFIG_HOME/zemba
// when that is an absolute path (a relative one is ignored, as the rules say), else
// $HOME/.config/zemba when HOME is an absolute path; empty when there is nowhere to keep files.
// The bytes of the variables are kept as they are.
std::string configFolderOf(const char* xdgConfigHome, const char* home);

// The toolkit keeps file names as Unicode text: a folder can be named to it when its path is
// UTF-8, leaves room below the system's limit (`pathMax` bytes) for a file name in it, and
// has no name longer than the system allows (`nameMax`). Otherwise it is reached through an
// open handle of the folder, which keeps every byte, or cannot be used at all.
bool nameableAsText(std::string_view folder, std::size_t pathMax, std::size_t nameMax);

// A path for a message: a long one as its first and last `keep` bytes or so, "…" between,
// cut between characters.
std::string shortenedPath(std::string_view path, std::size_t keep);

// The program's cache folder by the same rules: $XDG_CACHE_HOME/zemba, else
// $HOME/.cache/zemba; empty when there is none.
std::string cacheFolderOf(const char* xdgCacheHome, const char* home);

// What the command line asks for in place of the window, to be printed before the program
// ends: the version line for "--version", a short usage for "--help" or "-h" (the first of
// them that comes). Empty when the window is to open: other arguments are the toolkit's
// (-display, -platform and the like), taken by it as they stand.
std::string commandLineReply(int argc, const char* const* argv, std::string_view version);

} // namespace zemba
