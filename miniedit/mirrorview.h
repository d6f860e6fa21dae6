// The Mini-edit's view: a read-only multi-line field that shows the mirrored text, every line
// right-aligned and drawn strictly left to right, with a caret and a selection the user moves
// with the mouse and the keys. Typed characters go to the owner's handlers; the field itself
// never changes the text.
#pragma once

#include "bytetext.h"
#include "caretblink.h"
#include "core/miniedit.h"
#include "keymodel.h"

#include <QWidget>

#include <functional>

namespace zemba {

class MirrorView : public QWidget {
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

    // The text changed: lay out again (the caret is set by the owner).
    void textChanged();
    // The font changed or the width: the advances the model wraps with.
    double advance(unsigned char b) { return glyphs_.glyph(b).advance; }
    double textWidth() const;

    // Events for the owner.
    std::function<void(unsigned char& key, bool hebrewLetter)> onKeyPress;
    std::function<void()> onKeyUp;
    std::function<void()> onClick;
    // True while character keys are to be read by their place on the keyboard.
    std::function<bool()> keysByPosition;

    // Geometry, for hit tests and tests: the top-left of the caret's cell.
    QPointF caretPoint() const;
    std::int64_t offsetAt(QPointF point) const;
    int firstVisibleLine() const { return top_; }

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;
    void timerEvent(QTimerEvent*) override;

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
    qreal lineHeight() const { return glyphs_.lineHeight(); }

    const MiniEditModel* model_;
    mutable ByteGlyphs glyphs_; // looks glyphs up on first use
    std::int64_t caret_ = 0;
    std::int64_t anchor_ = 0;
    int top_ = 0; // first line shown
    bool selecting_ = false;
    CaretBlink blink_;
    KeyReleases releases_;
};

} // namespace zemba
