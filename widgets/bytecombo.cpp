// SPDX-License-Identifier: GPL-3.0-or-later
#include "bytecombo.h"

#include "accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace zemba {

namespace {

constexpr int kPhraseRole = Qt::UserRole + 1;

class PhraseDelegate : public QStyledItemDelegate {
public:
    explicit PhraseDelegate(ByteComboBox* box) : QStyledItemDelegate(box), box_(box) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The style draws the item's background and selection from a copy of the option. Its text
        // is emptied only after initStyleOption, which fills it from DisplayRole; otherwise the
        // Latin-1 text would show beneath the glyphs.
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

    // A line's size in the box's own font, as it is drawn: no other font is looked up.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {box_->phraseWidth(index.data(kPhraseRole).toByteArray()) + 6,
                std::max(16, box_->phraseHeight())};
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

// The drop-down's list: lines of one height, placed by arithmetic alone. A general list
// keeps a position for every line it has laid out (8 bytes a phrase, on top of the phrases'
// own 4), which for a file of millions of short phrases is many times the file; this one keeps
// nothing per phrase. It scrolls a line at a time, as a drop-down list does.
// It is a list view to the rest of the program and to assistive technology (which reads its
// lines as a list's items), but none of the list view's own layout runs: every call that
// would lay lines out or look up their places is answered here.
class PhraseListView : public QListView {
public:
    explicit PhraseListView(QWidget* parent = nullptr) : QListView(parent) {
        setSelectionMode(SingleSelection);
        setEditTriggers(NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollMode(ScrollPerItem);
    }

    void doItemsLayout() override { QAbstractItemView::doItemsLayout(); }

    QRect visualRect(const QModelIndex& index) const override {
        if (!isShown(index)) return {};
        // A line far from the top is placed far outside, without overflowing.
        const qint64 y = (qint64{index.row()} - top()) * rowHeight();
        const qint64 far = std::numeric_limits<int>::max() / 2;
        return {0, static_cast<int>(std::clamp(y, -far, far)), viewport()->width(), rowHeight()};
    }

    QModelIndex indexAt(const QPoint& point) const override {
        if (!model() || point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width())
            return {};
        const qint64 row = top() + point.y() / rowHeight();
        return row < rows() ? model()->index(static_cast<int>(row), 0, rootIndex()) : QModelIndex();
    }

    void scrollTo(const QModelIndex& index, ScrollHint hint) override {
        if (!isShown(index)) return;
        const int row = index.row();
        const int shown = fullRows();
        int first = top();
        switch (hint) {
        case EnsureVisible:
            if (row < first)
                first = row;
            else if (row >= first + shown)
                first = row - shown + 1;
            break;
        case PositionAtTop: first = row; break;
        case PositionAtBottom: first = row - shown + 1; break;
        case PositionAtCenter: first = row - (shown - 1) / 2; break;
        }
        verticalScrollBar()->setValue(first); // the bar keeps it within its range
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers) override {
        const int count = rows();
        if (count == 0) return {};
        const QModelIndex current = currentIndex();
        const int row = current.isValid() ? current.row() : -1;
        const int page = std::max(1, fullRows() - 1);
        int to = row;
        switch (action) {
        case MoveUp:
        case MovePrevious: to = row < 0 ? 0 : row - 1; break;
        case MoveDown:
        case MoveNext: to = row + 1; break;
        case MovePageUp: to = row - page; break;
        case MovePageDown: to = row < 0 ? page : row + page; break;
        case MoveHome: to = 0; break;
        case MoveEnd: to = count - 1; break;
        case MoveLeft:
        case MoveRight: return current;
        }
        return model()->index(std::clamp(to, 0, count - 1), 0, rootIndex());
    }

    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override {
        return static_cast<int>(
            std::min<qint64>(std::numeric_limits<int>::max(), qint64{top()} * rowHeight()));
    }
    bool isIndexHidden(const QModelIndex&) const override { return false; }

    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override {
        if (rows() == 0) return;
        const QRect r = rect.normalized();
        const int first = rowAtY(r.top());
        const int last = rowAtY(r.bottom());
        selectionModel()->select(QItemSelection(model()->index(first, 0, rootIndex()),
                                                model()->index(last, 0, rootIndex())),
                                 flags);
    }

    QRegion visualRegionForSelection(const QItemSelection& selection) const override {
        QRegion region;
        const int first = top();
        const int last = first + fullRows(); // the line cut at the bottom too
        for (const QItemSelectionRange& range : selection) {
            if (range.parent() != rootIndex()) continue;
            const int from = std::max(range.top(), first);
            const int to = std::min(range.bottom(), last);
            if (from <= to)
                region += visualRect(model()->index(from, 0, rootIndex()))
                              .united(visualRect(model()->index(to, 0, rootIndex())));
        }
        return region;
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(viewport());
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QRect area = event->rect();
        const int first = rowAtY(area.top());
        const int last = std::min(rows() - 1, rowAtY(area.bottom()));
        const QModelIndex current = currentIndex();
        const bool focus = hasFocus() || viewport()->hasFocus();
        for (int row = first; row <= last && row >= 0; ++row) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            QStyleOptionViewItem item = option;
            item.rect = visualRect(index);
            if (selectionModel()->isSelected(index)) item.state |= QStyle::State_Selected;
            if (focus && index == current) item.state |= QStyle::State_HasFocus;
            itemDelegateForIndex(index)->paint(&painter, item, index);
        }
    }

    void scrollContentsBy(int, int dy) override {
        if (dy != 0) viewport()->update();
    }

    void updateGeometries() override {
        height_ = 0;
        QScrollBar* bar = verticalScrollBar();
        const int shown = fullRows();
        bar->setRange(0, std::max(0, rows() - shown));
        bar->setPageStep(shown);
        bar->setSingleStep(1);
        QAbstractItemView::updateGeometries();
    }

    void resizeEvent(QResizeEvent* event) override {
        QAbstractItemView::resizeEvent(event); // which places the bar anew
    }
    void rowsInserted(const QModelIndex& parent, int start, int end) override {
        QAbstractItemView::rowsInserted(parent, start, end);
        scheduleDelayedItemsLayout();
    }
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override {
        QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
        scheduleDelayedItemsLayout();
    }
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    }

    // A line's place among the list's items, for assistive technology, is its row.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        if (QAccessible::isActive() && current.isValid() && hasFocus())
            tell(QAccessible::Focus, current);
        QAbstractItemView::currentChanged(current, previous);
    }
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override {
        if (QAccessible::isActive()) {
            tell(QAccessible::SelectionAdd, selected.indexes().value(0));
            tell(QAccessible::SelectionRemove, deselected.indexes().value(0));
        }
        QAbstractItemView::selectionChanged(selected, deselected);
    }

private:
    void tell(QAccessible::Event type, const QModelIndex& index) {
        if (!index.isValid()) return;
        QAccessibleEvent event(this, type);
        event.setChild(index.row());
        QAccessible::updateAccessibility(&event);
    }
    int rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }
    int top() const { return verticalScrollBar()->value(); }
    bool isShown(const QModelIndex& index) const {
        return index.isValid() && index.parent() == rootIndex() && index.row() < rows();
    }
    // The first line's height, which every line has.
    int rowHeight() const {
        if (height_ == 0) {
            // With no lines nothing is shown, and no font is looked up for it.
            if (rows() == 0) return 16;
            height_ = std::max(1, sizeHintForIndex(model()->index(0, 0, rootIndex())).height());
        }
        return height_;
    }
    int fullRows() const { return std::max(1, viewport()->height() / rowHeight()); }
    int rowAtY(int y) const {
        const qint64 row = top() + qint64{std::max(0, y)} / rowHeight();
        return static_cast<int>(std::min<qint64>(row, std::max(0, rows() - 1)));
    }

    mutable int height_ = 0;
};

} // namespace

int PhraseModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(run_.size());
}

QByteArray PhraseModel::phrase(int row) const {
    // An index of -1, which the box has when nothing is chosen, gives an empty array, so callers
    // need no check of their own.
    if (row < 0 || row >= rowCount()) return {};
    const std::string_view p = run_.phrase(static_cast<std::size_t>(row));
    return QByteArray(p.data(), static_cast<qsizetype>(p.size()));
}

QVariant PhraseModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() != 0) return {};
    switch (role) {
    case Qt::DisplayRole:
    // Latin-1 maps each byte to the character of the same number, so no byte is lost, but the
    // string isn't the phrase in readable form; AccessibleTextRole gives that.
    case Qt::EditRole: return QString::fromLatin1(phrase(index.row()));
    case Qt::AccessibleTextRole: return readingOfLines({phrase(index.row())});
    case Qt::UserRole:
    case kPhraseRole: return phrase(index.row());
    default: return {};
    }
}

// QComboBox::clear() empties the box through this call. With phrases "ab", "cde", "f" the ends are
// 2, 5, 6; removing row 1 erases 3 bytes from offset 2, drops the end 5 and lowers the 6 to 3,
// leaving "abf" with ends 2, 3.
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

QModelIndexList PhraseModel::match(const QModelIndex& start, int role, const QVariant& value,
                                   int hits, Qt::MatchFlags flags) const {
    const auto typed = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap);
    if (role != Qt::DisplayRole || flags != typed || hits != 1 || !start.isValid() ||
        start.model() != this || value.userType() != QMetaType::QString)
        return QAbstractListModel::match(start, role, value, hits, flags);
    // A phrase is shown as Latin-1; letters are matched as a text's letters are, by their case
    // folded one by one.
    static const auto folded = [] {
        std::array<char16_t, 256> f{};
        for (unsigned b = 0; b < 256; ++b) f[b] = QChar(char16_t(b)).toCaseFolded().unicode();
        return f;
    }();
    const QString text = value.toString();
    std::u16string want;
    for (const QChar c : text) want.push_back(c.toCaseFolded().unicode());
    const auto starts = [&](std::string_view phrase) {
        if (phrase.size() < want.size()) return false;
        for (std::size_t i = 0; i < want.size(); ++i)
            if (folded[static_cast<unsigned char>(phrase[i])] != want[i]) return false;
        return true;
    };
    const std::size_t n = run_.size(), from = static_cast<std::size_t>(start.row());
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t row = (from + k) % n;
        if (starts(run_.phrase(row))) return {index(static_cast<int>(row))};
    }
    return {};
}

void PhraseModel::append(const QByteArray& phrase) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    run_.append(std::string_view(phrase.constData(), static_cast<std::size_t>(phrase.size())));
    endInsertRows();
}

void PhraseModel::setPhrases(PhraseRun&& phrases) {
    // On an empty model this returns false and changes nothing, which is harmless here.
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
    setView(new PhraseListView);
    setModel(phrases_);
    setItemDelegate(new PhraseDelegate(this));
    // The box's size does not depend on the phrases: a long list costs nothing until its
    // lines are shown, and then only the lines shown.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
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

int ByteComboBox::phraseWidth(const QByteArray& bytes) {
    qreal width = 0;
    for (const char b : bytes) width += glyphs_.advance(static_cast<unsigned char>(b));
    return static_cast<int>(std::ceil(width));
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
