#include "convert.h"

#include <cstdint>

namespace zemba {

int strToInt(std::string_view text) {
    const auto fail = [&] {
        return ConvertError("'" + std::string(text) + "' is not a valid integer value");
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
        if (value > std::int64_t{INT32_MAX} + 1) throw fail();
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) throw fail();
    return static_cast<int>(value);
}

std::string withFullStop(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

} // namespace zemba
