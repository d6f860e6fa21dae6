// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the Mini-edit's text model holds together: one check for the unit tests, the fuzzer
// and the soak run.
#pragma once

#include "core/miniedit.h"

#include <string>

namespace zemba {

// Checks that the lines cover the logical text byte for byte, without gap or overlap; that only
// CR LF breaks a line and every CR LF does; that a wrapped line keeps at least one byte, leaves
// no blank at the start of the next, and, without the blanks hanging on it, fits the view width
// unless it holds a single byte (advances read from `width`, as the model reads them); that the
// view is every line reversed and followed by CR LF, and the line table's starts and ends say
// where; and that the model equals one built afresh from its text at its width.
// Returns an empty string when all of it holds, else what first does not.
std::string miniEditInconsistency(const MiniEditModel& model, const ByteWidth& width);

} // namespace zemba
