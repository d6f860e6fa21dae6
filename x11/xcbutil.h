// SPDX-License-Identifier: GPL-3.0-or-later
// Small pieces shared by the program's own X11 clipboard code: atoms, the screen, and waiting
// for the next event until a deadline. Plain xcb, no toolkit.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <deque>

namespace zemba::x11 {

using Clock = std::chrono::steady_clock;

// The atom of a name, made when missing; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t atom(xcb_connection_t* c, const char* name);

// The root window of the screen numbered `number`, or XCB_WINDOW_NONE.
xcb_window_t rootOf(xcb_connection_t* c, int number);

// A 1x1 input-only window under the root, telling of its property changes.
xcb_window_t makeWindow(xcb_connection_t* c, xcb_window_t root);

// The next event, waiting until `deadline` at the latest; nullptr when the deadline passed,
// the connection broke (xcb_connection_has_error tells which) or `wake`, a file descriptor
// other than -1, became readable (signalled() tells). The caller frees the event.
xcb_generic_event_t* nextEvent(xcb_connection_t* c, Clock::time_point deadline, int wake = -1);

// True when `fd` (not -1) is readable now, without waiting.
bool signalled(int fd);

// The server's time now, from a property change on `window` (which must tell of its property
// changes); XCB_CURRENT_TIME when it does not come. Other events that come meanwhile are put
// at the end of `others` where given (the caller frees them), else dropped. The property
// changed is `property`, or ZEMBA_TIME where none is given.
xcb_timestamp_t serverTime(xcb_connection_t* c, xcb_window_t window, Clock::time_point deadline,
                           std::deque<xcb_generic_event_t*>* others = nullptr,
                           xcb_atom_t property = XCB_ATOM_NONE);

// Answers a selection request: the data is in `property` of the requestor, or, with
// XCB_ATOM_NONE, the request is refused.
void notifyRequestor(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                     xcb_atom_t property);

inline int eventType(const xcb_generic_event_t* e) {
    return e->response_type & 0x7F;
}

} // namespace zemba::x11
