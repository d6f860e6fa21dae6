// Serving a copy on the X11 clipboard from a connection of its own: the 8-bit bytes as
// STRING, TEXT and text/plain;charset=ISO-8859-8, the Unicode text (UTF-8) as UTF8_STRING,
// text/plain and text/plain;charset=utf-8, large data in chunks (INCR), to any number of
// requestors at once. The clipboard process (zemba-clipboard) serves with it, and the program
// itself, on a thread, when that process cannot start.
#pragma once

#include "xcbutil.h"

#include <memory>
#include <string>

namespace zemba::x11 {

struct Copy {
    std::string bytes, unicode;
};

class ClipboardServer {
public:
    ClipboardServer(xcb_connection_t* c, int screen, Copy copy);
    ~ClipboardServer();
    ClipboardServer(const ClipboardServer&) = delete;
    ClipboardServer& operator=(const ClipboardServer&) = delete;

    // Takes the clipboard; false when the server gave it to another program.
    bool own();

    // Serves until another program takes the clipboard, or `watched` (a descriptor that is
    // never written to) closes. Then, with `handOver`, a clipboard manager that runs is asked
    // to keep the copy (for up to a second) and, without one, serving goes on until another
    // program takes the clipboard; without `handOver` it ends at once.
    void run(int watched, bool handOver);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zemba::x11
