// SPDX-License-Identifier: GPL-3.0-or-later
// Where the options file and the favourites file lie, derived from the program's own path.
#pragma once

#include <string>
#include <string_view>

namespace zemba {

struct FileLocations {
    std::string favourites; // "ZEMBA.FAV", with the program's folder when it is known
    std::string options;    // "ZEMBA.INI", likewise
};

// The folder is the part of `programPath` up to and including the first occurrence of
// "\ZEMBA.EXE", its letters compared without regard to case, as Windows compares file names
// ("\zemba.exe" and "\Zemba.Exe" are the same file). Where that does not occur the bare names
// are used.
FileLocations deriveFileLocations(std::string_view programPath);

// True when `path` names no folder (no slash, backslash or drive colon).
bool isBareName(std::string_view path);

} // namespace zemba
