// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions of decimal text, as used for widths and sizes held as text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zemba {

// A text that does not hold what it should; the message is meant for the user.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a signed 32-bit decimal integer: blanks may stand in front, then an optional sign and
// at least one digit, and nothing after the digits. Anything else, an empty text or a value
// out of range throws ConvertError("'<text>' is not a valid integer value"). The text is
// quoted as UTF-8, a NUL byte in it as the symbol for null (U+2400), so that the message
// shows all of it.
int strToInt(std::string_view text);

// The widest justify width. Wider ones come only from a hand-edited options file, and padding
// to them would freeze the program and fill its memory.
inline constexpr int kJustifyLimit = 10000;

// The justify width held as text: strToInt, and then a width above kJustifyLimit throws
// ConvertError("The justify width <n> is too large; the largest is 10000").
int justifyWidth(std::string_view text);

// The full-stop rule of error reports: a full stop is added when the last character sorts
// after ".".
std::string withFullStop(std::string message);

} // namespace zemba
