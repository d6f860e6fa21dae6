// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line edit field over bytes. It draws every line strictly left to right, byte by byte,
// so Hebrew letters stay in the visual order in which they are stored, and it follows the
// key-down / character / key-up model: each step has a handler that may rewrite the key before
// the field acts on it.
#pragma once

#include "bytefield.h"
#include "core/gaptext.h"
#include "core/readingorder.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace zemba {

class ByteEdit : public ByteField {
    Q_OBJECT
public:
    explicit ByteEdit(QWidget* parent = nullptr);

    // --- Text and selection ---
    // The whole text, joined once after each change. Code that runs on every key reads the
    // text through textSize, byteAt and midText, which cost nothing that grows with the line.
    QByteArray text() const;
    int textSize() const { return static_cast<int>(text_.size()); }
    char byteAt(int index) const { return text_[static_cast<std::size_t>(index)]; } // in the text
    QByteArray midText(int start, int length) const; // clamped to the text
    // Writing an equal text does nothing. Otherwise the text is replaced, the caret goes to the
    // left end with nothing selected, and the change handler runs before this returns.
    void setText(const QByteArray& text);
    // Writes `bytes` in place of the `removed` bytes at `start` as setText writes a whole
    // text (the caret to the left end, the change handler before this returns), in time that
    // does not grow with the line.
    void writeText(int start, int removed, const QByteArray& bytes);
    // Where the last write changed the text: `removed` bytes at `start` gave way to
    // `inserted` bytes. Outside that span the text is as it was before the write.
    struct Change {
        int start = 0, removed = 0, inserted = 0;
    };
    const Change& lastChange() const { return change_; }
    int selStart() const { return std::min(anchor_, cursor_); }
    int selLength() const { return std::abs(cursor_ - anchor_); }
    void setSelStart(int index);              // caret to index, nothing selected
    void setSelText(const QByteArray& bytes); // replaces the selection (empty: deletes it)
    void setSelection(int start, int length);
    void selectAll() { setSelection(0, textSize()); }
    int cursorPosition() const { return cursor_; } // where the caret stands
    QByteArray selectedBytes() const { return midText(selStart(), selLength()); }

    // The field's own copy (nothing happens without a selection) and paste (at the caret,
    // replacing the selection, the caret after the inserted bytes). Unicode Hebrew text is
    // pasted in the order in which it shows, as the field holds its text.
    void copySelection() const;
    void paste();

    // --- Event handlers, set by the owner (and ByteField's onKeyPress, keysByPosition) ---
    std::function<void(int& key, Qt::KeyboardModifiers)> onKeyDown;
    std::function<void(int& key, Qt::KeyboardModifiers)> onKeyUp;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> onMouseUp;
    std::function<void()> onChange;

    // --- Geometry, for drawing, hit testing and tests ---
    qreal xOfIndex(int index) const; // widget x of the boundary left of byte `index`
    int indexAt(qreal x) const;      // nearest byte boundary to widget x
    qreal caretX() const { return xOfIndex(cursor_); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // --- For assistive technology: the line in reading order (what Copy Unicode gives) ---
    int readingLength() const override { return textSize(); }
    std::u16string readingText(int from, int to) const override;
    int readingCaret() const override { return reading().readingCaretOf(cursor_); }
    std::pair<int, int> readingSelection() const override;
    void setReadingSelection(int from, int to) override;
    QRect readingCharacterRect(int offset) const override;
    int readingOffsetAt(QPoint point) const override;
    bool replaceReading(int from, int to, const QString& text) override;
    bool readOnly() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    // A key's changes are drawn together once its handlers are done.
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void resizeEvent(QResizeEvent*) override;

    // The owner's handlers, then the field's own actions.
    bool keyDown(int key, Qt::KeyboardModifiers modifiers, const QKeyEvent&) override;
    void character(unsigned char key) override;
    void keyUp(int key, Qt::KeyboardModifiers modifiers) override;
    std::int64_t positionAt(QPointF point) const override { return indexAt(point.x()); }
    void moveCaretTo(std::int64_t position, bool extend) override {
        moveCursor(static_cast<int>(position), extend);
    }
    void mouseUp(const QMouseEvent& event, bool selecting) override;
    void caretBlinked() override;
    void fontChanged() override;

private:
    // The field's own actions on a key-down code.
    void fieldKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void moveCursor(int index, bool extend);
    void replaceRange(int start, int length, const QByteArray& bytes, int caretAfter);
    void replaceBytes(int start, int removed, const QByteArray& bytes);
    void textChanged();
    qreal
    xFromLeftEnd(int index) const; // x of the boundary left of byte `index`, from the left end
    void knowBlocksTo(int block) const;
    // The last boundary at or left of x (from the left end), and its x.
    int boundaryAtOrBefore(qreal x, qreal& at) const;
    qreal advanceOf(char byte) const { return glyphs().advance(static_cast<unsigned char>(byte)); }
    void updateText();
    // What a key changes is drawn once, after all its handlers have run.
    void beginKey();
    void endKey();
    qreal widthOf(const QByteArray& bytes) const;
    qreal widthOfText(int from, int to) const; // of the field's bytes [from, to)
    qreal lineWidth() const;                   // of the whole line
    void ensureCaretVisible();
    qreal contentLeft() const;
    qreal contentWidth() const;
    const ReadingText& reading() const; // made when first asked for after a change

    // The bytes, with the gap following the edits, and the whole text as text() last joined
    // it (null once the text changes).
    GapText text_;
    mutable QByteArray joined_;
    int anchor_ = 0;
    int cursor_ = 0;
    Change change_;
    // x of the first boundary of each block of kBlock bytes, from 0 at the left end, known for
    // the blocks before knownBlocks_: an edit forgets those right of it, and they are summed
    // again, left to right, only as far as drawing and hit testing ask. Within a block the
    // advances are summed when asked for: a few bytes of memory for each block of the line.
    static constexpr int kBlock = 256;
    mutable std::vector<qreal> blockX_{0.0};
    mutable int knownBlocks_ = 1;
    mutable std::vector<qreal> xs_; // the visible bytes' boundaries, while drawing
    mutable qreal lineWidth_ = 0;
    mutable bool widthKnown_ = false;
    qreal scroll_ = 0;
    // A key being handled: what was drawn when it began.
    struct KeyDrawing {
        int depth = 0;
        std::uint64_t textVersion = 0;
        qreal scroll = 0;
        int selLength = 0;
        qreal caretX = 0;
    } key_;
    mutable std::optional<ReadingText> reading_;
    mutable std::uint64_t readingVersion_ = 0;
};

} // namespace zemba
