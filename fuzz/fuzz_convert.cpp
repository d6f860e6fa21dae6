// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal conversion and padding: strToInt accepts exactly the texts of the documented form and
// reads them as a plain 64-bit conversion does, its message quotes the whole text; the justify
// width is strToInt bounded above; padding gives the width asked for, spaces in front of the
// unchanged text, and never cuts.
#include "core/convert.h"
#include "core/textops.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) abort();
}

// The documented form, checked by hand: blanks, an optional sign, one or more digits, in range.
bool wellFormed(std::string_view t, std::int64_t& value) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size()) return false;
    value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        if (value > (std::int64_t{1} << 40)) return false; // far out of range already
        value = value * 10 + (t[i] - '0');
    }
    if (negative) value = -value;
    return value >= INT32_MIN && value <= INT32_MAX;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line is the number's text, the rest the text to pad.
    const std::size_t cut = std::min(input.find('\n'), input.size());
    const std::string_view number = input.substr(0, cut);
    const std::string_view text = input.substr(std::min(cut + 1, input.size()));

    std::int64_t expected = 0;
    const bool valid = wellFormed(number, expected);
    int width = 0;
    try {
        width = zemba::strToInt(number);
        check(valid && width == expected);
    } catch (const zemba::ConvertError& e) {
        check(!valid);
        // The whole text is quoted: a NUL shows as a symbol instead of ending the message.
        const std::string message = e.what();
        check(std::strlen(e.what()) == message.size());
        std::size_t nuls = 0;
        for (const char c : number) nuls += c == '\0';
        check(message.size() ==
              number.size() + nuls * 2 + 2 + std::strlen(" is not a valid integer value"));
        check(zemba::withFullStop(message) == message + ".");
    }

    try {
        const int bounded = zemba::justifyWidth(number);
        check(valid && bounded == expected && bounded <= zemba::kJustifyLimit);
        const std::string padded = zemba::justifyText(text, bounded);
        const std::size_t want = std::max<std::size_t>(text.size(), bounded > 0 ? bounded : 0);
        check(padded.size() == want);
        check(std::string_view(padded).substr(want - text.size()) == text);
        check(padded.find_first_not_of(' ') >= want - text.size());
    } catch (const zemba::ConvertError&) {
        check(!valid || expected > zemba::kJustifyLimit);
    }
    return 0;
}
