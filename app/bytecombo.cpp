/*
 * Shows byte phrases in a drop-down list and paints them itself, so that the closed field and the
 * rows of the open list look alike. Each item carries its phrase as raw bytes under a role of its
 * own, and the delegate and the field both hand those bytes to drawPhrase. The glyph cache they
 * draw and measure with follows the box's font through changeEvent.
 */
#include "bytecombo.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <vector>

namespace zemba {

namespace {

constexpr int kPhraseRole = Qt::UserRole + 1;

class PhraseDelegate : public QStyledItemDelegate {
public:
    explicit PhraseDelegate(ByteComboBox* box) : QStyledItemDelegate(box), box_(box) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The style draws the row with its text cleared, which keeps the background and selection;
        // the phrase then goes on top in the matching colour.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        QStyle* style = plain.widget ? plain.widget->style() : box_->style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        painter->save();
        painter->setPen(option.palette.color(
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        box_->drawPhrase(*painter, option.rect.adjusted(3, 0, -3, 0),
                         index.data(kPhraseRole).toByteArray());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(16, box_->phraseHeight()));
        return size;
    }

private:
    ByteComboBox* box_;
};

} // namespace

ByteComboBox::ByteComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setItemDelegate(new PhraseDelegate(this));
    glyphs_.setFont(font());
}

void ByteComboBox::addPhrase(const QByteArray& phrase) {
    // The Latin-1 text only gives the item a string for Qt's own use, such as sizing; reading back
    // and drawing take the bytes under kPhraseRole, so both must be set.
    addItem(QString::fromLatin1(phrase), phrase);
    setItemData(count() - 1, phrase, kPhraseRole);
}

void ByteComboBox::setPhrases(const QList<QByteArray>& phrases) {
    clear();
    for (const auto& p : phrases) addPhrase(p);
}

QByteArray ByteComboBox::phrase(int index) const {
    if (index < 0 || index >= count()) return {};
    return itemData(index, kPhraseRole).toByteArray();
}

QList<QByteArray> ByteComboBox::phrases() const {
    QList<QByteArray> list;
    for (int i = 0; i < count(); ++i) list.append(phrase(i));
    return list;
}

void ByteComboBox::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) glyphs_.setFont(font());
    QComboBox::changeEvent(e);
}

void ByteComboBox::drawPhrase(QPainter& painter, const QRect& rect, const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    std::vector<qreal> xs(static_cast<std::size_t>(bytes.size()));
    qreal x = 0;
    // Only what fits is laid out; a long phrase is cut at the box's edge.
    int n = 0;
    // With advances of 20 in a width of 50, bytes start at 0, 20 and 40, so n ends at 3 and the
    // clip cuts the third at 50.
    for (; n < bytes.size() && x < rect.width(); ++n) {
        xs[static_cast<std::size_t>(n)] = x;
        x += glyphs_.glyph(b[n]).advance;
    }
    painter.save();
    painter.setClipRect(rect);
    const qreal baseline =
        rect.top() + (rect.height() - glyphs_.lineHeight()) / 2 + glyphs_.ascent();
    drawBytes(painter, glyphs_, b, n, xs.data(), QPointF(rect.left(), std::round(baseline)));
    painter.restore();
}

void ByteComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setPen(palette().color(QPalette::Text));
    // With nothing chosen the index is -1, phrase gives no bytes and the field stays blank.
    drawPhrase(painter, field.adjusted(2, 0, -2, 0), phrase(currentIndex()));
}

} // namespace zemba
