// SPDX-License-Identifier: GPL-3.0-or-later
// The reading order of Copy Unicode and Unicode paste, checked against an independent
// implementation of the bidirectional algorithm: GNU FriBidi must show what Copy Unicode gives
// exactly as Zemba shows the line, with the paragraph right to left, left to right, and with
// its direction taken from the text.
#include "core/pastetext.h"
#include "core/readingorder.h"
#include "core/textops.h"

#include <fribidi.h>
#include <gtest/gtest.h>
#include <unicode/uchar.h>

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

std::u16string withoutControls(std::u16string text) {
    std::erase_if(text, [](char16_t c) { return isBidiControl(c); });
    return text;
}

// How FriBidi shows the text: left to right, mirrored where it reads right to left, the
// controls left out.
std::u16string fribidiShows(const std::u16string& text, FriBidiParType direction) {
    std::vector<FriBidiChar> in(text.begin(), text.end()), out(text.size() + 1);
    if (text.empty()) return {};
    fribidi_log2vis(in.data(), static_cast<FriBidiStrIndex>(in.size()), &direction, out.data(),
                    nullptr, nullptr, nullptr);
    std::u16string shown(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(in.size()));
    return withoutControls(shown);
}

// Shown as the line in every kind of program: paragraph right to left, left to right, and
// from the text.
::testing::AssertionResult showsEverywhereAs(const std::u16string& copied,
                                             std::string_view visual) {
    const std::u16string line = unicodeOfBytes(visual);
    for (const auto& [direction, name] :
         {std::pair{FRIBIDI_PAR_RTL, "right to left"}, std::pair{FRIBIDI_PAR_LTR, "left to right"},
          std::pair{FRIBIDI_PAR_ON, "from the text"}}) {
        if (fribidiShows(copied, direction) != line)
            return ::testing::AssertionFailure()
                   << "shown " << name << " as '" << toUtf8(fribidiShows(copied, direction))
                   << "', not '" << toUtf8(line) << "'; copied '" << toUtf8(copied) << "'";
    }
    return ::testing::AssertionSuccess();
}

std::string toUtf8Of(std::string_view bytes) {
    return toUtf8(unicodeOfBytes(bytes));
}

struct Case {
    const char* visual;  // as the line shows it, left to right
    const char* reading; // the copy less its marks; nullptr where only how it shows matters
};

const Case kCases[] = {
    {"", ""},
    // Numbers beside Hebrew.
    {"2026 הנש", "שנה 2026"},
    {"-5 סוטלא", "אלטוס 5-"}, // a sign read after its number shows on its left
    {"3.14 איה", "היא 3.14"},
    {"1,000 םולש", "שלום 1,000"},
    {"12:30 העשה", "השעה 12:30"},
    {"(50%) לוז", "זול (50%)"},
    {"+972-3-1234567 ןופלט", "טלפון 972-3-1234567+"},
    {"16/12/2026 ךיראת", "תאריך 16/12/2026"},
    // Latin words and phrases, brackets and quotes.
    {"םלוע abc 123 םולש", "שלום abc 123 עולם"},
    {"e-mail חלש", "שלח e-mail"},
    {"New York -ל", "ל- New York"},
    {"(םולש)", "(שלום)"}, // brackets that read right to left are mirrored
    {"[א] {ב} <ג>", "<ג> {ב} [א]"},
    {"«םולש»", "«שלום»"},
    {"\"םולש\" רמא", "אמר \"שלום\""},
    {"(abc) םולש", "שלום (abc)"},
    {"2026 (םולש) Qt 6", "Qt 6 (שלום) 2026"}, // the reading starts with Latin: a mark first
    {"Hello םולש", "שלום Hello"},
    {"abc 12 םולש", "שלום abc 12"}, // a number after a Latin word stays with it
    // Punctuation and spaces at both ends.
    {"  םולש ", " שלום  "},
    {"!םולש", "שלום!"},
    {"?המ .ןכ", "כן. מה?"},
    // No Hebrew: as typed.
    {"3 apples", "3 apples"},
    {"1. Intro", "1. Intro"},
    {"Hello world!", "Hello world!"},
    {"-5", "-5"},
    {"2026", "2026"},
    {" 12 ", " 12 "},
    {"12 34", "12 34"},
    {"(a)", "(a)"},
    {"\u00A0×°", "\u00A0×°"},
    // Lines no plain reading shows: digits to the left of a Latin word, lone brackets facing
    // each other.
    {"12abc םולש", nullptr},
    {") א (", nullptr},
    {"(א( ב", nullptr},
    {"a) ב (b", nullptr},
};

} // namespace

TEST(ReadingOrder, CopiesShowAsTheLineEverywhere) {
    for (const auto& [visual, reading] : kCases) {
        const std::string line = wh(visual);
        const std::u16string copied = readingOrderOf(line);
        EXPECT_TRUE(showsEverywhereAs(copied, line)) << visual;
        if (reading) {
            EXPECT_EQ(toUtf8(withoutControls(copied)), reading) << visual;
        }
    }
}

TEST(ReadingOrder, MarksOnlyWhereNeeded) {
    // A plain Hebrew line needs none, nor one that a left-to-right paragraph shows the same;
    // one that such a paragraph would show otherwise is held in a right-to-left embedding, and
    // one read from Latin starts with a right-to-left mark inside it; a line without Hebrew is
    // copied as it stands.
    EXPECT_EQ(toUtf8(readingOrderOf(wh("םולש"))), "שלום");
    EXPECT_EQ(toUtf8(readingOrderOf(wh("םלוע םולש"))), "שלום עולם");
    EXPECT_EQ(toUtf8(readingOrderOf(wh("!םולש"))), "\u202Bשלום!\u202C");
    EXPECT_EQ(toUtf8(readingOrderOf(wh("\"!םלוע ,םולש\""))), "\u202B\"שלום, עולם!\"\u202C");
    EXPECT_EQ(toUtf8(readingOrderOf(wh("2026 (םולש) Qt 6"))), "\u202B\u200FQt 6 (שלום) 2026\u202C");
    EXPECT_EQ(toUtf8(readingOrderOf(wh("  םולש "))), "\u202B שלום  \u200F\u202C");
    EXPECT_EQ(toUtf8(readingOrderOf("Hello")), "Hello");
    EXPECT_EQ(toUtf8(readingOrderOf("12:30")), "12:30");
}

TEST(ReadingOrder, PasteAppliesTheControlsAndDropsThem) {
    struct Paste {
        const char* text;
        const char* line;
    };
    const Paste pastes[] = {
        {"שלום 2026", "2026 םולש"},
        {"\u200FQt 6 (שלום) 2026", "2026 (םולש) Qt 6"},
        {"\u200E3 apples\u200E", "3 apples"},
        {"א \u202Aab 12\u202C ב", "ב ab 12 א"},
        {"א \u2066b c\u2069 ב", "ב b c א"},
        {"3 apples", "3 apples"}, // no Hebrew, no control: as it stands
    };
    for (const auto& [text, line] : pastes) {
        const PastedText p = pasteForField(text, PasteEncoding::Utf8, PasteField::Line);
        EXPECT_EQ(p.status, PastedText::Status::Ok) << text;
        EXPECT_EQ(p.bytes, wh(line)) << text;
    }
    // The Mini-edit keeps reading order: the controls are left out.
    EXPECT_EQ(pasteForField("\u200Fשלום 12", PasteEncoding::Utf8, PasteField::MiniEdit).bytes,
              wh("שלום 12"));
}

TEST(ReadingOrder, RandomLinesCopyAndPasteBack) {
    // Random lines as shown: FriBidi shows the copy as the line, and pasting the copy back
    // gives the line again.
    const std::string alphabet = wh("אבג ab12.-:/()%+,!\"");
    std::mt19937 random(12);
    for (int round = 0; round < 20000; ++round) {
        std::string line(random() % 14, ' ');
        for (char& c : line) c = alphabet[random() % alphabet.size()];
        const std::u16string copied = readingOrderOf(line);
        ASSERT_TRUE(showsEverywhereAs(copied, line)) << line;
        const PastedText back =
            pasteForField(toUtf8(copied), PasteEncoding::Utf8, PasteField::Line);
        ASSERT_EQ(back.bytes, line) << toUtf8(copied);
    }
}

TEST(ReadingOrder, ShownOneByOneAsShownWhole) {
    // Random text with brackets, digits, Latin and Hebrew letters and every kind of control,
    // both paragraph directions.
    const std::u16string alphabet = u"\u05D0\u05D1\u05D2 ab12.-:()[]<>%+\u200E\u200F\u061C"
                                    u"\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069";
    std::mt19937 random(5);
    for (int round = 0; round < 5000; ++round) {
        std::u16string text(random() % 20, u' ');
        for (char16_t& c : text) c = alphabet[random() % alphabet.size()];
        for (const Paragraph p : {Paragraph::RightToLeft, Paragraph::LeftToRight}) {
            std::u16string oneByOne;
            forEachShown(text, p, [&](char16_t c) { oneByOne.push_back(c); });
            // (ICU leaves the Arabic letter mark in; no control is left here.)
            ASSERT_EQ(oneByOne, withoutControls(shownIn(text, p))) << toUtf8(text);
        }
    }
}

TEST(ReadingOrder, BytesAsUnicode) {
    EXPECT_EQ(toUtf8Of("\xE0\xEE\xED\xFA"), "אמםת");
    EXPECT_EQ(toUtf8Of(std::string("a\x00\x7F", 3)), std::string("a\x00\x7F", 3));
    EXPECT_EQ(toUtf8Of("\xA0\xD7\xDF\xFB\xFF"), "\u00A0×ßûÿ");
}

TEST(ReadingOrder, MiniEditLinesAreReadEachOnItsOwn) {
    // Lines were fed reversed byte by byte: "123 םולש" as shown became "שלום 321".
    EXPECT_EQ(reversedLinesToUnicode(wh("שלום 321\r\nab\r\n"), "\n"), "שלום 123\nba\n");
    EXPECT_EQ(reversedLinesToUnicode(wh("א\rב\nג"), "\r\n"), "א\r\nב\r\nג");
    EXPECT_EQ(reversedLinesToUnicode("", "\n"), "");
    EXPECT_EQ(reversedLinesToUnicode("\r\n\r\n", "\n"), "\n\n");
}

// The Mini-edit's text read line by line with the whole algorithm, as Copy Unicode read it
// before lines of Hebrew letters and spaces were read directly.
std::string eachLineInFull(std::string_view text, std::string_view lineEnd) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        out += toUtf8(readingOrderOf(reverseText(text.substr(start, i - start))));
        if (i == text.size()) break;
        out += lineEnd;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return out;
}

// Joined pieces as they were handed on: the text in order, and no piece empty.
std::string inPieces(std::string_view text, std::string_view lineEnd) {
    std::string out;
    reversedLinesToUnicode(text, lineEnd, [&out](std::string_view piece) {
        EXPECT_FALSE(piece.empty());
        out += piece;
    });
    return out;
}

TEST(ReadingOrder, MiniEditCopyAsEveryLineReadInFull) {
    // Lines as the Mini-edit holds them: Hebrew with spaces at neither end, at one or both,
    // as many or not; spaces alone; Latin, digits and punctuation beside Hebrew; breaks of
    // every kind; and a large text of them all.
    std::vector<std::string> texts = {
        wh("שלום עולם"),
        wh("  שלום   עולם  "),
        wh(" שלום"),
        wh("שלום "),
        wh("  שלום "),
        wh(" שלום  "),
        wh("א"),
        wh(" א"),
        wh("א "),
        "   ",
        wh("שלום\r\n\r\n עולם\r\n"),
        wh("שלום 12\r\nab שלום\rשלום (א)\nשלום."),
        wh("\r\nא\r\r\n\n ב\r\n"),
    };
    std::string large;
    for (int i = 0; large.size() < (std::size_t{2} << 20); ++i) {
        large += i % 7 == 0 ? wh("שלום 123 abc, עולם!") : wh("שלום עולם אבגדהוזחטיכלמנסעפצקרשת");
        large += i % 5 == 0 ? wh("  \r\n") : i % 11 == 0 ? "\n" : "\r\n";
    }
    texts.push_back(large);
    for (const auto& text : texts) {
        for (const std::string_view lineEnd : {"\n", "\r\n"}) {
            const std::string full = eachLineInFull(text, lineEnd);
            EXPECT_EQ(reversedLinesToUnicode(text, lineEnd), full) << text.substr(0, 80);
            EXPECT_EQ(inPieces(text, lineEnd), full) << text.substr(0, 80);
        }
    }
}

TEST(ReadingOrder, HebrewLinesReadDirectlyAsInFull) {
    // Lines of Hebrew letters and spaces, the spaces in runs of any length and at the ends
    // or not, short and longer than the lines whose marks are pruned one by one; other
    // characters now and then, so that lines read both ways stand side by side.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int l = static_cast<int>(random() % 4); l >= 0; --l) {
            const std::size_t length = round % 50 == 0 ? 1000 + random() % 100 : 1 + random() % 30;
            std::string line(length, ' ');
            const unsigned spaces = 1 + random() % 4; // one in `spaces` is a space
            for (char& c : line)
                if (random() % spaces != 0) c = static_cast<char>(0xE0 + random() % 27);
            if (random() % 40 == 0) line[random() % length] = "a1.("[random() % 4];
            text += line;
            if (l > 0) text += "\r\n";
        }
        ASSERT_EQ(inPieces(text, "\n"), eachLineInFull(text, "\n")) << text;
    }
}

TEST(ReadingText, CaretsBetweenTheLineAndItsReading) {
    // Lines as shown; the caret at each boundary from the left end, as an offset in the
    // reading a screen reader hears.
    const struct {
        const char* shown;
        const char* reading;
        std::vector<int> carets;
    } cases[] = {
        {"", "", {0}},
        {"םולש", "שלום", {4, 3, 2, 1, 0}},
        {"abc", "abc", {0, 1, 2, 3}},
        {"abc םולש", "שלום abc", {5, 6, 7, 8, 4, 3, 2, 1, 0}},
        {"םולש 123", "123 שלום", {8, 7, 6, 5, 4, 0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        const ReadingText reading(wh(c.shown));
        EXPECT_EQ(toUtf8(reading.text()), c.reading) << c.shown;
        for (int b = 0; b < static_cast<int>(c.carets.size()); ++b)
            EXPECT_EQ(reading.readingCaretOf(b), c.carets[static_cast<std::size_t>(b)])
                << c.shown << " at " << b;
    }
}

TEST(ReadingText, RandomLinesMapEveryByteOnce) {
    // The reading is Copy Unicode's without its controls, every byte of the line stands at
    // one place in it, and every caret in the line is one caret in the reading and back.
    const std::string alphabet = wh("אבג ab12.-:()");
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string line(random() % 12, ' ');
        for (char& c : line) c = alphabet[random() % alphabet.size()];
        const ReadingText reading(line);
        ASSERT_EQ(reading.text(), withoutControls(readingOrderOf(line))) << line;
        const std::u16string unicode = unicodeOfBytes(line);
        for (int i = 0; i < reading.size(); ++i) {
            ASSERT_EQ(reading.visualIndexOf(reading.readingIndexOf(i)), i) << line;
            const char16_t read =
                reading.text()[static_cast<std::size_t>(reading.readingIndexOf(i))];
            ASSERT_TRUE(read == unicode[static_cast<std::size_t>(i)] ||
                        read == u_charMirror(unicode[static_cast<std::size_t>(i)]))
                << line << " byte " << i;
        }
        for (int b = 0; b <= reading.size(); ++b)
            ASSERT_EQ(reading.visualCaretOf(reading.readingCaretOf(b)), b) << line << " at " << b;
        for (int o = 0; o <= reading.size(); ++o)
            ASSERT_EQ(reading.readingCaretOf(reading.visualCaretOf(o)), o) << line << " at " << o;
    }
}

TEST(ReadingText, SelectionsAsSpansOfTheReading) {
    const ReadingText reading(wh("abc םולש"));                    // reads "שלום abc"
    EXPECT_EQ(reading.readingSpanOf(4, 8), std::make_pair(0, 4)); // the Hebrew word
    EXPECT_EQ(reading.readingSpanOf(0, 3), std::make_pair(5, 8)); // the Latin one
    EXPECT_EQ(reading.readingSpanOf(2, 2), std::make_pair(7, 7)); // none: the caret
}
