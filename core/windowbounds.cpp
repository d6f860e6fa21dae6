// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowbounds.h"

#include <algorithm>
#include <cstdint>

namespace zemba {

namespace {

// Clamps in 64 bits, with a range that is never empty: `high` below `low` counts as `low`.
std::int64_t fit(std::int64_t value, std::int64_t low, std::int64_t high) {
    return std::max(low, std::min(value, std::max(low, high)));
}

} // namespace

WindowBounds fitWindowBounds(const WindowBounds& wanted, const WindowBounds& desktop) {
    // An empty or negative desktop size counts as one pixel.
    const std::int64_t deskW = std::max(desktop.width, 1), deskH = std::max(desktop.height, 1);
    const std::int64_t w = fit(wanted.width, std::min<std::int64_t>(kMinWindowWidth, deskW), deskW);
    const std::int64_t h =
        fit(wanted.height, std::min<std::int64_t>(kMinWindowHeight, deskH), deskH);
    const std::int64_t seenX = std::min({std::int64_t{40}, w, deskW});
    const std::int64_t seenY = std::min({std::int64_t{40}, h, deskH});
    // On a desktop 1920 wide starting at 0, a window 800 wide may have its left edge from -760 to
    // 1880.
    const std::int64_t x =
        fit(wanted.left, desktop.left - w + seenX, std::int64_t{desktop.left} + deskW - seenX);
    const std::int64_t y = fit(wanted.top, desktop.top, std::int64_t{desktop.top} + deskH - seenY);
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

WindowBounds keptOnDesktop(const WindowBounds& wanted, const WindowBounds& desktop,
                           bool resizable) {
    const std::int64_t deskW = std::max(desktop.width, 1), deskH = std::max(desktop.height, 1);
    const auto size = [resizable](std::int64_t want, std::int64_t room, std::int64_t least) {
        return resizable ? std::max(std::min(want, room), std::min(least, want)) : want;
    };
    const std::int64_t w = size(wanted.width, deskW, kMinWindowWidth);
    const std::int64_t h = size(wanted.height, deskH, kMinWindowHeight);
    // The right and bottom edges onto the desktop, then the left and top: a window larger than
    // the desktop keeps its top-left corner (the menu, the title) in reach.
    const std::int64_t right = std::int64_t{desktop.left} + deskW,
                       bottom = std::int64_t{desktop.top} + deskH;
    const std::int64_t x =
        std::max<std::int64_t>(std::min<std::int64_t>(wanted.left, right - w), desktop.left);
    const std::int64_t y =
        std::max<std::int64_t>(std::min<std::int64_t>(wanted.top, bottom - h), desktop.top);
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

} // namespace zemba
