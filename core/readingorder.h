// SPDX-License-Identifier: GPL-3.0-or-later
// Between the 8-bit line held in visual order and Unicode text held in reading (logical)
// order, as programs that lay out right-to-left text themselves store it. Both ways use the
// Unicode Bidirectional Algorithm as ICU implements it (ubidi), the algorithm those programs
// apply.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zemba {

// The Unicode characters the bytes stand for: the Hebrew letters 0xE0-0xFA as U+05D0-U+05EA,
// every other byte as its Latin-1 character.
std::u16string unicodeOfBytes(std::string_view bytes);
std::string toUtf8(std::u16string_view text);

// The direction marks and the embedding, override and isolate controls (U+200E, U+200F,
// U+061C, U+202A-U+202E, U+2066-U+2069): they steer how text shows and show nothing.
constexpr bool isBidiControl(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// How a program that lays out right-to-left text shows `logical`, left to right, in a
// paragraph of the given direction: the controls applied and left out, characters that read
// right to left mirrored ("(" shown as ")"). CR and LF end a paragraph and stay in place.
enum class Paragraph { LeftToRight, RightToLeft };
std::u16string shownIn(std::u16string_view logical, Paragraph paragraph);
// The same characters, every control left out, handed to `out` one by one in the order shown,
// without a second copy of the text (for a line with no CR or LF).
void forEachShown(std::u16string_view logical, Paragraph paragraph,
                  const std::function<void(char16_t)>& out);

// The line in reading order, for Copy Unicode: text that such a program shows exactly as
// the line shows, both in a right-to-left paragraph and in one that takes its direction from
// its first strong character. A line with Hebrew starts with a right-to-left mark when its
// reading would start otherwise; direction marks stand only where a run would otherwise move.
// A line without Hebrew keeps its order, with left-to-right marks at its ends where a
// right-to-left paragraph would move its runs.
std::u16string readingOrderOf(std::string_view visual);

// A line as a screen reader reads it: the reading order of readingOrderOf without its
// controls, one character for each byte, and where each byte of the line stands in it. A
// caret between two bytes of the line is a caret in that text, and back.
class ReadingText {
public:
    explicit ReadingText(std::string_view visual);

    const std::u16string& text() const { return text_; }
    int size() const { return static_cast<int>(text_.size()); }
    // Where byte `i` of the line (0 <= i < size()) stands in the text, and the byte at
    // reading index `r`.
    int readingIndexOf(int i) const { return reading_[static_cast<std::size_t>(i)]; }
    int visualIndexOf(int r) const { return visual_[static_cast<std::size_t>(r)]; }
    // The caret at boundary `b` of the line (0: its left end) as an offset in the text: after
    // the character that the caret follows in reading, as the run it stands in reads; and the
    // boundary for an offset, the caret placed after the character read before it. Both are
    // clamped; a caret taken there and back stays where it was.
    int readingCaretOf(int boundary) const;
    int visualCaretOf(int offset) const;
    // The bytes [from, to) of the line as a span of the text: from the first to the last of
    // them in reading order.
    std::pair<int, int> readingSpanOf(int from, int to) const;

private:
    bool rightToLeft(int i) const { return rtl_[static_cast<std::size_t>(i)] != 0; }
    std::u16string text_;
    std::vector<int32_t> reading_, visual_;
    std::vector<std::uint8_t> rtl_;
};

// The Mini-edit's logical text in reading order: each line was fed in as the visual line
// reversed byte by byte, so it is taken back to visual order and read as above. Line breaks
// (CR LF, a lone CR or LF) become `lineEnd`; a final break stays. UTF-8, handed to `out` in
// pieces, in order, of about 64 KiB (a long line read by the algorithm in one piece); the
// text is never held whole in another form.
// Lines of Hebrew letters and spaces alone, the most of a long text, are read directly.
void reversedLinesToUnicode(std::string_view text, std::string_view lineEnd,
                            const std::function<void(std::string_view)>& out);
std::string reversedLinesToUnicode(std::string_view text, std::string_view lineEnd);

} // namespace zemba
