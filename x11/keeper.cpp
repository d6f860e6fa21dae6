// SPDX-License-Identifier: GPL-3.0-or-later
// zemba-clipboard: keeps what Zemba copied on the X11 clipboard, in a small process of its
// own, so that the copy outlives the window that made it.
//
// Zemba starts it at its first copy with a socket as standard input, and writes every copy of
// the session there, one after the other, each as
//     "ZEMBA-CLIPBOARD 1\n" <bytes length> " " <unicode length> "\n" <bytes> <unicode>
// The 8-bit bytes are served as STRING, TEXT and text/plain;charset=ISO-8859-8, the Unicode
// text (UTF-8) as UTF8_STRING, text/plain and text/plain;charset=utf-8. It goes into the
// background at once (the process Zemba started ends, and Zemba waits only for that), then
// reads the first copy, takes the clipboard and answers "ready\n" on the socket; each later
// copy takes the clipboard again and is answered the same way. While Zemba runs it stays,
// whether or not it holds the clipboard. When Zemba ends (the socket closes) it ends unless it
// still holds the clipboard; then a clipboard manager that runs is asked to keep the text
// (SAVE_TARGETS at the time the clipboard was taken, the targets to save in the property, for
// up to a second; a manager that answers no such request but has read every target to save of
// this copy holds it already), and without one it goes on serving until another program takes
// the clipboard.
#include "clipdata.h"
#include "clipserve.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace zemba::x11;

constexpr int kSocket = 0; // standard input: the socket from Zemba
// The most the copy may hold, as text and as bytes together; more is not a copy of Zemba's.
constexpr std::uint64_t kMost = std::uint64_t{1} << 31;

bool readExactly(int fd, char* to, std::size_t n) {
    while (n > 0) {
        const ssize_t got = ::read(fd, to, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool readLine(int fd, std::string& line) {
    line.clear();
    char c = 0;
    while (line.size() < 64) {
        if (!readExactly(fd, &c, 1)) return false;
        if (c == '\n') return true;
        line += c;
    }
    return false;
}

// Reads the next copy; false when the socket closed, or brought anything but a whole copy.
bool readCopy(Copy& copy) {
    std::string first, second;
    if (!readLine(kSocket, first) || !readLine(kSocket, second)) return false;
    const auto head = parseCopyHead(first, second, kMost);
    if (!head) return false;
    copy.bytes.resize(head->bytes);
    copy.unicode.resize(head->unicode);
    return readExactly(kSocket, copy.bytes.data(), copy.bytes.size()) &&
           readExactly(kSocket, copy.unicode.data(), copy.unicode.size());
}

void say(const char* text) {
    const std::size_t n = std::strlen(text);
    (void)!::write(kSocket, text, n);
}

} // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    ::closefrom(3); // nothing of Zemba's is held open here but the socket
    // Into the background at once: Zemba waits for this first process only, which ends here.
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child > 0) return 0;
    ::setsid();
    if (::chdir("/") != 0) return 1;

    Copy copy;
    if (!readCopy(copy)) return 1;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) {
        say("no display\n");
        return 1;
    }
    ClipboardServer keeper(c, screen);
    if (!keeper.own(std::move(copy))) {
        say("not the owner\n");
        return 1;
    }
    say("ready\n");
    // Nothing is written to the terminal Zemba may have been started from, which may be gone.
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    // The next copies. A socket that breaks off in the middle of one, or brings anything else,
    // is taken as closed, at both ends: the copy before stays.
    const auto next = [&keeper] {
        Copy later;
        if (!readCopy(later)) {
            ::shutdown(kSocket, SHUT_RDWR);
            return false;
        }
        say(keeper.own(std::move(later)) ? "ready\n" : "not the owner\n");
        return true;
    };
    keeper.run({kSocket, next, true});
    xcb_disconnect(c);
    return 0;
}
