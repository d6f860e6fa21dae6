// SPDX-License-Identifier: GPL-3.0-or-later
// Key conversions for every byte value on both keyboards, and the final-letter rule over a
// whole line.
#include "core/webhebrew.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace zemba;

namespace {

void check(bool ok) {
    if (!ok) abort();
}

// The letters with a final form, as (final, normal).
constexpr unsigned char kPairs[5][2] = {
    {0xEA, 0xEB}, {0xED, 0xEE}, {0xEF, 0xF0}, {0xF3, 0xF4}, {0xF5, 0xF6}};

bool arePartners(unsigned char a, unsigned char b) {
    for (const auto& p : kPairs)
        if ((a == p[0] && b == p[1]) || (a == p[1] && b == p[0])) return true;
    return false;
}
int pairForm(unsigned char b) { // 1 final, 2 normal, 0 neither
    for (const auto& p : kPairs) {
        if (b == p[0]) return 1;
        if (b == p[1]) return 2;
    }
    return 0;
}

bool at(std::string_view table, int p, unsigned char key) {
    return table[static_cast<std::size_t>(p - 1)] == static_cast<char>(key);
}
bool in(std::string_view table, unsigned char key) {
    return table.find(static_cast<char>(key)) != std::string_view::npos;
}

void checkEnglish(unsigned char key) {
    unsigned char k = key;
    const int p = convertEngKey(k, kHc1, kHc2, kHc3);
    check(p >= 0 && p <= kLetterCount);
    if (p > 0) {
        check(k == letterCode(p));
        // The first table that has the key decides.
        check(in(kHc1, key)   ? at(kHc1, p, key)
              : in(kHc2, key) ? at(kHc2, p, key)
                              : at(kHc3, p, key));
    } else {
        check(k == key);
        check(!in(kHc1, key) && !in(kHc2, key) && !in(kHc3, key));
    }
}

void checkHebrew(unsigned char key) {
    unsigned char k = key;
    const int p = convertHebKey(k, kHebkeb);
    check(p >= 0 && p <= kLetterCount);
    if (in(kHebkeb, key)) {
        check(p > 0 && at(kHebkeb, p, key) && k == letterCode(p));
    } else if (p > 0) {
        // A space or one of the layout's punctuation keys.
        check(p == 1);
        check(std::string_view(" ,.;/'").find(static_cast<char>(k)) != std::string_view::npos);
        check(key == ' ' ? k == ' ' : k != key);
    } else {
        check(k == (key == 8 ? 0 : key));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        checkEnglish(data[i]);
        checkHebrew(data[i]);
    }

    const std::string line(reinterpret_cast<const char*>(data), size);
    std::string fixed = line;
    const bool changed = correctFinalLetters(fixed);
    check(fixed.size() == line.size());
    check(changed == (fixed != line));
    for (std::size_t i = 0; i < size; ++i) {
        const auto was = static_cast<unsigned char>(line[i]);
        const auto now = static_cast<unsigned char>(fixed[i]);
        check(was == now || arePartners(was, now));
        // The leftmost byte of a word is its last letter: final form there, normal elsewhere.
        if (const int form = pairForm(now)) {
            const bool wordStart = i == 0 || isSeparator(static_cast<unsigned char>(line[i - 1]));
            check(form == (wordStart ? 1 : 2));
        }
    }
    std::string again = fixed;
    check(!correctFinalLetters(again));
    check(again == fixed);
    return 0;
}
