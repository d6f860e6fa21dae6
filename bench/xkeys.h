/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Keys sent through XTEST as a keyboard sends them, for the outside-in timers: the server's
 * keyboard map read once, the key code for a keysym looked up in it. */
#pragma once

#include <xcb/xcb.h>

/* Reads the server's keyboard map; 0 when it gives none. */
int xkeys_load(xcb_connection_t* conn);

/* The key code that gives `sym` (in its first or its shifted column) and whether Shift is
 * needed for it; 0 when no key gives it. */
xcb_keycode_t xkeys_code(xcb_keysym_t sym, int* shift);

/* A key press or release (XCB_KEY_PRESS, XCB_KEY_RELEASE) of `code`, not yet flushed. */
void xkeys_fake(xcb_connection_t* conn, uint8_t type, xcb_keycode_t code);
