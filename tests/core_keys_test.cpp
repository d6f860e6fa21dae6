// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/webhebrew.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace zemba;

namespace {

int eng(unsigned char& key) {
    return convertEngKey(key, kHc1, kHc2, kHc3);
}
int heb(unsigned char& key) {
    return convertHebKey(key, kHebkeb);
}

struct KeyCase {
    unsigned char in;
    int result;
    unsigned char out;
};

} // namespace

TEST(KeyTables, HoldTwentySevenDifferentCharacters) {
    for (const auto table : {kHc1, kHc2, kHc3, kHebkeb}) {
        EXPECT_EQ(table.size(), 27u);
        EXPECT_EQ(std::set<char>(table.begin(), table.end()).size(), 27u) << table;
    }
}

TEST(KeyTables, SharedEnglishKeysStandAtTheSamePosition) {
    const std::string_view tables[] = {kHc1, kHc2, kHc3};
    for (const auto a : tables)
        for (const auto b : tables)
            for (std::size_t i = 0; i < a.size(); ++i) {
                const auto j = b.find(a[i]);
                if (j != std::string_view::npos) {
                    EXPECT_EQ(i, j) << a[i];
                }
            }
}

TEST(ConvertEngKey, Cases) {
    const KeyCase cases[] = {
        {'h', 5, 0xE4},  {'H', 8, 0xE7},  {'e', 1, 0xE0},  {'U', 1, 0xE0},  {'a', 1, 0xE0},
        {'F', 20, 0xF3}, {'T', 27, 0xFA}, {'S', 26, 0xF9}, {'V', 2, 0xE1},  {'J', 3, 0xE2},
        {'u', 6, 0xE5},  {'I', 19, 0xF2}, {'Y', 10, 0xE9}, {'M', 14, 0xED}, {'x', 23, 0xF6},
        {'q', 0, 'q'},   {'w', 0, 'w'},   {'B', 0, 'B'},   {'Z', 0, 'Z'},   {'5', 0, '5'},
        {' ', 0, ' '},   {8, 0, 8},       {13, 0, 13},     {0, 0, 0},       {0xE0, 0, 0xE0},
    };
    for (const auto& c : cases) {
        unsigned char key = c.in;
        EXPECT_EQ(eng(key), c.result) << "key " << int(c.in);
        EXPECT_EQ(key, c.out) << "key " << int(c.in);
    }
}

TEST(ConvertEngKey, EveryTableKeyGivesItsLetter) {
    for (const auto table : {kHc1, kHc2, kHc3})
        for (int p = 1; p <= 27; ++p) {
            unsigned char key = static_cast<unsigned char>(table[p - 1]);
            EXPECT_EQ(eng(key), p);
            EXPECT_EQ(key, letterCode(p));
        }
}

TEST(ConvertHebKey, Cases) {
    const KeyCase cases[] = {
        {'t', 1, 0xE0}, {',', 27, 0xFA}, {'.', 22, 0xF5}, {';', 20, 0xF3}, {'a', 26, 0xF9},
        {'\'', 1, ','}, {'/', 1, '.'},   {'`', 1, ';'},   {'q', 1, '/'},   {'w', 1, '\''},
        {' ', 1, ' '},  {8, 0, 0},       {13, 0, 13},     {'7', 0, '7'},   {'Q', 0, 'Q'},
        {'W', 0, 'W'},  {'T', 0, 'T'},   {0, 0, 0},
    };
    for (const auto& c : cases) {
        unsigned char key = c.in;
        EXPECT_EQ(heb(key), c.result) << "key " << int(c.in);
        EXPECT_EQ(key, c.out) << "key " << int(c.in);
    }
}

TEST(FinalLetters, Cases) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"\xEB", "\xEA"},                 // kaf alone is final
        {"\xEF\xEA", "\xEF\xEB"},         // kaf no longer last
        {"\xF0\xEE\xE6", "\xEF\xEE\xE6"}, // nun mem zayin
        {"\xE0\xED", "\xE0\xEE"},         // alef after a final mem
        {"\xEE\x20\xEE", "\xED\x20\xED"}, // a space ends a word
        {"\x31\xEE", "\x31\xED"},         // so does a digit
        {"\x27\xED", "\x27\xEE"},         // the apostrophe belongs to the word
        {"x\xED", "x\xEE"},               // so does a Latin letter
        {"@\xF4;\xF6", "@\xF3;\xF5"},     // @ and ; are separators
        {"[\xF4", "[\xF4"},               // [ is a word byte
        {"\xF3\xF5\xEA\xED\xEF", "\xF3\xF6\xEB\xEE\xF0"},
        {"abc", "abc"},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(correctFinalLetters(s), c.in != c.out);
        EXPECT_EQ(s, c.out);
        EXPECT_FALSE(correctFinalLetters(s)) << "a corrected line needs no second correction";
    }
}

TEST(FinalLetters, SeparatorsAreExactlyTheTwoRanges) {
    for (int b = 0; b < 256; ++b) {
        const bool expected = (b >= 0x20 && b <= 0x26) || (b >= 0x28 && b <= 0x40);
        EXPECT_EQ(isSeparator(static_cast<unsigned char>(b)), expected) << b;
    }
}

// An edit of a corrected line, then the local correction over the span the edit names: the
// line must be what the whole-line correction makes of it.
std::string correctedLocally(std::string line, std::size_t start, std::size_t removed,
                             const std::string& inserted) {
    line.replace(start, removed, inserted);
    const ByteSpan span = finalLetterSpan(line.size(), start, inserted.size());
    correctFinalLetters(line.data(), line.size(), span.begin, span.end);
    return line;
}

std::string correctedWhole(std::string line) {
    correctFinalLetters(line);
    return line;
}

TEST(FinalLetters, LocalCorrectionAfterAnEdit) {
    struct Case {
        std::string line; // in corrected form
        std::size_t start, removed;
        std::string inserted, out;
    };
    const Case cases[] = {
        {"", 0, 0, "\xEE", "\xED"},                         // first letter of a line
        {"\xED", 0, 0, "\xE0", "\xE0\xEE"},                 // a letter before a final mem
        {"\xED", 1, 0, "\xE0", "\xED\xE0"},                 // after it: nothing to change
        {"\xE0\xEE", 0, 1, "", "\xED"},                     // Delete: the mem is last again
        {"\xE0 \xED", 1, 1, "", "\xE0\xEE"},                // joining two words
        {"\xE0\xEE", 1, 0, " ", "\xE0 \xED"},               // splitting a word
        {"\xE0\xEE", 1, 0, "\xF4\xEB", "\xE0\xF4\xEB\xEE"}, // a pasted run inside a word
        {"\xEA", 0, 0, "1", "1\xEA"},                       // a digit ends no word here
        {"\xEA", 0, 0, "x", "x\xEB"},                       // a Latin letter does
        {"\xED \xED", 1, 1, "\xE0", "\xED\xE0\xEE"},        // replacing the space
        {"\xE0\xE0\xEE", 0, 3, "\xF0", "\xEF"},             // replacing everything
        {"\xEF\xEE", 2, 0, "", "\xEF\xEE"},                 // an empty edit at the end
    };
    for (const auto& c : cases) {
        ASSERT_EQ(correctedWhole(c.line), c.line) << "fixture not in corrected form";
        EXPECT_EQ(correctedLocally(c.line, c.start, c.removed, c.inserted), c.out);
        std::string edited = c.line;
        edited.replace(c.start, c.removed, c.inserted);
        EXPECT_EQ(correctedWhole(edited), c.out);
    }
}

TEST(FinalLetters, LocalCorrectionMatchesTheWholeLineOnRandomEdits) {
    // Bytes around the five letters, separators of both ranges and word bytes among them.
    const std::string alphabet = "\xEA\xEB\xED\xEE\xEF\xF0\xF3\xF4\xF5\xF6\xE0 1@;'[x";
    std::mt19937 random(13);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    const auto randomText = [&](std::size_t maxLength) {
        std::string s(pick(maxLength), ' ');
        for (char& c : s) c = alphabet[pick(alphabet.size() - 1)];
        return s;
    };
    std::string line;
    for (int i = 0; i < 20000; ++i) {
        if (i % 500 == 0) line = correctedWhole(randomText(40));
        const std::size_t start = pick(line.size());
        const std::size_t removed = pick(std::min<std::size_t>(3, line.size() - start));
        const std::string inserted = randomText(3);
        std::string edited = line;
        edited.replace(start, removed, inserted);
        const std::string local = correctedLocally(line, start, removed, inserted);
        ASSERT_EQ(local, correctedWhole(edited))
            << "edit at " << start << " removing " << removed << " of a line of " << line.size();
        line = local;
    }
}

TEST(Charts, HebrewKeyboard) {
    const std::string chart = hebrewKeyboardChart(kHebkeb, "\r\n");
    std::string letters;
    for (int c = 0xFA; c >= 0xE0; --c) letters += static_cast<char>(c);
    EXPECT_EQ(chart, "Hebrew English Characters\r\n\r\n" + letters + "\r\n" +
                         ",arem.p;gxbinokflhyjzuvsdct\r\n");
}

TEST(Charts, EnglishKeyboard) {
    const std::string chart = englishKeyboardChart(kHc1, kHc2, kHc3, "\r\n");
    std::string letters;
    for (int c = 0xFA; c >= 0xE0; --c) letters += static_cast<char>(c);
    const std::string a3 = std::string(21, ' ') + "u  J U";
    const std::string r1(kHc1.rbegin(), kHc1.rend());
    const std::string a2 = std::string(6, ' ') + "fFI" + std::string(8, ' ') + "Y   vA jVe";
    EXPECT_EQ(chart, "Hebrew English Characters\r\n " + a3 + "\r\n" + letters + "\r\n" + r1 + a2);
    EXPECT_EQ(chart.substr(chart.rfind('\n') + 1).size(), 54u);
}

// Both editors place a character right to left by one rule: a converted letter, or a space
// right after a character placed so; everything else ends the run.
TEST(RightToLeft, LettersAndTheSpacesAfterThem) {
    struct Case {
        unsigned char key;
        int position;
        bool before, placed;
    };
    const Case cases[] = {
        {0xF9, 21, false, true},                       // a converted letter
        {0xF9, 21, true, true},  {' ', 0, true, true}, // a space after a letter
        {' ', 0, false, false},                        // a space after anything else
        {' ', 1, false, true}, // the Hebrew keyboard makes its space a right-to-left one
        {'a', 0, true, false}, // a Latin letter ends the run
        {'.', 0, true, false},   {0, 0, true, false}, // a key the conversion discarded
    };
    for (const Case& c : cases) {
        bool flag = c.before;
        EXPECT_EQ(placedRightToLeft(c.key, c.position, flag), c.placed) << int(c.key);
        EXPECT_EQ(flag, c.placed) << int(c.key);
    }
    EXPECT_EQ(letterPosition(letterCode(1)), 1);
    EXPECT_EQ(letterPosition(kTav), kLetterCount);
}
