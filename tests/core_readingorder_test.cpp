#include "core/readingorder.h"

#include <gtest/gtest.h>

#include <random>

using namespace zemba;

namespace {

// Web Hebrew bytes for UTF-8 text, so the cases can be written with Hebrew letters: U+05D0 to
// U+05EA become 0xE0 to 0xFA, other characters of up to two bytes their Latin-1 byte.
std::string wh(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            continue;
        }
        const unsigned u = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        out.push_back(static_cast<char>(u >= 0x05D0 ? 0xE0 + (u - 0x05D0) : u));
    }
    return out;
}

struct Case {
    const char* visual;  // as the line shows it, left to right
    const char* logical; // in reading order
};

// Lines with one reading: each way gives the other.
const Case kCases[] = {
    {"", ""},
    {"123 םולש", "שלום 123"},
    {"םלוע abc 123 םולש", "שלום abc 123 עולם"}, // a Latin word and a number inside Hebrew
    {"3.14 איה 12:30 העשה", "השעה 12:30 היא 3.14"},
    {"e-mail חלש", "שלח e-mail"},
    {"New York -ל", "ל- New York"},
    {"לוז (50%) ריחמ", "מחיר (50%) זול"},
    {"(םולש)", "(שלום)"}, // brackets that read right to left are mirrored
    {"[א] {ב} <ג>", "<ג> {ב} [א]"},
    {"«םולש»", "«שלום»"},
    {"(abc) םולש", "שלום (abc)"}, // Latin text in brackets after Hebrew
    {"abc (def) םולש", "שלום abc (def)"},
    {"  םולש ", " שלום  "}, // spaces at both ends
    {" 12 ", " 12 "},
    {"2026", "2026"}, // digits only
    {"12 34", "34 12"},
    {"1,000,000", "1,000,000"},
    {"abc def", "abc def"},
    {"5-", "-5"},                 // a sign before a number reads on its right
    {"א ב\r\n1 ג", "ב א\r\nג 1"}, // each line on its own
    {"\u00A0×°", "°×\u00A0"},
};

} // namespace

TEST(ReadingOrder, BothWays) {
    for (const auto& [visual, logical] : kCases) {
        EXPECT_EQ(visualToLogical(wh(visual)), wh(logical)) << visual;
        EXPECT_EQ(logicalToVisual(wh(logical)), wh(visual)) << logical;
    }
}

TEST(ReadingOrder, AVisualLineWithTwoReadingsIsReadWithItsRunsTogether) {
    // "abc" and "12" may be two runs in the other order: both readings show the same line.
    const std::string visual = wh("abc 12 םולש");
    EXPECT_EQ(logicalToVisual(wh("שלום 12 abc")), visual);
    EXPECT_EQ(logicalToVisual(wh("שלום abc 12")), visual);
    EXPECT_EQ(visualToLogical(visual), wh("שלום abc 12"));
}

TEST(ReadingOrder, ShownLinesComeBackUnchanged) {
    // Whatever another program shows, taken to reading order and shown again, is the same line:
    // a line copied out and pasted back does not move. (Lone brackets and stray signs can give
    // lines with no exact reading; the cases above hold the usual ones.)
    const std::string alphabet = wh("אבג ab12.-:/");
    std::mt19937 random(12);
    for (int round = 0; round < 20000; ++round) {
        std::string logical(random() % 14, ' ');
        for (char& c : logical) c = alphabet[random() % alphabet.size()];
        const std::string shown = logicalToVisual(logical);
        ASSERT_EQ(shown.size(), logical.size());
        ASSERT_EQ(logicalToVisual(visualToLogical(shown)), shown) << logical;
    }
}

TEST(ReadingOrder, WebHebrewToUtf8) {
    EXPECT_EQ(webHebrewToUtf8("\xE0\xEE\xED\xFA"), "אמםת");
    EXPECT_EQ(webHebrewToUtf8(std::string("a\x00\x7F", 3)), std::string("a\x00\x7F", 3));
    EXPECT_EQ(webHebrewToUtf8("\xA0\xD7\xDF\xFB\xFF"), "\u00A0×ßûÿ");
}

TEST(ReadingOrder, MiniEditLinesAreReadEachOnItsOwn) {
    // Lines were fed reversed byte by byte: "123 םולש" as shown became "שלום 321".
    EXPECT_EQ(reversedLinesToLogical(wh("שלום 321\r\nab\r\n"), "\n"), wh("שלום 123\nba\n"));
    EXPECT_EQ(reversedLinesToLogical(wh("א\rב\nג"), "\r\n"), wh("א\r\nב\r\nג"));
    EXPECT_EQ(reversedLinesToLogical("", "\n"), "");
    EXPECT_EQ(reversedLinesToLogical("\r\n\r\n", "\n"), "\n\n");
}
