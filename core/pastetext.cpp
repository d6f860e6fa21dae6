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
        c = (c << 6) | (p[i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

// Unicode text to bytes in place: each character gives one byte, so the bytes never outrun
// the text they are read from.
PastedText::Status utf8ToBytes(std::string& text, bool& hebrew) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t r = 0, w = 0;
    while (r < size) {
        char32_t c = 0;
        const std::size_t n = decodeUtf8(in + r, size - r, c);
        if (n == 0) return PastedText::Status::InvalidUtf8;
        if (c <= 0xFF) {
            text[w++] = static_cast<char>(c);
        } else if (isUnicodeHebrewLetter(c)) {
            text[w++] = static_cast<char>(letterOfUnicode(c));
            hebrew = true;
        } else {
            return PastedText::Status::NoWebHebrewForm;
        }
        r += n;
    }
    text.resize(w);
    return PastedText::Status::Ok;
}

} // namespace

void keepFieldRule(std::string& bytes, PasteField field, std::size_t& nulsDropped,
                   std::size_t& breaksChanged) {
    const auto nul = std::remove(bytes.begin(), bytes.end(), '\0');
    nulsDropped += static_cast<std::size_t>(bytes.end() - nul);
    bytes.erase(nul, bytes.end());

    const std::size_t size = bytes.size();
    if (field == PasteField::Line) {
        std::size_t w = 0, contentEnd = 0, spaces = 0;
        for (std::size_t r = 0; r < size; ++r) {
            const char b = bytes[r];
            if (b == kCr || b == kLf) {
                if (b == kCr && r + 1 < size && bytes[r + 1] == kLf) ++r;
                bytes[w++] = ' ';
                ++spaces;
            } else {
                bytes[w++] = b;
                contentEnd = w;
                breaksChanged += spaces;
                spaces = 0;
            }
        }
        // Breaks after the last byte of text end the text; they are left out.
        bytes.resize(contentEnd);
        return;
    }

    std::size_t lone = 0;
    for (std::size_t r = 0; r < size; ++r) {
        if (bytes[r] == kCr && r + 1 < size && bytes[r + 1] == kLf)
            ++r;
        else if (bytes[r] == kCr || bytes[r] == kLf)
            ++lone;
    }
    if (lone == 0) return;
    breaksChanged += lone;
    std::string out;
    out.reserve(size + lone);
    for (std::size_t r = 0; r < size; ++r) {
        const char b = bytes[r];
        if (b == kCr && r + 1 < size && bytes[r + 1] == kLf) {
            out += "\r\n";
            ++r;
        } else if (b == kCr || b == kLf) {
            out += "\r\n";
        } else {
            out += b;
        }
    }
    bytes = std::move(out);
}

PastedText pasteForField(std::string&& data, PasteEncoding encoding, PasteField field) {
    PastedText pasted;
    pasted.bytes = std::move(data);
    if (encoding == PasteEncoding::Utf8) {
        pasted.status = utf8ToBytes(pasted.bytes, pasted.unicodeHebrew);
        if (pasted.status != PastedText::Status::Ok) {
            pasted.bytes.clear();
            pasted.unicodeHebrew = false;
            return pasted;
        }
    }
    keepFieldRule(pasted.bytes, field, pasted.nulsDropped, pasted.breaksChanged);
    if (field == PasteField::Line && pasted.unicodeHebrew)
        pasted.bytes = logicalToVisual(pasted.bytes);
    return pasted;
}

bool holdsLineBreakOrNul(const std::string& bytes) {
    return bytes.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

} // namespace zemba
