// SPDX-License-Identifier: GPL-3.0-or-later
// Work that takes long (a paste from a slow program, a copy of a long text) runs on a thread of
// its own while the program waits for it.
#pragma once

#include <functional>

namespace zemba {

// Runs `work` on a thread of its own and waits for it. Meanwhile the windows go on repainting,
// the user's input is held back from all of them (as a modal dialog holds it), and Escape calls
// `cancel`, as does closing one of the windows from the window manager (which then closes it;
// the program may end). `cancel` is called on this thread, at most once; `work` is to return
// soon after it. Input is let through again as soon as `work` has returned, before this does:
// a message box that an event opened meanwhile can be answered. Returns false when cancelled.
// A wait while another waits runs nothing and returns false.
bool waitFor(const std::function<void()>& work, const std::function<void()>& cancel);

// True while a wait goes on. Commands that come other than from input (a screen reader's
// actions) are not run then: the work may be reading what they would change.
bool waiting();

} // namespace zemba
