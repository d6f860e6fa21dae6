/*
 * Edits and paints a single line of bytes, kept strictly in stored order from left to right. A key
 * goes first to the owner's handler and then to the field's own action, which moves the caret or
 * changes the text. A change ends in textChanged, which measures the line again, scrolls to the
 * caret and only then tells the owner. The table of byte offsets is what hit testing, scrolling
 * and painting share, so it must be rebuilt whenever the text or the font changes.
 */
#include "byteedit.h"

#include "clipboard.h"
#include "errorreport.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zemba {

namespace {
constexpr int kFrame = 2;  // sunken border
constexpr int kMargin = 2; // between border and text
} // namespace

ByteEdit::ByteEdit(QWidget* parent)
    : QWidget(parent), releases_([this](int key, Qt::KeyboardModifiers modifiers) {
          if (onKeyUp) guarded([&] { onKeyUp(key, modifiers); });
      }) {
    setFocusPolicy(Qt::StrongFocus);
    // Without an input method, keys reach keyPressEvent as plain key events and translateKey
    // decides what they mean.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_OpaquePaintEvent); // paints every pixel itself
    glyphs_.setFont(font());
}

// ---------------------------------------------------------------- text and selection

void ByteEdit::setText(const QByteArray& text) {
    // Equal text keeps the caret and scroll and calls no onChange, so an onChange handler that
    // writes the same text back does not start another round.
    if (text == text_) return;
    text_ = text;
    // The caret is reset before textChanged because ensureCaretVisible looks it up in the new
    // offsets, and an old position could lie past the end of a shorter line.
    anchor_ = cursor_ = 0;
    scroll_ = 0;
    textChanged();
}

void ByteEdit::setSelStart(int index) {
    const int n = static_cast<int>(text_.size());
    anchor_ = cursor_ = std::clamp(index, 0, n);
    ensureCaretVisible();
    blink_.restart(this);
    update();
}

// Puts the anchor at start and the caret at the other end, each clamped by itself: in a line of 5
// bytes, start 3 and length 10 select bytes 3 and 4. The text is untouched, so onChange is not
// called.
void ByteEdit::setSelection(int start, int length) {
    const int n = static_cast<int>(text_.size());
    anchor_ = std::clamp(start, 0, n);
    cursor_ = std::clamp(start + length, 0, n);
    ensureCaretVisible();
    update();
}

// Replaces the selection, or inserts at the caret when there is none, and leaves the caret after
// the new bytes: two bytes written over a selection starting at 2 put it at 4.
void ByteEdit::setSelText(const QByteArray& bytes) {
    replaceRange(selStart(), selLength(), bytes, selStart() + static_cast<int>(bytes.size()));
}

void ByteEdit::replaceRange(int start, int length, const QByteArray& bytes, int caretAfter) {
    // Nothing to remove or insert is only a caret move, so the owner hears of no change.
    if (length == 0 && bytes.isEmpty()) {
        setSelStart(caretAfter);
        return;
    }
    text_.replace(start, length, bytes);
    // Clamped against the new length, since the text was replaced just above.
    anchor_ = cursor_ = std::clamp(caretAfter, 0, static_cast<int>(text_.size()));
    textChanged();
}

// The order matters: the offsets must match the text before the caret is looked up in them, and
// onChange comes last because its handler may read or write the line again.
void ByteEdit::textChanged() {
    updateAdvances();
    ensureCaretVisible();
    blink_.restart(this);
    update();
    if (onChange) onChange();
}

void ByteEdit::copySelection() const {
    if (selLength() > 0) putBytesOnClipboard(selectedBytes());
}

void ByteEdit::paste() {
    // A clipboard that yields no bytes leaves the line and its selection alone.
    if (const auto bytes = visualBytesFromClipboard()) setSelText(*bytes);
}

// ---------------------------------------------------------------- keys

void ByteEdit::keyPressEvent(QKeyEvent* e) {
    releases_.pressed(*e);
    const KeyStroke k = translateKey(*e, keysByPosition && keysByPosition());
    const auto modifiers = e->modifiers();
    e->accept();
    guarded([&] {
        // The key is copied to a local so that the handler can change it before the field acts on
        // it; the character below is passed on in the same way, and one set to 0 is dropped by
        // fieldChar.
        int key = k.virtualKey;
        if (onKeyDown) onKeyDown(key, modifiers);
        fieldKeyDown(key, modifiers);
        if (k.hasChar) {
            unsigned char ch = k.ch;
            if (onKeyPress) onKeyPress(ch, k.hebrewLetter);
            fieldChar(ch);
        } else if (k.refused) {
            QApplication::beep();
        }
    });
}

void ByteEdit::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    // The release is not passed to onKeyUp here; releases_ does that through the callback given in
    // the constructor.
    releases_.released(*e);
}

void ByteEdit::fieldKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const int n = static_cast<int>(text_.size());
    switch (key) {
    // Without a selection this removes the byte to the right of the caret, which stays where it
    // is; at the end of the line nothing happens.
    case vk::Delete:
        if (selLength() > 0)
            setSelText({});
        else if (cursor_ < n)
            replaceRange(cursor_, 1, {}, cursor_);
        break;
    // Without Shift, an arrow first collapses a selection to its edge: with bytes 2 to 4 selected,
    // Left puts the caret at 2 and Right at 5. Steps past either end are clamped in moveCursor.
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

void ByteEdit::fieldChar(unsigned char key) {
    // Enter has no meaning in a single line, and 0 stands for no character.
    if (key == 0 || key == 13) return;
    // Backspace removes the selection, or else the byte left of the caret: at 3 it removes byte 2
    // and leaves the caret at 2.
    if (key == 8) {
        if (selLength() > 0)
            setSelText({});
        else if (cursor_ > 0)
            replaceRange(cursor_ - 1, 1, {}, cursor_ - 1);
        return;
    }
    // The remaining control characters, such as those Ctrl with a letter gives, never enter the
    // text. Bytes from 0x80 up pass because the key is unsigned.
    if (key < 0x20) return;
    setSelText(QByteArray(1, static_cast<char>(key)));
}

void ByteEdit::moveCursor(int index, bool extend) {
    cursor_ = std::clamp(index, 0, static_cast<int>(text_.size()));
    // When extending, the anchor stays, so the selection grows or shrinks from where it began.
    if (!extend) anchor_ = cursor_;
    ensureCaretVisible();
    blink_.restart(this);
    update();
}

// ---------------------------------------------------------------- mouse

void ByteEdit::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const int at = indexAt(e->position().x());
    moveCursor(at, e->modifiers() & Qt::ShiftModifier);
    selectingWithMouse_ = true;
}

void ByteEdit::mouseMoveEvent(QMouseEvent* e) {
    if (!selectingWithMouse_ || !(e->buttons() & Qt::LeftButton)) return;
    moveCursor(indexAt(e->position().x()), true);
}

void ByteEdit::mouseReleaseEvent(QMouseEvent* e) {
    selectingWithMouse_ = false;
    if (onMouseUp)
        guarded([&] { onMouseUp(e->button(), e->modifiers(), e->position().toPoint()); });
}

void ByteEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Select the run of non-blank bytes under the pointer.
    const int at = indexAt(e->position().x());
    // In "ab cde" a double click at index 4 runs back to 3 and on to 6, selecting "cde".
    int start = at, end = at;
    while (start > 0 && text_[start - 1] != ' ') --start;
    while (end < text_.size() && text_[end] != ' ') ++end;
    anchor_ = start;
    cursor_ = end;
    // Moving the pointer before the button is released must not change the word just selected.
    selectingWithMouse_ = false;
    ensureCaretVisible();
    update();
}

// ---------------------------------------------------------------- geometry

qreal ByteEdit::contentLeft() const {
    return kFrame + kMargin;
}

qreal ByteEdit::contentWidth() const {
    // At least 1, so that a field narrower than its borders still gives scrolling a positive
    // width.
    return std::max(1, width() - 2 * (kFrame + kMargin));
}

// Stores where each byte starts, plus the end of the line as a last entry: advances of 5, 7 and 6
// give 0, 5, 12, 18. A caret after the last byte therefore has an offset too.
void ByteEdit::updateAdvances() {
    const auto n = static_cast<std::size_t>(text_.size());
    offsets_.resize(n + 1);
    qreal x = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.constData());
    for (std::size_t i = 0; i < n; ++i) {
        offsets_[i] = x;
        x += glyphs_.glyph(bytes[i]).advance;
    }
    offsets_[n] = x;
}

qreal ByteEdit::xOfIndex(int index) const {
    const int n = static_cast<int>(offsets_.size()) - 1;
    return contentLeft() - scroll_ + offsets_[static_cast<std::size_t>(std::clamp(index, 0, n))];
}

// Finds the gap between bytes nearest to x. With offsets 0, 5, 12, 18, a point at 8 gives 1 and a
// point at 9 gives 2; a tie goes to the left, and points beyond the ends give the first or last
// index.
int ByteEdit::indexAt(qreal x) const {
    const qreal t = x - contentLeft() + scroll_;
    const auto it = std::lower_bound(offsets_.begin(), offsets_.end(), t);
    if (it == offsets_.begin()) return 0;
    if (it == offsets_.end()) return static_cast<int>(offsets_.size()) - 1;
    const auto i = static_cast<int>(it - offsets_.begin());
    return (*it - t) < (t - *(it - 1)) ? i : i - 1;
}

void ByteEdit::ensureCaretVisible() {
    const qreal w = contentWidth();
    const qreal total = offsets_.back();
    const qreal cx = offsets_[static_cast<std::size_t>(cursor_)];
    if (total <= w) {
        scroll_ = 0;
        return;
    }
    // Jump by a third of the width when the caret leaves the field, as edit controls do.
    if (cx < scroll_)
        scroll_ = std::max<qreal>(0, cx - w / 3);
    else if (cx > scroll_ + w - 1)
        scroll_ = std::min(total - w + 1, cx - 2 * w / 3);
    // Also pulls the scroll back when the text got shorter or the field wider. The extra pixel
    // leaves room for the caret after the last byte. For example, with width 90, total 300 and no
    // scroll, a caret at 100 moves the scroll to 40 and so appears 60 pixels in.
    scroll_ = std::clamp<qreal>(scroll_, 0, std::max<qreal>(0, total - w + 1));
}

QSize ByteEdit::sizeHint() const {
    const int h = static_cast<int>(std::ceil(glyphs_.lineHeight())) + 2 * (kFrame + kMargin);
    return {100, h};
}

void ByteEdit::resizeEvent(QResizeEvent*) {
    ensureCaretVisible();
}

void ByteEdit::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        // The new font must be in the glyph cache before the advances are measured, and the
        // advances must be current before the caret is brought into view.
        glyphs_.setFont(font());
        updateAdvances();
        ensureCaretVisible();
        updateGeometry();
        update();
    }
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- caret blinking

void ByteEdit::timerEvent(QTimerEvent* e) {
    // A timer event that is not the blink's goes to the base class. For a blink, only a strip
    // three pixels wide around the caret is repainted.
    if (!blink_.step(e)) return QWidget::timerEvent(e);
    const int x = static_cast<int>(std::floor(caretX()));
    update(x - 1, 0, 3, height());
}

void ByteEdit::focusInEvent(QFocusEvent* e) {
    blink_.focused(this);
    update();
    QWidget::focusInEvent(e);
}

void ByteEdit::focusOutEvent(QFocusEvent* e) {
    blink_.stop();
    // A key still held now will be released while another widget has the focus, so its state is
    // not kept.
    releases_.forget();
    selectingWithMouse_ = false;
    update();
    QWidget::focusOutEvent(e);
}

// ---------------------------------------------------------------- drawing

void ByteEdit::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    // A sunken two-pixel border, as edit fields have.
    const int w = width() - 1, h = height() - 1;
    const QColor shadow(128, 128, 128), dark(64, 64, 64), light(255, 255, 255),
        midlight(212, 208, 200);
    p.setPen(shadow);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(dark);
    p.drawLine(1, 1, w - 2, 1);
    p.drawLine(1, 1, 1, h - 2);
    p.setPen(light);
    p.drawLine(0, h, w, h);
    p.drawLine(w, 0, w, h);
    p.setPen(midlight);
    p.drawLine(1, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 1, w - 1, h - 1);

    const QRectF content(contentLeft(), kFrame, contentWidth(), height() - 2 * kFrame);
    p.setClipRect(content.adjusted(-1, 0, 1, 0).intersected(e->rect()));
    const qreal baseline =
        std::round(kFrame + (height() - 2 * kFrame - glyphs_.lineHeight()) / 2 + glyphs_.ascent());

    // The bytes that can be seen.
    const qreal left = scroll_ + (e->rect().left() - contentLeft()) - 1;
    const qreal right = scroll_ + (e->rect().right() - contentLeft()) + 1;
    const auto n = static_cast<int>(text_.size());
    int first = static_cast<int>(std::upper_bound(offsets_.begin(), offsets_.end(), left) -
                                 offsets_.begin()) -
                1;
    first = std::clamp(first, 0, n);
    int last = static_cast<int>(std::lower_bound(offsets_.begin(), offsets_.end(), right) -
                                offsets_.begin());
    last = std::clamp(last, first, n);

    const int s0 = selStart(), s1 = selStart() + selLength();
    const bool active = hasFocus();
    if (s1 > s0) {
        const QRectF sel(xOfIndex(s0), content.top() + 1, xOfIndex(s1) - xOfIndex(s0),
                         content.height() - 2);
        p.fillRect(sel, palette().color(active ? QPalette::Active : QPalette::Inactive,
                                        QPalette::Highlight));
    }

    // The unselected and the selected bytes, each in its own colour.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.constData());
    const QPointF origin(contentLeft() - scroll_, baseline);
    const auto draw = [&](int from, int to, QPalette::ColorRole role) {
        from = std::max(from, first);
        to = std::min(to, last);
        if (from >= to) return;
        p.setPen(palette().color(role));
        drawBytes(p, glyphs_, bytes + from, to - from, offsets_.data() + from, origin);
    };
    // The three runs share one origin and take their places from the same offsets, so splitting
    // the line at the selection shifts no byte. With no selection the middle run is empty.
    draw(first, s0, QPalette::Text);
    draw(s0, s1, QPalette::HighlightedText);
    draw(s1, last, QPalette::Text);

    if (active && blink_.visible()) {
        const qreal x = std::floor(caretX());
        const qreal top = baseline - glyphs_.ascent();
        p.fillRect(QRectF(x, top, 1, glyphs_.lineHeight()), palette().color(QPalette::Text));
    }
}

} // namespace zemba
