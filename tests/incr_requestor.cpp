// SPDX-License-Identifier: GPL-3.0-or-later
// Reads two targets of the clipboard into one window at once, as some programs do: both are
// asked for together, into two properties of the same window, and their chunks (INCR) taken as
// they come. Usage: incr_requestor FOLDER TARGET1 TARGET2. Writes each target's data to
// FOLDER/TARGET and prints "TARGET parts" or "TARGET whole" for how it came; exits 1 when a
// target is refused or the transfers do not end within 10 s.
#include "x11/xcbutil.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Incoming {
    std::string target;
    xcb_atom_t atom = XCB_ATOM_NONE, property = XCB_ATOM_NONE;
    bool answered = false, inParts = false, done = false;
    std::string data;
};

// Takes the property whole, deleting it; its type in `type`.
std::string takeProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                         xcb_atom_t& type) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 1, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 28), nullptr);
    std::string value;
    type = XCB_ATOM_NONE;
    if (r) {
        type = r->type;
        value.assign(static_cast<const char*>(xcb_get_property_value(r)),
                     static_cast<std::size_t>(xcb_get_property_value_length(r)));
        std::free(r);
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: incr_requestor FOLDER TARGET1 TARGET2\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) return 2;
    using zemba::x11::atom;
    const xcb_window_t w = zemba::x11::makeWindow(c, zemba::x11::rootOf(c, screenNumber));
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD"), incr = atom(c, "INCR");
    Incoming in[2];
    for (int i = 0; i < 2; ++i) {
        in[i].target = argv[2 + i];
        in[i].atom = atom(c, argv[2 + i]);
        in[i].property = atom(c, ("ZEMBA_TEST_" + std::to_string(i)).c_str());
        xcb_convert_selection(c, w, clipboard, in[i].atom, in[i].property, XCB_CURRENT_TIME);
    }
    xcb_flush(c);

    const auto end = zemba::x11::Clock::now() + std::chrono::seconds(10);
    while (!(in[0].done && in[1].done)) {
        xcb_generic_event_t* e = zemba::x11::nextEvent(c, end);
        if (!e) {
            std::fprintf(stderr, "incr_requestor: the transfers did not end in time (%zu, %zu)\n",
                         in[0].data.size(), in[1].data.size());
            return 1;
        }
        const int type = zemba::x11::eventType(e);
        for (Incoming& t : in) {
            if (type == XCB_SELECTION_NOTIFY) {
                const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e);
                if (n->requestor != w || n->target != t.atom || t.answered) continue;
                t.answered = true;
                if (n->property == XCB_ATOM_NONE) {
                    std::fprintf(stderr, "incr_requestor: %s refused\n", t.target.c_str());
                    return 1;
                }
                xcb_atom_t got = XCB_ATOM_NONE;
                t.data = takeProperty(c, w, t.property, got); // the delete starts the parts
                t.inParts = got == incr;
                if (t.inParts)
                    t.data.clear();
                else
                    t.done = true;
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
                if (p->window != w || p->atom != t.property || !t.inParts || t.done ||
                    p->state != XCB_PROPERTY_NEW_VALUE)
                    continue;
                xcb_atom_t got = XCB_ATOM_NONE;
                const std::string part = takeProperty(c, w, t.property, got);
                if (part.empty())
                    t.done = true;
                else
                    t.data += part;
            }
        }
        std::free(e);
        xcb_flush(c);
    }
    for (const Incoming& t : in) {
        const std::string path = std::string(argv[1]) + "/" + t.target;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(t.data.data(), 1, t.data.size(), f) != t.data.size()) return 2;
        std::fclose(f);
        std::printf("%s %s\n", t.target.c_str(), t.inParts ? "parts" : "whole");
    }
    xcb_disconnect(c);
    return 0;
}
