// SPDX-License-Identifier: GPL-3.0-or-later
// What the two editing fields over bytes share (the main line and the Mini-edit's view): the
// glyphs of their font, keys as key-down / character / key-up steps, the caret that blinks while
// the field has the focus, selecting with the mouse, and drawing bytes with their selection.
// A field says what its keys and positions mean; the plumbing is here once.
#pragma once

#include "bytetext.h"
#include "keymodel.h"

#include <QBasicTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zemba {

struct AccessibleNews;

// The blinking of a text caret: shown at once after every move, then on and off at the
// system's rate while the field has the focus.
class CaretBlink {
public:
    // After a move: the caret shows at once and its blinking starts over.
    void restart(QWidget* owner);
    // On taking the focus: the system's rate is read afresh.
    void focused(QWidget* owner) {
        interval_ = -1;
        restart(owner);
    }
    void stop() { timer_.stop(); }
    // True when the event is this caret's: it has been shown or hidden.
    bool step(const QTimerEvent* e);
    bool visible() const { return visible_; }

private:
    QBasicTimer timer_;
    bool visible_ = true;
    int interval_ = -1;
};

class ByteField : public QWidget {
    Q_OBJECT
public:
    // A character key: the owner may rewrite the byte (0: the field does nothing with it).
    std::function<void(unsigned char& key, bool hebrewLetter)> onKeyPress;
    // True while character keys are to be read by their place on the keyboard.
    std::function<bool()> keysByPosition;

    // A short note under the field that goes by itself (what a paste left out, say); an empty
    // note shows nothing.
    void showNote(const QString& note);

    // --- What assistive technology reads ---
    // The text as it reads, in Unicode, one character for each byte shown and one line break
    // for each line break; offsets, the caret and the selection are in that text.
    virtual int readingLength() const = 0;
    virtual std::u16string readingText(int from, int to) const = 0;
    virtual int readingCaret() const = 0;
    virtual std::pair<int, int> readingSelection() const = 0; // from == to: none
    // The caret at `from` when `to` equals it, otherwise the characters [from, to) selected.
    virtual void setReadingSelection(int from, int to) = 0;
    virtual QRect readingCharacterRect(int offset) const = 0; // in the field
    virtual int readingOffsetAt(QPoint point) const = 0;      // the character under a point
    // Writes Unicode text in place of [from, to) as a paste would; false where the field is
    // read-only or the text has nothing the field can hold.
    virtual bool replaceReading(int, int, const QString&) { return false; }
    virtual bool readOnly() const { return true; }
    // A field of many lines that each read on their own gives its bytes as shown, every line
    // followed by CR LF (which reads as one line break, and is in no line): a change is then
    // told by the lines it touched, without reading the whole text again. Others give nothing.
    virtual std::optional<std::string> linesAsShown() const { return std::nullopt; }
    // Counts the changes of the text.
    std::uint64_t textVersion() const { return textVersion_; }
    ~ByteField() override;

protected:
    explicit ByteField(QWidget* parent);

    // --- What a field decides ---
    // A key went down, before its character: false when the key is fully handled and its
    // character, if any, is not to be taken.
    virtual bool keyDown(int key, Qt::KeyboardModifiers modifiers, const QKeyEvent& event) = 0;
    // The character of a key, after onKeyPress.
    virtual void character(unsigned char key) = 0;
    // One key-up per physical release.
    virtual void keyUp(int key, Qt::KeyboardModifiers modifiers) = 0;
    // The position (a byte boundary) nearest to a point, and the caret moved there.
    virtual std::int64_t positionAt(QPointF point) const = 0;
    virtual void moveCaretTo(std::int64_t position, bool extend) = 0;
    // The mouse button went up; `selecting` says whether a press in the field began it.
    virtual void mouseUp(const QMouseEvent& event, bool selecting) = 0;
    // The caret was shown or hidden by its blinking: repaint where it stands.
    virtual void caretBlinked() { update(); }
    // The font changed; the glyphs already follow it.
    virtual void fontChanged() {}

    // --- For the field ---
    ByteGlyphs& glyphs() const { return glyphs_; }
    // The caret moved: it shows at once.
    void caretMoved() { blink_.restart(this); }
    void stopSelecting() { selecting_ = false; }
    void textVersionChanged() { ++textVersion_; }
    // Tells assistive technology, when one listens, what changed since it was last told: the
    // text, the caret, the selection.
    void tellAssistiveTechnology();

    // Draws `count` bytes, byte i at origin.x() + xs[i] (xs holds count + 1 boundaries), those
    // in [selFrom, selTo) over the highlight, which fills the rows [top, top + height).
    void drawBytesWithSelection(QPainter& painter, const unsigned char* bytes, int count,
                                const qreal* xs, QPointF origin, int selFrom, int selTo, qreal top,
                                qreal height) const;
    // True while the field has the focus and the blinking caret is on.
    bool caretShown() const { return hasFocus() && blink_.visible(); }
    // The caret, one pixel wide at x.
    void drawCaret(QPainter& painter, qreal x, qreal top, qreal height) const;

    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    mutable ByteGlyphs glyphs_; // looks glyphs up on first use
    CaretBlink blink_;
    KeyReleases releases_;
    bool selecting_ = false; // a left-button press in the field began a selection
    std::uint64_t textVersion_ = 0;
    std::unique_ptr<AccessibleNews> told_; // what assistive technology was last told
};

} // namespace zemba
