// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert.h"

#include <cstdint>

namespace zemba {

// Reads decimal text strictly into an int, allowing leading spaces and one sign, and throws
// ConvertError for anything else; justifyWidth adds an upper limit to that, and withFullStop ends
// a message's text.
int strToInt(std::string_view text) {
    const auto fail = [&] {
        std::string shown;
        for (const char c : text) {
            if (c == '\0')
                shown += "\xE2\x90\x80"; // U+2400, the symbol for null
            else
                shown += c;
        }
        return ConvertError("'" + shown + "' is not a valid integer value");
    };
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) throw fail();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') throw fail();
        value = value * 10 + (c - '0');
        // Checked after each digit, so value cannot overflow however long the text is; 2147483648
        // still passes, as -2147483648 needs it before the sign is applied.
        if (value > std::int64_t{INT32_MAX} + 1) throw fail();
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) throw fail();
    return static_cast<int>(value);
}

int justifyWidth(std::string_view text) {
    const int width = strToInt(text);
    if (width > kJustifyLimit)
        throw ConvertError("The justify width " + std::to_string(width) +
                           " is too large; the largest is " + std::to_string(kJustifyLimit));
    return width;
}

std::string withFullStop(std::string message) {
    // Compares byte values: '.', '!' and ')' add nothing, letters and digits do, and the cast
    // keeps UTF-8 bytes above '.' where char is signed.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

} // namespace zemba
