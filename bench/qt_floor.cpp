// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt floor for the outside-in timer: the least a Qt program does to show a typed line. One
// plain QWidget of Zemba's size holds one line of glyphs and two numbers (the caret's position
// and the line's length); each key appends its glyph (Enter empties the line) and repaints the
// line and the numbers, one rectangle, in one paint event: no layout, no shaping, no widgets
// inside. The line has Zemba's own font at its size (Web Hebrew Monospace, 12 points, from the
// build tree), its glyphs looked up once per key in a QRawFont and drawn as one glyph run, as
// Zemba draws its line: the paint is the glyphs' blending and Qt's hand-over of the image to
// the X server, which every Qt Widgets program pays.
#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QPainter>
#include <QRawFont>
#include <QWidget>

namespace {

class Floor : public QWidget {
public:
    Floor() {
        QFontDatabase::addApplicationFont(QStringLiteral(ZEMBA_BENCH_FONT_DIR) +
                                          QStringLiteral("/WebHebrewMonospace-Regular.ttf"));
        QFont font(QStringLiteral("Web Hebrew Monospace"));
        font.setPointSize(12);
        raw_ = QRawFont::fromFont(font);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setWindowTitle(QStringLiteral("qtfloor"));
        resize(513, 229);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            glyphs_.clear();
            positions_.clear();
            x_ = 0;
        } else if (event->text().size() == 1) {
            const QList<quint32> found = raw_.glyphIndexesForString(event->text());
            if (found.isEmpty()) return;
            const QList<QPointF> advance = raw_.advancesForGlyphIndexes(found);
            glyphs_.push_back(found.front());
            positions_.push_back(QPointF(x_, 0));
            x_ += advance.front().x();
        } else {
            return;
        }
        update(lineRect().united(numbersRect()));
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(lineRect(), Qt::white);
        painter.fillRect(numbersRect(), palette().window());
        // Only the glyphs that fit are drawn: the end of a line longer than the field.
        const qreal room = lineRect().width() - 8;
        qsizetype first = positions_.size();
        while (first > 0 && x_ - positions_[first - 1].x() <= room) --first;
        if (first < glyphs_.size()) {
            QGlyphRun run;
            run.setRawFont(raw_);
            run.setRawData(glyphs_.constData() + first, positions_.constData() + first,
                           static_cast<int>(glyphs_.size() - first));
            painter.setPen(Qt::black);
            painter.drawGlyphRun(lineRect().bottomLeft() + QPointF(4 - positions_[first].x(), -5),
                                 run);
        }
        const QString numbers =
            QString::number(glyphs_.size()) + QLatin1Char(' ') + QString::number(glyphs_.size());
        painter.drawText(numbersRect(), Qt::AlignLeft | Qt::AlignVCenter, numbers);
    }

private:
    QRect lineRect() const { return QRect(8, 150, width() - 16, 24); }
    QRect numbersRect() const { return QRect(8, 174, 120, 20); }

    QRawFont raw_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
    qreal x_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Floor floor;
    floor.show();
    return QApplication::exec();
}
