// SPDX-License-Identifier: GPL-3.0-or-later
#include "webhebrew.h"

#include <algorithm>

namespace zemba {

namespace {

// Position (1..27) of key in table, or 0.
int positionIn(std::string_view table, unsigned char key) {
    const auto at = table.find(static_cast<char>(key));
    // The index from 0 becomes a position from 1, so that 0 is free to mean "not found". Where a
    // key occurs twice, the first place counts.
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

struct FinalPair {
    unsigned char normal;
    unsigned char final;
};
constexpr FinalPair kFinalPairs[] = {
    {0xEB, 0xEA}, // kaf
    {0xEE, 0xED}, // mem
    {0xF0, 0xEF}, // nun
    {0xF4, 0xF3}, // pe
    {0xF6, 0xF5}, // tsadi
};

// Tables of the two forms indexed by byte: 0 where the byte is not one of the five letters.
struct FinalTables {
    unsigned char toFinal[256] = {};
    unsigned char toNormal[256] = {};
    constexpr FinalTables() {
        for (const auto& p : kFinalPairs) {
            toFinal[p.normal] = p.final;
            toNormal[p.final] = p.normal;
        }
    }
};
constexpr FinalTables kFinals;

} // namespace

int convertEngKey(unsigned char& key, std::string_view hc1, std::string_view hc2,
                  std::string_view hc3) {
    // The order decides: a key found in an earlier table is never looked up in a later one. With
    // the tables of the header, 'e' is missing from hc1 and first in hc2, so it becomes 0xE0 and
    // gives 1.
    for (const auto table : {hc1, hc2, hc3}) {
        if (const int p = positionIn(table, key)) {
            key = letterCode(p);
            return p;
        }
    }
    return 0;
}

int convertHebKey(unsigned char& key, std::string_view hebkeb) {
    // The table goes first, and a key rewritten below is not looked up again: with kHebkeb a typed
    // ',' is key 27 and becomes 0xFA, while an apostrophe misses the table and stays the ',' it is
    // turned into.
    if (const int p = positionIn(hebkeb, key)) {
        key = letterCode(p);
        return p;
    }
    switch (key) {
    case kBackspace: key = 0; return 0;
    // The 1 here is no letter position; being above 0, it makes placedRightToLeft place the
    // character right to left whatever came before it.
    case ' ': return 1;
    case '\'': key = ','; return 1;
    case '/': key = '.'; return 1;
    case '`': key = ';'; return 1;
    case 'q': key = '/'; return 1;
    case 'w': key = '\''; return 1;
    default: return 0;
    }
}

bool correctFinalLetters(char* line, std::size_t size) {
    return correctFinalLetters(line, size, 0, size);
}

bool correctFinalLetters(char* line, std::size_t size, std::size_t from, std::size_t to) {
    to = std::min(to, size);
    // Covers an empty line and a start past its end, before line[from - 1] is read.
    if (from >= to) return false;
    bool changed = false;
    bool atWordStart = from == 0 || isSeparator(static_cast<unsigned char>(line[from - 1]));
    for (char *c = line + from, *end = line + to; c != end; ++c) {
        const auto b = static_cast<unsigned char>(*c);
        if (isSeparator(b)) {
            atWordStart = true;
        } else if (atWordStart) {
            // A first byte already in final form has 0 in toFinal and stays. The bytes EE ED
            // become ED EE: the first takes its final form, the second its normal one.
            if (const unsigned char f = kFinals.toFinal[b]) {
                *c = static_cast<char>(f);
                changed = true;
            }
            atWordStart = false;
        } else if (const unsigned char n = kFinals.toNormal[b]) {
            *c = static_cast<char>(n);
            changed = true;
        }
    }
    return changed;
}

namespace {

std::string letterRow() {
    std::string row;
    for (int n = kLetterCount; n >= 1; --n) row += static_cast<char>(letterCode(n));
    return row;
}

// Character n of table for n = 27 down to 1; where `blankIfSameAs` is given, a blank stands
// wherever the two tables agree.
std::string keyRow(std::string_view table, std::string_view blankIfSameAs = {}) {
    std::string row;
    for (int n = kLetterCount; n >= 1; --n) {
        // Both tables need at least 27 characters, as the index is not checked and the first one
        // read is 26.
        const char c = table[n - 1];
        // With kHc2 against kHc1, letter 4 is 'd' in both and leaves a blank, while letter 1 keeps
        // its 'e'.
        const bool same = !blankIfSameAs.empty() && blankIfSameAs[n - 1] == c;
        row += same ? ' ' : c;
    }
    return row;
}

constexpr std::string_view kChartTitle = "Hebrew English Characters";

} // namespace

std::string hebrewKeyboardChart(std::string_view hebkeb, std::string_view crlf) {
    std::string chart(kChartTitle);
    chart.append(crlf).append(crlf);
    chart += letterRow();
    chart.append(crlf);
    chart += keyRow(hebkeb);
    chart.append(crlf);
    return chart;
}

std::string englishKeyboardChart(std::string_view hc1, std::string_view hc2, std::string_view hc3,
                                 std::string_view crlf) {
    std::string chart(kChartTitle);
    chart.append(crlf);
    chart += ' ';
    chart += keyRow(hc3, hc1);
    chart.append(crlf);
    chart += letterRow();
    chart.append(crlf);
    chart += keyRow(hc1);
    // Follows the hc1 row with no line break, so the last line is 54 characters long, and nothing
    // ends it.
    chart += keyRow(hc2, hc1);
    return chart;
}

} // namespace zemba
