// SPDX-License-Identifier: GPL-3.0-or-later
// The Mini-edit's view: a read-only multi-line field that shows the mirrored text, every line
// right-aligned and drawn strictly left to right, with a caret and a selection the user moves
// with the mouse and the keys. Typed characters go to the owner's handlers; the field itself
// never changes the text.
#pragma once

#include "bytefield.h"
#include "core/miniedit.h"

#include <functional>

namespace zemba {

class MirrorView : public ByteField {
    Q_OBJECT
public:
    explicit MirrorView(QWidget* parent = nullptr);
    // The text shown, which outlives the view.
    void setModel(const MiniEditModel& model);

    // The caret as an offset into the view text (CR LF counts two); setting it drops the
    // selection and keeps it inside the text.
    std::int64_t caret() const { return caret_; }
    void setCaret(std::int64_t offset);
    std::int64_t selectionStart() const { return std::min(anchor_, caret_); }
    std::int64_t selectionLength() const { return std::abs(caret_ - anchor_); }
    QByteArray selectedBytes() const;
    void selectAll(); // the whole text, the caret at its end

    // The text changed: lay out again (the caret is set by the owner).
    void textChanged();
    // The font changed or the width: the advances the model wraps with.
    double advance(unsigned char b) { return glyphs().advance(b); }
    double textWidth() const;

    // Events for the owner (and ByteField's onKeyPress, keysByPosition).
    std::function<void()> onKeyUp;
    std::function<void()> onClick;
    std::function<void()> onPaste; // Ctrl+V, Shift+Insert: a paste into the Mini-edit

    // Geometry, for hit tests and tests: the top-left of the caret's cell.
    QPointF caretPoint() const;
    std::int64_t offsetAt(QPointF point) const;
    int firstVisibleLine() const { return top_; }

    // For assistive technology: every line as it reads (in reading order, Unicode), each
    // followed by a line break. Read-only.
    int readingLength() const override;
    std::u16string readingText(int from, int to) const override;
    int readingCaret() const override { return readingOf(caret_); }
    std::pair<int, int> readingSelection() const override;
    void setReadingSelection(int from, int to) override;
    QRect readingCharacterRect(int offset) const override;
    int readingOffsetAt(QPoint point) const override { return readingOf(offsetAt(point)); }
    std::optional<std::string> linesAsShown() const override;

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent*) override;

    // Moves the caret; a character beeps, as the view is read-only.
    bool keyDown(int key, Qt::KeyboardModifiers modifiers, const QKeyEvent& event) override;
    void character(unsigned char key) override;
    void keyUp(int, Qt::KeyboardModifiers) override;
    std::int64_t positionAt(QPointF point) const override { return offsetAt(point); }
    void moveCaretTo(std::int64_t offset, bool extend) override { moveCaret(offset, extend); }
    void mouseUp(const QMouseEvent& event, bool selecting) override;

private:
    // Lines as shown: those of the model's table while it describes the view text, none while
    // the view is empty (after Clear the table may still describe the former text).
    std::size_t shownLines() const;
    std::int64_t viewSize() const;
    std::string lineBytes(std::size_t line) const; // as shown, without the break
    std::int64_t lineStartOf(std::size_t line) const;
    std::int64_t lineLength(std::size_t line) const;
    std::size_t lineOf(std::int64_t offset) const; // may be shownLines(): the empty last line
    qreal lineLeft(std::size_t line) const;        // x of the line's left end
    qreal lineLeft(const std::string& bytes) const;
    qreal xOf(std::int64_t offset) const;
    std::int64_t offsetInLine(std::size_t line, qreal x) const;
    void moveCaret(std::int64_t offset, bool extend);
    void navigate(int key, Qt::KeyboardModifiers modifiers);
    void ensureCaretVisible();
    int visibleLines() const;
    qreal lineHeight() const { return glyphs().lineHeight(); }
    // Where line i starts in the reading: its break is one character there, CR LF in the view.
    int readingStartOf(std::size_t line) const {
        return static_cast<int>(lineStartOf(line) - static_cast<std::int64_t>(line));
    }
    std::size_t lineOfReading(int offset) const; // may be shownLines()
    int readingOf(std::int64_t viewOffset) const;
    std::int64_t viewOf(int readingOffset) const;

    const MiniEditModel* model_;
    std::int64_t caret_ = 0;
    std::int64_t anchor_ = 0;
    int top_ = 0; // first line shown
};

} // namespace zemba
