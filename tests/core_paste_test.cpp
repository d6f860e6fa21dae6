// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastetext.h"

#include <gtest/gtest.h>

using namespace zemba;

namespace {
std::string bytes(const char* s, std::size_t n) {
    return std::string(s, n);
}
} // namespace

// The one rule for bytes a field cannot hold, the same whichever way the text came.
TEST(Paste, FieldsKeepOutWhatTheyCannotHold) {
    struct Case {
        std::string in;
        PasteField field;
        std::string out;
        std::size_t nuls, breaks;
    };
    const Case cases[] = {
        {bytes("a\0b\0c", 5), PasteField::Line, "abc", 2, 0},
        {"one\ntwo\r\nthree", PasteField::Line, "one two three", 0, 2},
        {"a\r\rb", PasteField::Line, "a  b", 0, 2},
        {"a\n\rb", PasteField::Line, "a  b", 0, 2},
        {"line\r\n", PasteField::Line, "line", 0, 0}, // the line end of a copied line
        {"line \n\n", PasteField::Line, "line ", 0, 0},
        {bytes("\r\n\0\n", 4), PasteField::Line, "", 1, 0},
        {bytes("a\r\0\nb", 5), PasteField::Line, "a b", 1, 1}, // CR NUL LF is one break
        {bytes("a\0b\r\nc", 6), PasteField::MiniEdit, "ab\r\nc", 1, 0},
        {"one\ntwo\rthree\r\n", PasteField::MiniEdit, "one\r\ntwo\r\nthree\r\n", 0, 2},
        {"\xF9\xEC\xE5\xED", PasteField::MiniEdit, "\xF9\xEC\xE5\xED", 0, 0},
    };
    for (const auto& c : cases) {
        const PastedText p = pasteForField(std::string(c.in), PasteEncoding::Bytes, c.field);
        EXPECT_EQ(p.status, PastedText::Status::Ok);
        EXPECT_EQ(p.bytes, c.out) << c.in;
        EXPECT_EQ(p.nulsDropped, c.nuls) << c.in;
        EXPECT_EQ(p.breaksChanged, c.breaks) << c.in;
    }
}

TEST(Paste, UnicodeText) {
    // Reading order into the line's visual order; the Mini-edit keeps reading order.
    const std::string shalom2026 = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 2026";
    PastedText line = pasteForField(std::string(shalom2026), PasteEncoding::Utf8, PasteField::Line);
    EXPECT_EQ(line.bytes, "2026 \xED\xE5\xEC\xF9");
    PastedText mini =
        pasteForField(std::string(shalom2026), PasteEncoding::Utf8, PasteField::MiniEdit);
    EXPECT_EQ(mini.bytes, "\xF9\xEC\xE5\xED 2026");
    // Latin-1 letters as two-byte UTF-8; NUL and a line break under the rule.
    line = pasteForField(bytes("caf\xC3\xA9\0\nx", 8), PasteEncoding::Utf8, PasteField::Line);
    EXPECT_EQ(line.bytes, "caf\xE9 x");
    EXPECT_EQ(line.nulsDropped, 1u);

    // Refused whole: not UTF-8, or a character with no Web Hebrew form.
    const std::pair<std::string, PastedText::Status> refused[] = {
        {"ab\xC3\x28\xFF cd", PastedText::Status::InvalidUtf8},
        {"\xC0\x80", PastedText::Status::InvalidUtf8},             // overlong NUL
        {"\xED\xA0\x80", PastedText::Status::InvalidUtf8},         // a surrogate
        {"\xD7\xA9\xD7", PastedText::Status::InvalidUtf8},         // cut short
        {"\xD7\xA9\xD6\xB8", PastedText::Status::NoWebHebrewForm}, // a vowel point
        {"\xE2\x82\xAC", PastedText::Status::NoWebHebrewForm},     // the euro sign
    };
    for (const auto& [in, status] : refused) {
        const PastedText p = pasteForField(std::string(in), PasteEncoding::Utf8, PasteField::Line);
        EXPECT_EQ(p.status, status) << in;
        EXPECT_TRUE(p.bytes.empty());
    }
}

TEST(Paste, PhrasesHoldNoLineBreakOrNul) {
    EXPECT_FALSE(holdsLineBreakOrNul("\xF9\xEC\xE5\xED ab"));
    for (const auto& bad : {bytes("a\0", 2), std::string("a\r"), std::string("\nb")})
        EXPECT_TRUE(holdsLineBreakOrNul(bad));
}
