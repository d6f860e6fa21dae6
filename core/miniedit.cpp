// SPDX-License-Identifier: GPL-3.0-or-later
#include "miniedit.h"

#include "textops.h"

#include "sharedends.h"

#include "webhebrew.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zemba {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// Carets far outside any text are brought within this range first, so that the sums below
// cannot overflow.
constexpr std::int64_t kCaretLimit = std::int64_t{1} << 52;

std::int64_t toSigned(std::size_t v) {
    return static_cast<std::int64_t>(v);
}

// Lines per block of the line table: blocks are split above twice this and merged with a
// neighbour below half of it.
constexpr std::size_t kBlock = 512;

std::size_t plus(std::size_t v, std::ptrdiff_t by) {
    return v + static_cast<std::size_t>(by); // wraps around as the sum of signed values would
}

} // namespace

MiniEditModel::MiniEditModel(ByteWidth width, double viewWidth)
    : width_(std::move(width)), viewWidth_(viewWidth) {}

// ---------------------------------------------------------------------- the line table

std::size_t MiniEditModel::LineTable::blockOf(std::size_t line) const {
    const auto after =
        std::upper_bound(blocks_.begin(), blocks_.end(), line,
                         [](std::size_t v, const Block& b) { return v < b.firstLine; });
    return static_cast<std::size_t>(after - blocks_.begin()) - 1;
}

MiniEditModel::LineInfo MiniEditModel::LineTable::info(const Block& b, const Entry& e) const {
    return {b.logical + e.logical, b.view + e.view, e.length, b.logical + e.readEnd,
            e.endsWithBreak};
}

MiniEditModel::LineInfo MiniEditModel::LineTable::at(std::size_t i) const {
    const Block& b = blocks_[blockOf(i)];
    return info(b, b.entries[i - b.firstLine]);
}

std::size_t MiniEditModel::LineTable::atLogical(std::size_t x) const {
    const auto after =
        std::upper_bound(blocks_.begin(), blocks_.end(), x,
                         [](std::size_t v, const Block& b) { return v < b.logical; });
    const Block& b = *(after - 1);
    const auto in = std::upper_bound(b.entries.begin(), b.entries.end(), x - b.logical,
                                     [](std::size_t v, const Entry& e) { return v < e.logical; });
    return b.firstLine + static_cast<std::size_t>(in - b.entries.begin()) - 1;
}

std::size_t MiniEditModel::LineTable::atView(std::size_t p) const {
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), p,
                                        [](std::size_t v, const Block& b) { return v < b.view; });
    const Block& b = *(after - 1);
    const auto in = std::upper_bound(b.entries.begin(), b.entries.end(), p - b.view,
                                     [](std::size_t v, const Entry& e) { return v < e.view; });
    return b.firstLine + static_cast<std::size_t>(in - b.entries.begin()) - 1;
}

std::vector<MiniEditModel::LineTable::Block>
MiniEditModel::LineTable::toBlocks(const std::vector<LineInfo>& all, std::size_t firstLine) const {
    std::vector<Block> out;
    const std::size_t n = all.size();
    const std::size_t count = (n + kBlock - 1) / kBlock;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t from = n * k / count, to = n * (k + 1) / count;
        Block b{firstLine + from, all[from].logicalStart, all[from].viewStart, {}};
        b.entries.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) {
            const LineInfo& l = all[i];
            b.entries.push_back({l.logicalStart - b.logical, l.viewStart - b.view, l.length,
                                 l.readEnd - b.logical, l.endsWithBreak});
        }
        out.push_back(std::move(b));
    }
    return out;
}

void MiniEditModel::LineTable::truncate(std::size_t n) {
    if (n >= count_) return;
    const std::size_t b = blockOf(n);
    Block& block = blocks_[b];
    block.entries.resize(n - block.firstLine);
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block.entries.empty() ? b : b + 1),
                  blocks_.end());
    count_ = n;
}

void MiniEditModel::LineTable::append(const LineInfo& l) {
    if (blocks_.empty() || blocks_.back().entries.size() >= kBlock) {
        blocks_.push_back({count_, l.logicalStart, l.viewStart, {}});
        blocks_.back().entries.reserve(kBlock);
    }
    Block& b = blocks_.back();
    b.entries.push_back({l.logicalStart - b.logical, l.viewStart - b.view, l.length,
                         l.readEnd - b.logical, l.endsWithBreak});
    ++count_;
}

void MiniEditModel::LineTable::replace(std::size_t first, std::size_t last,
                                       const std::vector<LineInfo>& fresh,
                                       std::ptrdiff_t logicalDelta, std::ptrdiff_t viewDelta) {
    const std::ptrdiff_t countDelta =
        static_cast<std::ptrdiff_t>(fresh.size()) - static_cast<std::ptrdiff_t>(last - first);
    const std::size_t oldCount = count_;
    count_ = plus(count_, countDelta);
    viewTotal_ = plus(viewTotal_, viewDelta);
    if (blocks_.empty()) {
        blocks_ = toBlocks(fresh, 0);
        return;
    }

    // The blocks [bf, bl] hold the lines replaced; [kf, kl) their places in the first and the
    // last of them.
    std::size_t bf = 0, kf = 0, bl = 0, kl = 0;
    if (first == last) {
        bf = first == oldCount ? blocks_.size() - 1 : blockOf(first);
        kf = first - blocks_[bf].firstLine;
        bl = bf;
        kl = kf;
    } else {
        bf = blockOf(first);
        kf = first - blocks_[bf].firstLine;
        bl = blockOf(last - 1);
        kl = last - blocks_[bl].firstLine;
    }

    const std::size_t kept = blocks_[bf].entries.size() - (kl - kf);
    std::size_t next = bf + 1; // the first block after those rewritten
    if (bf == bl && kept + fresh.size() <= 2 * kBlock && kept + fresh.size() > 0) {
        // Within one block: its lines after the replaced ones move by the deltas.
        Block& b = blocks_[bf];
        const std::size_t oldLogical = b.logical, oldView = b.view;
        if (kf == 0) {
            if (!fresh.empty()) {
                b.logical = fresh.front().logicalStart;
                b.view = fresh.front().viewStart;
            } else { // the first line kept after the replaced ones starts the block
                b.logical = plus(oldLogical + b.entries[kl].logical, logicalDelta);
                b.view = plus(oldView + b.entries[kl].view, viewDelta);
            }
        }
        // What the block's lines after the replaced ones add to their relative offsets.
        const std::size_t moveLogical = plus(oldLogical, logicalDelta) - b.logical;
        const std::size_t moveView = plus(oldView, viewDelta) - b.view;
        std::vector<Entry> items;
        items.reserve(fresh.size());
        for (const LineInfo& l : fresh)
            items.push_back({l.logicalStart - b.logical, l.viewStart - b.view, l.length,
                             l.readEnd - b.logical, l.endsWithBreak});
        auto& e = b.entries;
        const auto from = e.begin() + static_cast<std::ptrdiff_t>(kf);
        e.erase(from, e.begin() + static_cast<std::ptrdiff_t>(kl));
        e.insert(e.begin() + static_cast<std::ptrdiff_t>(kf), items.begin(), items.end());
        for (std::size_t k = kf + items.size(); k < e.size(); ++k) {
            e[k].logical += moveLogical;
            e[k].view += moveView;
            e[k].readEnd += moveLogical;
        }
    } else {
        // The blocks are built again, with a small result taking in the block after it.
        std::vector<LineInfo> all;
        const Block& head = blocks_[bf];
        for (std::size_t k = 0; k < kf; ++k) all.push_back(info(head, head.entries[k]));
        all.insert(all.end(), fresh.begin(), fresh.end());
        const auto moved = [&](const Block& b, std::size_t k) {
            LineInfo l = info(b, b.entries[k]);
            l.logicalStart = plus(l.logicalStart, logicalDelta);
            l.viewStart = plus(l.viewStart, viewDelta);
            l.readEnd = plus(l.readEnd, logicalDelta);
            return l;
        };
        for (std::size_t k = kl; k < blocks_[bl].entries.size(); ++k)
            all.push_back(moved(blocks_[bl], k));
        if (all.size() < kBlock / 2 && bl + 1 < blocks_.size()) {
            ++bl;
            for (std::size_t k = 0; k < blocks_[bl].entries.size(); ++k)
                all.push_back(moved(blocks_[bl], k));
        }
        std::vector<Block> built = toBlocks(all, head.firstLine);
        const auto at = blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(bf),
                                      blocks_.begin() + static_cast<std::ptrdiff_t>(bl + 1));
        blocks_.insert(at, std::make_move_iterator(built.begin()),
                       std::make_move_iterator(built.end()));
        next = bf + built.size();
    }
    for (std::size_t b = next; b < blocks_.size(); ++b) {
        blocks_[b].firstLine = plus(blocks_[b].firstLine, countDelta);
        blocks_[b].logical = plus(blocks_[b].logical, logicalDelta);
        blocks_[b].view = plus(blocks_[b].view, viewDelta);
    }
}

// ---------------------------------------------------------------------------- the model

void MiniEditModel::readWidths() const {
    widthsRead_ = true;
    for (int b = 0; b < 256; ++b) {
        const double w = width_ ? width_(static_cast<unsigned char>(b)) : 0.0;
        advance_[b] = w >= 0 ? w : 0.0; // also turns NaN into 0
    }
}

void MiniEditModel::setViewWidth(double viewWidth) {
    viewWidth_ = viewWidth;
    widthsRead_ = false;
    rebuildAll();
}

std::int64_t MiniEditModel::lineStart(std::size_t i) const {
    return toSigned(i < table_.size() ? table_.at(i).viewStart : table_.viewSize());
}

std::int64_t MiniEditModel::lineEnd(std::size_t i) const {
    if (i >= table_.size()) return toSigned(table_.viewSize());
    const LineInfo l = table_.at(i);
    return toSigned(l.viewStart + l.length + 2);
}

std::size_t MiniEditModel::lineAtView(std::size_t p) const {
    return table_.size() == 0 ? 0 : table_.atView(p);
}

MiniLine MiniEditModel::line(std::size_t i) const {
    const LineInfo l = table_.at(i);
    return {l.logicalStart, l.length, l.endsWithBreak};
}

std::vector<MiniLine> MiniEditModel::lines() const {
    std::vector<MiniLine> out;
    out.reserve(table_.size());
    for (std::size_t i = 0; i < table_.size(); ++i) out.push_back(line(i));
    return out;
}

std::string MiniEditModel::view(std::size_t from, std::size_t count) const {
    std::string out;
    const std::size_t size = viewSize();
    if (from >= size || count == 0) return out;
    out.resize(std::min(count, size - from));
    view(from, count, out.data());
    return out;
}

std::size_t MiniEditModel::view(std::size_t from, std::size_t count, char* out) const {
    const std::size_t size = viewSize();
    if (from >= size || count == 0) return 0;
    const std::size_t to = from + std::min(count, size - from);
    char* o = out;
    for (std::size_t i = table_.atView(from); from < to; ++i) {
        const LineInfo l = table_.at(i);
        // The line reversed, then CR LF. The view's [from, upto) is the logical text's
        // [first, first + n) backwards.
        const std::size_t breakAt = l.viewStart + l.length;
        if (from < breakAt) {
            const std::size_t upto = std::min(to, breakAt), n = upto - from;
            const std::size_t first = l.logicalStart + l.length - (upto - l.viewStart);
            text_.copy(first, n, o);
            reverseBytes(o, n);
            o += n;
            from = upto;
        }
        if (from < to && from == breakAt) *o++ = kCr, ++from;
        if (from < to && from == breakAt + 1) *o++ = kLf, ++from;
    }
    return static_cast<std::size_t>(o - out);
}

// One line starting at `start`. With advances of 0 or more, a line looks at least as far as
// the line before it, so readEnd never decreases from one line to the next: relayout()
// relies on it.
MiniEditModel::Wrapped MiniEditModel::wrapLine(std::size_t start) const {
    const std::size_t n = text_.size();
    std::size_t seen = start; // the furthest position looked at; n stands for the text's end
    auto breakAt = [&](std::size_t k) {
        seen = std::max(seen, k);
        if (text_[k] != kCr) return false;
        seen = std::max(seen, k + 1);
        return k + 1 < n && text_[k + 1] == kLf;
    };

    if (!widthsRead_) readWidths();
    std::size_t q = start;
    double used = 0;
    for (;; ++q) {
        if (q == n) return {n, false, n, n + 1};
        if (breakAt(q)) return {q, true, q + 2, seen + 1};
        const double w = advance_[static_cast<unsigned char>(text_[q])];
        if (!(used + w <= viewWidth_)) break;
        used += w;
    }

    // Byte q does not fit: end after the last blank, else at the width (one byte at least).
    std::size_t end = q;
    if (text_[q] != ' ') {
        std::size_t k = q;
        while (k > start && text_[k - 1] != ' ') --k;
        end = k > start ? k : std::max(q, start + 1);
    }
    // The blanks that follow hang on this line.
    for (;; ++end) {
        if (end == n) return {n, false, n, n + 1};
        seen = std::max(seen, end);
        if (text_[end] == ' ') continue;
        if (breakAt(end)) return {end, true, end + 2, seen + 1};
        return {end, false, end, seen + 1};
    }
}

void MiniEditModel::wrapToEnd(std::size_t first, std::size_t s, std::size_t view) {
    table_.truncate(first);
    while (s < text_.size()) {
        const Wrapped w = wrapLine(s);
        table_.append({s, view, w.end - s, w.readEnd, w.endsWithBreak});
        view += w.end - s + 2;
        s = w.next;
    }
    table_.setViewSize(view);
    logicalSize_ = text_.size();
}

void MiniEditModel::rebuildAll() {
    wrapToEnd(0, 0, 0);
    stale_ = false;
}

std::size_t MiniEditModel::firstReadingPast(std::size_t from) const {
    const std::size_t n = table_.size();
    if (n == 0) return 0;
    // The line holding `from` usually, or one just before it: the lines that looked past a
    // position follow all those that did not.
    std::size_t i = table_.atLogical(from);
    if (table_.at(i).readEnd <= from) ++i;
    while (i > 0 && table_.at(i - 1).readEnd > from) --i;
    return i;
}

void MiniEditModel::relayout(std::size_t from, std::size_t newTo) {
    if (stale_) {
        rebuildAll();
        return;
    }
    const std::size_t newSize = text_.size();
    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(newSize) - static_cast<std::ptrdiff_t>(logicalSize_);
    const std::size_t oldCount = table_.size();
    const auto oldStart = [&](std::size_t i) { return table_.at(i).logicalStart; };
    const auto viewStart = [&](std::size_t i) {
        return i < oldCount ? table_.at(i).viewStart : table_.viewSize();
    };

    // Lines that looked only at bytes before `from` keep their layout. Wrapping again starts
    // at the first line that looked further.
    const std::size_t first = firstReadingPast(from);
    std::size_t s = 0;
    if (first > 0) {
        const LineInfo before = table_.at(first - 1);
        s = before.logicalStart + before.length + (before.endsWithBreak ? 2 : 0);
    }
    // A change that reaches the end of the text (a paste at its end, or into an empty one)
    // keeps no former line after it: the lines go straight into the table.
    const std::size_t viewFrom = viewStart(first);
    if (newTo == newSize) {
        wrapToEnd(first, s, viewFrom);
        return;
    }

    // Wrap until a line starts, after the changed bytes, where a former line started: from
    // there on every line is the former one, moved by delta.
    std::vector<LineInfo> fresh;
    std::size_t view = viewFrom;
    std::size_t last = first; // first former line that is kept
    for (;;) {
        if (s >= newTo) {
            const std::size_t was = plus(s, -delta);
            while (last < oldCount && oldStart(last) < was) ++last;
            if (last < oldCount && oldStart(last) == was) break;
        }
        if (s == newSize) {
            last = oldCount;
            break;
        }
        const Wrapped w = wrapLine(s);
        fresh.push_back({s, view, w.end - s, w.readEnd, w.endsWithBreak});
        view += w.end - s + 2;
        s = w.next;
    }

    const std::ptrdiff_t viewDelta = static_cast<std::ptrdiff_t>(view - viewFrom) -
                                     static_cast<std::ptrdiff_t>(viewStart(last) - viewFrom);
    table_.replace(first, last, fresh, delta, viewDelta);
    logicalSize_ = newSize;
}

void MiniEditModel::replace(std::size_t pos, std::size_t count, std::string_view bytes) {
    if (count == 0 && bytes.empty()) return;
    text_.replace(pos, count, bytes);
    relayout(pos, pos + bytes.size());
}

void MiniEditModel::setLogical(std::string text) {
    // Only the bytes between the common beginning and the common end changed.
    const auto shared = sharedEnds(text_, text);
    if (!shared) return; // the same text
    const auto [head, tail] = *shared;
    replace(head, text_.size() - tail - head,
            std::string_view(text).substr(head, text.size() - tail - head));
}

void MiniEditModel::clear() {
    text_.clear();
    stale_ = true;
}

MiniEditModel::Caret MiniEditModel::mapViewCaret(std::int64_t viewOffset) const {
    const std::size_t n = table_.size();
    const std::size_t p = static_cast<std::size_t>(std::max<std::int64_t>(viewOffset, 0));
    if (p >= viewSize()) {
        const bool onLastLine = n > 0 && !table_.at(n - 1).endsWithBreak;
        return {toSigned(onLastLine ? n - 1 : n), toSigned(text_.size())};
    }
    const std::size_t i = table_.atView(p);
    const LineInfo line = table_.at(i);
    const std::size_t fromLeft = std::min(p - line.viewStart, line.length + 1);
    const std::size_t c = fromLeft > line.length ? 0 : fromLeft; // inside CR LF: the left end
    return {toSigned(i), toSigned(line.logicalStart + line.length - c)};
}

std::int64_t MiniEditModel::viewOffsetOf(std::int64_t logicalOffset) const {
    const std::size_t x = static_cast<std::size_t>(
        std::clamp<std::int64_t>(logicalOffset, 0, toSigned(text_.size())));
    std::size_t v = 0;
    if (table_.size() > 0) {
        const std::size_t i = table_.atLogical(x);
        const LineInfo line = table_.at(i);
        const std::size_t lineEnd = line.logicalStart + line.length;
        if (x <= lineEnd)
            v = line.viewStart + lineEnd - x;
        else if (line.endsWithBreak && x >= lineEnd + 2)
            v = line.viewStart + line.length + 2; // after the final CR LF
        else
            v = line.viewStart;
    }
    return toSigned(std::min(v, viewSize()));
}

void MiniEditModel::feed(std::string_view visualLine) {
    std::string line(visualLine.rbegin(), visualLine.rend());
    if (text_.size() == 0) line += "\r\n";
    replace(text_.size(), 0, line);
}

void MiniEditModel::insertTaken(std::int64_t logicalOffset, std::string&& bytes) {
    if (bytes.empty()) return;
    const auto pos = static_cast<std::size_t>(
        std::clamp<std::int64_t>(logicalOffset, 0, toSigned(text_.size())));
    const std::size_t n = bytes.size();
    text_.replace(pos, 0, bytes);
    std::string().swap(bytes);
    relayout(pos, pos + n);
}

MiniEditModel::TypeResult MiniEditModel::type(Caret caret, unsigned char key, int r,
                                              bool& lastKeyHebrew) {
    const std::int64_t size = toSigned(text_.size());
    const std::int64_t x = std::clamp<std::int64_t>(caret.offset, 0, kCaretLimit);
    const std::size_t at = static_cast<std::size_t>(std::min(x, size));

    // What changes, decided before anything is changed.
    std::size_t removeFrom = 0;
    std::size_t removeCount = 0;
    std::string insert;
    if (key == kBackspace) {
        if (x > 0 && x <= size) {
            const char before = text_[at - 1];
            if (before == kLf)
                removeCount = x >= 2 ? 2 : 0; // the line break before the caret
            else if (before == kCr)
                removeCount = x < size ? 2 : 1; // the CR and the byte after it
            else
                removeCount = 1;
            removeFrom = at - std::min<std::size_t>(at, before == kLf ? 2 : 1);
        }
        key = 0;
        r = 0; // the conversions never place Backspace or Enter right to left
    } else if (key == kReturn) {
        insert = "\r\n";
        r = 0;
    }
    if (placedRightToLeft(key, r, lastKeyHebrew)) {
        insert += static_cast<char>(key);
        key = 0;
    }

    std::size_t after = at; // the logical caret once the text has changed
    if (removeCount > 0) {
        replace(removeFrom, removeCount, {});
        after = removeFrom;
    }
    if (!insert.empty()) {
        replace(at, 0, insert);
        after = at + insert.size();
    }
    const std::int64_t view = viewOffsetOf(toSigned(after));
    return {key, view, mapViewCaret(view)};
}

} // namespace zemba
