// SPDX-License-Identifier: GPL-3.0-or-later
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

// A window placed by the program itself (the main window's first place, a dialog in the middle
// of the screen) on a desktop too small for it there, at a high scale or on a small screen:
// moved up and left just enough to lie wholly on it, and, when `resizable`, no larger than the
// desktop (but for the minimum above, where the desktop is smaller still); a window larger than
// the desktop keeps its top-left corner on it. Where it fits as it stands, it stays.
WindowBounds keptOnDesktop(const WindowBounds& wanted, const WindowBounds& desktop, bool resizable);

} // namespace zemba
