// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipread.h"

#include "clipdata.h"
#include "xcbutil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace zemba::x11 {

namespace {

using Status = ClipboardText::Status;

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, Free>;

// A property's value as bytes (xcb gives its length in bytes).
std::string_view valueOf(xcb_get_property_reply_t* r) {
    return {static_cast<const char*>(xcb_get_property_value(r)),
            static_cast<std::size_t>(xcb_get_property_value_length(r))};
}

// One read: a window of its own to receive the data, the deadline that each step moves on,
// and the bound of the whole read, which grows with the size announced or received.
class Transfer {
public:
    Transfer(xcb_connection_t* c, xcb_window_t root, int quietMs, int cancel)
        : c_(c), window_(makeWindow(c, root)), quiet_(quietMs), cancel_(cancel),
          start_(Clock::now()) {
        clipboard_ = atom(c, "CLIPBOARD");
        property_ = atom(c, "ZEMBA_CLIPBOARD");
        incr_ = atom(c, "INCR");
    }

    xcb_atom_t clipboard() const { return clipboard_; }

    // Asks the owner for `target`: Text when it answered with the data in the property, Refused
    // when it answered with none, TimedOut or NoServer when no answer came.
    Status request(xcb_atom_t target) {
        xcb_convert_selection(c_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        const auto deadline = nextDeadline();
        while (Reply<xcb_generic_event_t> e{nextEvent(c_, deadline, cancel_)}) {
            if (eventType(e.get()) != XCB_SELECTION_NOTIFY) continue;
            const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e.get());
            if (n->requestor != window_ || n->selection != clipboard_) continue;
            return n->property == XCB_ATOM_NONE ? Status::Refused : Status::Text;
        }
        return waitFailed();
    }

    // The property's content, taken whole (a chunked transfer chunk by chunk), at most `limit`
    // bytes; its type in `type`.
    Status take(std::size_t limit, std::string& data, xcb_atom_t& type) {
        Reply<xcb_get_property_reply_t> head{xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
            nullptr)};
        if (!head) return Status::NoServer;
        type = head->type;
        if (head->type == incr_) return takeChunks(limit, data, type);
        if (head->format != 8 && head->bytes_after > 0) return Status::Refused;
        if (head->bytes_after > limit) {
            xcb_delete_property(c_, window_, property_);
            xcb_flush(c_);
            return Status::TooLarge;
        }
        return append(head->bytes_after, data) ? Status::Text : Status::NoServer;
    }

    // The list of formats the owner offers: Text with the list, Refused when it gives none
    // (or one too long to read).
    Status targets(std::vector<xcb_atom_t>& list) {
        const Status asked = request(atom(c_, "TARGETS"));
        if (asked != Status::Text) return asked;
        Reply<xcb_get_property_reply_t> r{
            xcb_get_property_reply(c_,
                                   xcb_get_property(c_, 1, window_, property_, XCB_ATOM_ATOM, 0,
                                                    static_cast<uint32_t>(kMostTargets)),
                                   nullptr)};
        if (!r) return Status::NoServer;
        auto parsed = parseTargets(r->format, valueOf(r.get()), r->bytes_after);
        if (!parsed) return Status::Refused;
        list.assign(parsed->begin(), parsed->end());
        return Status::Text;
    }

private:
    Clock::time_point nextDeadline() const {
        return std::min(Clock::now() + quiet_, start_ + pasteBound(known_));
    }

    Status waitFailed() const {
        if (signalled(cancel_)) return Status::Cancelled;
        return xcb_connection_has_error(c_) ? Status::NoServer : Status::TimedOut;
    }

    // Takes the whole property (deleting it) onto the end of `data`.
    bool append(uint32_t size, std::string& data) {
        Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
            c_,
            xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             (size + 3) / 4 + 1),
            nullptr)};
        if (!r) return false;
        data.append(static_cast<const char*>(xcb_get_property_value(r.get())),
                    static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
        return true;
    }

    Status takeChunks(std::size_t limit, std::string& data, xcb_atom_t& type) {
        // The size the owner announces is a lower bound: it is refused at once when too large,
        // and reserved when not.
        Reply<xcb_get_property_reply_t> head{xcb_get_property_reply(
            c_, xcb_get_property(c_, 1, window_, property_, incr_, 0, 1), nullptr)};
        if (!head) return Status::NoServer;
        const std::uint64_t announced = announcedSize(head->format, valueOf(head.get()));
        if (announced > limit) return Status::TooLarge;
        data.reserve(announced);
        known_ = announced;
        xcb_flush(c_); // the delete above asks for the first chunk
        for (;;) {
            const auto deadline = nextDeadline();
            bool chunk = false;
            while (!chunk) {
                Reply<xcb_generic_event_t> e{nextEvent(c_, deadline, cancel_)};
                if (!e) return waitFailed();
                if (eventType(e.get()) != XCB_PROPERTY_NOTIFY) continue;
                const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e.get());
                chunk = p->window == window_ && p->atom == property_ &&
                        p->state == XCB_PROPERTY_NEW_VALUE;
            }
            Reply<xcb_get_property_reply_t> size{xcb_get_property_reply(
                c_, xcb_get_property(c_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
                nullptr)};
            if (!size) return Status::NoServer;
            // The chunk's size alone is checked before it is taken, so that no more than the
            // limit is ever held.
            if (size->bytes_after > 0 && size->format != 8) return Status::Refused;
            if (data.size() + size->bytes_after > limit) return Status::TooLarge;
            Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
                c_,
                xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                 (size->bytes_after + 3) / 4 + 1),
                nullptr)};
            if (!r) return Status::NoServer;
            xcb_flush(c_); // the delete asks for the next chunk
            type = r->type;
            switch (takeChunk(data, limit, r->format, valueOf(r.get()))) {
            case ChunkStep::Done: return Status::Text;
            case ChunkStep::Refused: return Status::Refused;
            case ChunkStep::TooLarge: return Status::TooLarge;
            case ChunkStep::More: break;
            }
            known_ = std::max<std::uint64_t>(known_, data.size());
        }
    }

    xcb_connection_t* c_;
    xcb_window_t window_;
    std::chrono::milliseconds quiet_;
    int cancel_;
    Clock::time_point start_;
    std::uint64_t known_ = 0; // the larger of the size announced and the bytes received
    xcb_atom_t clipboard_ = XCB_ATOM_NONE, property_ = XCB_ATOM_NONE, incr_ = XCB_ATOM_NONE;
};

struct Format {
    const char* name;
    bool utf8;
};

// Best first. The 8-bit type is the program's own: the bytes exactly, in the order shown.
constexpr Format kFormats[] = {
    {"text/plain;charset=ISO-8859-8", false},
    {"UTF8_STRING", true},
    {"text/plain;charset=utf-8", true},
    {"STRING", false},
    {"TEXT", false},
};

ClipboardText read(xcb_connection_t* c, int screen, int quietMs, std::size_t limit, int cancel) {
    ClipboardText result;
    const xcb_window_t root = rootOf(c, screen);
    if (root == XCB_WINDOW_NONE) return {Status::NoServer, false, {}};
    Transfer transfer(c, root, quietMs, cancel);
    Reply<xcb_get_selection_owner_reply_t> owner{xcb_get_selection_owner_reply(
        c, xcb_get_selection_owner(c, transfer.clipboard()), nullptr)};
    if (!owner) return {Status::NoServer, false, {}};
    if (owner->owner == XCB_WINDOW_NONE) return result;

    std::vector<xcb_atom_t> offered;
    const Status listed = transfer.targets(offered);
    if (listed != Status::Text && listed != Status::Refused) return {listed, false, {}};
    // An owner that keeps its list to itself is asked for the common text formats in turn.
    const bool guess = listed != Status::Text;
    for (const Format& f : kFormats) {
        const xcb_atom_t target = atom(c, f.name);
        if (!guess && std::find(offered.begin(), offered.end(), target) == offered.end()) continue;
        if (guess && f.name != std::string_view("UTF8_STRING") &&
            f.name != std::string_view("STRING"))
            continue;
        const Status asked = transfer.request(target);
        if (asked == Status::Refused && guess) continue;
        if (asked != Status::Text) return {asked, false, {}};
        xcb_atom_t type = XCB_ATOM_NONE;
        const Status taken = transfer.take(limit, result.data, type);
        if (taken != Status::Text) return {taken, false, {}};
        result.status = Status::Text;
        // TEXT comes as whatever the owner chose; other types than these are not read.
        if (type == atom(c, "UTF8_STRING"))
            result.utf8 = true;
        else if (type == XCB_ATOM_STRING || type == target)
            result.utf8 = f.utf8;
        else
            return {Status::Refused, false, {}};
        return result;
    }
    return result; // nothing the program reads as text
}

} // namespace

ClipboardText readClipboardText(const char* display, int quietMs, std::size_t limit, int cancel) {
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display, &screen);
    ClipboardText result;
    if (xcb_connection_has_error(c))
        result.status = Status::NoServer;
    else
        result = read(c, screen, quietMs, limit, cancel);
    xcb_disconnect(c);
    return result;
}

} // namespace zemba::x11
