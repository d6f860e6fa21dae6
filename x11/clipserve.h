// SPDX-License-Identifier: GPL-3.0-or-later
// Serving a copy on the X11 clipboard from a connection of its own: the 8-bit bytes as
// STRING, TEXT and text/plain;charset=ISO-8859-8, the Unicode text (UTF-8) as UTF8_STRING,
// text/plain and text/plain;charset=utf-8, large data in chunks (INCR), to any number of
// requestors at once. The clipboard process (zemba-clipboard) serves with it, every copy of a
// session one after the other, and the program itself, on a thread, when that process cannot
// start.
#pragma once

#include "xcbutil.h"

#include <functional>
#include <memory>
#include <string>

namespace zemba::x11 {

struct Copy {
    std::string bytes, unicode;
};

class ClipboardServer {
public:
    ClipboardServer(xcb_connection_t* c, int screen);
    ~ClipboardServer();
    ClipboardServer(const ClipboardServer&) = delete;
    ClipboardServer& operator=(const ClipboardServer&) = delete;

    // Takes the clipboard with `copy`, which from now on is served in place of the one before
    // (transfers in chunks of the one before go on to their end); false when the server gave
    // the clipboard to another program.
    bool own(Copy copy);

    // How run() ends.
    struct Watch {
        int fd = -1; // closes when the program that gave the copy ends, or wants serving to end
        // Called when `fd` is readable; false when it has closed. Without it, `fd` is never
        // written to, and a copy lost to another program ends serving at once. With it, `fd`
        // brings the next copies, and serving outlasts a copy lost while `fd` is open.
        std::function<bool()> readable;
        // Once `fd` has closed: a clipboard manager that runs is asked to keep the copy (for up
        // to a second) and, without one, serving goes on until another program takes the
        // clipboard. Without it, serving ends at once.
        bool handOver = false;
    };

    // Serves until the watch says it ends (see Watch); at once when the X connection breaks.
    void run(const Watch& watch);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zemba::x11
