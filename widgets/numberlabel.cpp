// SPDX-License-Identifier: GPL-3.0-or-later
#include "numberlabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace zemba {

NumberLabel::NumberLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    glyphs_.setFont(font());
}

void NumberLabel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) glyphs_.setFont(font());
    QLabel::changeEvent(e);
}

void NumberLabel::paintEvent(QPaintEvent* e) {
    const QString shown = text();
    const bool latin1 =
        std::all_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (!latin1 || wordWrap() || !pixmap().isNull()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QByteArray bytes = shown.toLatin1();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto n = static_cast<int>(bytes.size());
    std::vector<qreal> xs(static_cast<std::size_t>(n) + 1);
    glyphs_.place(b, static_cast<std::size_t>(n), xs.data());

    // Where a plain-text label puts its one line: the same sums of the same metrics.
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    const qreal width = xs[static_cast<std::size_t>(n)], height = glyphs_.lineHeight();
    qreal x = 0, y = 0;
    // A number wider than the label is drawn narrower, every digit of it, a pixel clear of
    // either edge: a number cut at its ends would read as another number.
    const qreal room = r.width() - 2;
    const qreal narrowed = width > r.width() && room > 0 ? room / width : 1;
    if (narrowed < 1)
        x = 1;
    else if (a & Qt::AlignRight)
        x = r.width() - width;
    else if (a & Qt::AlignHCenter)
        x = (r.width() - width) / 2;
    if (a & Qt::AlignBottom)
        y = r.height() - height;
    else if (a & Qt::AlignVCenter)
        y = (r.height() - height) / 2;
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QPointF at(r.x() + x, r.y() + y + glyphs_.ascent());
    if (narrowed < 1) {
        p.translate(at.x(), 0);
        p.scale(narrowed, 1);
        drawBytes(p, glyphs_, b, n, xs.data(), QPointF(0, at.y()));
        return;
    }
    drawBytes(p, glyphs_, b, n, xs.data(), at);
}

} // namespace zemba
