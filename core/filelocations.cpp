#include "filelocations.h"

namespace zemba {

FileLocations deriveFileLocations(std::string_view programPath) {
    constexpr std::string_view marker = "\\ZEMBA.EXE";
    const auto at = programPath.find(marker);
    // The prefix keeps the backslash that ends the folder.
    const std::string prefix(at == std::string_view::npos ? std::string_view{}
                                                          : programPath.substr(0, at + 1));
    return {prefix + "ZEMBA.FAV", prefix + "ZEMBA.INI"};
}

bool isBareName(std::string_view path) {
    return path.find_first_of("/\\:") == path.npos;
}

} // namespace zemba
