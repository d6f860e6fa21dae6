#include "miniedit.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zemba {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kSpace = 32;

// Carets far outside any text are brought within this range first, so that the sums below
// cannot overflow.
constexpr std::int64_t kCaretLimit = std::int64_t{1} << 52;

std::int64_t toSigned(std::size_t v) {
    return static_cast<std::int64_t>(v);
}

std::size_t shifted(std::size_t v, std::ptrdiff_t by) {
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(v) + by);
}

// Replaces items [from, to) of v with `items`.
template <class T>
void splice(std::vector<T>& v, std::size_t from, std::size_t to, const std::vector<T>& items) {
    const auto first = v.begin() + static_cast<std::ptrdiff_t>(from);
    const std::size_t common = std::min(to - from, items.size());
    std::copy_n(items.begin(), common, first);
    if (items.size() > common)
        v.insert(first + static_cast<std::ptrdiff_t>(common),
                 items.begin() + static_cast<std::ptrdiff_t>(common), items.end());
    else
        v.erase(first + static_cast<std::ptrdiff_t>(common),
                v.begin() + static_cast<std::ptrdiff_t>(to));
}

} // namespace

MiniEditModel::MiniEditModel(ByteWidth width, double viewWidth)
    : width_(std::move(width)), viewWidth_(viewWidth) {
    readWidths();
    viewStarts_.push_back(0);
}

void MiniEditModel::readWidths() {
    for (int b = 0; b < 256; ++b) {
        const double w = width_ ? width_(static_cast<unsigned char>(b)) : 0.0;
        advance_[b] = w >= 0 ? w : 0.0; // also turns NaN into 0
    }
}

void MiniEditModel::setViewWidth(double viewWidth) {
    viewWidth_ = viewWidth;
    readWidths();
    rebuildAll();
}

std::int64_t MiniEditModel::lineStart(std::size_t i) const {
    return toSigned(viewStarts_[std::min(i, lines_.size())]);
}

std::int64_t MiniEditModel::lineEnd(std::size_t i) const {
    if (i >= lines_.size()) return toSigned(viewStarts_.back());
    return toSigned(viewStarts_[i] + lines_[i].length + 2);
}

// One line starting at `start`. With advances of 0 or more, a line looks at least as far as
// the line before it, so readEnd never decreases from one line to the next: relayout()
// relies on it.
MiniEditModel::Wrapped MiniEditModel::wrapLine(std::size_t start) const {
    const std::size_t n = logical_.size();
    std::size_t seen = start; // the furthest position looked at; n stands for the text's end
    auto breakAt = [&](std::size_t k) {
        seen = std::max(seen, k);
        if (logical_[k] != kCr) return false;
        seen = std::max(seen, k + 1);
        return k + 1 < n && logical_[k + 1] == kLf;
    };

    std::size_t q = start;
    double used = 0;
    for (;; ++q) {
        if (q == n) return {n, false, n, n + 1};
        if (breakAt(q)) return {q, true, q + 2, seen + 1};
        const double w = advance_[static_cast<unsigned char>(logical_[q])];
        if (!(used + w <= viewWidth_)) break;
        used += w;
    }

    // Byte q does not fit: end after the last blank, else at the width (one byte at least).
    std::size_t end = q;
    if (logical_[q] != ' ') {
        std::size_t k = q;
        while (k > start && logical_[k - 1] != ' ') --k;
        end = k > start ? k : std::max(q, start + 1);
    }
    // The blanks that follow hang on this line.
    for (;; ++end) {
        if (end == n) return {n, false, n, n + 1};
        seen = std::max(seen, end);
        if (logical_[end] == ' ') continue;
        if (breakAt(end)) return {end, true, end + 2, seen + 1};
        return {end, false, end, seen + 1};
    }
}

void MiniEditModel::appendViewLine(std::string& out, const MiniLine& line) const {
    const auto first = logical_.begin() + static_cast<std::ptrdiff_t>(line.logicalStart);
    out.append(std::make_reverse_iterator(first + static_cast<std::ptrdiff_t>(line.length)),
               std::make_reverse_iterator(first));
    out += "\r\n";
}

void MiniEditModel::rebuildAll() {
    lines_.clear();
    readEnds_.clear();
    viewStarts_.clear();
    view_.clear();
    for (std::size_t s = 0; s < logical_.size();) {
        const Wrapped w = wrapLine(s);
        lines_.push_back({s, w.end - s, w.endsWithBreak});
        readEnds_.push_back(w.readEnd);
        viewStarts_.push_back(view_.size());
        appendViewLine(view_, lines_.back());
        s = w.next;
    }
    viewStarts_.push_back(view_.size());
    logicalSize_ = logical_.size();
    stale_ = false;
}

void MiniEditModel::relayout(std::size_t from, std::size_t newTo) {
    if (stale_) {
        rebuildAll();
        return;
    }
    const std::size_t newSize = logical_.size();
    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(newSize) - static_cast<std::ptrdiff_t>(logicalSize_);
    const std::size_t oldCount = lines_.size();

    // Lines that looked only at bytes before `from` keep their layout. Wrapping again starts
    // at the first line that looked further.
    const std::size_t first = static_cast<std::size_t>(
        std::upper_bound(readEnds_.begin(), readEnds_.end(), from) - readEnds_.begin());
    std::size_t s = 0;
    if (first > 0) {
        const MiniLine& before = lines_[first - 1];
        s = before.logicalStart + before.length + (before.endsWithBreak ? 2 : 0);
    }

    // Wrap until a line starts, after the changed bytes, where a former line started: from
    // there on every line is the former one, moved by delta.
    std::vector<MiniLine> fresh;
    std::vector<std::size_t> freshReadEnds;
    std::vector<std::size_t> freshViewStarts;
    std::string piece;
    const std::size_t viewFrom = viewStarts_[first];
    std::size_t last = first; // first former line that is kept
    for (;;) {
        if (s >= newTo) {
            const std::size_t was = shifted(s, -delta);
            while (last < oldCount && lines_[last].logicalStart < was) ++last;
            if (last < oldCount && lines_[last].logicalStart == was) break;
        }
        if (s == newSize) {
            last = oldCount;
            break;
        }
        const Wrapped w = wrapLine(s);
        fresh.push_back({s, w.end - s, w.endsWithBreak});
        freshReadEnds.push_back(w.readEnd);
        freshViewStarts.push_back(viewFrom + piece.size());
        appendViewLine(piece, fresh.back());
        s = w.next;
    }

    const std::size_t viewTo = viewStarts_[last];
    const std::ptrdiff_t viewDelta =
        static_cast<std::ptrdiff_t>(piece.size()) - static_cast<std::ptrdiff_t>(viewTo - viewFrom);
    view_.replace(viewFrom, viewTo - viewFrom, piece);

    splice(lines_, first, last, fresh);
    splice(readEnds_, first, last, freshReadEnds);
    splice(viewStarts_, first, last, freshViewStarts); // the sentinel stays behind them
    for (std::size_t i = first + fresh.size(); i < lines_.size(); ++i) {
        lines_[i].logicalStart = shifted(lines_[i].logicalStart, delta);
        readEnds_[i] = shifted(readEnds_[i], delta);
    }
    for (std::size_t i = first + fresh.size(); i < viewStarts_.size(); ++i)
        viewStarts_[i] = shifted(viewStarts_[i], viewDelta);
    logicalSize_ = newSize;
}

void MiniEditModel::replace(std::size_t pos, std::size_t count, std::string_view bytes) {
    if (count == 0 && bytes.empty()) return;
    logical_.replace(pos, count, bytes);
    relayout(pos, pos + bytes.size());
}

void MiniEditModel::setLogical(std::string text) {
    if (text == logical_) return;
    // Only the bytes between the common beginning and the common end changed.
    const std::size_t shorter = std::min(text.size(), logical_.size());
    std::size_t head = 0;
    while (head < shorter && text[head] == logical_[head]) ++head;
    std::size_t tail = 0;
    while (tail < shorter - head &&
           text[text.size() - 1 - tail] == logical_[logical_.size() - 1 - tail])
        ++tail;
    logical_ = std::move(text);
    relayout(head, logical_.size() - tail);
}

void MiniEditModel::clear() {
    logical_.clear();
    view_.clear();
    stale_ = true;
}

MiniEditModel::Caret MiniEditModel::mapViewCaret(std::int64_t viewOffset) const {
    const std::size_t n = lines_.size();
    const std::size_t p = static_cast<std::size_t>(std::max<std::int64_t>(viewOffset, 0));
    if (p >= view_.size()) {
        const bool onLastLine = n > 0 && !lines_.back().endsWithBreak;
        return {toSigned(onLastLine ? n - 1 : n), toSigned(logical_.size())};
    }
    const std::size_t i = static_cast<std::size_t>(
        std::upper_bound(viewStarts_.begin(), viewStarts_.begin() + static_cast<std::ptrdiff_t>(n),
                         p) -
        viewStarts_.begin() - 1);
    const MiniLine& line = lines_[i];
    const std::size_t fromLeft = std::min(p - viewStarts_[i], line.length + 1);
    const std::size_t c = fromLeft > line.length ? 0 : fromLeft; // inside CR LF: the left end
    return {toSigned(i), toSigned(line.logicalStart + line.length - c)};
}

std::int64_t MiniEditModel::viewOffsetOf(std::int64_t logicalOffset) const {
    const std::size_t x = static_cast<std::size_t>(
        std::clamp<std::int64_t>(logicalOffset, 0, toSigned(logical_.size())));
    std::size_t v = 0;
    if (!lines_.empty()) {
        const auto after = std::upper_bound(
            lines_.begin(), lines_.end(), x,
            [](std::size_t value, const MiniLine& line) { return value < line.logicalStart; });
        const std::size_t i = static_cast<std::size_t>(after - lines_.begin()) - 1;
        const MiniLine& line = lines_[i];
        const std::size_t lineEnd = line.logicalStart + line.length;
        if (x <= lineEnd)
            v = viewStarts_[i] + lineEnd - x;
        else if (line.endsWithBreak && x >= lineEnd + 2)
            v = viewStarts_[i + 1]; // after the final CR LF
        else
            v = viewStarts_[i];
    }
    return toSigned(std::min(v, view_.size()));
}

void MiniEditModel::feed(std::string_view visualLine) {
    std::string line(visualLine.rbegin(), visualLine.rend());
    if (logical_.empty()) line += "\r\n";
    replace(logical_.size(), 0, line);
}

void MiniEditModel::insertAt(std::int64_t logicalOffset, std::string_view bytes) {
    const std::string copy(bytes); // the bytes may come from this model's own text
    const auto pos = static_cast<std::size_t>(
        std::clamp<std::int64_t>(logicalOffset, 0, toSigned(logical_.size())));
    replace(pos, 0, copy);
}

MiniEditModel::TypeResult MiniEditModel::type(Caret caret, unsigned char key, int r,
                                              bool& lastKeyHebrew) {
    const std::int64_t size = toSigned(logical_.size());
    const std::int64_t x = std::clamp<std::int64_t>(caret.offset, 0, kCaretLimit);
    const std::size_t at = static_cast<std::size_t>(std::min(x, size));

    // What changes, decided before anything is changed.
    std::size_t removeFrom = 0;
    std::size_t removeCount = 0;
    std::string insert;
    if (key == kBackspace) {
        if (x > 0 && x <= size) {
            const char before = logical_[at - 1];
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
    } else if (key == kEnter) {
        insert = "\r\n";
        r = 0;
    }
    if (key == kSpace && lastKeyHebrew)
        r = 1;
    else
        lastKeyHebrew = false;
    if (r > 0) {
        lastKeyHebrew = true;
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
