// SPDX-License-Identifier: GPL-3.0-or-later
#include "xcbutil.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace zemba::x11 {

// Turns single xcb calls into small steps for owning and serving a selection. The waiting goes
// through one loop, nextEvent, which serverTime drives until the property change it caused comes
// back; that needs a window made with the event mask makeWindow sets. No state is kept between
// calls, and events handed out belong to the caller. atom costs a round trip to the server.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

xcb_window_t rootOf(xcb_connection_t* c, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Stepping past the last screen leaves rem at 0, so with 2 screens a number of 5 stops after
    // two steps and gives no root.
    for (int i = 0; i < number && it.rem > 0; ++i) xcb_screen_next(&it);
    return it.rem > 0 ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_window_t makeWindow(xcb_connection_t* c, xcb_window_t root) {
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    return window;
}

xcb_generic_event_t* nextEvent(xcb_connection_t* c, Clock::time_point deadline, int wake) {
    for (;;) {
        // Asked before the queue, so a steady stream of events cannot hold off a wake.
        if (signalled(wake)) return nullptr;
        // Must come before the poll below: events xcb has already read into its queue no longer
        // make the socket readable.
        if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return e;
        if (xcb_connection_has_error(c)) return nullptr;
        // Rounded up, so that 0.4 ms left waits 1 ms instead of counting as passed.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return nullptr;
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) return nullptr;
    }
}

bool signalled(int fd) {
    if (fd < 0) return false;
    pollfd pfd{fd, POLLIN, 0};
    return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR));
}

xcb_timestamp_t serverTime(xcb_connection_t* c, xcb_window_t window, Clock::time_point deadline,
                           std::deque<xcb_generic_event_t*>* others, xcb_atom_t property) {
    // Appending nothing to a property changes nothing but still tells the time of the change.
    if (property == XCB_ATOM_NONE) property = atom(c, "ZEMBA_TIME");
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_STRING, 8, 0, "");
    // nextEvent does not flush, so an unsent request would leave it waiting until the deadline.
    xcb_flush(c);
    while (xcb_generic_event_t* e = nextEvent(c, deadline)) {
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        bool ours = false;
        if (eventType(e) == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
            ours = p->window == window && p->atom == property;
            if (ours) time = p->time;
        }
        if (!ours && others) {
            // Ownership passes to the queue here, hence no free on this path.
            others->push_back(e);
            continue;
        }
        std::free(e);
        if (time != XCB_CURRENT_TIME) return time;
    }
    return XCB_CURRENT_TIME;
}

void notifyRequestor(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                     xcb_atom_t property) {
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    // A sent event is always 32 bytes, more than this one's structure holds.
    char bytes[32] = {};
    std::memcpy(bytes, &event, sizeof event);
    // Only queued: the answer leaves with the caller's next flush. With an empty mask it goes to
    // the client that created the window.
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, bytes);
}

} // namespace zemba::x11
