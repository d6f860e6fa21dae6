// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirrorview.h"

#include "clipboard.h"
#include "core/readingorder.h"
#include "errorreport.h"

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zemba {

namespace {
// Shows a model's text read-only and right-aligned, and lets the user move a caret and select in
// it. Offsets into the view text are the common currency: they are turned into a line and column,
// then into pixels for painting and the mouse, or into reading offsets for assistive technology.
// The caret, the selection's anchor and the top line are shared by nearly all of it, and changes
// of the caret go through setCaret or moveCaret, which clamp, scroll and repaint. The text belongs
// to the model, so whoever changes it must call textChanged afterwards. Keys and clicks that
// concern the owner leave through its callbacks.
constexpr int kMargin = 3;

// What a view shows until it is given its text.
const MiniEditModel& emptyModel() {
    // Built on first use and kept until the program ends, so its address can stand in model_ for
    // as long as a view has no other.
    static const MiniEditModel empty([](unsigned char) { return 0.0; }, 1);
    return empty;
}
} // namespace

// Starting from the empty model keeps model_ non-null, which the methods below rely on without
// testing it.
MirrorView::MirrorView(QWidget* parent) : ByteField(parent), model_(&emptyModel()) {}

void MirrorView::setModel(const MiniEditModel& model) {
    // The address is kept, not a copy: the model must outlive its use here.
    model_ = &model;
    textChanged();
}

double MirrorView::textWidth() const {
    // At least 1, even when the margins take up the whole width, so line breaking never gets a
    // zero or negative width.
    return std::max(1, width() - 2 * kMargin);
}

std::int64_t MirrorView::viewSize() const {
    return static_cast<std::int64_t>(model_->viewSize());
}

std::size_t MirrorView::shownLines() const {
    const auto n = model_->lineCount();
    // The line table is used when its end agrees with the size of the text. Otherwise, as after a
    // clear that leaves the old line count standing, there are no lines, and the view acts as one
    // empty line.
    return model_->lineStart(n) == viewSize() ? n : 0;
}

std::int64_t MirrorView::lineStartOf(std::size_t line) const {
    // Line number shownLines() is valid throughout: it is the empty line after the text, starting
    // at viewSize() with length 0. Larger numbers give the same answer.
    return line < shownLines() ? model_->lineStart(line) : viewSize();
}

std::int64_t MirrorView::lineLength(std::size_t line) const {
    return line < shownLines() ? static_cast<std::int64_t>(model_->line(line).length) : 0;
}

std::string MirrorView::lineBytes(std::size_t line) const {
    // The bytes come without the line break, and empty for the line after the text.
    return model_->view(static_cast<std::size_t>(lineStartOf(line)),
                        static_cast<std::size_t>(lineLength(line)));
}

std::size_t MirrorView::lineOf(std::int64_t offset) const {
    const std::size_t n = shownLines();
    if (n == 0 || offset <= 0) return 0;
    // The last line whose start is at or before the offset; the empty line after the text
    // starts at its end.
    if (offset >= viewSize()) return n;
    // By now the offset lies strictly inside the text and there is at least one line, so the
    // model's lookup has a line to find.
    return model_->lineAtView(static_cast<std::size_t>(offset));
}

qreal MirrorView::lineLeft(std::size_t line) const {
    return lineLeft(lineBytes(line));
}

qreal MirrorView::lineLeft(const std::string& bytes) const {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // The left edge follows from the line's own width: in a view 300 wide, a line of 100 starts at
    // 300 - 3 - 100 = 197. An empty line starts at the right margin.
    return width() - kMargin - glyphs().width(b, bytes.size());
}

qreal MirrorView::xOf(std::int64_t offset) const {
    const std::size_t line = lineOf(offset);
    const std::int64_t start = lineStartOf(line);
    // An offset within the line break is drawn at the line's end, since the column stops at the
    // line's length.
    const std::int64_t column = std::clamp<std::int64_t>(offset - start, 0, lineLength(line));
    const std::string bytes = lineBytes(line);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    return lineLeft(bytes) + glyphs().width(b, static_cast<std::size_t>(column));
}

std::int64_t MirrorView::offsetInLine(std::size_t line, qreal x) const {
    const std::int64_t start = lineStartOf(line), length = lineLength(line);
    const std::string bytes = lineBytes(line);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    qreal left = lineLeft(bytes);
    for (std::int64_t i = 0; i < length; ++i) {
        const qreal a = glyphs().advance(b[i]);
        // The nearer edge of a glyph wins. With two glyphs of width 10 starting at 80, x = 84
        // gives column 0, x = 85 gives column 1, and x = 95 or more falls through to the end of
        // the line.
        if (x < left + a / 2) return start + i;
        left += a;
    }
    return start + length;
}

QPointF MirrorView::caretPoint() const {
    // The row is counted from top_, so a caret scrolled out above has a negative row and lands
    // outside the widget.
    return {xOf(caret_), (static_cast<qreal>(lineOf(caret_)) - top_) * lineHeight() + kMargin};
}

std::int64_t MirrorView::offsetAt(QPointF point) const {
    const std::size_t n = shownLines();
    const auto row =
        static_cast<std::int64_t>(std::floor((point.y() - kMargin) / lineHeight())) + top_;
    // The empty line after the last break can be reached as well.
    const std::size_t line =
        static_cast<std::size_t>(std::clamp<std::int64_t>(row, 0, static_cast<std::int64_t>(n)));
    return offsetInLine(line, point.x());
}

QByteArray MirrorView::selectedBytes() const {
    return QByteArray::fromStdString(model_->view(static_cast<std::size_t>(selectionStart()),
                                                  static_cast<std::size_t>(selectionLength())));
}

void MirrorView::setCaret(std::int64_t offset) {
    // Caret and anchor move together, which drops any selection.
    caret_ = anchor_ = std::clamp<std::int64_t>(offset, 0, viewSize());
    ensureCaretVisible();
    caretMoved();
    update();
    tellAssistiveTechnology();
}

void MirrorView::selectAll() {
    // The anchor is set first because moveCaret, when extending, leaves it as it is. The caret
    // ends after the text, so the view scrolls there.
    anchor_ = 0;
    moveCaret(viewSize(), true);
}

void MirrorView::textChanged() {
    textVersionChanged();
    // Offsets are kept as numbers and just cut to the new size; they don't follow the text they
    // stood in. An owner that wants the caret elsewhere places it after this call.
    caret_ = std::clamp<std::int64_t>(caret_, 0, viewSize());
    anchor_ = std::clamp<std::int64_t>(anchor_, 0, viewSize());
    top_ = std::clamp(top_, 0, static_cast<int>(shownLines()));
    update();
    tellAssistiveTechnology();
}

void MirrorView::moveCaret(std::int64_t offset, bool extend) {
    // Callers may pass an offset one step outside the text, such as -1 from the Left key at the
    // start; it is clamped before the scrolling below looks up its line.
    caret_ = std::clamp<std::int64_t>(offset, 0, viewSize());
    if (!extend) anchor_ = caret_;
    ensureCaretVisible();
    caretMoved();
    update();
    tellAssistiveTechnology();
}

// ---------------------------------------------------------------- read aloud

int MirrorView::readingLength() const {
    // The start of the line after the last equals the length of everything before it, line breaks
    // included.
    return readingStartOf(shownLines());
}

std::size_t MirrorView::lineOfReading(int offset) const {
    // The last line that starts at or before the offset.
    std::size_t low = 0, high = shownLines();
    while (low < high) {
        // Rounded up so that the search ends: with low 3 and high 4, rounding down would give 3
        // again and low = mid would change nothing.
        const std::size_t mid = (low + high + 1) / 2;
        if (readingStartOf(mid) <= offset)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

std::optional<std::string> MirrorView::linesAsShown() const {
    // Without shown lines the answer is an empty string, not an empty optional.
    return shownLines() > 0 ? model_->view() : std::string();
}

std::u16string MirrorView::readingText(int from, int to) const {
    from = std::clamp(from, 0, readingLength());
    to = std::clamp(to, from, readingLength());
    std::u16string out;
    for (std::size_t line = lineOfReading(from); line < shownLines(); ++line) {
        const int start = readingStartOf(line);
        if (start >= to) break;
        // Each line is put in reading order by itself, and its break counts as one character,
        // whatever the view text holds there.
        std::u16string text = ReadingText(lineBytes(line)).text() + u'\n';
        // The cuts take effect in the first and last lines of the range. For a line starting at 10
        // and a range 12 to 14, a is 2 and b is 4, so two characters are added.
        const int a = std::max(from - start, 0);
        const int b = std::min(to - start, static_cast<int>(text.size()));
        out.append(text, static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
    }
    return out;
}

int MirrorView::readingOf(std::int64_t viewOffset) const {
    const std::size_t line = lineOf(viewOffset);
    if (line >= shownLines()) return readingLength();
    const auto column =
        std::clamp<std::int64_t>(viewOffset - lineStartOf(line), 0, lineLength(line));
    return readingStartOf(line) +
           ReadingText(lineBytes(line)).readingCaretOf(static_cast<int>(column));
}

std::int64_t MirrorView::viewOf(int readingOffset) const {
    const std::size_t line = lineOfReading(readingOffset);
    if (line >= shownLines()) return viewSize();
    // An offset on the line break counts as the caret position after the line's last character in
    // reading order.
    const int column =
        std::min(readingOffset - readingStartOf(line), static_cast<int>(lineLength(line)));
    return lineStartOf(line) + ReadingText(lineBytes(line)).visualCaretOf(column);
}

std::pair<int, int> MirrorView::readingSelection() const {
    if (selectionLength() == 0) return {readingCaret(), readingCaret()};
    const std::int64_t s0 = selectionStart(), s1 = s0 + selectionLength();
    const std::size_t first = lineOf(s0), last = lineOf(s1);
    // Within one line the two ends can't be mapped separately: reading order runs against the
    // shown order, so the line's ReadingText works out the span as a whole. Across lines each end
    // is mapped by itself.
    if (first == last && first < shownLines()) {
        const auto span = ReadingText(lineBytes(first))
                              .readingSpanOf(static_cast<int>(s0 - lineStartOf(first)),
                                             static_cast<int>(s1 - lineStartOf(first)));
        return {readingStartOf(first) + span.first, readingStartOf(first) + span.second};
    }
    return {readingOf(s0), readingOf(s1)};
}

void MirrorView::setReadingSelection(int from, int to) {
    from = std::clamp(from, 0, readingLength());
    to = std::clamp(to, from, readingLength());
    const std::size_t line = lineOfReading(from);
    if (from == to || line >= shownLines()) {
        setCaret(viewOf(from));
        return;
    }
    std::int64_t left = viewOf(from), right = viewOf(to);
    // The last selected character is at to - 1. Testing it, not to, keeps a range that ends with
    // the line's break within this line.
    if (lineOfReading(to - 1) == line) {
        // Within one line: its bytes of those characters, and any between them as shown.
        const ReadingText reading(lineBytes(line));
        const int start = readingStartOf(line);
        // These start as an inverted range, so if the loop meets no character, as when just the
        // break is selected, a < b fails and the mapped ends stay. Characters shown at 7, 6 and 5
        // give a = 5 and b = 8.
        int a = reading.size(), b = 0;
        for (int i = from - start; i < std::min(to - start, reading.size()); ++i) {
            a = std::min(a, reading.visualIndexOf(i));
            b = std::max(b, reading.visualIndexOf(i) + 1);
        }
        if (a < b) left = lineStartOf(line) + a, right = lineStartOf(line) + b;
    }
    // The two ends may come out in either order; the caret goes to the greater, and the anchor
    // must be set before moveCaret extends from it.
    anchor_ = std::min(left, right);
    moveCaret(std::max(left, right), true);
}

QRect MirrorView::readingCharacterRect(int offset) const {
    if (offset < 0 || offset >= readingLength()) return {};
    const std::size_t line = lineOfReading(offset);
    const int column = offset - readingStartOf(line);
    const qreal top = (static_cast<qreal>(line) - top_) * lineHeight() + kMargin;
    if (column >= lineLength(line)) // the line break, at the line's left end
        return QRectF(lineLeft(line), top, 1, lineHeight()).toAlignedRect();
    const std::int64_t at = lineStartOf(line) + ReadingText(lineBytes(line)).visualIndexOf(column);
    // The box spans the two edges of the byte's cell as shown, wherever reading order put the
    // character.
    const qreal left = xOf(at), right = xOf(at + 1);
    return QRectF(left, top, right - left, lineHeight()).toAlignedRect();
}

int MirrorView::visibleLines() const {
    // Counts whole lines, and at least one so that paging still moves in a very low view: height
    // 100 with lines of 16 gives 94 / 16, so 5.
    return std::max(1, static_cast<int>((height() - 2 * kMargin) / lineHeight()));
}

void MirrorView::ensureCaretVisible() {
    const int line = static_cast<int>(lineOf(caret_));
    if (line < top_)
        top_ = line;
    else if (line >= top_ + visibleLines())
        top_ = line - visibleLines() + 1;
}

void MirrorView::navigate(int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const std::size_t line = lineOf(caret_);
    const std::int64_t start = lineStartOf(line), end = start + lineLength(line);
    const std::int64_t size = viewSize();
    switch (key) {
    case vk::Left: // over a line break in one step, as a multi-line field does
        moveCaret(caret_ == start && line > 0 ? lineStartOf(line - 1) + lineLength(line - 1)
                                              : caret_ - 1,
                  shift);
        break;
    case vk::Right:
        // From the line after the text, the next start is again viewSize(), so the caret stays
        // there.
        moveCaret(caret_ >= end ? std::min(size, lineStartOf(line + 1)) : caret_ + 1, shift);
        break;
    case vk::Up:
    case vk::Down:
    case vk::PageUp:
    case vk::PageDown: {
        const int step = (key == vk::Up || key == vk::Down) ? 1 : visibleLines();
        const auto target =
            static_cast<std::int64_t>(line) + ((key == vk::Up || key == vk::PageUp) ? -step : step);
        const auto to = static_cast<std::size_t>(
            std::clamp<std::int64_t>(target, 0, static_cast<std::int64_t>(shownLines())));
        // The column is found from the caret's present x, and no earlier x is remembered: after
        // passing a short line, the next step starts from where the caret landed in it.
        moveCaret(offsetInLine(to, xOf(caret_)), shift);
        break;
    }
    case vk::Home: moveCaret(ctrl ? 0 : start, shift); break;
    case vk::End: moveCaret(ctrl ? size : end, shift); break;
    case vk::Insert:
        if (ctrl && selectionLength() > 0) putBytesOnClipboard(selectedBytes());
        break;
    default: break;
    }
}

bool MirrorView::event(QEvent* e) {
    // The view keeps its own copy and paste keys (the paste goes into the Mini-edit, where the
    // user is looking, not into the main line); the main menu's other shortcuts, which also
    // work in this window, go to the menu.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which
            // reaches keyDown, instead of triggering a shortcut.
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

bool MirrorView::keyDown(int key, Qt::KeyboardModifiers modifiers, const QKeyEvent& e) {
    if (e.matches(QKeySequence::Copy)) {
        if (selectionLength() > 0) putBytesOnClipboard(selectedBytes());
        return false;
    }
    if (e.matches(QKeySequence::Paste)) {
        if (onPaste) onPaste();
        return false;
    }
    navigate(key, modifiers);
    // The result is true for every key but copy and paste, whether or not navigate acted on it.
    return true;
}

void MirrorView::character(unsigned char key) {
    if (key != 0) QApplication::beep(); // the view is read-only
}

void MirrorView::keyUp(int, Qt::KeyboardModifiers) {
    if (onKeyUp) onKeyUp();
}

void MirrorView::mouseUp(const QMouseEvent& e, bool selecting) {
    // The end of a selecting drag counts as a click whichever button is reported, so the owner can
    // map the caret again.
    if ((selecting || e.button() == Qt::LeftButton) && onClick) guarded([&] { onClick(); });
}

void MirrorView::wheelEvent(QWheelEvent* e) {
    // A usual wheel notch reports 120, which makes three lines; turning away from the user is
    // positive and lowers top_. The caret stays where it is, even out of sight.
    const int steps = e->angleDelta().y() / 40;
    top_ = std::clamp(top_ - steps, 0, std::max(0, static_cast<int>(shownLines()) - 1));
    update();
}

void MirrorView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const std::size_t n = shownLines();
    std::string bytes;
    const std::int64_t s0 = selectionStart(), s1 = s0 + selectionLength();
    std::vector<qreal> xs;
    // One line more than fits whole, so that a line cut off by the bottom edge is drawn too.
    const int last = std::min<int>(static_cast<int>(n), top_ + visibleLines() + 1);
    for (int row = top_; row < last; ++row) {
        const auto line = static_cast<std::size_t>(row);
        const std::int64_t start = lineStartOf(line), length = lineLength(line);
        bytes = lineBytes(line);
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        // One more than the bytes, for the right edge of the last glyph.
        xs.resize(static_cast<std::size_t>(length) + 1);
        const qreal left =
            width() - kMargin - glyphs().place(b, static_cast<std::size_t>(length), xs.data());
        const qreal top = kMargin + (row - top_) * lineHeight();
        // The selection's part of the line: the offsets are clamped to it.
        const auto column = [&](std::int64_t offset) {
            // For a line from 20 with length 10, a selection of 25 to 40 gives columns 5 and 10. A
            // line wholly outside the selection gets two equal columns, so none of it is marked.
            return static_cast<int>(std::clamp(offset - start, std::int64_t{0}, length));
        };
        drawBytesWithSelection(p, b, static_cast<int>(length), xs.data(),
                               QPointF(left, std::round(top + glyphs().ascent())), column(s0),
                               column(s1), top, lineHeight());
    }
    // Drawn after the text so it lies on top, and outside the loop so an empty view has a caret as
    // well.
    if (caretShown()) {
        const QPointF c = caretPoint();
        drawCaret(p, c.x(), c.y(), lineHeight());
    }
}

} // namespace zemba
