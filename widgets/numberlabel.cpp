#include "numberlabel.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace zemba {

NumberLabel::NumberLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    glyphs_.setFont(font());
}

void NumberLabel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) glyphs_.setFont(font());
    QLabel::changeEvent(e);
}

bool NumberLabel::drawsItself(const QString& text) const {
    const bool latin1 =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    return latin1 && !wordWrap() && pixmap().isNull();
}

NumberLabel::Placed NumberLabel::place(const QString& text) {
    Placed placed{text.toLatin1(), {}, {}};
    const auto n = static_cast<std::size_t>(placed.bytes.size());
    placed.xs.resize(n + 1);
    glyphs_.place(reinterpret_cast<const unsigned char*>(placed.bytes.constData()), n,
                  placed.xs.data());
    // Where a plain-text label puts its one line: the same sums of the same metrics.
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    const qreal width = placed.xs[n], height = glyphs_.lineHeight();
    qreal x = 0, y = 0;
    if (a & Qt::AlignRight)
        x = r.width() - width;
    else if (a & Qt::AlignHCenter)
        x = (r.width() - width) / 2;
    if (a & Qt::AlignBottom)
        y = r.height() - height;
    else if (a & Qt::AlignVCenter)
        y = (r.height() - height) / 2;
    placed.origin = QPointF(r.x() + x, r.y() + y + glyphs_.ascent());
    return placed;
}

void NumberLabel::setText(const QString& text) {
    const QString before = QLabel::text();
    if (text == before) return;
    if (!isVisible() || before.size() != text.size() || !drawsItself(before) ||
        !drawsItself(text)) {
        QLabel::setText(text);
        return;
    }
    // The characters that differ; the others stay where they were when each new character
    // is as wide as the one it replaces.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == before[i]) continue;
        const auto was = static_cast<unsigned char>(before[i].unicode());
        const auto now = static_cast<unsigned char>(text[i].unicode());
        if (glyphs_.advance(was) != glyphs_.advance(now)) {
            QLabel::setText(text);
            return;
        }
        if (first < 0) first = i;
        last = i;
    }
    // The label's own update would repaint all of it: held back while the text is set.
    const bool held = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true);
    QLabel::setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, held);
    // Their boxes, with what a glyph may draw beside its box.
    const Placed placed = place(text);
    const qreal reach = std::ceil(glyphs_.overhang()) + 1;
    const qreal left = placed.xs[static_cast<std::size_t>(first)];
    const qreal right = placed.xs[static_cast<std::size_t>(last) + 1];
    update(QRectF(placed.origin.x() + left - reach, placed.origin.y() - glyphs_.ascent() - 1,
                  right - left + 2 * reach, glyphs_.lineHeight() + 2)
               .toAlignedRect() &
           contentsRect());
}

void NumberLabel::paintEvent(QPaintEvent* e) {
    const QString shown = text();
    if (!drawsItself(shown)) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    if (frameShape() != QFrame::NoFrame) drawFrame(&p);
    const Placed placed = place(shown);
    // The characters the repainted part reaches.
    const auto n = static_cast<int>(placed.bytes.size());
    const qreal from = e->rect().left() - placed.origin.x() - 1;
    const qreal to = e->rect().right() + 1 - placed.origin.x() + 1;
    int first = 0, last = n;
    while (first < n && placed.xs[static_cast<std::size_t>(first) + 1] < from) ++first;
    while (last > first && placed.xs[static_cast<std::size_t>(last) - 1] > to) --last;
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    drawBytes(p, glyphs_, reinterpret_cast<const unsigned char*>(placed.bytes.constData()) + first,
              last - first, placed.xs.data() + first, placed.origin);
}

} // namespace zemba
