// SPDX-License-Identifier: GPL-3.0-or-later
// What a paste brings into a field: whatever the clipboard holds, the main line gets no NUL,
// CR or LF and the Mini-edit no NUL and no line break but CR LF; every other byte arrives, in
// order; 8-bit text and the same text as UTF-8 give the same bytes; the result is never longer
// than the paste but by the CR of a lone line end. And the round trip of Copy Unicode: the input
// as a line, copied, is shown by GNU FriBidi exactly as the line (paragraph right to left, and
// direction from the text), and pasted back gives the line.
#include "core/pastetext.h"
#include "core/readingorder.h"

#include <fribidi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) abort();
}

bool isBreak(char c) {
    return c == '\r' || c == '\n';
}

// The bytes less NUL, CR, LF and spaces: what no rule touches.
std::string plain(std::string_view s) {
    std::string out;
    for (const char c : s)
        if (c != '\0' && c != ' ' && !isBreak(c)) out += c;
    return out;
}

std::size_t count(std::string_view s, char c) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), c));
}

// Controls that show nothing and have no direction (boundary neutrals: most C0 and C1 controls,
// the soft hyphen): where a program puts them is its own affair, so they are not compared.
bool boundaryNeutral(char16_t c) {
    return c <= 0x08 || (c >= 0x0E && c <= 0x1B) || (c >= 0x7F && c <= 0x84) ||
           (c >= 0x86 && c <= 0x9F) || c == 0xAD;
}

std::u16string withoutBoundaryNeutrals(std::u16string text) {
    std::erase_if(text, boundaryNeutral);
    return text;
}

std::u16string fribidiShows(const std::u16string& text, FriBidiParType direction) {
    if (text.empty()) return {};
    std::vector<FriBidiChar> in(text.begin(), text.end()), out(text.size() + 1);
    fribidi_log2vis(in.data(), static_cast<FriBidiStrIndex>(in.size()), &direction, out.data(),
                    nullptr, nullptr, nullptr);
    std::u16string shown;
    for (std::size_t i = 0; i < in.size(); ++i)
        if (!zemba::isBidiControl(out[i])) shown.push_back(static_cast<char16_t>(out[i]));
    return shown;
}

// 8-bit text in reading order as a right-to-left paragraph shows it, as bytes again.
std::string shownRightToLeft(const std::string& logical) {
    const std::u16string shown =
        zemba::shownIn(zemba::unicodeOfBytes(logical), zemba::Paragraph::RightToLeft);
    std::string out;
    for (const char16_t c : shown)
        out.push_back(static_cast<char>(c >= 0x05D0 ? 0xE0 + (c - 0x05D0) : c));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zemba;
    const std::string input(reinterpret_cast<const char*>(data), size);

    for (const PasteField field : {PasteField::Line, PasteField::MiniEdit}) {
        const PastedText bytes = pasteForField(std::string(input), PasteEncoding::Bytes, field);
        check(bytes.status == PastedText::Status::Ok);
        check(bytes.nulsDropped == count(input, '\0'));
        const std::string& out = bytes.bytes;
        check(out.find('\0') == std::string::npos);
        check(plain(out) == plain(input));
        if (field == PasteField::Line) {
            check(out.find_first_of("\r\n") == std::string::npos);
            check(out.size() <= input.size());
            check(count(out, ' ') == count(input, ' ') + bytes.breaksChanged);
        } else {
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (out[i] == '\r') check(i + 1 < out.size() && out[i + 1] == '\n');
                if (out[i] == '\n') check(i > 0 && out[i - 1] == '\r');
            }
            check(out.size() <= input.size() + bytes.breaksChanged);
        }

        // The same bytes as Unicode text give the same bytes, read in reading order.
        const PastedText unicode =
            pasteForField(toUtf8(unicodeOfBytes(input)), PasteEncoding::Utf8, field);
        check(unicode.status == PastedText::Status::Ok);
        check(unicode.nulsDropped == bytes.nulsDropped);
        const bool hebrew = std::any_of(input.begin(), input.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0xE0 && static_cast<unsigned char>(c) <= 0xFA;
        });
        check(unicode.bytes ==
              (field == PasteField::Line && hebrew ? shownRightToLeft(bytes.bytes) : bytes.bytes));

        // Any input as UTF-8: refused as a whole, or the bytes of the rule.
        const PastedText any = pasteForField(std::string(input), PasteEncoding::Utf8, field);
        if (any.status != PastedText::Status::Ok) {
            check(any.bytes.empty());
        } else {
            check(any.bytes.find('\0') == std::string::npos);
            if (field == PasteField::Line)
                check(any.bytes.find_first_of("\r\n") == std::string::npos);
        }
    }
    // Copy Unicode of the input as a line, without the bytes a line cannot hold and without
    // the controls that end a paragraph or a segment in Unicode text (0x1C-0x1E and 0x85; tab,
    // 0x0B and 0x1F): a right-to-left paragraph puts the segments between them from right to
    // left whatever marks stand in them, and each program splits paragraphs its own way.
    std::string line = input;
    std::erase_if(line, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == 0 || isBreak(c) || (b >= 0x1C && b <= 0x1F) || b == 0x85 || b == 0x09 ||
               b == 0x0B;
    });
    const std::u16string copied = readingOrderOf(line);
    const std::u16string shown = unicodeOfBytes(line);
    check(withoutBoundaryNeutrals(fribidiShows(copied, FRIBIDI_PAR_RTL)) ==
          withoutBoundaryNeutrals(shown));
    check(withoutBoundaryNeutrals(fribidiShows(copied, FRIBIDI_PAR_ON)) ==
          withoutBoundaryNeutrals(shown));
    check(pasteForField(toUtf8(copied), PasteEncoding::Utf8, PasteField::Line).bytes == line);
    return 0;
}
