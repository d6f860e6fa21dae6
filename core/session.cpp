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

std::string configFolderOf(const char* xdgConfigHome, const char* home) {
    const auto absolute = [](const char* path) { return set(path) && path[0] == '/'; };
    if (absolute(xdgConfigHome)) return std::string(xdgConfigHome) + "/zemba";
    if (absolute(home)) return std::string(home) + "/.config/zemba";
    return {};
}

} // namespace zemba
