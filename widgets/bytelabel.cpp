// SPDX-License-Identifier: GPL-3.0-or-later
#include "bytelabel.h"

#include "accessible.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace zemba {

// Breaks bytes into lines that fit the label's width and draws them left to right with the chosen
// alignment. layoutLines does the breaking for painting, for shownLines and for heightFor, so all
// three agree on the lines. It runs afresh on each call, so a new width, font or text needs no
// stored layout to be thrown away. A reading table is kept beside the bytes and does not affect
// the drawing.
ByteLabel::ByteLabel(QWidget* parent) : QWidget(parent) {
    glyphs_.setFont(font());
}

void ByteLabel::setBytes(const QByteArray& bytes) {
    if (bytes == bytes_) return;
    bytes_ = bytes;
    update();
}

void ByteLabel::setReadingTable(ReadingTable table) {
    if (table == table_) return;
    table_ = std::move(table);
    // The version moves before the news goes out, so a listener that asks for it at once gets the
    // new one.
    ++tableVersion_;
    tellTableChanged(this);
}

void ByteLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ByteLabel::setWordWrap(bool on) {
    wordWrap_ = on;
    update();
}

void ByteLabel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) glyphs_.setFont(font());
    QWidget::changeEvent(e);
}

// Paragraphs end at CR LF, CR or LF. A paragraph wider than the label breaks at its last run
// of blanks that still fits (a word wider than the label breaks where it must); the blanks
// at a break are not shown.
std::vector<ByteLabel::Line> ByteLabel::layoutLines(const QByteArray& bytes) {
    std::vector<Line> lines;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    const qreal width = this->width();
    // Also used at a paragraph's end, so a paragraph of blanks alone becomes a line of length 0.
    const auto addTrimmed = [&](qsizetype start, qsizetype end) {
        while (end > start && b[end - 1] == ' ') --end;
        lines.push_back({start, end - start});
    };
    qsizetype i = 0;
    while (i < n) {
        qsizetype end = i;
        while (end < n && b[end] != '\r' && b[end] != '\n') ++end;
        // Lay out the paragraph [i, end).
        qsizetype start = i;
        // Runs at least once, so an empty paragraph still takes up a line.
        do {
            qreal x = 0;
            qsizetype j = start, lastBlank = -1;
            while (j < end) {
                const qreal a = glyphs_.advance(b[j]);
                // The test on j keeps at least one byte on every line; without it a label narrower
                // than a glyph would loop forever.
                if (wordWrap_ && x + a > width && j > start) break;
                if (b[j] == ' ') lastBlank = j;
                x += a;
                ++j;
            }
            if (j == end) {
                addTrimmed(start, end);
                start = end;
            } else {
                qsizetype cut = j;
                // With room for five equal bytes, "ab cdef" stops at e and is cut at the blank,
                // giving "ab" and "cdef". When the byte that no longer fits is itself a blank, the
                // word before it fits whole and the cut stays there.
                if (b[j] != ' ' && lastBlank > start) cut = lastBlank;
                addTrimmed(start, cut);
                start = cut;
                while (start < end && b[start] == ' ') ++start;
            }
        } while (start < end);
        i = end;
        if (i < n)
            i += (b[i] == '\r' && i + 1 < n && b[i + 1] == '\n') ? 2 : 1;
        else
            break;
        if (i == n) break; // a final line break opens no further line
    }
    return lines;
}

QList<QByteArray> ByteLabel::shownLines() {
    QList<QByteArray> out;
    for (const Line& line : layoutLines(bytes_)) out.append(bytes_.mid(line.start, line.length));
    return out;
}

int ByteLabel::heightFor(const QByteArray& bytes) {
    // The total is rounded up, not each line: three lines of 15.4 give 46.2, so 47. Empty bytes
    // give 0.
    return static_cast<int>(std::ceil(glyphs_.lineHeight() * qreal(layoutLines(bytes).size())));
}

void ByteLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const auto lines = layoutLines(bytes_);
    const qreal lineHeight = glyphs_.lineHeight();
    qreal y = 0;
    if (alignment_ & Qt::AlignVCenter)
        y = (height() - lineHeight * qreal(lines.size())) / 2;
    else if (alignment_ & Qt::AlignBottom)
        y = height() - lineHeight * qreal(lines.size());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.constData());
    std::vector<qreal> xs;
    for (const Line& line : lines) {
        // One entry more than the bytes, for the right edge of the last one.
        xs.resize(static_cast<std::size_t>(line.length) + 1);
        const qreal x =
            glyphs_.place(b + line.start, static_cast<std::size_t>(line.length), xs.data());
        qreal left = 0;
        if (alignment_ & Qt::AlignRight)
            left = width() - x;
        else if (alignment_ & Qt::AlignHCenter)
            left = (width() - x) / 2;
        // Only the drawn baseline is rounded; y keeps its fraction, so rounding errors don't add
        // up from line to line.
        drawBytes(p, glyphs_, b + line.start, static_cast<int>(line.length), xs.data(),
                  QPointF(std::round(left), std::round(y + glyphs_.ascent())));
        y += lineHeight;
    }
}

} // namespace zemba
