#include "clipread.h"

#include "xcbutil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace zemba::x11 {

namespace {

using Status = ClipboardText::Status;

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, Free>;

// One read: a window of its own to receive the data, and the deadline that each step moves on.
class Transfer {
public:
    Transfer(xcb_connection_t* c, xcb_window_t root, int quietMs)
        : c_(c), window_(makeWindow(c, root)), quiet_(quietMs) {
        clipboard_ = atom(c, "CLIPBOARD");
        property_ = atom(c, "ZEMBA_CLIPBOARD");
        incr_ = atom(c, "INCR");
    }

    xcb_atom_t clipboard() const { return clipboard_; }

    // Asks the owner for `target`; true when it answered with the data in the property.
    Status request(xcb_atom_t target) {
        xcb_convert_selection(c_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        const auto deadline = Clock::now() + quiet_;
        while (Reply<xcb_generic_event_t> e{nextEvent(c_, deadline)}) {
            if (eventType(e.get()) != XCB_SELECTION_NOTIFY) continue;
            const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e.get());
            if (n->requestor != window_ || n->selection != clipboard_) continue;
            return n->property == XCB_ATOM_NONE ? Status::Refused : Status::Text;
        }
        return xcb_connection_has_error(c_) ? Status::NoServer : Status::TimedOut;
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

    // The list of formats the owner offers.
    Status targets(std::vector<xcb_atom_t>& list) {
        const Status asked = request(atom(c_, "TARGETS"));
        if (asked != Status::Text) return asked;
        Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
            c_, xcb_get_property(c_, 1, window_, property_, XCB_ATOM_ATOM, 0, 4096), nullptr)};
        if (!r) return Status::NoServer;
        if (r->format == 32) {
            const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
            list.assign(a, a + xcb_get_property_value_length(r.get()) / 4);
        }
        return Status::Text;
    }

private:
    // Takes the whole property (deleting it) onto the end of `data`.
    bool append(uint32_t size, std::string& data) {
        Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
            c_,
            xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             (size + 3) / 4 + 1),
            nullptr)};
        if (!r) return false;
        const auto n = static_cast<std::size_t>(xcb_get_property_value_length(r.get()));
        data.append(static_cast<const char*>(xcb_get_property_value(r.get())), n);
        return true;
    }

    Status takeChunks(std::size_t limit, std::string& data, xcb_atom_t& type) {
        // The size the owner announces is a lower bound: it is refused at once when too large,
        // and reserved when not.
        Reply<xcb_get_property_reply_t> head{xcb_get_property_reply(
            c_, xcb_get_property(c_, 1, window_, property_, incr_, 0, 1), nullptr)};
        if (!head) return Status::NoServer;
        if (head->format == 32 && xcb_get_property_value_length(head.get()) >= 4) {
            const uint32_t announced =
                *static_cast<const uint32_t*>(xcb_get_property_value(head.get()));
            if (announced > limit) return Status::TooLarge;
            data.reserve(announced);
        }
        xcb_flush(c_); // the delete above asks for the first chunk
        for (;;) {
            const auto deadline = Clock::now() + quiet_;
            bool chunk = false;
            while (!chunk) {
                Reply<xcb_generic_event_t> e{nextEvent(c_, deadline)};
                if (!e) return xcb_connection_has_error(c_) ? Status::NoServer : Status::TimedOut;
                if (eventType(e.get()) != XCB_PROPERTY_NOTIFY) continue;
                const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e.get());
                chunk = p->window == window_ && p->atom == property_ &&
                        p->state == XCB_PROPERTY_NEW_VALUE;
            }
            Reply<xcb_get_property_reply_t> size{xcb_get_property_reply(
                c_, xcb_get_property(c_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
                nullptr)};
            if (!size) return Status::NoServer;
            if (size->bytes_after == 0) { // the empty chunk that ends the transfer
                xcb_delete_property(c_, window_, property_);
                xcb_flush(c_);
                type = size->type;
                return Status::Text;
            }
            if (size->format != 8) return Status::Refused;
            if (data.size() + size->bytes_after > limit) return Status::TooLarge;
            type = size->type;
            if (!append(size->bytes_after, data)) return Status::NoServer;
            xcb_flush(c_);
        }
    }

    xcb_connection_t* c_;
    xcb_window_t window_;
    std::chrono::milliseconds quiet_;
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

ClipboardText read(xcb_connection_t* c, int screen, int quietMs, std::size_t limit) {
    ClipboardText result;
    const xcb_window_t root = rootOf(c, screen);
    if (root == XCB_WINDOW_NONE) return {Status::NoServer, false, {}, {}};
    Transfer transfer(c, root, quietMs);
    Reply<xcb_get_selection_owner_reply_t> owner{xcb_get_selection_owner_reply(
        c, xcb_get_selection_owner(c, transfer.clipboard()), nullptr)};
    if (!owner) return {Status::NoServer, false, {}, {}};
    if (owner->owner == XCB_WINDOW_NONE) return result;

    std::vector<xcb_atom_t> offered;
    const Status listed = transfer.targets(offered);
    if (listed == Status::TimedOut || listed == Status::NoServer) return {listed, false, {}, {}};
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
        if (asked != Status::Text) return {asked, false, {}, {}};
        xcb_atom_t type = XCB_ATOM_NONE;
        const Status taken = transfer.take(limit, result.data, type);
        if (taken != Status::Text) return {taken, false, {}, {}};
        result.status = Status::Text;
        result.target = f.name;
        // TEXT comes as whatever the owner chose; other types than these are not read.
        if (type == atom(c, "UTF8_STRING"))
            result.utf8 = true;
        else if (type == XCB_ATOM_STRING || type == target)
            result.utf8 = f.utf8;
        else
            return {Status::Refused, false, {}, {}};
        return result;
    }
    return result; // nothing the program reads as text
}

} // namespace

ClipboardText readClipboardText(const char* display, int quietMs, std::size_t limit) {
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display, &screen);
    ClipboardText result;
    if (xcb_connection_has_error(c))
        result.status = Status::NoServer;
    else
        result = read(c, screen, quietMs, limit);
    xcb_disconnect(c);
    return result;
}

} // namespace zemba::x11
