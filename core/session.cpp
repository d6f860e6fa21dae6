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

} // namespace zemba
