// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/miniedit.h"
#include "tests/miniedit_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace zemba;

namespace {

using Caret = MiniEditModel::Caret;

double unitWidth(unsigned char) {
    return 1.0;
}
constexpr double kNoWrap = 1e12;

MiniEditModel model(std::string text, double viewWidth = kNoWrap, ByteWidth width = unitWidth) {
    MiniEditModel m(std::move(width), viewWidth);
    m.setLogical(std::move(text));
    return m;
}

// The lines as text, each followed by "$" when CR LF ends it and by "/" otherwise.
std::string describe(const MiniEditModel& m) {
    std::string out;
    for (const MiniLine& line : m.lines())
        out +=
            m.logical().substr(line.logicalStart, line.length) + (line.endsWithBreak ? "$" : "/");
    return out;
}

std::vector<std::int64_t> starts(const MiniEditModel& m) {
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i <= m.lineCount(); ++i) out.push_back(m.lineStart(i));
    return out;
}
std::vector<std::int64_t> ends(const MiniEditModel& m) {
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i <= m.lineCount(); ++i) out.push_back(m.lineEnd(i));
    return out;
}

// The model holds together and equals one built afresh from its text.
testing::AssertionResult consistent(const MiniEditModel& m, const ByteWidth& width = unitWidth) {
    const std::string fault = miniEditInconsistency(m, width);
    if (fault.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << fault;
}

} // namespace

TEST(MiniEditRebuild, LinesViewAndTable) {
    struct Case {
        std::string logical;
        std::string view;
        std::vector<std::int64_t> starts;
        std::vector<std::int64_t> ends;
    };
    const Case cases[] = {
        {"", "", {0}, {0}},
        {"ab\r\n", "ba\r\n", {0, 4}, {4, 4}},
        {"a\r\n\r\nb", "a\r\n\r\nb\r\n", {0, 3, 5, 8}, {3, 5, 8, 8}},
        {"abc\r\nde", "cba\r\ned\r\n", {0, 5, 9}, {5, 9, 9}},
        {"\r\n", "\r\n", {0, 2}, {2, 2}},
        {"ab", "ba\r\n", {0, 4}, {4, 4}},
        {"a\rb\nc", "c\nb\ra\r\n", {0, 7}, {7, 7}}, // lone CR and LF are ordinary bytes
        {"a\r\r\n\n", "\ra\r\n\n\r\n", {0, 4, 7}, {4, 7, 7}},
    };
    for (const auto& c : cases) {
        const MiniEditModel m = model(c.logical);
        EXPECT_EQ(m.view(), c.view) << c.logical;
        EXPECT_EQ(m.lineCount(), c.starts.size() - 1) << c.logical;
        EXPECT_EQ(starts(m), c.starts) << c.logical;
        EXPECT_EQ(ends(m), c.ends) << c.logical;
        EXPECT_EQ(m.lineStart(m.lineCount() + 5), c.starts.back()) << c.logical;
        EXPECT_TRUE(consistent(m)) << c.logical;
    }
    const std::vector<MiniLine> lines = {{0, 1, true}, {3, 0, true}, {5, 1, false}};
    EXPECT_EQ(model("a\r\n\r\nb").lines(), lines);
}

TEST(MiniEditWrap, FixedWidthOfTen) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc/"},
        {"0123456789", "0123456789/"},
        {"0123456789a", "0123456789/a/"},
        {"aaaa bbbb cccc", "aaaa bbbb /cccc/"},
        {"aaaa bbbbbb", "aaaa /bbbbbb/"},
        {"abcdefghij k", "abcdefghij /k/"},
        {"aaaaaaaaaa   bb", "aaaaaaaaaa   /bb/"},                      // blanks hang past the width
        {"abcdefghijklmnopqrstuvwxy", "abcdefghij/klmnopqrst/uvwxy/"}, // no blank
        {"ab abcdefghijklmn", "ab /abcdefghij/klmn/"},
        {"   abcdefghijkl", "   /abcdefghij/kl/"},
        {"aaaaaaaaaa\r\n", "aaaaaaaaaa$"},
        {"aaaaaaaaaaa\r\n", "aaaaaaaaaa/a$"},
        {"aaaaaaaaaa  \r\nb", "aaaaaaaaaa  $b/"}, // hanging blanks end at the break
        {"aaaa bbbb c\r\n\r\ndd", "aaaa bbbb /c$$dd/"},
        {"aaaaaaaaa\r\r\nb", "aaaaaaaaa\r$b/"},
        {"aaaaaaaaaa \r\n", "aaaaaaaaaa $"},
        {"aaaaaaaaaa aaaa", "aaaaaaaaaa /aaaa/"},
    };
    for (const auto& [text, lines] : cases) {
        const MiniEditModel m = model(text, 10);
        EXPECT_EQ(describe(m), lines) << text;
        EXPECT_TRUE(consistent(m)) << text;
    }
    // Without wrapping only CR LF ends a line.
    EXPECT_EQ(describe(model("aaaa bbbb cccc dddd\r\nx y")), "aaaa bbbb cccc dddd$x y/");
}

TEST(MiniEditWrap, UnevenAdvancesAndTinyWidths) {
    const ByteWidth width = [](unsigned char b) {
        switch (b) {
        case 'w': return 4.0;
        case 'z': return 0.0;
        case 'n': return -5.0;                                     // counts as 0
        case 'x': return std::numeric_limits<double>::quiet_NaN(); // counts as 0
        default: return 1.0;
        }
    };
    const std::pair<std::string, std::string> cases[] = {
        {"ww ww", "ww /ww/"},
        {"aaaaaaaaaazzb", "aaaaaaaaaazz/b/"},
        {"nnaaaaaaaaaaaa", "nnaaaaaaaaaa/aa/"},
        {"xaaaaaaaaaa", "xaaaaaaaaaa/"},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(describe(model(text, 10, width)), lines);
    // Nothing fits: one byte a line, blanks still hanging.
    EXPECT_EQ(describe(model("ab c\r\nd", 0)), "a/b /c$d/");
    EXPECT_EQ(describe(model("ab", std::nan(""))), "a/b/");

    MiniEditModel m = model("aaaa bbbb cccc", 10);
    m.setViewWidth(4);
    EXPECT_EQ(describe(m), "aaaa /bbbb /cccc/");
    m.setViewWidth(kNoWrap);
    EXPECT_EQ(describe(m), "aaaa bbbb cccc/");
}

TEST(MiniEditMapping, ViewToLogical) {
    struct Case {
        const char* logical;
        std::int64_t view;
        Caret caret;
    };
    const Case cases[] = {
        // view "cba\r\ned\r\n"
        {"abc\r\nde", 0, {0, 3}},  // left end: end of the logical line
        {"abc\r\nde", 1, {0, 2}},  // between c and b: between b and c
        {"abc\r\nde", 3, {0, 0}},  // right end: start of the line
        {"abc\r\nde", 4, {0, 3}},  // between CR and LF: the left end
        {"abc\r\nde", 5, {1, 7}},  // left end of "ed"
        {"abc\r\nde", 7, {1, 5}},  // right end of "ed"
        {"abc\r\nde", 9, {1, 7}},  // after the view: the end, on the last line
        {"abc\r\nde", 90, {1, 7}}, //
        {"abc\r\nde", -3, {0, 3}}, //
        {"a\r\n\r\nb", 3, {1, 3}}, // empty line
        {"a\r\n\r\nb", 4, {1, 3}}, //
        {"ab\r\n", 4, {1, 4}},     // the empty line after the final break
        {"", 0, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model(c.logical).mapViewCaret(c.view), c.caret) << c.logical << " " << c.view;
}

TEST(MiniEditMapping, LogicalToView) {
    struct Case {
        const char* logical;
        double width;
        std::int64_t offset;
        std::int64_t view;
    };
    const Case cases[] = {
        {"abc\r\nde", kNoWrap, 0, 3},
        {"abc\r\nde", kNoWrap, 2, 1},
        {"abc\r\nde", kNoWrap, 3, 0},
        {"abc\r\nde", kNoWrap, 4, 0}, // inside CR LF
        {"abc\r\nde", kNoWrap, 5, 7},
        {"abc\r\nde", kNoWrap, 7, 5},
        {"abc\r\nde", kNoWrap, 99, 5},
        {"abc\r\nde", kNoWrap, -1, 3},
        {"ab\r\n", kNoWrap, 4, 4},
        {"", kNoWrap, 0, 0},
        // view " bbbb aaaa\r\ncccc\r\n": the wrap point goes to the start of the lower line
        {"aaaa bbbb cccc", 10, 10, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model(c.logical, c.width).viewOffsetOf(c.offset), c.view)
            << c.logical << " " << c.offset;
}

TEST(MiniEditMapping, RoundTripsUnderWrappedLines) {
    const MiniEditModel m =
        model("one two three four five\r\n\r\nsix seven eightnineten eleven\r\ntwelve", 10);
    ASSERT_EQ(describe(m), "one two /three four /five$$six seven /eightnine"
                           "t/en eleven$twelve/");
    const std::string& text = m.logical();
    for (std::int64_t x = 0; x <= static_cast<std::int64_t>(text.size()); ++x) {
        if (x > 0 && text[x - 1] == '\r' && text[x] == '\n') continue; // inside a CR LF
        EXPECT_EQ(m.mapViewCaret(m.viewOffsetOf(x)).offset, x) << x;
    }
    for (std::size_t i = 0; i < m.lineCount(); ++i) {
        const MiniLine line = m.line(i);
        for (std::int64_t p = m.lineStart(i); p < m.lineEnd(i); ++p) {
            const Caret c = m.mapViewCaret(p);
            EXPECT_EQ(c.line, static_cast<std::int64_t>(i)) << p;
            EXPECT_GE(c.offset, static_cast<std::int64_t>(line.logicalStart)) << p;
            EXPECT_LE(c.offset, static_cast<std::int64_t>(line.logicalStart + line.length)) << p;
        }
    }
}

TEST(MiniEditTyping, Keys) {
    struct Case {
        std::string before;
        Caret caret;
        unsigned char key;
        int r;
        bool flag;
        std::string after;
        unsigned char keyOut;
        std::int64_t viewCaret;
        bool flagOut;
    };
    const Case cases[] = {
        {"abc", {0, 1}, 'X', 1, false, "aXbc", 0, 2, true},         // view "cbXa", just left of X
        {"abc", {0, 1}, 13, 0, true, "a\r\nbc", 13, 5, false},      // at the start of "bc"
        {"abc", {0, 2}, 8, 0, false, "ac", 0, 1, false},            // between a and c again
        {"ab\r\ncd", {1, 4}, 8, 0, false, "abcd", 0, 2, false},     // joins: between b and c
        {"abc", {0, 0}, 8, 0, false, "abc", 0, 3, false},           // nothing before the caret
        {"", {0, 0}, 8, 0, false, "", 0, 0, false},                 //
        {"a\rb", {0, 2}, 8, 0, false, "a", 0, 0, false},            // CR and the byte after it
        {"a\r", {0, 2}, 8, 0, false, "a", 0, 0, false},             // CR at the end
        {"\nab", {0, 1}, 8, 0, false, "\nab", 0, 2, false},         // LF at 1: nothing
        {"a\nb", {0, 2}, 8, 0, false, "b", 0, 1, false},            // LF: the two bytes before
        {"abc", {0, 9}, 8, 0, false, "abc", 0, 0, false},           // past the end: nothing
        {"abc", {0, 9}, 'X', 1, false, "abcX", 0, 0, true},         // past the end: at the end
        {"abc", {0, 9}, 13, 0, false, "abc\r\n", 13, 5, false},     // on the new empty line
        {"abc", {0, 1}, '5', 0, true, "abc", '5', 2, false},        // not placed: flag cleared
        {"abc", {0, 1}, ' ', 0, true, "a bc", 0, 2, true},          // space after a letter
        {"abc", {0, 1}, ' ', 0, false, "abc", ' ', 2, false},       //
        {"abc", {0, 1}, ' ', 1, false, "a bc", 0, 2, true},         // placed by the conversion
        {"abc", {0, 1}, 8, 0, true, "bc", 0, 2, false},             //
        {"", {0, 0}, 'X', 1, false, "X", 0, 0, true},               //
        {"abc\r\n", {1, 5}, 'X', 1, false, "abc\r\nX", 0, 5, true}, // on the empty last line
    };
    for (const auto& c : cases) {
        MiniEditModel m = model(c.before);
        bool flag = c.flag;
        const auto result = m.type(c.caret, c.key, c.r, flag);
        const std::string what = c.before + " key " + std::to_string(c.key);
        EXPECT_EQ(m.logical(), c.after) << what;
        EXPECT_EQ(result.key, c.keyOut) << what;
        EXPECT_EQ(result.viewCaret, c.viewCaret) << what;
        EXPECT_EQ(flag, c.flagOut) << what;
        EXPECT_EQ(result.caret, m.mapViewCaret(c.viewCaret)) << what;
        EXPECT_TRUE(consistent(m)) << what;
    }
}

// Edits that move a line break: the caret is where the edit puts it in reading order, wherever
// the words go. Width 10, one unit a byte.
TEST(MiniEditTyping, CaretFollowsTheRewrap) {
    struct Case {
        const char* what;
        std::string before;
        std::int64_t caret;
        unsigned char key;
        int r;
        std::string after;
        std::int64_t caretAfter;
        std::int64_t lineAfter;
    };
    const Case cases[] = {
        {"a letter pushes its word down", "aaaa bbbbb", 10, 'c', 1, "aaaa bbbbbc", 11, 1},
        {"a letter inside the word that moves", "aaaa bbbbb", 7, 'c', 1, "aaaa bbcbbb", 8, 1},
        {"a space splits a word over two lines", "aaaaaaaaaa", 5, ' ', 1, "aaaaa aaaaa", 6, 1},
        {"Backspace lets a word come up", "aaaa bbbbbb", 11, 8, 0, "aaaa bbbbb", 10, 0},
        {"Backspace inside the word that comes up", "aaaa bbbbbb", 8, 8, 0, "aaaa bbbbb", 7, 0},
        {"Backspace of the blank joins two words", "aaaa bbbbb cc", 11, 8, 0, "aaaa bbbbbcc", 10,
         1},
        {"Backspace on the line below a moved word", "aaaa bbbbbb\r\ncc", 15, 8, 0,
         "aaaa bbbbbb\r\nc", 14, 2},
        {"Enter before a word that was wrapped", "aaaa bbbbb", 5, 13, 0, "aaaa \r\nbbbbb", 7, 1},
        {"Enter at the end", "aaaa bbbbb", 10, 13, 0, "aaaa bbbbb\r\n", 12, 1},
        {"Enter in the middle of a line", "abc", 1, 13, 0, "a\r\nbc", 3, 1},
    };
    for (const auto& c : cases) {
        MiniEditModel m = model(c.before, 10);
        bool flag = false;
        const auto result = m.type({0, c.caret}, c.key, c.r, flag);
        EXPECT_EQ(m.logical(), c.after) << c.what;
        EXPECT_EQ(result.caret, (Caret{c.lineAfter, c.caretAfter})) << c.what;
        EXPECT_EQ(m.mapViewCaret(result.viewCaret), result.caret) << c.what;
        EXPECT_TRUE(consistent(m, unitWidth)) << c.what;
    }
}

// Keys typed one after the other, each at the caret the one before left (a held key repeats
// this way): a run of words reads in order however often it wraps, and held Backspace eats
// backwards.
TEST(MiniEditTyping, RunsOfKeysStayInReadingOrder) {
    MiniEditModel m = model("", 10);
    bool flag = false;
    Caret caret;
    std::string typed;
    for (int word = 0; word < 12; ++word) {
        for (const char ch : std::string("Slom ")) {
            caret = m.type(caret, static_cast<unsigned char>(ch), 1, flag).caret;
            typed += ch;
        }
    }
    EXPECT_EQ(m.logical(), typed);
    EXPECT_GT(m.lineCount(), 4u);
    // Backspace held from the middle of the third line.
    caret = {2, 26};
    for (int i = 0; i < 14; ++i) caret = m.type(caret, 8, 0, flag).caret;
    EXPECT_EQ(m.logical(), typed.substr(0, 12) + typed.substr(26));
    EXPECT_EQ(caret.offset, 12);
    EXPECT_TRUE(consistent(m, unitWidth));
}

// After Clear the table still describes the former text; typing starts at the beginning of
// the empty text all the same, and goes on in order.
TEST(MiniEditTyping, TypingAfterClearStartsAtTheBeginning) {
    MiniEditModel m = model("aaaa bbbb cccc\r\ndd", 10);
    const Caret stale = m.mapViewCaret(3);
    m.clear();
    bool flag = false;
    auto result = m.type(stale, 'x', 1, flag);
    result = m.type(result.caret, 'y', 1, flag);
    result = m.type(result.caret, 13, 0, flag);
    result = m.type(result.caret, 'z', 1, flag);
    EXPECT_EQ(m.logical(), "xy\r\nz");
    EXPECT_EQ(result.caret, (Caret{1, 5}));
}

TEST(MiniEditTyping, TypedTextReadsInOrderAtTheEnd) {
    for (const char* start : {"", "abc", "abc\r\n"}) {
        MiniEditModel m = model(start);
        bool flag = false;
        Caret caret = m.mapViewCaret(static_cast<std::int64_t>(m.view().size()));
        for (char ch : std::string("xyz")) {
            const auto result = m.type(caret, static_cast<unsigned char>(ch), 1, flag);
            caret = m.mapViewCaret(result.viewCaret);
        }
        EXPECT_EQ(m.logical(), std::string(start) + "xyz");
        EXPECT_EQ(caret.offset, static_cast<std::int64_t>(m.logical().size())) << start;
    }
}

TEST(MiniEditTyping, EditsBelowAWrappedLineLandAtTheCaret) {
    // view " bbbb aaaa\r\ncccc\r\nzyx\r\n": the first line ends by wrapping
    MiniEditModel m = model("aaaa bbbb cccc\r\nxyz", 10);
    ASSERT_EQ(describe(m), "aaaa bbbb /cccc$xyz/");
    const Caret caret = m.mapViewCaret(m.lineStart(2) + 2); // between y and x in the view
    EXPECT_EQ(caret, (Caret{2, 17}));
    bool flag = false;
    auto result = m.type(caret, 'Q', 1, flag);
    EXPECT_EQ(m.logical(), "aaaa bbbb cccc\r\nxQyz");
    EXPECT_EQ(m.mapViewCaret(result.viewCaret), (Caret{2, 18})); // just after Q

    result = m.type(m.mapViewCaret(result.viewCaret), 8, 0, flag);
    EXPECT_EQ(m.logical(), "aaaa bbbb cccc\r\nxyz");
    EXPECT_EQ(m.mapViewCaret(result.viewCaret), (Caret{2, 17}));

    m.type({2, 17}, 13, 0, flag);
    EXPECT_EQ(describe(m), "aaaa bbbb /cccc$x$yz/");
}

TEST(MiniEditTyping, AfterClearNothingOutsideTheText) {
    const unsigned char keys[] = {'X', 8, 13};
    for (const unsigned char key : keys) {
        MiniEditModel m = model("abc\r\nde", 10);
        const Caret stale = m.mapViewCaret(6);
        m.clear();
        EXPECT_EQ(m.mapViewCaret(6).offset, 0);
        bool flag = false;
        const auto result = m.type(stale, key, key == 'X' ? 1 : 0, flag);
        EXPECT_EQ(m.logical(), key == 'X' ? "X" : key == 13 ? "\r\n" : "") << int(key);
        EXPECT_GE(result.viewCaret, 0);
        EXPECT_LE(result.viewCaret, static_cast<std::int64_t>(m.view().size()));
        if (key != 8) {
            EXPECT_TRUE(consistent(m, unitWidth)) << int(key);
        }
    }
}

TEST(MiniEditFeed, JoinsLinesToTheEnd) {
    MiniEditModel m = model("");
    const char* const steps[][4] = {
        // fed (visual), logical, view, lines
        {"abc", "cba\r\n", "abc\r\n", "1"},
        {"de", "cba\r\ned", "abc\r\nde\r\n", "2"},
        {"fg", "cba\r\nedgf", "abc\r\nfgde\r\n", "2"},
        {"", "cba\r\nedgf", "abc\r\nfgde\r\n", "2"},
    };
    for (const auto& s : steps) {
        m.feed(s[0]);
        EXPECT_EQ(m.logical(), s[1]);
        EXPECT_EQ(m.view(), s[2]);
        EXPECT_EQ(m.lineCount(), std::stoul(s[3]));
    }
    MiniEditModel empty = model("");
    empty.feed("");
    EXPECT_EQ(empty.logical(), "\r\n");
    EXPECT_EQ(empty.lineCount(), 1u);

    // A fed line continues the last line, wrapped at the width.
    MiniEditModel wrapped = model("", 10);
    wrapped.feed("x");
    for (int i = 0; i < 3; ++i) wrapped.feed("dcba ");
    EXPECT_EQ(describe(wrapped), "x$ abcd abcd /abcd/");
    EXPECT_TRUE(consistent(wrapped, unitWidth));
}

TEST(MiniEditPaste, InsertsUnchangedBeforeTheOffset) {
    MiniEditModel m = model("abc");
    m.insertTaken(3, "xy");
    EXPECT_EQ(m.logical(), "abcxy");
    EXPECT_EQ(m.view(), "yxcba\r\n");
    EXPECT_EQ(m.mapViewCaret(3), (Caret{0, 2}));

    m.insertTaken(99, "\r\n");
    m.insertTaken(-4, std::string("\0\r", 2));
    EXPECT_EQ(m.logical(), std::string("\0\rabcxy\r\n", 9));
    EXPECT_EQ(m.lineCount(), 1u);
    m.insertTaken(2, std::string(m.logical())); // its own text
    EXPECT_EQ(m.logical(), std::string("\0\r\0\rabcxy\r\nabcxy\r\n", 18));
    EXPECT_TRUE(consistent(m, unitWidth));
}

TEST(MiniEditClear, TableStaysUntilTheNextChange) {
    MiniEditModel m = model("abc\r\nde");
    m.clear();
    EXPECT_EQ(m.logical(), "");
    EXPECT_EQ(m.view(), "");
    EXPECT_EQ(m.lineCount(), 2u);
    EXPECT_EQ(starts(m), (std::vector<std::int64_t>{0, 5, 9}));
    m.setLogical(""); // the same text: no change
    m.insertTaken(0, "");
    m.feed("");
    EXPECT_EQ(m.logical(), "\r\n");
    EXPECT_EQ(m.lineCount(), 1u);
    EXPECT_TRUE(consistent(m, unitWidth));

    m.clear();
    m.feed("abc");
    EXPECT_EQ(m.logical(), "cba\r\n");
    EXPECT_TRUE(consistent(m, unitWidth));
}

TEST(MiniEditModel, MoreThanTwentyLines) {
    std::string text;
    for (int i = 0; i < 25; ++i) text += "l" + std::to_string(10 + i) + "\r\n";
    MiniEditModel m = model(text);
    ASSERT_EQ(m.lineCount(), 25u);
    for (std::size_t i = 0; i <= 25; ++i) EXPECT_EQ(m.lineStart(i), 5 * std::int64_t(i));
    EXPECT_EQ(m.mapViewCaret(5 * 23 + 1), (Caret{23, 5 * 23 + 2}));
    bool flag = false;
    m.type({22, 5 * 22 + 1}, 13, 0, flag);
    EXPECT_EQ(m.lineCount(), 26u);
    EXPECT_EQ(m.lineStart(26), static_cast<std::int64_t>(m.view().size()));
    EXPECT_TRUE(consistent(m, unitWidth));
}

TEST(MiniEditModel, HundredThousandLines) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "abcd efgh\r\n";
    MiniEditModel m = model(text, 5);
    ASSERT_EQ(m.lineCount(), 200000u);
    EXPECT_EQ(m.lineStart(200000), static_cast<std::int64_t>(m.view().size()));
    const Caret caret = m.mapViewCaret(m.lineStart(199999) + 1);
    EXPECT_EQ(caret, (Caret{199999, 99999 * 11 + 8}));
    bool flag = false;
    m.type(caret, 'Q', 1, flag);
    m.feed("zy");
    EXPECT_EQ(m.logical().substr(m.logical().size() - 9), "efgQh\r\nyz");
    EXPECT_EQ(m.lineCount(), 200001u);
    EXPECT_TRUE(consistent(m, unitWidth));
}

// Random edits of every kind, each followed by a comparison with a model built afresh from the
// same text and width.
TEST(MiniEditModel, RandomEditsMatchAFreshBuild) {
    const ByteWidth width = [](unsigned char b) {
        return b == ' ' ? 1.0 : b == 'b' ? 2.5 : b == 0xE0 ? 0.0 : b == 'a' ? 1.0 : 1.5;
    };
    const std::string alphabet = std::string("aaab   \r\n\r\n\xE0", 13) + std::string(1, '\0');
    std::mt19937 rng(20240611);
    auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    auto randomText = [&](std::size_t maxLength) {
        std::string s;
        for (std::size_t n = below(maxLength + 1); n > 0; --n)
            s += below(6) == 0 ? std::string("\r\n")
                               : std::string(1, alphabet[below(alphabet.size())]);
        return s;
    };
    const double widths[] = {0, 1, 4, 7.5, 10, 16, kNoWrap};

    MiniEditModel m(width, 10);
    bool flag = false;
    bool cleared = false;
    for (int step = 0; step < 6000; ++step) {
        const std::size_t viewSize = m.view().size();
        const Caret caret = m.mapViewCaret(static_cast<std::int64_t>(below(viewSize + 4)) - 1);
        const std::size_t op = below(20);
        if (op < 3) {
            m.feed(randomText(12));
        } else if (op < 7) {
            m.type(caret, 'a' + below(3), 1, flag);
        } else if (op < 9) {
            m.type(caret, ' ', 0, flag);
        } else if (op < 11) {
            m.type(caret, 13, 0, flag);
        } else if (op < 14) {
            m.type(caret, 8, 0, flag);
        } else if (op < 16) {
            m.insertTaken(static_cast<std::int64_t>(below(m.logical().size() + 3)) - 1,
                          randomText(25));
        } else if (op < 18 || m.logical().size() > 2000) {
            std::string text = m.logical();
            const std::size_t from = below(text.size() + 1);
            text.replace(from, below(text.size() - from + 1) / (text.size() > 2000 ? 1 : 4),
                         randomText(8));
            m.setLogical(std::move(text));
        } else if (op < 19) {
            m.setViewWidth(widths[below(std::size(widths))]);
        } else {
            m.clear();
            cleared = true;
            continue;
        }
        // After clear() the table stays stale until the text changes.
        if (cleared && m.logical().empty() && op != 18) continue;
        cleared = false;
        ASSERT_TRUE(consistent(m, width)) << "step " << step << " op " << op;
    }
}

// Thousands of one-byte lines: edits that add and remove whole runs of lines anywhere in the
// table, at its start and at its end, keep it as a fresh build would make it.
TEST(MiniEditModel, LongRunsOfLinesComeAndGo) {
    std::mt19937 rng(7);
    auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    auto lines = [&](std::size_t n) {
        std::string s;
        for (; n > 0; --n) s += below(4) == 0 ? "\r\n" : below(3) == 0 ? "ab " : "c";
        return s;
    };
    MiniEditModel m = model(lines(6000), 1.5);
    bool flag = false;
    for (int step = 0; step < 200; ++step) {
        const std::size_t size = m.logicalSize();
        switch (step % 5) {
        case 0: { // a long run out, or a long run in
            std::string text = m.logical();
            const std::size_t from = below(size + 1);
            text.replace(from, below(size - from + 1), lines(below(3000)));
            m.setLogical(std::move(text));
            break;
        }
        case 1:
            m.insertTaken(std::int64_t(below(4) == 0 ? 0 : below(size + 1)), lines(below(1500)));
            break;
        case 2: m.feed(lines(below(40))); break;
        default: {
            const Caret caret = m.mapViewCaret(std::int64_t(below(m.viewSize() + 1)));
            const unsigned char keys[] = {8, 13, 'x', ' '};
            m.type(caret, keys[below(4)], 1, flag);
        }
        }
        ASSERT_TRUE(consistent(m, unitWidth)) << "step " << step;
    }
}
