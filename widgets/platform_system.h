// SPDX-License-Identifier: GPL-3.0-or-later
// What the shared platform file and the file of each system give each other; other code uses
// platform.h alone.
#pragma once

#include "platform.h"

#include <optional>

class QDir;

namespace zemba {

// The message for a system that names no folder for the program's files.
extern const char kNoFolder[];

// What a read gives for a path that is not a regular file, told before anything is opened:
// opening a device can itself do something. Nothing for a regular file.
std::optional<ReadStatus> refusedUnopened(FileKind kind);

// Hands the program's own fonts (beside the program in "fonts", or installed) to the system's
// font list before the toolkit reads it; false where that is not done, and the toolkit is
// then given each file.
bool addOwnFontsNatively(const QDir& bin);

} // namespace zemba
