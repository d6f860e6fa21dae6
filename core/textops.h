// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a line held in visual order into what other programs need: the bytes in reverse
// order, or the line padded with spaces on the left to a width.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zemba {

// Byte i of the result is byte n - 1 - i of the text; bytes move unaltered (CR LF becomes
// LF CR).
std::string reverseText(std::string_view text);
// The `n` bytes at `p` put in reverse order where they stand, eight at a time.
void reverseBytes(char* p, std::size_t n);

// The text with spaces in front up to `width` bytes; a text at least that long, and any
// width of 0 or less, leaves it unchanged. Nothing is ever cut.
std::string justifyText(std::string_view text, int width);

} // namespace zemba
