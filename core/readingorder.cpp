// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingorder.h"

#include "textops.h"
#include "webhebrew.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <thread>

namespace zemba {

namespace {

constexpr char16_t kLrm = 0x200E, kRlm = 0x200F, kRle = 0x202B, kRlo = 0x202E, kPdf = 0x202C;
// The longest line whose marks are checked one by one.
constexpr std::size_t kMarksPruned = 1024;

struct CloseBidi {
    void operator()(UBiDi* b) const { ubidi_close(b); }
};

// One run of ICU's algorithm over `text`, written out in the order it gives.
std::u16string reorder(std::u16string_view text, UBiDiLevel level, UBiDiReorderingMode mode,
                       uint32_t options, uint16_t write) {
    if (text.empty()) return {};
    const std::unique_ptr<UBiDi, CloseBidi> bidi(ubidi_open());
    UErrorCode error = U_ZERO_ERROR;
    ubidi_setReorderingMode(bidi.get(), mode);
    ubidi_setReorderingOptions(bidi.get(), options);
    ubidi_setPara(bidi.get(), text.data(), static_cast<int32_t>(text.size()), level, nullptr,
                  &error);
    if (U_FAILURE(error)) return std::u16string(text);
    // Marks may make the text longer: asked for its length first.
    const int32_t length = ubidi_writeReordered(bidi.get(), nullptr, 0, write, &error);
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error)) return std::u16string(text);
    error = U_ZERO_ERROR;
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    ubidi_writeReordered(bidi.get(), out.data(), length, write, &error);
    if (U_FAILURE(error)) return std::u16string(text);
    return out;
}

// The direction of the first strong character, as a program that takes the paragraph's
// direction from the text finds it: 'L', 'R' or 0 for none.
char firstStrong(std::u16string_view text) {
    switch (ubidi_getBaseDirection(text.data(), static_cast<int32_t>(text.size()))) {
    case UBIDI_LTR: return 'L';
    case UBIDI_RTL: return 'R';
    default: return 0;
    }
}

bool showsAs(std::u16string_view text, std::u16string_view shown, Paragraph paragraph) {
    return shownIn(text, paragraph) == shown;
}

// Shown as `visual` in both kinds of receiver: a right-to-left paragraph, and one whose
// direction comes from the text (left to right where the text has no strong character).
bool showsEverywhere(std::u16string_view text, std::u16string_view visual) {
    if (!showsAs(text, visual, Paragraph::RightToLeft)) return false;
    return firstStrong(text) == 'R' || showsAs(text, visual, Paragraph::LeftToRight);
}

std::u16string joined(std::initializer_list<std::u16string_view> parts) {
    std::u16string out;
    for (const auto part : parts) out += part;
    return out;
}

// A line with Hebrew that no reading with marks shows as it stands (brackets that face each
// other across runs, say): its characters forced into the order shown. Programs show it right;
// the Hebrew reads from right to left, other runs are held in the order shown.
std::u16string forcedOrder(std::u16string_view visual) {
    std::u16string reversed(visual.rbegin(), visual.rend());
    // Characters read right to left are mirrored when shown: stored as their mirrors.
    for (char16_t& c : reversed) c = static_cast<char16_t>(u_charMirror(c));
    return joined({std::u16string_view(&kRlm, 1), {&kRlo, 1}, reversed, {&kPdf, 1}});
}

// Shown as `visual` in a left-to-right paragraph too, as many receivers lay out text (a web
// page's text field without a direction, code editors, many forms): where the reading shows
// otherwise there (a Latin word or a number at the start of the reading lands on the left,
// punctuation at the end on the right), it is held in a right-to-left embedding, which such a
// paragraph lays out as a right-to-left paragraph would. A receiver that takes the
// direction from the text still finds it in the first strong character inside.
std::u16string heldInEveryParagraph(std::u16string logical, std::u16string_view visual) {
    if (showsAs(logical, visual, Paragraph::LeftToRight)) return logical;
    // Spaces at the end of a line go to the paragraph's own direction whatever holds them: a
    // right-to-left mark after them keeps them inside.
    const std::u16string_view rle(&kRle, 1), pdf(&kPdf, 1), rlm(&kRlm, 1);
    for (const auto& held : {joined({rle, logical, pdf}), joined({rle, logical, rlm, pdf})})
        if (showsEverywhere(held, visual) && showsAs(held, visual, Paragraph::LeftToRight))
            return held;
    return logical; // not expected: the right-to-left receivers are served as before
}

} // namespace

std::u16string unicodeOfBytes(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = static_cast<char16_t>(isHebrewLetter(b) ? unicodeOfLetter(b) : b);
    }
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char16_t u : text) { // the text holds no surrogates
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

std::u16string shownIn(std::u16string_view logical, Paragraph paragraph) {
    return reorder(logical, paragraph == Paragraph::RightToLeft ? 1 : 0, UBIDI_REORDER_DEFAULT,
                   UBIDI_OPTION_DEFAULT, UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS);
}

void forEachShown(std::u16string_view text, Paragraph paragraph,
                  const std::function<void(char16_t)>& out) {
    if (text.empty()) return;
    const std::unique_ptr<UBiDi, CloseBidi> bidi(ubidi_open());
    UErrorCode error = U_ZERO_ERROR;
    ubidi_setPara(bidi.get(), text.data(), static_cast<int32_t>(text.size()),
                  paragraph == Paragraph::RightToLeft ? 1 : 0, nullptr, &error);
    const int32_t runs = U_SUCCESS(error) ? ubidi_countRuns(bidi.get(), &error) : 0;
    if (U_FAILURE(error)) { // as it stands
        for (const char16_t c : text)
            if (!isBidiControl(c)) out(c);
        return;
    }
    // Run by run, left to right; a run that reads right to left backwards, its characters
    // mirrored; the controls left out.
    for (int32_t r = 0; r < runs; ++r) {
        int32_t start = 0, length = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), r, &start, &length);
        const auto from = static_cast<std::size_t>(start),
                   to = from + static_cast<std::size_t>(length);
        if (direction == UBIDI_LTR) {
            for (std::size_t i = from; i < to; ++i)
                if (!isBidiControl(text[i])) out(text[i]);
        } else {
            for (std::size_t i = to; i-- > from;)
                if (!isBidiControl(text[i])) out(static_cast<char16_t>(u_charMirror(text[i])));
        }
    }
}

std::u16string readingOrderOf(std::string_view visualBytes) {
    const std::u16string visual = unicodeOfBytes(visualBytes);
    const bool hebrew = std::any_of(visualBytes.begin(), visualBytes.end(), [](char b) {
        return isHebrewLetter(static_cast<unsigned char>(b));
    });
    const std::u16string_view lrm(&kLrm, 1);
    if (!hebrew) {
        // As it stands, and left-to-right marks at the ends where a right-to-left paragraph
        // would move its runs (a number at the start, a sign, punctuation at the end).
        for (const auto& text : {std::u16string(visual), joined({lrm, visual}),
                                 joined({visual, lrm}), joined({lrm, visual, lrm})})
            if (showsEverywhere(text, visual)) return text;
        // A tab, say, puts its segments right to left in a right-to-left paragraph whatever
        // marks stand beside it: as it stands, with marks at the ends.
        return joined({lrm, visual, lrm});
    }
    // ICU's inverse of its own reordering, with the marks that make it exact. Read with
    // numbers as Latin, a number typed after a Latin word stays with it ("Qt 6"); that reading
    // has more marks than it needs, and those that change nothing are taken out again. Long
    // lines, where that would take long, are read as the plain inverse reads them.
    const auto read = [&](UBiDiReorderingMode mode) {
        std::u16string logical =
            reorder(visual, 1, mode, UBIDI_OPTION_INSERT_MARKS, UBIDI_DO_MIRRORING);
        // Programs that take the direction from the text find it right to left.
        if (firstStrong(logical) != 'R') logical.insert(logical.begin(), kRlm);
        return logical;
    };
    if (visual.size() <= kMarksPruned) {
        std::u16string logical = read(UBIDI_REORDER_INVERSE_NUMBERS_AS_L);
        if (showsEverywhere(logical, visual)) {
            for (std::size_t i = logical.size(); i-- > 0;) {
                if (logical[i] != kLrm && logical[i] != kRlm) continue;
                std::u16string fewer = logical;
                fewer.erase(i, 1);
                if (showsEverywhere(fewer, visual)) logical = std::move(fewer);
            }
            return heldInEveryParagraph(std::move(logical), visual);
        }
    }
    std::u16string logical = read(UBIDI_REORDER_INVERSE_LIKE_DIRECT);
    if (showsEverywhere(logical, visual)) return heldInEveryParagraph(std::move(logical), visual);
    return heldInEveryParagraph(forcedOrder(visual), visual);
}

ReadingText::ReadingText(std::string_view visualBytes) {
    const auto n = visualBytes.size();
    reading_.resize(n);
    visual_.resize(n);
    rtl_.assign(n, 1);
    if (n == 0) return;
    const std::u16string logical = readingOrderOf(visualBytes);
    // Where each character of the reading shows, and which way its run reads, as a
    // right-to-left paragraph shows it (the line shows so there).
    const std::unique_ptr<UBiDi, CloseBidi> bidi(ubidi_open());
    UErrorCode error = U_ZERO_ERROR;
    ubidi_setPara(bidi.get(), logical.data(), static_cast<int32_t>(logical.size()), 1, nullptr,
                  &error);
    std::vector<int32_t> shownAt(logical.size());
    if (U_SUCCESS(error)) ubidi_getVisualMap(bidi.get(), shownAt.data(), &error);
    const UBiDiLevel* levels = U_SUCCESS(error) ? ubidi_getLevels(bidi.get(), &error) : nullptr;
    std::vector<int32_t> withoutControls(logical.size(), -1);
    text_.reserve(n);
    for (std::size_t l = 0; l < logical.size(); ++l) {
        if (isBidiControl(logical[l])) continue;
        withoutControls[l] = static_cast<int32_t>(text_.size());
        text_.push_back(logical[l]);
    }
    std::size_t v = 0;
    if (U_SUCCESS(error) && levels && text_.size() == n) {
        for (const int32_t l : shownAt) {
            if (l < 0 || withoutControls[static_cast<std::size_t>(l)] < 0) continue;
            if (v == n) break;
            reading_[v] = withoutControls[static_cast<std::size_t>(l)];
            rtl_[v] = levels[l] & 1;
            ++v;
        }
    }
    if (v != n) {
        // Not expected: the line read as one run from right to left.
        text_ = unicodeOfBytes(visualBytes);
        std::reverse(text_.begin(), text_.end());
        for (std::size_t i = 0; i < n; ++i) reading_[i] = static_cast<int32_t>(n - 1 - i);
        rtl_.assign(n, 1);
    }
    for (std::size_t i = 0; i < n; ++i)
        visual_[static_cast<std::size_t>(reading_[i])] = static_cast<int32_t>(i);
}

int ReadingText::readingCaretOf(int b) const {
    const int n = size();
    b = std::clamp(b, 0, n);
    if (n == 0) return 0;
    // After the byte on the left where it reads left to right, after the one on the right
    // where that reads right to left; otherwise before a neighbour.
    if (b > 0 && !rightToLeft(b - 1)) return readingIndexOf(b - 1) + 1;
    if (b < n && rightToLeft(b)) return readingIndexOf(b) + 1;
    if (b < n) return readingIndexOf(b);
    return readingIndexOf(b - 1);
}

int ReadingText::visualCaretOf(int offset) const {
    const int n = size();
    offset = std::clamp(offset, 0, n);
    if (n == 0) return 0;
    // Beside the character read before the caret or the one read after it, on the side the
    // reading passes: the boundary that reads back as this offset.
    int candidates[2] = {0, 0}, count = 0;
    if (offset > 0) {
        const int v = visualIndexOf(offset - 1);
        candidates[count++] = rightToLeft(v) ? v : v + 1;
    }
    if (offset < n) {
        const int v = visualIndexOf(offset);
        candidates[count++] = rightToLeft(v) ? v + 1 : v;
    }
    for (int i = 0; i < count; ++i)
        if (readingCaretOf(candidates[i]) == offset) return candidates[i];
    return candidates[0];
}

std::pair<int, int> ReadingText::readingSpanOf(int from, int to) const {
    from = std::clamp(from, 0, size());
    to = std::clamp(to, from, size());
    if (from == to) {
        const int caret = readingCaretOf(from);
        return {caret, caret};
    }
    int first = size(), last = -1;
    for (int i = from; i < to; ++i) {
        first = std::min(first, readingIndexOf(i));
        last = std::max(last, readingIndexOf(i));
    }
    return {first, last + 1};
}

namespace {

// UTF-8 is handed on in pieces of about this size, so that a long line is not held twice.
constexpr std::size_t kPiece = std::size_t{64} << 10;

// Gathers the UTF-8 and hands it to `out` in pieces; or, made with a string, writes it
// straight into that.
class PieceWriter {
public:
    explicit PieceWriter(const std::function<void(std::string_view)>& out)
        : out_(&out), buffer_(own_) {
        buffer_.reserve(2 * kPiece);
    }
    explicit PieceWriter(std::string& into) : buffer_(into) {}
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    void put(std::string_view bytes) {
        buffer_ += bytes;
        if (buffer_.size() >= kPiece) flush();
    }
    // Room for up to `n` bytes at the end, to be written up to where written() says.
    char* room(std::size_t n) {
        const std::size_t at = buffer_.size();
        buffer_.resize(at + n);
        return buffer_.data() + at;
    }
    void written(const char* end) {
        buffer_.resize(static_cast<std::size_t>(end - buffer_.data()));
        if (buffer_.size() >= kPiece) flush();
    }
    void flush() {
        if (!out_) return;
        if (!buffer_.empty()) (*out_)(buffer_);
        buffer_.clear();
    }

private:
    const std::function<void(std::string_view)>* out_ = nullptr;
    std::string own_;
    std::string& buffer_;
};

// What a byte is to the direct reading of a line: the bits of the bytes of a line together
// say whether it holds Hebrew letters and spaces alone.
enum ByteKind : unsigned char { kSpace = 0, kOther = 1, kLetter = 2, kBreak = 4 };
constexpr auto kByteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (unsigned b = 0; b < 256; ++b)
        kinds[b] = b == ' '                                        ? kSpace
                   : b == '\r' || b == '\n'                        ? kBreak
                   : isHebrewLetter(static_cast<unsigned char>(b)) ? kLetter
                                                                   : kOther;
    return kinds;
}();

// A line of Hebrew letters and spaces alone, with a letter, read as readingOrderOf reads it
// without running the algorithm: such a line reads as it is held (its visual order reversed)
// and shows so in a right-to-left paragraph. A left-to-right paragraph leaves the spaces before
// its first letter on the left and moves those after its last letter to the right end: where
// the two counts differ it is held in a right-to-left embedding, with a right-to-left mark
// before the end of the embedding when the line ends in spaces.
void readPlainHebrew(std::string_view line, PieceWriter& out) {
    const std::size_t leading = line.find_first_not_of(' '),
                      trailing = line.size() - 1 - line.find_last_not_of(' ');
    const bool held = leading != trailing;
    // U+202B, U+200F and U+202C in UTF-8.
    constexpr std::string_view rle = "\xE2\x80\xAB", rlm = "\xE2\x80\x8F", pdf = "\xE2\x80\xAC";
    if (held) out.put(rle);
    char* o = out.room(2 * line.size());
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        if (b == ' ') {
            *o++ = ' ';
        } else { // U+05D0-U+05EA: two bytes
            const auto u = static_cast<unsigned>(unicodeOfLetter(b));
            *o++ = static_cast<char>(0xC0 | (u >> 6));
            *o++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    out.written(o);
    if (held && trailing > 0) out.put(rlm);
    if (held) out.put(pdf);
}

} // namespace

namespace {

void readReversedLines(std::string_view text, std::string_view lineEnd, PieceWriter& writer) {
    const std::size_t n = text.size();
    for (std::size_t start = 0;;) {
        // To the end of the line, noting what kinds of byte it holds.
        std::size_t i = start;
        unsigned kinds = 0;
        for (; i < n; ++i) {
            const unsigned kind = kByteKinds[static_cast<unsigned char>(text[i])];
            if (kind == kBreak) break;
            kinds |= kind;
        }
        const std::string_view line = text.substr(start, i - start);
        if (kinds == kLetter)
            readPlainHebrew(line, writer);
        else if (!line.empty() || i == n)
            writer.put(toUtf8(readingOrderOf(reverseText(line))));
        if (i == n) break;
        writer.put(lineEnd);
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i; // CR LF
        start = i + 1;
        if (start == n) break; // a final break opens no line
    }
}

// A long text is read a block of lines at a time, on as many threads as the machine has
// cores: its lines are read each on its own. A block ends after a line break, never between
// the CR and the LF of one.
constexpr std::size_t kBlock = std::size_t{64} << 10;

std::size_t blockEnd(std::string_view text, std::size_t from) {
    std::size_t i = std::min(text.size(), from + kBlock);
    while (i < text.size() && kByteKinds[static_cast<unsigned char>(text[i])] != kBreak) ++i;
    if (i == text.size()) return i;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    return i + 1;
}

} // namespace

void reversedLinesToUnicode(std::string_view text, std::string_view lineEnd,
                            const std::function<void(std::string_view)>& out) {
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    if (threads == 1 || text.size() <= kBlock) {
        PieceWriter writer(out);
        readReversedLines(text, lineEnd, writer);
        writer.flush();
        return;
    }
    // Rounds of two blocks a thread, each round's output handed on before the next is read:
    // what is held besides the output is a round's.
    std::vector<std::string_view> blocks;
    std::vector<std::string> read;
    for (std::size_t start = 0; start < text.size();) {
        blocks.clear();
        while (start < text.size() && blocks.size() < 2 * std::size_t{threads}) {
            const std::size_t end = blockEnd(text, start);
            blocks.push_back(text.substr(start, end - start));
            start = end;
        }
        // Hebrew takes two bytes a letter in UTF-8: room made here, once, and not by each
        // thread as its output grows.
        read.resize(blocks.size());
        for (std::size_t b = 0; b < blocks.size(); ++b) read[b].reserve(2 * blocks[b].size() + 64);
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t b; (b = next++) < blocks.size();) {
                PieceWriter writer(read[b]);
                readReversedLines(blocks[b], lineEnd, writer);
            }
        };
        std::vector<std::thread> helpers;
        for (unsigned t = 1; t < std::min<std::size_t>(threads, blocks.size()); ++t)
            helpers.emplace_back(work);
        work();
        for (auto& h : helpers) h.join();
        for (std::string& piece : read) {
            if (!piece.empty()) out(piece);
            piece.clear();
        }
    }
}

std::string reversedLinesToUnicode(std::string_view text, std::string_view lineEnd) {
    std::string out;
    out.reserve(text.size());
    reversedLinesToUnicode(text, lineEnd, [&out](std::string_view piece) { out += piece; });
    return out;
}

} // namespace zemba
