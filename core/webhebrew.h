// SPDX-License-Identifier: GPL-3.0-or-later
// The Web Hebrew alphabet, the key tables and the two key conversions, the final-letter
// rule and the character charts. Plain data and pure functions over bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zemba {

// The 27 letters (22 letters and 5 final forms) lie at 0xE0..0xFA in alphabetical order,
// each final form just before its normal form. Letter p (1..27) has the code p + 0xDF.
inline constexpr unsigned char kAlef = 0xE0;
inline constexpr unsigned char kAyin = 0xF2;
inline constexpr unsigned char kTav = 0xFA;
inline constexpr int kLetterCount = 27;

constexpr unsigned char letterCode(int position) {
    return static_cast<unsigned char>(position + 0xDF);
}
constexpr bool isHebrewLetter(unsigned char b) {
    return b >= kAlef && b <= kTav;
}
// The position (1..27) of a letter byte (isHebrewLetter(b)); letterCode's inverse.
constexpr int letterPosition(unsigned char b) {
    return b - 0xDF;
}

// Whether a typed character goes in right to left: one the key conversion made a letter of
// (`position` > 0), or a space right after a character that went in right to left. Both
// editors share `lastKeyHebrew`, which says whether the previous character did, and this
// sets it for the next one.
constexpr bool placedRightToLeft(unsigned char key, int position, bool& lastKeyHebrew) {
    lastKeyHebrew = position > 0 || (key == ' ' && lastKeyHebrew);
    return lastKeyHebrew;
}

// The letters in Unicode: 0xE0..0xFA are U+05D0..U+05EA, in the same order.
inline constexpr char32_t kUnicodeAlef = 0x05D0;
inline constexpr char32_t kUnicodeTav = 0x05EA;
constexpr bool isUnicodeHebrewLetter(char32_t c) {
    return c >= kUnicodeAlef && c <= kUnicodeTav;
}
// The Unicode letter of a Web Hebrew letter byte (isHebrewLetter(b)).
constexpr char32_t unicodeOfLetter(unsigned char b) {
    return kUnicodeAlef + (b - kAlef);
}
// The Web Hebrew byte of a Unicode Hebrew letter (isUnicodeHebrewLetter(c)).
constexpr unsigned char letterOfUnicode(char32_t c) {
    return static_cast<unsigned char>(kAlef + (c - kUnicodeAlef));
}

// The character codes of the two control keys that give a character step.
inline constexpr unsigned char kBackspace = 0x08;
inline constexpr unsigned char kReturn = 0x0D;

// Key tables: character p (from 1) is the key that yields letter p.
inline constexpr std::string_view kHc1 = "abgdhozHtiCclMmNnsyPpXxkrST";    // main English keys
inline constexpr std::string_view kHc2 = "eVjdAvzHtYCclMmNnsIFfXxkrST";    // alternatives
inline constexpr std::string_view kHc3 = "UbJdhuzHtiCclMmNnsyPpXxkrST";    // further alternatives
inline constexpr std::string_view kHebkeb = "tcdsvuzjyhlfkonibxg;p.mera,"; // Hebrew layout

// English keyboard: looks the key up in hc1, then hc2, then hc3 (case-sensitive). A found key
// is rewritten to its letter code and the letter's position (1..27) is returned; otherwise 0
// is returned and the key is left as it was.
int convertEngKey(unsigned char& key, std::string_view hc1, std::string_view hc2,
                  std::string_view hc3);

// Hebrew keyboard: a key of the table becomes its letter (result: position). Otherwise
// Backspace is discarded (key 0, result 0), a space gives 1, the five punctuation keys of the
// Hebrew layout are rewritten and give 1, and anything else gives 0 unchanged.
int convertHebKey(unsigned char& key, std::string_view hebkeb);

// Separators end a word: 0x20..0x26 and 0x28..0x40. Every other byte is a word byte.
constexpr bool isSeparator(unsigned char b) {
    return (b >= 0x20 && b <= 0x26) || (b >= 0x28 && b <= 0x40);
}

// Puts the five letters that have final forms into the right form in every word of a line
// held in visual order: the leftmost byte of a word is its last letter. Returns true when
// something was replaced. The length never changes.
bool correctFinalLetters(char* line, std::size_t size);
inline bool correctFinalLetters(std::string& line) {
    return correctFinalLetters(line.data(), line.size());
}

// The form a byte takes depends only on whether the byte before it ends a word, so a local
// edit can be corrected locally. This corrects bytes [from, to) of the line (clamped to it),
// reading the byte before `from`; returns true when something was replaced.
bool correctFinalLetters(char* line, std::size_t size, std::size_t from, std::size_t to);

// The bytes whose form may have to change after `inserted` bytes were written at `start` in
// place of others in a line that was in corrected form: the bytes written and the one after
// them. Correcting them gives the line the whole-line correction would.
struct ByteSpan {
    std::size_t begin = 0, end = 0;
};
constexpr ByteSpan finalLetterSpan(std::size_t size, std::size_t start, std::size_t inserted) {
    const std::size_t end = start + inserted + 1;
    return {start < size ? start : size, end < size ? end : size};
}

// The character charts shown beside the buttons. Rows run from tav (left) to alef (right).
std::string hebrewKeyboardChart(std::string_view hebkeb, std::string_view crlf);
std::string englishKeyboardChart(std::string_view hc1, std::string_view hc2, std::string_view hc3,
                                 std::string_view crlf);

} // namespace zemba
