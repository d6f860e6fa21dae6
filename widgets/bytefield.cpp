// SPDX-License-Identifier: GPL-3.0-or-later
#include "bytefield.h"

#include "accessible.h"
#include "errorreport.h"

#include <QApplication>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace zemba {

// Turns Qt's key, mouse, focus, font and timer events into the few virtual steps a derived field
// implements, and draws its bytes, selection and caret. A key press runs keyDown, then onKeyPress,
// then character; key-ups come through the callback handed to releases_ in the constructor. Mouse
// presses, moves and releases share selecting_, which losing the focus also clears. The caret's
// timer belongs to the widget, so its ticks arrive in timerEvent and go on to caretBlinked.
void CaretBlink::restart(QWidget* owner) {
    visible_ = true;
    if (!owner->hasFocus()) return;
    // A negative interval means not read yet. The flash time spans one on-and-off cycle, so 1000
    // ms gives a toggle every 500 ms.
    if (interval_ < 0) interval_ = QApplication::cursorFlashTime() / 2; // not on every key
    // Starting a running timer begins its interval again, so a moved caret stays visible for a
    // full step. At 0 no timer starts and the caret simply stays shown.
    if (interval_ > 0) timer_.start(interval_, owner);
}

bool CaretBlink::step(const QTimerEvent* e) {
    if (e->timerId() != timer_.timerId()) return false;
    visible_ = !visible_;
    return true;
}

ByteField::ByteField(QWidget* parent)
    : QWidget(parent), releases_([this](int key, Qt::KeyboardModifiers modifiers) {
          guarded([&] { keyUp(key, modifiers); });
      }) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAttribute(Qt::WA_OpaquePaintEvent); // a field paints every pixel itself
    setCursor(Qt::IBeamCursor);
    glyphs_.setFont(font());
}

// Defined here because destroying told_ needs the complete AccessibleNews, which the header only
// declares.
ByteField::~ByteField() = default;

void ByteField::tellAssistiveTechnology() {
    if (!assistiveTechnologyListens()) return;
    if (!told_) told_ = std::make_unique<AccessibleNews>();
    tellOf(this, *told_);
}

// ---------------------------------------------------------------- keys

void ByteField::keyPressEvent(QKeyEvent* e) {
    releases_.pressed(*e);
    const KeyStroke k = translateKey(*e, keysByPosition && keysByPosition());
    e->accept();
    guarded([&] {
        if (!keyDown(k.virtualKey, e->modifiers(), *e)) return;
        if (k.hasChar) {
            // A copy the handler may rewrite. character runs even when it becomes 0, so the
            // derived field must ignore that value.
            unsigned char ch = k.ch;
            if (onKeyPress) onKeyPress(ch, k.hebrewLetter);
            character(ch);
        } else if (k.refused) {
            QApplication::beep();
        }
    });
}

void ByteField::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    releases_.released(*e);
}

// ---------------------------------------------------------------- mouse

void ByteField::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    moveCaretTo(positionAt(e->position()), e->modifiers() & Qt::ShiftModifier);
    selecting_ = true;
}

void ByteField::mouseMoveEvent(QMouseEvent* e) {
    // Both tests count: stopSelecting can end the selection while the button is still held.
    if (selecting_ && (e->buttons() & Qt::LeftButton)) moveCaretTo(positionAt(e->position()), true);
}

void ByteField::mouseReleaseEvent(QMouseEvent* e) {
    const bool selecting = selecting_;
    selecting_ = false;
    mouseUp(*e, selecting);
}

// ---------------------------------------------------------------- focus, font, blinking

void ByteField::focusInEvent(QFocusEvent* e) {
    blink_.focused(this);
    update();
    QWidget::focusInEvent(e);
}

void ByteField::focusOutEvent(QFocusEvent* e) {
    blink_.stop();
    // Keys still held will be released in another widget, so their key-ups won't arrive here.
    releases_.forget();
    selecting_ = false;
    update();
    QWidget::focusOutEvent(e);
}

void ByteField::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        // The glyphs change first, so fontChanged can already measure with the new advances.
        glyphs_.setFont(font());
        fontChanged();
        update();
    }
    QWidget::changeEvent(e);
}

void ByteField::timerEvent(QTimerEvent* e) {
    if (blink_.step(e))
        caretBlinked();
    else
        QWidget::timerEvent(e);
}

// ---------------------------------------------------------------- drawing

void ByteField::drawBytesWithSelection(QPainter& p, const unsigned char* bytes, int count,
                                       const qreal* xs, QPointF origin, int selFrom, int selTo,
                                       qreal top, qreal height) const {
    // Callers may pass a selection reaching beyond the drawn bytes: with count 10, -3 to 4 becomes
    // 0 to 4, and 12 to 15 becomes the empty 10 to 10.
    selFrom = std::clamp(selFrom, 0, count);
    selTo = std::clamp(selTo, selFrom, count);
    if (selTo > selFrom) {
        const QRectF band(origin.x() + xs[selFrom], top, xs[selTo] - xs[selFrom], height);
        p.fillRect(band, palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                         QPalette::Highlight));
    }
    // The unselected and the selected bytes, each in its own colour.
    const auto draw = [&](int from, int to, QPalette::ColorRole role) {
        if (from >= to) return;
        p.setPen(palette().color(role));
        // The origin stays the same for all three runs; xs + from keeps each byte at its place in
        // the line.
        drawBytes(p, glyphs_, bytes + from, to - from, xs + from, origin);
    };
    draw(0, selFrom, QPalette::Text);
    draw(selFrom, selTo, QPalette::HighlightedText);
    draw(selTo, count, QPalette::Text);
}

void ByteField::drawCaret(QPainter& p, qreal x, qreal top, qreal height) const {
    p.fillRect(QRectF(std::floor(x), top, 1, height), palette().color(QPalette::Text));
}

void ByteField::showNote(const QString& note) {
    if (note.isEmpty()) return;
    // Under the field's left end, for a few seconds; the next note takes its place.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), note, this, {}, 5000);
}

} // namespace zemba
