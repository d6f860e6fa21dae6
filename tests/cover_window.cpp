// SPDX-License-Identifier: GPL-3.0-or-later
// Paints over a window in a colour the program never paints and tells it to repaint, as the
// X server does when a window is uncovered, then waits until none of that colour is left in
// the window: it has repainted. Usage: cover_window WINDOW-ID [SECONDS, default 5]. Exits 0 once
// repainted, 1 when the colour is still there after SECONDS, 2 on a usage or X error.
#include "x11/xcbutil.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr uint32_t kCover = 0x12AB34; // a green no style paints

// How many pixels of the window have the cover's colour; -1 when it cannot be read.
long coveredPixels(xcb_connection_t* c, xcb_window_t window, uint16_t width, uint16_t height) {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
    if (!image || image->depth < 24) {
        std::free(image);
        return -1;
    }
    const auto* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    long n = 0;
    for (int i = 0; i + 4 <= length; i += 4) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, data + i, 4);
        if ((pixel & 0xFFFFFF) == kCover) ++n;
    }
    std::free(image);
    return n;
}

// Paints over the window, tells it to repaint and waits; the exit status of the program.
int check(xcb_connection_t* c, xcb_window_t target, uint16_t width, uint16_t height,
          double seconds) {
    if (coveredPixels(c, target, width, height) != 0) {
        std::fprintf(stderr, "cover_window: the window already shows the cover's colour\n");
        return 2;
    }

    // Painted over from here, then told to repaint, as the server tells a window uncovered.
    // (Covering it with another window would do nothing where the server keeps the contents
    // of covered windows itself, as Xvfb does.)
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, target, XCB_GC_FOREGROUND, &kCover);
    const xcb_rectangle_t all{0, 0, width, height};
    xcb_poly_fill_rectangle(c, target, gc, 1, &all);
    if (coveredPixels(c, target, width, height) <= 0) {
        std::fprintf(stderr, "cover_window: the paint does not show in the window\n");
        return 2;
    }
    xcb_clear_area(c, 1, target, 0, 0, width, height);
    xcb_flush(c);

    const auto end = zemba::x11::Clock::now() + std::chrono::duration<double>(seconds);
    long left = 0;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        left = coveredPixels(c, target, width, height);
        if (left == 0) {
            std::printf("repainted\n");
            return 0;
        }
    } while (zemba::x11::Clock::now() < end);
    std::printf("not repainted: %ld pixels of the cover left\n", left);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: cover_window WINDOW-ID [SECONDS]\n");
        return 2;
    }
    const auto target = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const double seconds = argc == 3 ? std::atof(argv[2]) : 5.0;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) return 2;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, target), nullptr);
    const int status = geometry ? check(c, target, geometry->width, geometry->height, seconds) : 2;
    std::free(geometry);
    xcb_disconnect(c);
    return status;
}
