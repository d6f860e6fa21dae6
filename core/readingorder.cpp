#include "readingorder.h"

#include "textops.h"
#include "webhebrew.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zemba {

namespace {

// Directional classes of the bytes, as the Unicode bidirectional classes of the characters
// they stand for. Controls count as other neutrals; CR and LF never reach here.
enum class Dir : std::uint8_t {
    L,  // Latin letters
    R,  // Hebrew letters
    EN, // digits
    ES, // + -
    CS, // , . / : and no-break space
    ET, // # $ % and the currency, degree and plus-minus signs
    ON, // everything else: spaces, other punctuation, controls
};

constexpr Dir classify(unsigned char b) {
    if (isHebrewLetter(b)) return Dir::R;
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return Dir::L;
    if (b >= '0' && b <= '9') return Dir::EN;
    switch (b) {
    case '+':
    case '-': return Dir::ES;
    case ',':
    case '.':
    case '/':
    case ':':
    case 0xA0: return Dir::CS;
    case '#':
    case '$':
    case '%':
    case 0xA2:
    case 0xA3:
    case 0xA4:
    case 0xA5:
    case 0xB0:
    case 0xB1: return Dir::ET;
    case 0xB2:
    case 0xB3:
    case 0xB9: return Dir::EN; // superscript digits
    case 0xAA:
    case 0xB5:
    case 0xBA: return Dir::L;
    default: break;
    }
    if (b >= 0xC0 && b != 0xD7) return Dir::L; // Latin-1 letters (0xE0-0xFA are Hebrew here)
    return Dir::ON;
}

constexpr std::array<Dir, 256> kClasses = [] {
    std::array<Dir, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = classify(static_cast<unsigned char>(b));
    return t;
}();

// The byte shown for a mirrored character when it reads right to left.
constexpr unsigned char mirrored(unsigned char b) {
    switch (b) {
    case '(': return ')';
    case ')': return '(';
    case '<': return '>';
    case '>': return '<';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case 0xAB: return 0xBB; // guillemets
    case 0xBB: return 0xAB;
    default: return b;
    }
}

constexpr unsigned char openerOf(unsigned char closer) {
    switch (closer) {
    case ')': return '(';
    case ']': return '[';
    case '}': return '{';
    default: return 0;
    }
}

// Strong direction for neutrals and brackets: digits count as right to left.
constexpr Dir strongOf(Dir d) {
    return d == Dir::EN ? Dir::R : d;
}

// Resolved bracket pairs: the openers and closers of () [] {} that match, found with a stack
// of at most 63 openers; a closer without an opener on the stack is an ordinary character.
std::vector<std::pair<std::size_t, std::size_t>> bracketPairs(std::string_view text,
                                                              const std::vector<Dir>& t) {
    constexpr std::size_t kDepth = 63;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (t[i] != Dir::ON) continue;
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '(' || b == '[' || b == '{') {
            if (open.size() == kDepth) break; // too deep: no more pairs
            open.push_back(i);
        } else if (const unsigned char o = openerOf(b)) {
            for (std::size_t k = open.size(); k-- > 0;) {
                if (static_cast<unsigned char>(text[open[k]]) == o) {
                    pairs.emplace_back(open[k], i);
                    open.resize(k);
                    break;
                }
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The rules that join characters into left-to-right runs; all hold unless told otherwise.
struct Rules {
    bool latinDigits = true; // digits after a Latin letter read as Latin
    bool brackets = true;    // bracket pairs read as one
    bool terminators = true; // terminators next to digits belong to the number
};

// One paragraph, reordered for a right-to-left paragraph. Visual and logical order are
// exchanged by the same steps: resolve each character to right-to-left (level 1) or
// left-to-right (level 2), then reverse the paragraph while keeping every left-to-right run
// in its order, mirroring the brackets that read right to left.
void reorderParagraph(std::string_view text, std::string& out, Rules rules = {}) {
    const std::size_t n = text.size();
    std::vector<Dir> t(n);
    for (std::size_t i = 0; i < n; ++i) t[i] = kClasses[static_cast<unsigned char>(text[i])];

    // A single separator between two digits joins them (3.14, 12:30, 1-2).
    for (std::size_t i = 1; i + 1 < n; ++i)
        if ((t[i] == Dir::ES || t[i] == Dir::CS) && t[i - 1] == Dir::EN && t[i + 1] == Dir::EN)
            t[i] = Dir::EN;
    // Terminators next to digits belong to the number (50%, $5).
    for (std::size_t i = 0; i < n;) {
        if (t[i] != Dir::ET) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && t[j] == Dir::ET) ++j;
        if (rules.terminators && ((i > 0 && t[i - 1] == Dir::EN) || (j < n && t[j] == Dir::EN)))
            for (std::size_t k = i; k < j; ++k) t[k] = Dir::EN;
        i = j;
    }
    for (Dir& d : t)
        if (d == Dir::ES || d == Dir::CS || d == Dir::ET) d = Dir::ON;
    // Digits after a Latin letter read as Latin.
    for (Dir strong = Dir::R; Dir & d : t) {
        if (!rules.latinDigits) break;
        if (d == Dir::L || d == Dir::R)
            strong = d;
        else if (d == Dir::EN && strong == Dir::L)
            d = Dir::L;
    }

    // Bracket pairs: with right-to-left text (or digits) inside they read right to left;
    // with Latin text only inside they read left to right when Latin text precedes them.
    std::vector<std::uint32_t> rtlBefore(n + 1, 0), ltrBefore(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        rtlBefore[i + 1] = rtlBefore[i] + (strongOf(t[i]) == Dir::R);
        ltrBefore[i + 1] = ltrBefore[i] + (t[i] == Dir::L);
    }
    if (rules.brackets)
        for (const auto& [open, close] : bracketPairs(text, t)) {
            Dir d;
            if (rtlBefore[close] - rtlBefore[open + 1] > 0) {
                d = Dir::R;
            } else if (ltrBefore[close] - ltrBefore[open + 1] > 0) {
                d = Dir::R;
                for (std::size_t k = open; k-- > 0;) {
                    if (t[k] == Dir::ON) continue;
                    d = strongOf(t[k]);
                    break;
                }
            } else {
                continue;
            }
            t[open] = t[close] = d;
        }

    // Neutrals take the direction of both sides when they agree, else right to left.
    for (std::size_t i = 0; i < n;) {
        if (t[i] != Dir::ON) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && t[j] == Dir::ON) ++j;
        const Dir before = i > 0 ? strongOf(t[i - 1]) : Dir::R;
        const Dir after = j < n ? strongOf(t[j]) : Dir::R;
        const Dir d = before == Dir::L && after == Dir::L ? Dir::L : Dir::R;
        for (std::size_t k = i; k < j; ++k) t[k] = d;
        i = j;
    }

    // Latin letters and digits read left to right, all else right to left.
    const auto leftToRight = [&](std::size_t i) { return t[i] == Dir::L || t[i] == Dir::EN; };
    for (std::size_t end = n; end > 0;) {
        if (!leftToRight(end - 1)) {
            out.push_back(static_cast<char>(mirrored(static_cast<unsigned char>(text[--end]))));
            continue;
        }
        std::size_t start = end - 1;
        while (start > 0 && leftToRight(start - 1)) --start;
        out.append(text.substr(start, end - start));
        end = start;
    }
}

// Each paragraph (CR and LF end one) on its own.
template <class Reorder> std::string eachParagraph(std::string_view text, Reorder reorder) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        reorder(text.substr(start, i - start), out);
        if (i < text.size()) out.push_back(text[i]);
        start = i + 1;
    }
    return out;
}

// A visual paragraph is read with the same steps, which give a reading that shows as the
// paragraph again in nearly every line. Where they do not (digits that follow a Latin word on
// the screen but come before it in reading, a lone bracket that pairs with another only once
// mirrored, a sign that joins a number only once moved), the steps are tried without the
// rules that join such runs, and the first reading that shows as the paragraph is taken; when
// none does, the first reading stands.
void readParagraph(std::string_view visual, std::string& out) {
    const std::size_t at = out.size();
    reorderParagraph(visual, out);
    std::string shown;
    reorderParagraph(std::string_view(out).substr(at), shown);
    if (shown == visual) return;
    for (int without = 1; without < 8; ++without) {
        const Rules rules{!(without & 1), !(without & 2), !(without & 4)};
        std::string reading, again;
        reorderParagraph(visual, reading, rules);
        reorderParagraph(reading, again);
        if (again == visual) {
            out.replace(at, std::string::npos, reading);
            return;
        }
    }
}

} // namespace

std::string visualToLogical(std::string_view visual) {
    return eachParagraph(visual, readParagraph);
}

std::string logicalToVisual(std::string_view logical) {
    return eachParagraph(
        logical, [](std::string_view text, std::string& out) { reorderParagraph(text, out); });
}

std::string webHebrewToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char32_t u = isHebrewLetter(b) ? unicodeOfLetter(b) : b;
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

std::string reversedLinesToLogical(std::string_view text, std::string_view lineEnd) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        out += visualToLogical(reverseText(text.substr(start, i - start)));
        if (i == text.size()) break;
        out += lineEnd;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i; // CR LF
        start = i + 1;
    }
    return out;
}

} // namespace zemba
