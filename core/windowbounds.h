// Where the main window goes when its bounds come from the options file, which may hold
// anything: the window keeps a usable size and stays where it can be reached.
#pragma once

namespace zemba {

struct WindowBounds {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowBounds&) const = default;
};

// The smallest size a window from the file gets: room for the menu, the favourites row, the
// line and the status panel.
inline constexpr int kMinWindowWidth = 240;
inline constexpr int kMinWindowHeight = 160;

// The size is kept between the minimum and the desktop's size (a desktop smaller than the
// minimum wins). The top edge stays on the desktop and at least 40 pixels of the window (less
// where the window or the desktop is smaller) stay inside it across and down.
WindowBounds fitWindowBounds(const WindowBounds& wanted, const WindowBounds& desktop);

} // namespace zemba
