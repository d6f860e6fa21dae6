// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelocations.h"

#include <algorithm>

namespace zemba {

namespace {

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

FileLocations deriveFileLocations(std::string_view programPath) {
    constexpr std::string_view marker = "\\ZEMBA.EXE";
    // Only ASCII letters fold: a byte of a multi-byte character never matches the marker.
    const auto found = std::search(programPath.begin(), programPath.end(), marker.begin(),
                                   marker.end(), [](char a, char b) { return upperAscii(a) == b; });
    const auto at = found == programPath.end()
                        ? std::string_view::npos
                        : static_cast<std::size_t>(found - programPath.begin());
    // The prefix keeps the backslash that ends the folder.
    const std::string prefix(at == std::string_view::npos ? std::string_view{}
                                                          : programPath.substr(0, at + 1));
    return {prefix + "ZEMBA.FAV", prefix + "ZEMBA.INI"};
}

bool isBareName(std::string_view path) {
    return path.find_first_of("/\\:") == path.npos;
}

} // namespace zemba
