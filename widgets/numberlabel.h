// A label for a short one-line text of Latin-1 characters that changes often (the Position and
// Length numbers). It draws as a plain-text QLabel of the same font and alignment does, but from
// glyphs it keeps between paints, without laying the text out again at every change, and a new
// text that differs in a few characters standing where they stood repaints only those.
#pragma once

#include "bytetext.h"

#include <QLabel>

#include <vector>

namespace zemba {

class NumberLabel : public QLabel {
    Q_OBJECT
public:
    explicit NumberLabel(QWidget* parent = nullptr);

    // As QLabel::setText, repainting only the characters that changed when the others stay
    // where they were.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    // A text as the label places it: its bytes, their boundaries from the left of the first,
    // and the first's left on the baseline.
    struct Placed {
        QByteArray bytes;
        std::vector<qreal> xs;
        QPointF origin;
    };
    bool drawsItself(const QString& text) const;
    Placed place(const QString& text);

    ByteGlyphs glyphs_;
};

} // namespace zemba
