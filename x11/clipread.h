// Reading the X11 clipboard's text on a connection of its own, with one deadline for the whole
// transfer: the list of formats, the data and every chunk of a chunked (INCR) transfer must
// each come within `quietMs` of the step before, or the read gives up. What is read is bounded
// by `limit` bytes before it is taken: a larger text is refused, never held.
#pragma once

#include <cstddef>
#include <string>

namespace zemba::x11 {

struct ClipboardText {
    enum class Status {
        Text,     // `data` holds the text
        NoText,   // no owner, or one that offers no text (an image, say)
        TimedOut, // the owner stopped answering
        TooLarge, // the text is larger than the limit
        Refused,  // the owner offered text and then refused it, or sent it in a form not asked for
        NoServer, // no connection to the X server
    };
    Status status = Status::NoText;
    bool utf8 = false; // Unicode text as UTF-8; otherwise 8-bit bytes (Web Hebrew or Latin-1)
    std::string data;
    std::string target; // the format the text was read in
};

// The preferred formats, best first: the program's own 8-bit type, then UTF-8, then Latin-1.
ClipboardText readClipboardText(const char* display, int quietMs, std::size_t limit);

} // namespace zemba::x11
