// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/miniedit_check.h"

namespace zemba {

namespace {

// Audits a text model by rebuilding what it should hold from its logical text and comparing. One
// walk over the lines tracks a position in the text and grows an expected view, so a failure names
// the zero-based line where it first shows. The whole view, slices of it and the table's closing
// entry are compared next, and last a second model wrapped from scratch.
std::string at(const char* what, std::size_t line) {
    return std::string(what) + " (line " + std::to_string(line) + ")";
}

} // namespace

// `width` must give the advances the model was wrapped with, or the fresh wrap near the end can
// differ for a sound model.
std::string miniEditInconsistency(const MiniEditModel& model, const ByteWidth& width) {
    const std::string text = model.logical();
    const auto& lines = model.lines();
    const std::size_t count = lines.size();
    const auto advance = [&width](char c) {
        const double w = width ? width(static_cast<unsigned char>(c)) : 0.0;
        return w >= 0 ? w : 0.0; // also turns NaN into 0
    };

    std::string view;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const MiniLine& line = lines[i];
        if (line.logicalStart != pos) return at("a gap or an overlap before the line", i);
        // Subtracting keeps the sum from overflowing; `pos` never exceeds the text size, so the
        // difference cannot wrap round.
        if (line.length > text.size() - pos) return at("the line runs past the text", i);
        const std::size_t end = pos + line.length;
        if (model.lineStart(i) != static_cast<std::int64_t>(view.size()))
            return at("the table's start is not where the line's view starts", i);
        // Reverse iterators copy bytes `end - 1` down to `pos`. For "cba\r\ned" the view becomes
        // "abc\r\nde\r\n", with line starts 0 and 5 and ends 5 and 9.
        view.append(text.rbegin() + static_cast<std::ptrdiff_t>(text.size() - end),
                    text.rbegin() + static_cast<std::ptrdiff_t>(text.size() - pos));
        view += "\r\n";
        if (model.lineEnd(i) != static_cast<std::int64_t>(view.size()))
            return at("the table's end is not where the line's view ends", i);

        // Looking one byte beyond `k` also catches a line that ends between a CR and its LF.
        for (std::size_t k = pos; k < end; ++k)
            if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')
                return at("a CR LF inside the line", i);
        const bool breakFollows = text.compare(end, 2, "\r\n") == 0;
        if (line.endsWithBreak != breakFollows)
            return at(breakFollows ? "a CR LF after the line that does not end it"
                                   : "the line ends with a break that is not there",
                      i);
        const std::size_t next = end + (breakFollows ? 2 : 0);
        // The last line is exempt, since no wrap follows it; its width is left to the fresh wrap
        // below.
        if (!line.endsWithBreak && i + 1 < count) {
            if (line.length == 0) return at("an empty line that wraps", i);
            if (text[next] == ' ') return at("the line after a wrap starts with a blank", i);
            std::size_t kept = end;
            while (kept > pos && text[kept - 1] == ' ') --kept;
            double used = 0;
            for (std::size_t k = pos; k < kept; ++k) used += advance(text[k]);
            // The negated test also fails when the view width is NaN.
            if (kept - pos > 1 && !(used <= model.viewWidth()))
                return at("a wrapped line wider than the view", i);
        }
        pos = next;
    }
    if (pos != text.size()) return "the lines end before the text does";
    if (model.view() != view) return "the view is not the lines reversed";
    // Parts of the view: each line with its break, and a few bytes from inside it on, which
    // reach into the break and the next line where the line is short.
    for (std::size_t i = 0; i < count; ++i) {
        const auto start = static_cast<std::size_t>(model.lineStart(i));
        const auto end = static_cast<std::size_t>(model.lineEnd(i));
        // Every line's view has at least its CR LF, so `start + 1` stays inside the view.
        if (model.view(start, end - start) != view.substr(start, end - start) ||
            model.view(start + 1, 4) != view.substr(start + 1, 4))
            return at("a part of the view differs from the whole view", i);
    }
    const auto sentinel = static_cast<std::int64_t>(view.size());
    if (model.lineStart(count) != sentinel || model.lineEnd(count) != sentinel)
        return "the table past the last line is not the view's end";

    // Catches state left stale by edits that the walk above would accept, such as a line wrapped
    // too early.
    MiniEditModel fresh(width, model.viewWidth());
    fresh.setLogical(text);
    if (fresh.lines() != lines) return "the lines differ from a fresh wrap of the text";
    // The lines are equal by now, so both tables can be read up to and including the entry past
    // the last line.
    for (std::size_t i = 0; i <= count; ++i)
        if (fresh.lineStart(i) != model.lineStart(i) || fresh.lineEnd(i) != model.lineEnd(i))
            return at("the table differs from a fresh build", i);
    return {};
}

} // namespace zemba
