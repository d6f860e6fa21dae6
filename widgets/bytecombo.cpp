// SPDX-License-Identifier: GPL-3.0-or-later
#include "bytecombo.h"

#include "accessible.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QListView>
#include <QPainter>
#include <QProxyStyle>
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

// The list drops down below the box, as a list of its own: shown as a menu, a style measures
// every phrase each time the list opens, to place it and make it as wide as the widest.
class DropDownStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

int PhraseModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(run_.size());
}

QByteArray PhraseModel::phrase(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    const std::string_view p = run_.phrase(static_cast<std::size_t>(row));
    return QByteArray(p.data(), static_cast<qsizetype>(p.size()));
}

QVariant PhraseModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() != 0) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString::fromLatin1(phrase(index.row()));
    case Qt::AccessibleTextRole: return readingOfLines({phrase(index.row())});
    case Qt::UserRole:
    case kPhraseRole: return phrase(index.row());
    default: return {};
    }
}

bool PhraseModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
    beginRemoveRows(parent, row, row + count - 1);
    auto& ends = run_.ends;
    const auto first = static_cast<std::size_t>(row);
    const auto last = first + static_cast<std::size_t>(count);
    const std::size_t start = first == 0 ? 0 : ends[first - 1];
    const std::size_t removed = ends[last - 1] - start;
    run_.bytes.erase(start, removed);
    ends.erase(ends.begin() + static_cast<std::ptrdiff_t>(first),
               ends.begin() + static_cast<std::ptrdiff_t>(last));
    for (std::size_t i = first; i < ends.size(); ++i)
        ends[i] -= static_cast<std::uint32_t>(removed);
    endRemoveRows();
    return true;
}

void PhraseModel::append(const QByteArray& phrase) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    run_.append(std::string_view(phrase.constData(), static_cast<std::size_t>(phrase.size())));
    endInsertRows();
}

void PhraseModel::setPhrases(PhraseRun&& phrases) {
    removeRows(0, rowCount());
    if (phrases.ends.empty()) return;
    // Added as rows, as one by one, so that the box selects the first as it would then.
    beginInsertRows({}, 0, static_cast<int>(phrases.ends.size()) - 1);
    run_ = std::move(phrases);
    endInsertRows();
}

ByteComboBox::ByteComboBox(QWidget* parent) : QComboBox(parent), phrases_(new PhraseModel(this)) {
    setEditable(false);
    auto* style = new DropDownStyle;
    style->setParent(this);
    setStyle(style);
    setModel(phrases_);
    setItemDelegate(new PhraseDelegate(this));
    // Every line of the list is as high as the first, the box's size does not depend on the
    // phrases, and the list lays its lines out a batch at a time while the program waits for
    // input: a long list costs little until its lines are shown.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(view())) {
        list->setUniformItemSizes(true);
        list->setLayoutMode(QListView::Batched);
    }
    glyphs_.setFont(font());
}

void ByteComboBox::addPhrase(const QByteArray& phrase) {
    phrases_->append(phrase);
}

void ByteComboBox::setPhrases(const QList<QByteArray>& phrases) {
    PhraseRun run;
    for (const auto& p : phrases)
        run.append(std::string_view(p.constData(), static_cast<std::size_t>(p.size())));
    setPhrases(std::move(run));
}

void ByteComboBox::setPhrases(PhraseRun&& phrases) {
    clear();
    phrases_->setPhrases(std::move(phrases));
}

QByteArray ByteComboBox::phrase(int index) const {
    return phrases_->phrase(index);
}

QList<QByteArray> ByteComboBox::phrases() const {
    QList<QByteArray> list;
    list.reserve(count());
    for (int i = 0; i < count(); ++i) list.append(phrase(i));
    return list;
}

void ByteComboBox::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) glyphs_.setFont(font());
    QComboBox::changeEvent(e);
}

void ByteComboBox::drawPhrase(QPainter& painter, const QRect& rect, const QByteArray& bytes) {
    if (bytes.isEmpty()) return; // nothing to draw: the font is not even looked up
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    std::vector<qreal> xs(static_cast<std::size_t>(bytes.size()));
    qreal x = 0;
    // Only what fits is laid out; a long phrase is cut at the box's edge.
    int n = 0;
    for (; n < bytes.size() && x < rect.width(); ++n) {
        xs[static_cast<std::size_t>(n)] = x;
        x += glyphs_.advance(b[n]);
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
    drawPhrase(painter, field.adjusted(2, 0, -2, 0), phrase(currentIndex()));
}

} // namespace zemba
