// A label over bytes: every line is drawn strictly left to right, byte by byte, aligned and
// wrapped at blanks as a word-wrapping label does, with the edit field's byte-to-glyph rules.
#pragma once

#include "bytetext.h"

#include <QByteArray>
#include <QWidget>

#include <vector>

namespace zemba {

class ByteLabel : public QWidget {
    Q_OBJECT
public:
    explicit ByteLabel(QWidget* parent = nullptr);

    const QByteArray& bytes() const { return bytes_; }
    void setBytes(const QByteArray& bytes);
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool on);

    // The lines as shown, after line breaks and wrapping, without the blanks at a wrap.
    QList<QByteArray> shownLines();

    // The height, in whole pixels, that shows every line of `bytes` fully at the label's
    // present width and font: the number of lines times the font's line spacing.
    int heightFor(const QByteArray& bytes);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    struct Line {
        qsizetype start, length;
    };
    std::vector<Line> layoutLines(const QByteArray& bytes);

    QByteArray bytes_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap_ = false;
    ByteGlyphs glyphs_;
};

} // namespace zemba
