/*
 * Shows a block of bytes as lines of text, in stored order whatever direction the letters have.
 * The bytes are split into paragraphs, each laid out and wrapped to the label's width on its own.
 * Painting and shownLines go through the same layoutLines, so the lines reported are those drawn.
 */
#include "bytelabel.h"

#include "bytetext.h"

#include <QPainter>
#include <QTextLayout>

namespace zemba {

namespace {
// It takes up a character in the layout's text, which is why shownLines removes it.
const QChar kLeftToRightOverride(0x202D);
}

ByteLabel::ByteLabel(QWidget* parent) : QWidget(parent) {}

void ByteLabel::setBytes(const QByteArray& bytes) {
    if (bytes == bytes_) return;
    bytes_ = bytes;
    update();
}

void ByteLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ByteLabel::setWordWrap(bool on) {
    wordWrap_ = on;
    update();
}

// Lays out every paragraph (ended by CR LF, CR or LF) and calls eachLine(layout, line, y,
// x offset) for each line, top to bottom.
template <class F> void ByteLabel::layoutLines(F&& eachLine) const {
    const bool web = isWebHebrewFont(font());
    QList<QByteArray> paragraphs;
    {
        qsizetype start = 0;
        // The loop runs one step past the last byte to close the final paragraph: "a", CR, LF, "b"
        // gives "a" and "b", with CR LF skipped as one break.
        for (qsizetype i = 0; i <= bytes_.size(); ++i) {
            if (i == bytes_.size() || bytes_[i] == '\r' || bytes_[i] == '\n') {
                paragraphs.append(bytes_.mid(start, i - start));
                if (i + 1 < bytes_.size() && bytes_[i] == '\r' && bytes_[i + 1] == '\n') ++i;
                start = i + 1;
            }
        }
        // A final line break opens no further line.
        if (!bytes_.isEmpty() && (bytes_.back() == '\n' || bytes_.back() == '\r'))
            paragraphs.removeLast();
    }
    QTextOption option;
    option.setWrapMode(wordWrap_ ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    qreal y = 0;
    for (const QByteArray& paragraph : paragraphs) {
        // The override keeps the bytes in stored order whatever their direction.
        QTextLayout layout(kLeftToRightOverride + displayText(paragraph, web), font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where the line breaks, so it is set before the height is read and
            // the next line is created.
            line.setLineWidth(width());
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            qreal x = 0;
            if (alignment_ & Qt::AlignRight) x = width() - line.naturalTextWidth();
            else if (alignment_ & Qt::AlignHCenter) x = (width() - line.naturalTextWidth()) / 2;
            eachLine(layout, line, x);
        }
    }
}

QStringList ByteLabel::shownLines() const {
    QStringList lines;
    layoutLines([&](const QTextLayout& layout, const QTextLine& line, qreal) {
        QString s = layout.text().mid(line.textStart(), line.textLength());
        s.remove(kLeftToRightOverride);
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        lines.append(s);
    });
    return lines;
}

void ByteLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    qreal height = 0;
    // The first pass only measures: the bottom of the last line is the height of the text.
    layoutLines([&](const QTextLayout&, const QTextLine& line, qreal) {
        height = line.y() + line.height();
    });
    qreal top = 0;
    // Text taller than the label gets a negative top, so it is cut equally above and below.
    if (alignment_ & Qt::AlignVCenter) top = (this->height() - height) / 2;
    layoutLines([&](const QTextLayout&, const QTextLine& line, qreal x) {
        // The draw call adds the line's own position, so y is already counted and x is taken off
        // here.
        line.draw(&p, QPointF(x - line.x(), top));
    });
}

} // namespace zemba
