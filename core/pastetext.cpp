// SPDX-License-Identifier: GPL-3.0-or-later
#include "pastetext.h"

#include "readingorder.h"
#include "webhebrew.h"

#include <algorithm>

namespace zemba {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// The code point of the UTF-8 sequence at `p`, and its length; 0 for a sequence that is not
// well formed (overlong, a surrogate, past U+10FFFF, cut short).
std::size_t decodeUtf8(const unsigned char* p, std::size_t left, char32_t& c) {
    const unsigned char b = p[0];
    std::size_t n = 0;
    char32_t min = 0;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        // Lead bytes C0 and C1 are refused because they could only begin overlong forms. min is
        // the smallest value that needs n bytes.
        n = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (left < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: D7 90 starts as 0x17 and becomes 0x5D0.
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Catches what the lead byte alone does not show: E0 80 80 gives 0, below its min of 0x800,
    // and F4 90 80 80 gives 0x110000.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

// Unicode text as UTF-16, each character checked: Latin-1, a Hebrew letter, or a control that
// steers the direction of text (applied, then left out).
PastedText::Status decodeText(std::string_view utf8, std::u16string& text, bool& hebrew,
                              bool& controls) {
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    // Each sequence yields one UTF-16 unit, so the byte count is an upper bound.
    text.reserve(utf8.size());
    for (std::size_t r = 0; r < utf8.size();) {
        char32_t c = 0;
        const std::size_t n = decodeUtf8(in + r, utf8.size() - r, c);
        if (n == 0) return PastedText::Status::InvalidUtf8;
        // Hebrew letters and direction controls lie above 0xFF, so they must be recognised before
        // that limit refuses the rest.
        if (isUnicodeHebrewLetter(c))
            hebrew = true;
        else if (isBidiControl(c))
            controls = true;
        else if (c > 0xFF)
            return PastedText::Status::NoWebHebrewForm;
        text.push_back(static_cast<char16_t>(c));
        r += n;
    }
    return PastedText::Status::Ok;
}

template <class Text> std::size_t removeNuls(Text& text) {
    const auto nul = std::remove(text.begin(), text.end(), typename Text::value_type{0});
    // Counted before the erase, which makes the iterator invalid.
    const auto n = static_cast<std::size_t>(text.end() - nul);
    text.erase(nul, text.end());
    return n;
}

template <class Text>
void applyFieldRule(Text& text, PasteField field, std::size_t& nulsDropped,
                    std::size_t& breaksChanged) {
    using Char = typename Text::value_type;
    const Char cr = kCr, lf = kLf;
    // NULs go first so that a CR and LF with only NULs between them count as one break.
    nulsDropped += removeNuls(text);
    const std::size_t size = text.size();
    if (field == PasteField::Line) {
        // Works in place, as w never passes r. Breaks are written as spaces but counted only once
        // another character follows: "a\r\nb\n\n" becomes "a b" with one break changed. Ordinary
        // spaces at the end are content and stay.
        std::size_t w = 0, contentEnd = 0, spaces = 0;
        for (std::size_t r = 0; r < size; ++r) {
            const Char b = text[r];
            if (b == cr || b == lf) {
                if (b == cr && r + 1 < size && text[r + 1] == lf) ++r;
                text[w++] = Char(' ');
                ++spaces;
            } else {
                text[w++] = b;
                contentEnd = w;
                breaksChanged += spaces;
                spaces = 0;
            }
        }
        // Breaks after the last character end the text; they are left out.
        text.resize(contentEnd);
        return;
    }
    // Counting first leaves a text without lone breaks untouched and gives the exact size
    // otherwise: "a\nb\r\nc" has 6 bytes and one lone LF, so the result has 7.
    std::size_t lone = 0;
    for (std::size_t r = 0; r < size; ++r) {
        if (text[r] == cr && r + 1 < size && text[r + 1] == lf)
            ++r;
        else if (text[r] == cr || text[r] == lf)
            ++lone;
    }
    if (lone == 0) return;
    breaksChanged += lone;
    Text out;
    out.reserve(size + lone);
    for (std::size_t r = 0; r < size; ++r) {
        const Char b = text[r];
        if (b == cr || b == lf) {
            out.push_back(cr);
            out.push_back(lf);
            if (b == cr && r + 1 < size && text[r + 1] == lf) ++r;
        } else {
            out.push_back(b);
        }
    }
    text = std::move(out);
}

} // namespace

// Only the encoding is checked: empty input passes, as do characters that decodeText would refuse.
bool isUtf8(std::string_view bytes) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char32_t c = 0;
    for (std::size_t r = 0; r < bytes.size();) {
        const std::size_t n = decodeUtf8(in + r, bytes.size() - r, c);
        if (n == 0) return false;
        r += n;
    }
    return true;
}

PastedText pasteForField(std::string&& data, PasteEncoding encoding, PasteField field) {
    PastedText pasted;
    if (encoding == PasteEncoding::Bytes) {
        pasted.bytes = std::move(data);
        applyFieldRule(pasted.bytes, field, pasted.nulsDropped, pasted.breaksChanged);
        return pasted;
    }
    std::u16string text;
    bool controls = false;
    bool hebrew = false; // Unicode Hebrew letters: the text came in reading order
    pasted.status = decodeText(data, text, hebrew, controls);
    std::string().swap(data); // the UTF-8 is no longer needed
    if (pasted.status != PastedText::Status::Ok) return pasted;
    applyFieldRule(text, field, pasted.nulsDropped, pasted.breaksChanged);
    // The line shows the text as a right-to-left paragraph shows it, the controls applied;
    // elsewhere they are left out.
    pasted.bytes.reserve(text.size());
    const auto put = [&](char16_t c) {
        pasted.bytes.push_back(
            static_cast<char>(isUnicodeHebrewLetter(c) ? letterOfUnicode(c) : c));
    };
    if (field == PasteField::Line && (hebrew || controls)) {
        forEachShown(text, Paragraph::RightToLeft, put);
        return pasted;
    }
    for (const char16_t c : text)
        if (!isBidiControl(c)) put(c);
    return pasted;
}

bool holdsLineBreakOrNul(const std::string& bytes) {
    // The length is given because a view made from the literal alone would end at the NUL and not
    // search for it.
    return bytes.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

} // namespace zemba
