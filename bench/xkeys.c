/* SPDX-License-Identifier: GPL-3.0-or-later */
#include "xkeys.h"

#include <stdlib.h>
#include <string.h>
#include <xcb/xtest.h>

/* Keeps a private copy of the server's keyboard map, one row of per_code keysyms for each key code
   from min_code up; xkeys_load must succeed before xkeys_code can find a key in it. */
static xcb_keycode_t min_code;
static int codes, per_code;
static xcb_keysym_t* syms;

int xkeys_load(xcb_connection_t* conn) {
    const xcb_setup_t* setup = xcb_get_setup(conn);
    min_code = setup->min_keycode;
    codes = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
        conn, xcb_get_keyboard_mapping(conn, min_code, (uint8_t)codes), NULL);
    if (!r) return 0;
    per_code = r->keysyms_per_keycode;
    const int n = xcb_get_keyboard_mapping_keysyms_length(r);
    free(syms);
    syms = malloc(sizeof *syms * (size_t)n);
    if (syms) memcpy(syms, xcb_get_keyboard_mapping_keysyms(r), sizeof *syms * (size_t)n);
    free(r);
    return syms != NULL;
}

xcb_keycode_t xkeys_code(xcb_keysym_t sym, int* shift) {
    /* Column 0 of all keys is searched before column 1, so a keysym that some key gives unshifted
       is not reported as needing Shift. */
    for (int col = 0; col < 2 && col < per_code; ++col)
        for (int i = 0; i < codes; ++i)
            if (syms[i * per_code + col] == sym) {
                *shift = col;
                /* With min_code 8 and per_code 7, a match at syms[15] is row 2, column 1: key code
                   10 with Shift. */
                return (xcb_keycode_t)(min_code + i);
            }
    return 0;
}

void xkeys_fake(xcb_connection_t* conn, uint8_t type, xcb_keycode_t code) {
    xcb_test_fake_input(conn, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}
