// SPDX-License-Identifier: GPL-3.0-or-later
// Mini-edit text model: random edits, feeds, pastes, typed keys, view widths and caret
// mappings. After each step the view must mirror the logical text line by line, the lines
// must follow the wrapping rules, and the model must equal one built afresh from its text.
//
// Input: byte 0 the default advance, byte 1 the view width, byte 2 the number of advance
// overrides, two bytes per override (byte value, advance); the rest drives the steps.
#include "core/miniedit.h"
#include "tests/miniedit_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <string>
#include <string_view>

using zemba::MiniEditModel;

namespace {

void check(bool ok) {
    if (!ok) abort();
}

constexpr std::size_t kMaxText = 64 * 1024; // steps that would grow the text further are skipped
constexpr int kMaxSteps = 256;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

using Table = std::array<double, 256>;

double viewWidthFrom(std::uint8_t b) {
    constexpr double kOdd[] = {kNaN, -1, kInf, 1e300, 0.25, 1e-9, -kInf, 0};
    if (b < 200) return (b % 81) / 2.0; // 0 to 40 in halves
    return kOdd[b % std::size(kOdd)];
}

// A text of the input, in which byte 1 stands for CR LF so that line breaks come up often.
std::string textFrom(FuzzedDataProvider& in, std::size_t maxLength) {
    const std::string raw = in.ConsumeRandomLengthString(maxLength);
    std::string text;
    for (const char c : raw) {
        if (c == '\x01')
            text += "\r\n";
        else
            text += c;
    }
    return text;
}

// An offset for a text or view of `size` bytes: mostly inside, sometimes just outside or far
// away.
std::int64_t offsetFrom(FuzzedDataProvider& in, std::size_t size) {
    const auto n = static_cast<std::int64_t>(size);
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 6: return in.ConsumeIntegralInRange<std::int64_t>(-3, n + 3);
    case 7: {
        const std::int64_t far[] = {
            kMin64, kMax64, -1, n + 1, std::int64_t{1} << 62, -(std::int64_t{1} << 62)};
        return far[in.ConsumeIntegralInRange<std::size_t>(0, std::size(far) - 1)];
    }
    default: return in.ConsumeIntegralInRange<std::int64_t>(0, n);
    }
}

class Run {
public:
    Run(const Table& table, double viewWidth) : table_(table), model_(widthFunction(), viewWidth) {}

    void step(FuzzedDataProvider& in);
    void checkAll() const;

private:
    zemba::ByteWidth widthFunction() const {
        return [t = table_](unsigned char b) { return t[b]; };
    }
    std::size_t size() const { return model_.logical().size(); }
    bool fits(std::size_t growth) const { return size() + growth <= kMaxText; }
    void type(FuzzedDataProvider& in);
    void mapCaret(std::int64_t viewOffset);
    void mapOffset(std::int64_t logicalOffset);

    Table table_;
    MiniEditModel model_;
    MiniEditModel::Caret lastCaret_;
    bool lastKeyHebrew_ = false;
    bool cleared_ = false; // clear() was the last change: the lines describe the former text
};

void Run::step(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: {
        std::string text = textFrom(in, 512);
        if (text.size() <= kMaxText) model_.setLogical(std::move(text));
        break;
    }
    case 1: { // a change somewhere inside the text, so that both ends stay the same
        const std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, size());
        const std::size_t count =
            in.ConsumeIntegralInRange<std::size_t>(0, std::min<std::size_t>(8, size() - at));
        const std::string bytes = textFrom(in, 64);
        std::string text = model_.logical();
        text.replace(at, count, bytes);
        if (text.size() <= kMaxText) model_.setLogical(std::move(text));
        break;
    }
    case 2: {
        const std::string line = textFrom(in, 256);
        if (fits(line.size() + 2)) model_.feed(line);
        break;
    }
    case 3: {
        const std::int64_t at = offsetFrom(in, size());
        const std::string bytes = textFrom(in, 256);
        if (fits(bytes.size())) model_.insertTaken(at, std::string(bytes));
        break;
    }
    case 4: { // paste of a piece of the model's own text
        const std::int64_t at = offsetFrom(in, size());
        const std::size_t from = in.ConsumeIntegralInRange<std::size_t>(0, size());
        const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, size() - from);
        if (fits(count)) model_.insertTaken(at, model_.logical().substr(from, count));
        break;
    }
    case 5: type(in); break;
    case 6:
        model_.clear();
        check(model_.logical().empty() && model_.view().empty());
        cleared_ = true;
        break;
    case 7:
        model_.setViewWidth(viewWidthFrom(in.ConsumeIntegral<std::uint8_t>()));
        cleared_ = false;
        break;
    case 8: mapCaret(offsetFrom(in, model_.view().size())); break;
    case 9: mapOffset(offsetFrom(in, size())); break;
    }
    if (cleared_ && !model_.logical().empty()) cleared_ = false;
}

void Run::type(FuzzedDataProvider& in) {
    MiniEditModel::Caret caret;
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 4: caret = lastCaret_; break; // mapped before the latest changes
    case 5:
        caret.line = offsetFrom(in, model_.lineCount());
        caret.offset = offsetFrom(in, size());
        break;
    default: caret = model_.mapViewCaret(offsetFrom(in, model_.view().size())); break;
    }
    unsigned char key = 0;
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: key = 8; break;
    case 1: key = 13; break;
    case 2: key = ' '; break;
    default: key = in.ConsumeIntegral<std::uint8_t>(); break;
    }
    const int r = in.ConsumeIntegralInRange(-1, 27);
    if (in.ConsumeIntegralInRange(0, 3) == 0) lastKeyHebrew_ = !lastKeyHebrew_;
    if (!fits(2)) return;

    const std::string before = model_.logical();
    const bool hebrewBefore = lastKeyHebrew_;
    const auto result = model_.type(caret, key, r, lastKeyHebrew_);
    check(result.viewCaret >= 0 &&
          result.viewCaret <= static_cast<std::int64_t>(model_.view().size()));

    // The edit itself.
    const std::int64_t n = static_cast<std::int64_t>(before.size());
    const std::int64_t x = caret.offset;
    const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(x, 0, n));
    std::string expected = before;
    std::size_t caretAfter = at; // where the edit leaves the caret
    if (key == 8) {
        check(result.key == 0 && !lastKeyHebrew_);
        if (x > 0 && x <= n) {
            const char c = before[at - 1];
            if (c == '\n') {
                if (x >= 2) {
                    expected.erase(at - 2, 2);
                    caretAfter = at - 2;
                }
            } else {
                expected.erase(at - 1, c == '\r' ? 2 : 1);
                caretAfter = at - 1;
            }
        }
    } else if (key == 13) {
        check(result.key == 13 && !lastKeyHebrew_);
        expected.insert(at, "\r\n");
        caretAfter = at + 2;
    } else if (r > 0 || (key == ' ' && hebrewBefore)) {
        check(result.key == 0 && lastKeyHebrew_);
        expected.insert(at, 1, static_cast<char>(key));
        caretAfter = at + 1;
    } else {
        check(result.key == key && !lastKeyHebrew_);
    }
    if (x >= 0)
        check(model_.logical() == expected);
    else
        check(model_.logical().size() == expected.size());

    // The caret stands where the edit left it in reading order (inside a CR LF: at its CR, the
    // end of the line), and is what the view's caret maps back to.
    check(result.caret == model_.mapViewCaret(result.viewCaret));
    if (x >= 0) {
        const std::string& text = model_.logical();
        if (caretAfter > 0 && caretAfter < text.size() && text[caretAfter - 1] == '\r' &&
            text[caretAfter] == '\n')
            --caretAfter;
        check(result.caret.offset == static_cast<std::int64_t>(caretAfter));
    }
}

void Run::mapCaret(std::int64_t viewOffset) {
    const auto caret = model_.mapViewCaret(viewOffset);
    lastCaret_ = caret;
    const auto size = static_cast<std::int64_t>(this->size());
    const std::size_t count = model_.lineCount();
    check(caret.offset >= 0 && caret.offset <= size);
    check(caret.line >= 0 && caret.line <= static_cast<std::int64_t>(count));
    if (cleared_) return;

    const auto& lines = model_.lines();
    const auto p = std::max<std::int64_t>(viewOffset, 0);
    if (p >= static_cast<std::int64_t>(model_.view().size())) {
        // Past the view: the end of the text, on the line where it lies.
        const bool onLast = count > 0 && !lines.back().endsWithBreak;
        check(caret.offset == size);
        check(caret.line == static_cast<std::int64_t>(onLast ? count - 1 : count));
        return;
    }
    std::size_t i = 0;
    while (i + 1 < count && model_.lineStart(i + 1) <= p) ++i;
    const auto& line = lines[i];
    check(caret.line == static_cast<std::int64_t>(i));
    const auto fromLeft = static_cast<std::size_t>(p - model_.lineStart(i));
    const auto end = static_cast<std::int64_t>(line.logicalStart + line.length);
    if (fromLeft > line.length) { // inside the CR LF after the view line: its left end
        check(caret.offset == end);
        return;
    }
    check(caret.offset == end - static_cast<std::int64_t>(fromLeft));
    // Mapping back gives the same place, except at the left end of a line that wraps: that
    // caret goes to the start of the lower line.
    if (fromLeft > 0 || line.endsWithBreak || i + 1 == count)
        check(model_.viewOffsetOf(caret.offset) == p);
}

void Run::mapOffset(std::int64_t logicalOffset) {
    const std::int64_t v = model_.viewOffsetOf(logicalOffset);
    check(v >= 0 && v <= static_cast<std::int64_t>(model_.view().size()));
    if (cleared_) return;
    const std::string& text = model_.logical();
    const auto x = static_cast<std::size_t>(
        std::clamp<std::int64_t>(logicalOffset, 0, static_cast<std::int64_t>(text.size())));
    // A caret inside a CR LF stands at the end of its line; any other maps back to itself.
    const bool insideBreak = x > 0 && x < text.size() && text[x - 1] == '\r' && text[x] == '\n';
    check(model_.mapViewCaret(v).offset == static_cast<std::int64_t>(insideBreak ? x - 1 : x));
}

void Run::checkAll() const {
    if (cleared_) return;
    check(zemba::miniEditInconsistency(model_, widthFunction()).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    constexpr double kDefault[] = {1, 1, 1, 2, 0.5, 0, 3, 1.5};
    constexpr double kOverride[] = {0, 2, 5, 10, 0.75, -3, kNaN, kInf, 1e12, 1, 0.1, 40};
    Table table;
    table.fill(kDefault[data[0] % std::size(kDefault)]);
    const double viewWidth = viewWidthFrom(data[1]);
    std::size_t used = 3;
    for (int k = data[2] % 9; k > 0 && used + 2 <= size; --k, used += 2)
        table[data[used]] = kOverride[data[used + 1] % std::size(kOverride)];

    FuzzedDataProvider in(data + used, size - used);
    Run run(table, viewWidth);
    run.checkAll();
    for (int steps = 0; steps < kMaxSteps && in.remaining_bytes() > 0; ++steps) {
        run.step(in);
        run.checkAll();
    }
    return 0;
}
