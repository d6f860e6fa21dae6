// zemba-clipboard: keeps what Zemba copied on the X11 clipboard, in a small process of its
// own, so that the copy outlives the window that made it.
//
// Zemba starts it for each copy with a socket as standard input and writes the copy there:
//     "ZEMBA-CLIPBOARD 1\n" <bytes length> " " <unicode length> "\n" <bytes> <unicode>
// The 8-bit bytes are served as STRING, TEXT and text/plain;charset=ISO-8859-8, the Unicode
// text (UTF-8) as UTF8_STRING, text/plain and text/plain;charset=utf-8. It goes into the
// background at once (the process Zemba started ends, and Zemba waits only for that), then
// reads the copy, takes the clipboard and answers "ready\n" on the socket. It ends as soon as
// another program takes the clipboard. When Zemba ends (the socket closes) while it still owns
// it, a clipboard manager that runs is asked to keep the text (SAVE_TARGETS, for up to a
// second); without one it goes on serving until another program takes the clipboard.
#include "clipdata.h"
#include "clipserve.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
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
    ClipboardServer keeper(c, screen, std::move(copy));
    if (!keeper.own()) {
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
    keeper.run(kSocket, true);
    xcb_disconnect(c);
    return 0;
}
