// SPDX-License-Identifier: GPL-3.0-or-later
// A small clipboard manager, for the end-to-end tests of what a copy leaves behind. It holds
// CLIPBOARD_MANAGER and prints "manager". Asked to save (SAVE_TARGETS), it prints how it was
// asked, "asked TIME TARGET...": TIME "timed" for a request with a real timestamp, "current"
// for one at CurrentTime, then the targets the request's property lists (of type ATOM), the
// owner's list of the targets to save. It reads STRING and UTF8_STRING from the owner where
// that list, or the owner's TARGETS where there is none, holds them (a target sent in parts,
// INCR, is left out), answers the request as saved and prints "saved N", N the bytes of STRING
// it holds. Once the program it saved from has let go of the clipboard, it takes the clipboard
// itself, prints "owner", and serves TARGETS, STRING and UTF8_STRING from what it saved until
// another program takes it ("lost"). It runs until killed.
#include "x11/xcbutil.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the clipboard's owner may take over each answer while the manager saves.
constexpr auto kPatience = std::chrono::seconds(2);
// How often the manager looks whether the program it saved from has let go of the clipboard.
constexpr int kLookMs = 20;

int eventType(const xcb_generic_event_t* e) {
    return e->response_type & 0x7F;
}

xcb_window_t ownerOf(xcb_connection_t* c, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return owner;
}

struct Saved {
    std::optional<std::string> string, utf8;
};

class Manager {
public:
    Manager(xcb_connection_t* c, xcb_window_t window) : c_(c), window_(window) {
        clipboard_ = zemba::x11::atom(c, "CLIPBOARD");
        manager_ = zemba::x11::atom(c, "CLIPBOARD_MANAGER");
        saveTargets_ = zemba::x11::atom(c, "SAVE_TARGETS");
        targets_ = zemba::x11::atom(c, "TARGETS");
        utf8_ = zemba::x11::atom(c, "UTF8_STRING");
        incr_ = zemba::x11::atom(c, "INCR");
        time_ = zemba::x11::atom(c, "MANAGER_TIME");
        // A property of its own for each target read, so that an abandoned transfer in parts
        // never writes into the next one.
        intoTargets_ = zemba::x11::atom(c, "MANAGER_TARGETS");
        intoString_ = zemba::x11::atom(c, "MANAGER_STRING");
        intoUtf8_ = zemba::x11::atom(c, "MANAGER_UTF8_STRING");
    }
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;
    ~Manager() {
        for (xcb_generic_event_t* e : deferred_) std::free(e);
    }

    bool takeManager() {
        xcb_set_selection_owner(c_, window_, manager_, now());
        return ownerOf(c_, manager_) == window_;
    }

    // Handles events until the connection breaks or another program takes CLIPBOARD_MANAGER.
    void run() {
        for (;;) {
            xcb_flush(c_);
            xcb_generic_event_t* e = nullptr;
            if (!deferred_.empty()) {
                e = deferred_.front();
                deferred_.pop_front();
            } else {
                e = xcb_poll_for_event(c_);
            }
            if (!e) {
                if (xcb_connection_has_error(c_)) return;
                if (waitingFor_ != XCB_WINDOW_NONE) lookForRelease();
                pollfd pfd{xcb_get_file_descriptor(c_), POLLIN, 0};
                const int wait = waitingFor_ != XCB_WINDOW_NONE ? kLookMs : -1;
                if (::poll(&pfd, 1, wait) < 0 && errno != EINTR) return;
                continue;
            }
            const bool stop = handle(e);
            std::free(e);
            if (stop) return;
        }
    }

private:
    // True when the manager should end.
    bool handle(xcb_generic_event_t* e) {
        switch (eventType(e)) {
        case XCB_SELECTION_REQUEST: {
            const auto& r = *reinterpret_cast<xcb_selection_request_event_t*>(e);
            if (r.selection == manager_ && r.target == saveTargets_) {
                save(r);
            } else if (r.selection == clipboard_ && owner_) {
                serve(r);
            } else {
                notify(r, XCB_ATOM_NONE);
            }
            return false;
        }
        case XCB_SELECTION_CLEAR: {
            const auto& clear = *reinterpret_cast<xcb_selection_clear_event_t*>(e);
            if (clear.selection == manager_) return true;
            if (clear.selection == clipboard_ && owner_) {
                owner_ = false;
                say("lost");
            }
            return false;
        }
        default: return false; // errors from windows that went away among them
        }
    }

    void save(const xcb_selection_request_event_t& r) {
        const xcb_atom_t property = r.property != XCB_ATOM_NONE ? r.property : r.target;
        Saved saved;
        const xcb_window_t from = ownerOf(c_, clipboard_);
        const std::vector<xcb_atom_t> asked = toSave(r.requestor, property);
        std::string line = r.time != XCB_CURRENT_TIME ? "asked timed" : "asked current";
        for (const xcb_atom_t a : asked) line += " " + nameOf(a);
        say(line.c_str());
        if (from != XCB_WINDOW_NONE && from != window_) {
            std::vector<xcb_atom_t> offered = asked;
            if (const auto list = asked.empty() ? read(targets_, intoTargets_) : std::nullopt;
                list && list->size() % 4 == 0) {
                offered.resize(list->size() / 4);
                std::memcpy(offered.data(), list->data(), list->size());
            }
            const auto offers = [&](xcb_atom_t target) {
                for (const xcb_atom_t a : offered)
                    if (a == target) return true;
                return false;
            };
            if (offers(XCB_ATOM_STRING)) saved.string = read(XCB_ATOM_STRING, intoString_);
            if (offers(utf8_)) saved.utf8 = read(utf8_, intoUtf8_);
        }
        notify(r, property);
        xcb_flush(c_);
        saved_ = std::move(saved);
        std::printf("saved %zu\n", saved_.string ? saved_.string->size() : std::size_t{0});
        std::fflush(stdout);
        // The clipboard is taken over once the program that held it has let go; taking it
        // before would end that program whether or not it heard the answer.
        waitingFor_ = from != window_ ? from : xcb_window_t{XCB_WINDOW_NONE};
        if (waitingFor_ == XCB_WINDOW_NONE) takeClipboard();
    }

    // The targets to save that the request's property lists; none where it holds no atoms.
    std::vector<xcb_atom_t> toSave(xcb_window_t requestor, xcb_atom_t property) {
        std::vector<xcb_atom_t> list;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, requestor, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            list.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return list;
    }

    std::string nameOf(xcb_atom_t a) {
        std::string name = "?";
        if (auto* reply = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, a), nullptr)) {
            name.assign(xcb_get_atom_name_name(reply),
                        static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
            std::free(reply);
        }
        return name;
    }

    void lookForRelease() {
        const xcb_window_t owner = ownerOf(c_, clipboard_);
        if (owner == waitingFor_) return;
        waitingFor_ = XCB_WINDOW_NONE;
        // Another program copied in the meantime: its copy stays.
        if (owner == XCB_WINDOW_NONE) takeClipboard();
    }

    void takeClipboard() {
        xcb_set_selection_owner(c_, window_, clipboard_, now());
        owner_ = ownerOf(c_, clipboard_) == window_;
        if (owner_) say("owner");
    }

    // Asks the clipboard's owner for a target into `into` on the manager's window and waits for
    // the answer; the data, or nothing when refused, sent in parts, or not answered in time.
    std::optional<std::string> read(xcb_atom_t target, xcb_atom_t into) {
        xcb_delete_property(c_, window_, into);
        xcb_convert_selection(c_, window_, clipboard_, target, into, XCB_CURRENT_TIME);
        xcb_flush(c_);
        const auto deadline = Clock::now() + kPatience;
        xcb_atom_t answered = XCB_ATOM_NONE;
        for (;;) {
            xcb_generic_event_t* e = nextEvent(deadline);
            if (!e) return std::nullopt;
            if (eventType(e) == XCB_SELECTION_NOTIFY) {
                const auto& n = *reinterpret_cast<xcb_selection_notify_event_t*>(e);
                if (n.requestor == window_ && n.selection == clipboard_ && n.target == target) {
                    answered = n.property;
                    std::free(e);
                    break;
                }
            }
            // Anything else waits until the save is done: requests, the clipboard taken.
            if (eventType(e) == XCB_PROPERTY_NOTIFY) {
                std::free(e);
            } else {
                deferred_.push_back(e);
            }
        }
        if (answered == XCB_ATOM_NONE) return std::nullopt;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window_, answered, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 24),
            nullptr);
        if (!reply) return std::nullopt;
        std::optional<std::string> data;
        // In parts: the property is left as it is, so that the owner sends no more.
        if (reply->type != incr_) {
            const auto* value = static_cast<const char*>(xcb_get_property_value(reply));
            const int length = xcb_get_property_value_length(reply);
            data.emplace(value, static_cast<std::size_t>(length));
            xcb_delete_property(c_, window_, answered);
        }
        std::free(reply);
        return data;
    }

    void serve(const xcb_selection_request_event_t& r) {
        const xcb_atom_t property = r.property != XCB_ATOM_NONE ? r.property : r.target;
        const std::optional<std::string>* data = nullptr;
        if (r.target == XCB_ATOM_STRING) data = &saved_.string;
        if (r.target == utf8_) data = &saved_.utf8;
        if (r.target == targets_) {
            std::vector<xcb_atom_t> list{targets_};
            if (saved_.string) list.push_back(XCB_ATOM_STRING);
            if (saved_.utf8) list.push_back(utf8_);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32,
                                static_cast<uint32_t>(list.size()), list.data());
            notify(r, property);
        } else if (data && *data) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, r.target, 8,
                                static_cast<uint32_t>((*data)->size()), (*data)->data());
            notify(r, property);
        } else {
            notify(r, XCB_ATOM_NONE);
        }
    }

    void notify(const xcb_selection_request_event_t& r, xcb_atom_t property) {
        zemba::x11::notifyRequestor(c_, r, property);
    }

    // The next event, or nullptr once the deadline has passed or the connection broke.
    xcb_generic_event_t* nextEvent(Clock::time_point deadline) {
        for (;;) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(c_)) return e;
            if (xcb_connection_has_error(c_)) return nullptr;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0) return nullptr;
            pollfd pfd{xcb_get_file_descriptor(c_), POLLIN, 0};
            if (::poll(&pfd, 1, static_cast<int>(left)) < 0 && errno != EINTR) return nullptr;
        }
    }

    // The server's time now, from a change to a property of the manager's own window: a
    // selection is taken at that time.
    xcb_timestamp_t now() {
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, time_, XCB_ATOM_STRING, 8, 0, "");
        xcb_flush(c_);
        const auto deadline = Clock::now() + kPatience;
        while (xcb_generic_event_t* e = nextEvent(deadline)) {
            if (eventType(e) == XCB_PROPERTY_NOTIFY) {
                const auto& p = *reinterpret_cast<xcb_property_notify_event_t*>(e);
                const bool ours = p.window == window_ && p.atom == time_;
                const xcb_timestamp_t time = p.time;
                std::free(e);
                if (ours) return time;
            } else {
                deferred_.push_back(e);
            }
        }
        return XCB_CURRENT_TIME;
    }

    static void say(const char* line) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }

    xcb_connection_t* c_;
    xcb_window_t window_;
    xcb_atom_t clipboard_, manager_, saveTargets_, targets_, utf8_, incr_, time_, intoTargets_,
        intoString_, intoUtf8_;
    Saved saved_;
    bool owner_ = false;                        // holds CLIPBOARD now
    xcb_window_t waitingFor_ = XCB_WINDOW_NONE; // saved from it, until it lets go
    std::deque<xcb_generic_event_t*> deferred_; // came while a save or a time was awaited
};

} // namespace

int main() {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "clipboard_manager: no X display\n");
        return 1;
    }
    const xcb_window_t window = zemba::x11::makeWindow(c, zemba::x11::rootOf(c, screenNumber));

    Manager manager(c, window);
    if (!manager.takeManager()) {
        std::fprintf(stderr, "clipboard_manager: could not take CLIPBOARD_MANAGER\n");
        xcb_disconnect(c);
        return 1;
    }
    std::printf("manager\n");
    std::fflush(stdout);
    manager.run();
    xcb_disconnect(c);
    return 0;
}
