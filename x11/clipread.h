// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the X11 clipboard's text on a connection of its own, under two deadlines: the list
// of formats, the data and every chunk of a chunked (INCR) transfer must each come within
// `quietMs` of the step before, and the whole read must end within pasteBound (x11/clipdata.h)
// of its start, or it gives up. What is read is bounded by `limit` bytes before it is taken:
// a larger text is refused, never held. A read may run on any thread; it ends at once, with
// nothing, when its `cancel` descriptor becomes readable.
#pragma once

#include <cstddef>
#include <string>

namespace zemba::x11 {

struct ClipboardText {
    enum class Status {
        Text,      // `data` holds the text
        NoText,    // no owner, or one that offers no text (an image, say)
        TimedOut,  // the owner stopped answering
        TooLarge,  // the text is larger than the limit
        Refused,   // the owner offered text and then refused it, or sent it in a form not asked for
        NoServer,  // no connection to the X server
        Cancelled, // `cancel` became readable
    };
    Status status = Status::NoText;
    bool utf8 = false; // Unicode text as UTF-8; otherwise 8-bit bytes (Web Hebrew or Latin-1)
    std::string data;
};

// The preferred formats, best first: the program's own 8-bit type, then UTF-8, then Latin-1.
// `display` as xcb_connect takes it (null: DISPLAY); `cancel` -1 for none.
ClipboardText readClipboardText(const char* display, int quietMs, std::size_t limit,
                                int cancel = -1);

} // namespace zemba::x11
