// Between the 8-bit line held in visual order and Unicode text held in reading (logical)
// order, as programs that lay out right-to-left text themselves store it.
//
// A line is read as a right-to-left paragraph: Hebrew letters and the characters between
// them read from right to left, while runs of digits and Latin letters, with the punctuation
// that belongs inside them (3.14, 12:30, 50%, e-mail, "New York"), keep their left-to-right
// order. Neutral characters take the direction of the text on both sides when it agrees and
// read right to left otherwise; a digit run takes the Latin direction when the nearest letter
// before it (in reading order) is Latin; a bracket pair around Latin text that follows Latin
// text stays with it. Brackets that read right to left are mirrored, so "(" as shown becomes
// ")" in reading order and back. This is the bidirectional layout other programs apply to a
// right-to-left paragraph without embedding marks, for the characters a Web Hebrew line can
// hold. CR and LF end a paragraph and stay where they are.
#pragma once

#include <string>
#include <string_view>

namespace zemba {

// The line in reading order for a line in visual order.
std::string visualToLogical(std::string_view visual);

// The line in visual order (as another program shows it) for a line in reading order. The two
// are inverse wherever a visual line has one reading; where it has several (a Latin word
// followed by a number can be read either as one run or as two), visualToLogical takes the
// digit and Latin runs that stand together as one, and logicalToVisual of the result shows
// the same line again. A few lines that no reading shows as they stand (a lone bracket that
// faces another, digits typed to the left of a Latin word) get the nearest reading.
std::string logicalToVisual(std::string_view logical);

// Unicode text as UTF-8 for 8-bit bytes: the Hebrew letters 0xE0-0xFA become U+05D0-U+05EA,
// every other byte its Latin-1 character.
std::string webHebrewToUtf8(std::string_view bytes);

// The Mini-edit's logical text in reading order: each line was fed in as the visual line
// reversed byte by byte, so it is taken back to visual order and read with the rule above.
// Line breaks (CR LF, a lone CR or LF) become `lineEnd`; a final break stays.
std::string reversedLinesToLogical(std::string_view text, std::string_view lineEnd);

} // namespace zemba
