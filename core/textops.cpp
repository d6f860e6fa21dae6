// SPDX-License-Identifier: GPL-3.0-or-later
#include "textops.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zemba {

// Reverses a line's bytes or pads it on the left. reverseText hands a copy of its input to
// reverseBytes, which works in place.
std::string reverseText(std::string_view text) {
    std::string out(text);
    reverseBytes(out.data(), out.size());
    return out;
}

void reverseBytes(char* p, std::size_t n) {
    char* a = p;
    char* b = p + n;
    // A word from each end, its bytes turned round, each put where the other was.
    while (b - a >= 16) {
        b -= 8;
        std::uint64_t front, back;
        std::memcpy(&front, a, 8);
        std::memcpy(&back, b, 8);
        front = __builtin_bswap64(front);
        back = __builtin_bswap64(back);
        std::memcpy(a, &back, 8);
        std::memcpy(b, &front, 8);
        a += 8;
    }
    // Fewer than 16 bytes are left here, too few for two separate words: of 20 bytes, the middle
    // 4.
    std::reverse(a, b);
}

std::string justifyText(std::string_view text, int width) {
    // Comes before the subtraction below, which is unsigned and would wrap for a text longer than
    // the width.
    if (width <= 0 || text.size() >= static_cast<std::size_t>(width)) return std::string(text);
    std::string out(static_cast<std::size_t>(width) - text.size(), ' ');
    out.append(text);
    return out;
}

} // namespace zemba
