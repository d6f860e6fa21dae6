// SPDX-License-Identifier: GPL-3.0-or-later
#include "byteedit.h"

#include "core/sharedends.h"

#include "clipboard.h"
#include "core/pastetext.h"
#include "core/webhebrew.h"
#include "errorreport.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

namespace zemba {

namespace {
constexpr int kFrame = 2;  // sunken border
constexpr int kMargin = 2; // between border and text

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}
} // namespace

ByteEdit::ByteEdit(QWidget* parent) : ByteField(parent) {}

// The glyphs are not looked up before they are needed.
void ByteEdit::fontChanged() {
    knownBlocks_ = 1;
    widthKnown_ = false;
    ensureCaretVisible();
    updateGeometry();
}

qreal ByteEdit::widthOf(const QByteArray& bytes) const {
    return std::accumulate(bytes.cbegin(), bytes.cend(), qreal(0),
                           [this](qreal w, char b) { return w + advanceOf(b); });
}

qreal ByteEdit::widthOfText(int from, int to) const {
    qreal w = 0;
    for (int i = from; i < to; ++i) w += advanceOf(byteAt(i));
    return w;
}

qreal ByteEdit::lineWidth() const {
    if (!widthKnown_) {
        lineWidth_ = widthOfText(0, textSize());
        widthKnown_ = true;
    }
    return lineWidth_;
}

// ---------------------------------------------------------------- text and selection

QByteArray ByteEdit::text() const {
    if (joined_.isNull() && !text_.empty()) {
        joined_ = QByteArray(textSize(), Qt::Uninitialized);
        text_.copy(0, text_.size(), joined_.data());
    }
    return joined_;
}

QByteArray ByteEdit::midText(int start, int length) const {
    const int n = textSize();
    start = std::clamp(start, 0, n);
    length = std::clamp(length, 0, n - start);
    QByteArray bytes(length, Qt::Uninitialized);
    text_.copy(static_cast<std::size_t>(start), static_cast<std::size_t>(length), bytes.data());
    return bytes;
}

void ByteEdit::setText(const QByteArray& text) {
    // Only the part between what the two texts have in common at either end changes.
    const auto shared = sharedEnds(text_, text);
    if (!shared) return; // an equal text: nothing happens
    const int head = static_cast<int>(shared->first), tail = static_cast<int>(shared->second);
    replaceBytes(head, textSize() - head - tail,
                 text.sliced(head, static_cast<int>(text.size()) - head - tail));
    joined_ = text; // what text() would join: shared, not copied
    anchor_ = cursor_ = 0;
    scroll_ = 0;
    textChanged();
}

void ByteEdit::writeText(int start, int removed, const QByteArray& bytes) {
    const int n = textSize();
    start = std::clamp(start, 0, n);
    removed = std::clamp(removed, 0, n - start);
    if (removed == bytes.size() && text_.equals(static_cast<std::size_t>(start), view(bytes)))
        return; // an equal text: nothing happens, as with setText
    replaceBytes(start, removed, bytes);
    anchor_ = cursor_ = 0;
    scroll_ = 0;
    textChanged();
}

void ByteEdit::replaceBytes(int start, int removed, const QByteArray& bytes) {
    textVersionChanged();
    change_ = {start, removed, static_cast<int>(bytes.size())};
    if (widthKnown_) lineWidth_ += widthOf(bytes) - widthOfText(start, start + removed);
    // The gap moves to the edit: only the bytes between it and the previous edit move.
    text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(removed), view(bytes));
    joined_ = QByteArray();
    knownBlocks_ = std::min(knownBlocks_, start / kBlock + 1);
}

void ByteEdit::setSelStart(int index) {
    const int n = textSize();
    anchor_ = cursor_ = std::clamp(index, 0, n);
    ensureCaretVisible();
    caretMoved();
    updateText();
}

void ByteEdit::setSelection(int start, int length) {
    const int n = textSize();
    anchor_ = std::clamp(start, 0, n);
    cursor_ = std::clamp(start + length, 0, n);
    ensureCaretVisible();
    updateText();
}

void ByteEdit::setSelText(const QByteArray& bytes) {
    replaceRange(selStart(), selLength(), bytes, selStart() + static_cast<int>(bytes.size()));
}

void ByteEdit::replaceRange(int start, int length, const QByteArray& bytes, int caretAfter) {
    if (length == 0 && bytes.isEmpty()) {
        setSelStart(caretAfter);
        return;
    }
    replaceBytes(start, length, bytes);
    anchor_ = cursor_ = std::clamp(caretAfter, 0, textSize());
    textChanged();
}

void ByteEdit::textChanged() {
    ensureCaretVisible();
    caretMoved();
    updateText();
    if (onChange) onChange();
}

// The text, the selection or the caret changed: the border stays as it is.
void ByteEdit::updateText() {
    if (key_.depth > 0) return; // drawn when the key is done
    update(QRect(kFrame, kFrame, width() - 2 * kFrame, height() - 2 * kFrame));
    tellAssistiveTechnology();
}

void ByteEdit::keyPressEvent(QKeyEvent* e) {
    beginKey();
    ByteField::keyPressEvent(e);
    endKey();
}

void ByteEdit::keyReleaseEvent(QKeyEvent* e) {
    beginKey();
    ByteField::keyReleaseEvent(e);
    endKey();
}

void ByteEdit::beginKey() {
    if (key_.depth++ > 0) return;
    key_.textVersion = textVersion();
    key_.scroll = scroll_;
    key_.selLength = selLength();
    key_.caretX = caretX();
}

void ByteEdit::endKey() {
    if (--key_.depth > 0) return;
    // The field is drawn again once for all the key changed. Moving the pixels already drawn
    // where the line moved and drawing only the new glyphs was tried: it executes fewer
    // instructions but costs the program and the X server more time (an extra copy request a
    // key), so the content is drawn whole.
    const bool changed = key_.textVersion != textVersion() || key_.scroll != scroll_ ||
                         key_.selLength != selLength() || key_.caretX != caretX();
    if (changed) updateText();
}

void ByteEdit::copySelection() const {
    if (selLength() > 0) putBytesOnClipboard(selectedBytes());
}

void ByteEdit::paste() {
    const auto pasted = pasteFromClipboard(PasteField::Line);
    if (!pasted) return;
    setSelText(QByteArray::fromStdString(pasted->bytes));
    showNote(pasteNote(*pasted));
}

// ---------------------------------------------------------------- read aloud

const ReadingText& ByteEdit::reading() const {
    if (!reading_ || readingVersion_ != textVersion()) {
        reading_.emplace(view(text()));
        readingVersion_ = textVersion();
    }
    return *reading_;
}

std::u16string ByteEdit::readingText(int from, int to) const {
    const std::u16string& all = reading().text();
    from = std::clamp(from, 0, textSize());
    to = std::clamp(to, from, textSize());
    return all.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

std::pair<int, int> ByteEdit::readingSelection() const {
    return reading().readingSpanOf(selStart(), selStart() + selLength());
}

void ByteEdit::setReadingSelection(int from, int to) {
    const ReadingText& r = reading();
    from = std::clamp(from, 0, r.size());
    to = std::clamp(to, from, r.size());
    if (from == to) {
        setSelStart(r.visualCaretOf(from));
        return;
    }
    // The bytes of those characters, and any between them as shown.
    int left = textSize(), right = 0;
    for (int i = from; i < to; ++i) {
        left = std::min(left, r.visualIndexOf(i));
        right = std::max(right, r.visualIndexOf(i) + 1);
    }
    setSelection(left, right - left);
}

QRect ByteEdit::readingCharacterRect(int offset) const {
    if (offset < 0 || offset >= textSize()) return {};
    const int i = reading().visualIndexOf(offset);
    const qreal left = xOfIndex(i), right = xOfIndex(i + 1);
    return QRectF(left, kFrame, right - left, height() - 2 * kFrame).toAlignedRect();
}

int ByteEdit::readingOffsetAt(QPoint point) const {
    if (textSize() == 0) return -1;
    int i = indexAt(point.x());
    if (i == textSize() || (i > 0 && xOfIndex(i) > point.x())) --i; // the byte under x
    return reading().readingIndexOf(i);
}

bool ByteEdit::replaceReading(int from, int to, const QString& text) {
    // The line is read again with the text written in, and shown as a paste would show that.
    const std::u16string& before = reading().text();
    from = std::clamp(from, 0, textSize());
    to = std::clamp(to, from, textSize());
    const std::u16string written(reinterpret_cast<const char16_t*>(text.utf16()),
                                 static_cast<std::size_t>(text.size()));
    const std::u16string after = before.substr(0, static_cast<std::size_t>(from)) + written +
                                 before.substr(static_cast<std::size_t>(to));
    auto line = pasteForField(toUtf8(after), PasteEncoding::Utf8, PasteField::Line);
    if (line.status != PastedText::Status::Ok) return false;
    const int caret = from + static_cast<int>(written.size());
    if (ReadingText(line.bytes).text() == after) {
        setText(QByteArray::fromStdString(line.bytes));
        setSelStart(reading().visualCaretOf(caret));
        return true;
    }
    // A line that would not read back so: the text is pasted where the caret would be.
    auto pasted = pasteForField(text.toStdString(), PasteEncoding::Utf8, PasteField::Line);
    setReadingSelection(from, to);
    setSelText(QByteArray::fromStdString(pasted.bytes));
    return true;
}

// ---------------------------------------------------------------- keys

bool ByteEdit::keyDown(int key, Qt::KeyboardModifiers modifiers, const QKeyEvent&) {
    if (onKeyDown) onKeyDown(key, modifiers);
    fieldKeyDown(key, modifiers);
    return true;
}

void ByteEdit::keyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (onKeyUp) onKeyUp(key, modifiers);
}

void ByteEdit::fieldKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const int n = textSize();
    switch (key) {
    case vk::Delete:
        if (selLength() > 0)
            setSelText({});
        else if (cursor_ < n)
            replaceRange(cursor_, 1, {}, cursor_);
        break;
    case vk::Left:
        if (!shift && selLength() > 0)
            moveCursor(selStart(), false);
        else
            moveCursor(cursor_ - 1, shift);
        break;
    case vk::Right:
        if (!shift && selLength() > 0)
            moveCursor(selStart() + selLength(), false);
        else
            moveCursor(cursor_ + 1, shift);
        break;
    case vk::Home: moveCursor(0, shift); break;
    case vk::End: moveCursor(n, shift); break;
    case vk::Insert: // the edit control's own copy and paste keys
        if (ctrl && !shift)
            copySelection();
        else if (shift && !ctrl)
            paste();
        break;
    default: break;
    }
}

void ByteEdit::character(unsigned char key) {
    if (key == 0 || key == kReturn) return;
    if (key == kBackspace) {
        if (selLength() > 0)
            setSelText({});
        else if (cursor_ > 0)
            replaceRange(cursor_ - 1, 1, {}, cursor_ - 1);
        return;
    }
    if (key < 0x20) return;
    setSelText(QByteArray(1, static_cast<char>(key)));
}

void ByteEdit::moveCursor(int index, bool extend) {
    cursor_ = std::clamp(index, 0, textSize());
    if (!extend) anchor_ = cursor_;
    ensureCaretVisible();
    caretMoved();
    updateText();
}

// ---------------------------------------------------------------- mouse

void ByteEdit::mouseUp(const QMouseEvent& e, bool) {
    if (onMouseUp) guarded([&] { onMouseUp(e.button(), e.modifiers(), e.position().toPoint()); });
}

void ByteEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Select the run of non-blank bytes under the pointer.
    const int at = indexAt(e->position().x());
    int start = at, end = at;
    while (start > 0 && byteAt(start - 1) != ' ') --start;
    while (end < textSize() && byteAt(end) != ' ') ++end;
    anchor_ = start;
    cursor_ = end;
    stopSelecting();
    ensureCaretVisible();
    updateText();
}

// ---------------------------------------------------------------- geometry

qreal ByteEdit::contentLeft() const {
    return kFrame + kMargin;
}

qreal ByteEdit::contentWidth() const {
    return std::max(1, width() - 2 * (kFrame + kMargin));
}

qreal ByteEdit::xFromLeftEnd(int index) const {
    const int block = index / kBlock;
    knowBlocksTo(block);
    return blockX_[static_cast<std::size_t>(block)] + widthOfText(block * kBlock, index);
}

void ByteEdit::knowBlocksTo(int block) const {
    if (block < knownBlocks_) return;
    if (static_cast<std::size_t>(block) >= blockX_.size())
        blockX_.resize(static_cast<std::size_t>(block) + 1 + blockX_.size() / 2);
    for (int k = knownBlocks_; k <= block; ++k)
        blockX_[static_cast<std::size_t>(k)] =
            blockX_[static_cast<std::size_t>(k) - 1] + widthOfText((k - 1) * kBlock, k * kBlock);
    knownBlocks_ = block + 1;
}

int ByteEdit::boundaryAtOrBefore(qreal x, qreal& at) const {
    const int n = textSize();
    // Blocks are summed on until one starts beyond x (or the line ends).
    const int lastBlock = n / kBlock;
    while (knownBlocks_ <= lastBlock && blockX_[static_cast<std::size_t>(knownBlocks_) - 1] <= x)
        knowBlocksTo(knownBlocks_);
    const auto known = blockX_.begin() + knownBlocks_;
    const auto block = static_cast<int>(std::max<std::ptrdiff_t>(
        0, std::upper_bound(blockX_.begin(), known, x) - blockX_.begin() - 1));
    int i = block * kBlock;
    qreal left = blockX_[static_cast<std::size_t>(block)];
    for (; i < n; ++i) {
        const qreal a = advanceOf(byteAt(i));
        if (left + a > x) break;
        left += a;
    }
    at = left;
    return i;
}

qreal ByteEdit::xOfIndex(int index) const {
    return contentLeft() - scroll_ + xFromLeftEnd(std::clamp(index, 0, textSize()));
}

int ByteEdit::indexAt(qreal x) const {
    const qreal t = x - contentLeft() + scroll_;
    qreal left = 0;
    const int i = boundaryAtOrBefore(t, left);
    if (i >= textSize()) return textSize();
    const qreal right = left + advanceOf(byteAt(i));
    return (right - t) < (t - left) ? i + 1 : i; // the nearer boundary; the left one on a tie
}

void ByteEdit::ensureCaretVisible() {
    const qreal w = contentWidth();
    const qreal total = lineWidth();
    const qreal cx = xFromLeftEnd(cursor_);
    if (total <= w) {
        scroll_ = 0;
        return;
    }
    // Jump by a third of the width when the caret leaves the field, as edit controls do, by a
    // whole number of pixels.
    if (cx < scroll_)
        scroll_ = std::max<qreal>(0, std::round(cx - w / 3));
    else if (cx > scroll_ + w - 1)
        scroll_ = std::min(total - w + 1, std::round(cx - 2 * w / 3));
    scroll_ = std::clamp<qreal>(scroll_, 0, std::max<qreal>(0, total - w + 1));
}

QSize ByteEdit::sizeHint() const {
    const int h = static_cast<int>(std::ceil(glyphs().lineHeight())) + 2 * (kFrame + kMargin);
    return {100, h};
}

void ByteEdit::resizeEvent(QResizeEvent*) {
    ensureCaretVisible();
}

void ByteEdit::caretBlinked() {
    const int x = static_cast<int>(std::floor(caretX()));
    update(x - 1, kFrame, 3, height() - 2 * kFrame);
}

// ---------------------------------------------------------------- drawing

void ByteEdit::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect inside(kFrame, kFrame, width() - 2 * kFrame, height() - 2 * kFrame);
    if (inside.contains(e->rect())) {
        p.fillRect(e->rect(), palette().color(QPalette::Base));
    } else {
        p.fillRect(inside, palette().color(QPalette::Base));
        // A sunken two-pixel border, as edit fields have: each colour as two filled
        // one-pixel strips, the lower and right ones over the upper and left ones.
        const int w = width() - 1, h = height() - 1;
        const auto strips = [&](const QColor& colour, int x, int y, int across, int down) {
            p.fillRect(x, y, across, 1, colour);
            p.fillRect(x, y, 1, down, colour);
        };
        strips(QColor(128, 128, 128), 0, 0, w, h);
        strips(QColor(64, 64, 64), 1, 1, w - 2, h - 2);
        p.fillRect(0, h, w + 1, 1, Qt::white);
        p.fillRect(w, 0, 1, h + 1, Qt::white);
        const QColor midlight(212, 208, 200);
        p.fillRect(1, h - 1, w - 1, 1, midlight);
        p.fillRect(w - 1, 1, 1, h - 1, midlight);
    }

    const QRectF content(contentLeft(), kFrame, contentWidth(), height() - 2 * kFrame);
    p.setClipRect(content.adjusted(-1, 0, 1, 0).intersected(e->rect()));
    const ByteGlyphs& glyphs = this->glyphs();
    const qreal baseline =
        std::round(kFrame + (height() - 2 * kFrame - glyphs.lineHeight()) / 2 + glyphs.ascent());

    // The bytes whose glyphs reach into the repainted part, and their boundaries.
    const qreal reach = glyphs.overhang() + 1;
    const qreal left = scroll_ + (e->rect().left() - contentLeft()) - reach;
    const qreal right = scroll_ + (e->rect().right() + 1 - contentLeft()) + reach;
    const int n = textSize();
    qreal x = 0, rightX = 0;
    const int first = boundaryAtOrBefore(left, x);
    const int atRight = boundaryAtOrBefore(right, rightX);
    const int last = std::min(n, rightX < right ? atRight + 1 : atRight);
    xs_.resize(static_cast<std::size_t>(last - first) + 1);
    for (int i = first; i < last; ++i) {
        xs_[static_cast<std::size_t>(i - first)] = x;
        x += advanceOf(byteAt(i));
    }
    xs_[static_cast<std::size_t>(last - first)] = x;

    // The bytes that show, from one piece of the text; the selection beyond them lies outside
    // the painted part.
    const auto* run = reinterpret_cast<const unsigned char*>(
        text_.contiguous(static_cast<std::size_t>(first), static_cast<std::size_t>(last)));
    drawBytesWithSelection(p, run, last - first, xs_.data(),
                           QPointF(contentLeft() - scroll_, baseline), selStart() - first,
                           selStart() + selLength() - first, content.top() + 1,
                           content.height() - 2);
    if (caretShown()) drawCaret(p, caretX(), baseline - glyphs.ascent(), glyphs.lineHeight());
}

} // namespace zemba
