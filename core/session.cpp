// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "pastetext.h"

#include <algorithm>

#include <string_view>

namespace zemba {

namespace {
// Works out the display platform, the settings and cache folders, path checks and shortening, and
// command-line replies from values passed in. Nothing here reads the environment or keeps state,
// so the calls need no order. A null pointer and an empty string both count as unset, and an empty
// string returned means no choice, no folder or no reply.
bool set(const char* value) {
    return value && *value;
}
} // namespace

std::string platformFor(const char* qtPlatform, const char* waylandDisplay, const char* sessionType,
                        const char* display) {
    if (set(qtPlatform)) return {};
    const bool wayland =
        set(waylandDisplay) || (set(sessionType) && std::string_view(sessionType) == "wayland");
    // Without an X display to connect to, "xcb" could not start, so the choice is left open.
    return wayland && set(display) ? "xcb" : "";
}

const char* displayArgument(int argc, const char* const* argv) {
    const char* display = nullptr;
    // Stopping one short of argc leaves a value to read: a final "-display" is ignored. Of
    // several, the last wins.
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg.starts_with("--")) arg.remove_prefix(1);
        if (arg == "-display") display = argv[++i];
    }
    return display;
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

bool nameableAsText(std::string_view folder, std::size_t pathMax, std::size_t nameMax) {
    // Room for a slash, a file name and a save's temporary suffix.
    constexpr std::size_t kRoom = 64;
    // The sum must stay below pathMax: with 4096, a folder of 4031 bytes passes and one of 4032 is
    // refused.
    if (folder.size() + kRoom >= pathMax || !isUtf8(folder)) return false;
    for (std::size_t i = 0; i < folder.size();) {
        // The last component has no slash after it, so find gives npos, cut here to the folder's
        // size.
        const std::size_t end = std::min(folder.find('/', i), folder.size());
        if (end - i > nameMax) return false;
        i = end + 1;
    }
    return true;
}

std::string shortenedPath(std::string_view path, std::size_t keep) {
    // The ellipsis takes three bytes, so with keep 10 a path of 23 bytes comes back whole and a
    // longer one always gets shorter.
    if (path.size() <= 2 * keep + 3) return std::string(path);
    const auto continuation = [&](std::size_t i) {
        return (static_cast<unsigned char>(path[i]) & 0xC0) == 0x80;
    };
    // Both cuts then move off UTF-8 continuation bytes, dropping a split character, so neither
    // part exceeds `keep` bytes.
    std::size_t head = keep, tail = path.size() - keep;
    while (head > 0 && continuation(head)) --head;
    while (tail < path.size() && continuation(tail)) ++tail;
    return std::string(path.substr(0, head)) + "\xE2\x80\xA6" + std::string(path.substr(tail));
}

std::string commandLineReply(int argc, const char* const* argv, std::string_view version) {
    // The first option that has a reply decides it; a null entry ends the search.
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") return "zemba " + std::string(version) + "\n";
        if (arg == "--help" || arg == "-h")
            return "Usage: zemba [toolkit options]\n"
                   "Writes Hebrew in the 8-bit Web Hebrew encoding and hands it to other programs\n"
                   "through the clipboard.\n"
                   "\n"
                   "  --help      show this text and exit\n"
                   "  --version   show the version and exit\n"
                   "\n"
                   "The toolkit's options, such as -display and -platform, are taken as usual.\n"
                   "The manual page is zemba(1).\n";
    }
    return {};
}

} // namespace zemba
