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
// out of range throws ConvertError("'<text>' is not a valid integer value").
int strToInt(std::string_view text);

// The full-stop rule of error reports: a full stop is added when the last character sorts
// after ".".
std::string withFullStop(std::string message);

} // namespace zemba
