#include "session.h"

#include <string_view>

namespace zemba {

namespace {
bool set(const char* value) {
    return value && *value;
}
} // namespace

std::string platformFor(const char* qtPlatform, const char* waylandDisplay, const char* sessionType,
                        const char* display) {
    if (set(qtPlatform)) return {};
    const bool wayland =
        set(waylandDisplay) || (set(sessionType) && std::string_view(sessionType) == "wayland");
    return wayland && set(display) ? "xcb" : "";
}

namespace {
// $<variable>/zemba when the variable is an absolute path, else $HOME/<fallback>/zemba.
std::string xdgFolderOf(const char* variable, const char* home, const char* fallback) {
    const auto absolute = [](const char* path) { return set(path) && path[0] == '/'; };
    if (absolute(variable)) return std::string(variable) + "/zemba";
    if (absolute(home)) return std::string(home) + "/" + fallback + "/zemba";
    return {};
}
} // namespace

std::string configFolderOf(const char* xdgConfigHome, const char* home) {
    return xdgFolderOf(xdgConfigHome, home, ".config");
}

std::string cacheFolderOf(const char* xdgCacheHome, const char* home) {
    return xdgFolderOf(xdgCacheHome, home, ".cache");
}

} // namespace zemba
