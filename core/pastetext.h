// SPDX-License-Identifier: GPL-3.0-or-later
// What a paste brings into a field, whichever way it came: the clipboard's text as 8-bit bytes
// or as UTF-8, turned into the bytes the field holds, under one rule for the bytes a field
// cannot hold.
//
// The rule: a NUL byte is dropped everywhere. The one-line field holds no line break: each
// line break inside the text (CR LF, a lone CR, a lone LF) becomes one space, and line breaks
// at the end of the text are dropped, so a line copied with its line end pastes as the line.
// The Mini-edit breaks lines at CR LF only; a lone CR or LF from a program that ends its lines
// so becomes CR LF there.
#pragma once

#include <cstddef>
#include <string>

namespace zemba {

// The most a paste takes, as much as the largest file the program reads (the favourites).
inline constexpr std::size_t kPasteLimit = std::size_t{32} << 20;

enum class PasteEncoding {
    Bytes, // 8-bit: the Web Hebrew bytes themselves, or Latin-1 text, which is the same bytes
    Utf8,  // Unicode text: Hebrew letters map to their Web Hebrew codes
};

enum class PasteField {
    Line,     // the main line: no NUL, CR or LF
    MiniEdit, // the Mini-edit's logical text: no NUL, lines broken by CR LF
};

struct PastedText {
    enum class Status {
        Ok,
        InvalidUtf8,     // the Unicode text is not valid UTF-8
        NoWebHebrewForm, // a character has no 8-bit Web Hebrew form
    };
    Status status = Status::Ok;
    std::string bytes; // for the field; empty unless Ok
    std::size_t nulsDropped = 0;
    // The line: breaks that became a space (not those dropped at the end). The Mini-edit: lone
    // CR or LF made into CR LF.
    std::size_t breaksChanged = 0;
};

// The text for the field, taken over from `data`. 8-bit text and the Mini-edit's text stay in
// the order in which they came. Unicode text for the main line that holds Hebrew letters or
// direction controls (marks, embeddings, isolates) is taken as reading order and put into the
// order in which a right-to-left paragraph shows it (the line holds visual order), the
// controls applied; elsewhere the controls are left out.
PastedText pasteForField(std::string&& data, PasteEncoding encoding, PasteField field);

// True when the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// True when a phrase (or a line of the main field) holds a byte the favourites file cannot
// keep in one line: CR, LF or NUL.
bool holdsLineBreakOrNul(const std::string& bytes);

} // namespace zemba
