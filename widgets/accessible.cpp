// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible.h"

#include "wait.h"

#include "core/sharedends.h"

#include "bytecombo.h"
#include "bytefield.h"
#include "bytelabel.h"
#include "core/pastetext.h"
#include "core/readingorder.h"
#include "errorreport.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace zemba {

namespace {

constexpr char kHidden[] = "zembaHiddenFromAssistiveTechnology";
constexpr char kStatusBar[] = "zembaStatusBarForAssistiveTechnology";

std::function<void(QAccessibleEvent*)>& testListener() {
    static std::function<void(QAccessibleEvent*)> listener;
    return listener;
}

void tell(QAccessibleEvent* event) {
    if (testListener())
        testListener()(event);
    else
        QAccessible::updateAccessibility(event);
}

QString qstring(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string_view bytesOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Text written by assistive technology is held to the limit of a paste (UTF-8 bytes, counted
// without making them): a larger text is refused whole, as a paste is, and said so once the
// event loop is reached again, not inside the call that wrote it.
bool writable(const QString& text) {
    // Nothing is written while the program waits for long work, which may be reading the text.
    if (waiting()) return false;
    // At least a byte a character: a text longer than the limit is not counted.
    std::size_t bytes = static_cast<std::size_t>(text.size());
    if (bytes <= kPasteLimit) {
        bytes = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            bytes += u < 0x80 ? 1 : u < 0x800 || QChar::isSurrogate(u) ? 2 : 3;
        }
    }
    if (bytes <= kPasteLimit) return true;
    const ReportsAfterEvent later;
    reportError(QStringLiteral("The text written holds more than %1 MB; nothing was written")
                    .arg(kPasteLimit >> 20));
    return false;
}

// An editing field: its text in reading order, the caret and the selection in it, and, where
// the field can be written, writing into it.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(ByteField* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface && !field()->readOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !field()->readOnly();
        s.readOnly = field()->readOnly();
        s.multiLine = field()->readOnly(); // the Mini-edit's view
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return text(0, characterCount());
        return QAccessibleWidget::text(t);
    }

    // --- text ---
    QString text(int from, int to) const override {
        return qstring(field()->readingText(from, to));
    }
    int characterCount() const override { return field()->readingLength(); }
    int cursorPosition() const override { return field()->readingCaret(); }
    void setCursorPosition(int position) override {
        field()->setReadingSelection(position, position);
    }
    int selectionCount() const override {
        const auto [from, to] = field()->readingSelection();
        return from < to ? 1 : 0;
    }
    void selection(int index, int* from, int* to) const override {
        *from = *to = 0;
        if (index != 0 || selectionCount() == 0) return;
        std::tie(*from, *to) = field()->readingSelection();
    }
    void addSelection(int from, int to) override { setSelection(0, from, to); }
    void setSelection(int, int from, int to) override {
        field()->setReadingSelection(std::min(from, to), std::max(from, to));
    }
    void removeSelection(int index) override {
        if (index == 0) setCursorPosition(cursorPosition());
    }
    QRect characterRect(int offset) const override {
        const QRect r = field()->readingCharacterRect(offset);
        return r.isNull() ? r : QRect(field()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return field()->readingOffsetAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int from, int) override { setCursorPosition(from); }
    QString attributes(int, int* from, int* to) const override {
        *from = 0;
        *to = characterCount();
        return {};
    }

    // --- editable text ---
    void deleteText(int from, int to) override { replaceText(from, to, {}); }
    void insertText(int offset, const QString& text) override {
        if (writable(text)) field()->replaceReading(offset, offset, text);
    }
    void replaceText(int from, int to, const QString& text) override {
        if (writable(text)) field()->replaceReading(std::min(from, to), std::max(from, to), text);
    }

private:
    ByteField* field() const { return static_cast<ByteField*>(widget()); }
};

// A cell of a label read as a table, its bytes read as text: a cell of the first row heads its
// column (the chart's letters), a cell of the others is a cell of the table's rows (their
// keys). It is the label's while the label's table stays as it was when the cell was made.
class TableCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TableCellAccessible(ByteLabel* label, int row, int column)
        : label_(label), row_(row), column_(column), version_(label->readingTableVersion()) {}

    bool isValid() const override {
        return label_ && label_->readingTableVersion() == version_ &&
               row_ < label_->readingTable().rows.size() &&
               column_ < label_->readingTable().rows[row_].size();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return label_ ? label_->window()->windowHandle() : nullptr; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface && row_ > 0
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }
    // Among the table's children, column by column: each letter followed by its keys, so a
    // screen reader that reads the children in turn reads each letter with its keys.
    int index(int rows) const { return column_ * rows + row_; }
    QAccessibleInterface* parent() const override {
        return label_ ? QAccessible::queryAccessibleInterface(label_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const ReadingTable& table = label_->readingTable();
        if (t == QAccessible::Name) return readingOfLines({table.rows[row_][column_]});
        if (t == QAccessible::Description && row_ < table.rowNames.size())
            return table.rowNames[row_];
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // A cell lies in the chart; where the chart wraps a row decides where its key is drawn, so
    // a cell is placed at the chart as a whole.
    QRect rect() const override {
        return label_ ? QRect(label_->mapToGlobal(QPoint(0, 0)), label_->size()) : QRect();
    }
    QAccessible::Role role() const override {
        return row_ == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !label_ || !label_->isVisible();
        return s;
    }

    // --- table cell ---
    bool isSelected() const override { return false; }
    // A row's name is its description.
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<ByteLabel> label_;
    int row_, column_;
    std::uint64_t version_;
};

// A label over bytes says what it shows, read as text in reading order; a label that its owner
// gives a reading table (the keyboard chart) is that table: its first row heads the columns,
// each row in reading order.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit LabelAccessible(ByteLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}
    ~LabelAccessible() override { dropCells(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface && isTable())
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::Role role() const override {
        return isTable() ? QAccessible::Table : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return isTable() ? table().caption : readingOfLines(label()->shownLines());
        return QAccessibleWidget::text(t);
    }
    int childCount() const override {
        return isTable() ? static_cast<int>(table().rows.size()) * columnCount() : 0;
    }
    QAccessibleInterface* child(int index) const override {
        const int rows = static_cast<int>(table().rows.size());
        return isTable() && index >= 0 && index < childCount() ? cell(index % rows, index / rows)
                                                               : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = dynamic_cast<const TableCellAccessible*>(child);
        return cell && cell->isValid() && child->parent() == this
                   ? cell->index(static_cast<int>(table().rows.size()))
                   : -1;
    }
    QAccessibleInterface* head(int column) const { return cell(0, column); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // --- table ---
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return row < 0 ? nullptr : cell(row + 1, column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        const QAccessibleInterface* h = head(column);
        return h ? h->text(QAccessible::Name) : QString();
    }
    QString rowDescription(int row) const override {
        return row >= 0 && row + 1 < table().rowNames.size() ? table().rowNames[row + 1]
                                                             : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return table().columnCount(); }
    int rowCount() const override {
        return isTable() ? static_cast<int>(table().rows.size()) - 1 : 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    ByteLabel* label() const { return static_cast<ByteLabel*>(widget()); }
    const ReadingTable& table() const { return label()->readingTable(); }
    bool isTable() const { return table().columnCount() > 0; }
    // The cell of the label's table at `row` (0: the heads) and `column`, made when first asked
    // for and kept while the table stays as it is.
    QAccessibleInterface* cell(int row, int column) const {
        if (row < 0 || row >= static_cast<int>(table().rows.size()) || column < 0 ||
            column >= static_cast<int>(table().rows[row].size()))
            return nullptr;
        if (cellsVersion_ != label()->readingTableVersion()) {
            dropCells();
            cellsVersion_ = label()->readingTableVersion();
        }
        const int key = row * columnCount() + column;
        if (const auto found = cells_.constFind(key); found != cells_.cend())
            return QAccessible::accessibleInterface(*found);
        auto* made = new TableCellAccessible(label(), row, column);
        cells_.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    void dropCells() const {
        for (const QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    mutable QHash<int, QAccessible::Id> cells_;
    mutable std::uint64_t cellsVersion_ = 0;
};

QList<QAccessibleInterface*> TableCellAccessible::columnHeaderCells() const {
    const auto* chart = dynamic_cast<const LabelAccessible*>(table());
    QAccessibleInterface* h = chart && isValid() ? chart->head(column_) : nullptr;
    return h ? QList<QAccessibleInterface*>{h} : QList<QAccessibleInterface*>{};
}

// On this desktop the toolkit's own lists are called by their choice, the label beside a list
// naming it through its relation; elsewhere, and without a choice, a list is called by its label.
#ifdef Q_OS_UNIX
constexpr bool kListCalledByChoice = true;
#else
constexpr bool kListCalledByChoice = false;
#endif

// A pick-only list: labelled by its label, its value the item chosen, read as text (a phrase as
// it reads); its drop-down list is its child and reads each item the same way. The value is
// also its text, shown selected, as the box shows its item highlighted: a screen reader reads
// the text where it looks for a list's value, and speaks a new choice as the text put in.
class ComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox), told_(value()) {
        QObject::connect(box, &QComboBox::currentIndexChanged, box, [this] { tellValue(); });
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return value();
        if (t == QAccessible::Name && kListCalledByChoice && !value().isEmpty()) return value();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == list() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return {showMenuAction(), pressAction(), setFocusAction()};
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    // --- text: the value, all of it selected ---
    QString text(int from, int to) const override { return value().mid(from, to - from); }
    int characterCount() const override { return static_cast<int>(value().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return characterCount() > 0 ? 1 : 0; }
    void selection(int index, int* from, int* to) const override {
        *from = 0;
        *to = index == 0 ? characterCount() : 0;
    }
    void addSelection(int, int) override {}
    void setSelection(int, int, int) override {}
    void removeSelection(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* from, int* to) const override {
        *from = 0;
        *to = characterCount();
        return {};
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    QAbstractItemView* list() const { return box()->view(); }
    QString value() const {
        if (box()->currentIndex() < 0) return {};
        const QVariant reading = box()->currentData(Qt::AccessibleTextRole);
        return reading.isValid() ? reading.toString() : box()->currentText();
    }
    // The new choice, told as text put before the old one, which then goes: a screen reader
    // that reads a selected text put in speaks the new choice, and the old one going out of
    // it is no deletion of what the user had selected.
    void tellValue() {
        QString now = value();
        if (now == told_ || !assistiveTechnologyListens()) {
            told_ = std::move(now);
            return;
        }
        const QString before = std::exchange(told_, now);
        if (!now.isEmpty()) {
            QAccessibleTextInsertEvent put(box(), 0, now);
            tell(&put);
        }
        if (!before.isEmpty()) {
            QAccessibleTextRemoveEvent gone(box(), static_cast<int>(now.size()), before);
            tell(&gone);
        }
    }

    QString told_;
};

bool hidden(const QObject* o) {
    return o->isWidgetType() && o->property(kHidden).toBool();
}

// A frame with nothing in it only draws: the sunken frame round a number, say.
bool onlyDraws(const QObject* o) {
    return o->isWidgetType() && qstrcmp(o->metaObject()->className(), "QFrame") == 0 &&
           o->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) == nullptr;
}

// A plain container some of whose children only hold state or only frame others: those are
// left out. A panel of the window is a pane, nameless unless it is the status bar.
class ContainerAccessible : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto c = children();
        return index >= 0 && index < c.size() ? QAccessible::queryAccessibleInterface(c[index])
                                              : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(children().indexOf(child->object())) : -1;
    }

private:
    // The child widgets as the default container lists them, less those left out.
    QList<QObject*> children() const {
        QList<QObject*> shown;
        for (QObject* o : widget()->children()) {
            if (!o->isWidgetType() || hidden(o) || onlyDraws(o)) continue;
            if (static_cast<QWidget*>(o)->isWindow()) continue;
            shown.append(o);
        }
        return shown;
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    if (auto* field = qobject_cast<ByteField*>(object)) return new FieldAccessible(field);
    if (auto* label = qobject_cast<ByteLabel*>(object)) return new LabelAccessible(label);
    if (auto* box = qobject_cast<QComboBox*>(object); box && !box->isEditable())
        return new ComboAccessible(box);
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("QFrame") && !widget->children().isEmpty())
        return new ContainerAccessible(widget, widget->property(kStatusBar).toBool()
                                                   ? QAccessible::StatusBar
                                                   : QAccessible::Pane);
    if (className == QLatin1String("QWidget")) {
        const auto& c = object->children();
        if (std::any_of(c.begin(), c.end(), hidden))
            return new ContainerAccessible(widget, QAccessible::Client);
    }
    return nullptr;
}

} // namespace

bool assistiveTechnologyListens() {
    return testListener() || QAccessible::isActive();
}

void listenInPlaceOfAssistiveTechnology(std::function<void(QAccessibleEvent*)> listener) {
    testListener() = std::move(listener);
}

void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

void hideFromAssistiveTechnology(QWidget* widget) {
    widget->setProperty(kHidden, true);
}

void readAsStatusBar(QWidget* panel, const QString& name) {
    panel->setProperty(kStatusBar, true);
    panel->setAccessibleName(name);
}

void tellTableChanged(ByteLabel* label) {
    if (!assistiveTechnologyListens()) return;
    QAccessibleTableModelChangeEvent event(label, QAccessibleTableModelChangeEvent::ModelReset);
    tell(&event);
}

QString readingOfLines(const QList<QByteArray>& lines) {
    QString out;
    for (const QByteArray& line : lines) {
        if (!out.isEmpty()) out += QLatin1Char('\n');
        out += qstring(ReadingText(bytesOf(line)).text());
    }
    return out;
}

namespace {

// Tells of the change from `before` to `now`, texts that start at `at` in the field's reading:
// the part between what the two share at either end.
void tellChange(ByteField* field, int at, const std::u16string& before, const std::u16string& now) {
    const auto shared = sharedEnds(before, now);
    if (!shared) return;
    const auto [head, tail] = *shared;
    const auto part = [&](const std::u16string& t) {
        return qstring(t.substr(head, t.size() - head - tail));
    };
    QAccessibleTextUpdateEvent event(field, at + static_cast<int>(head), part(before), part(now));
    tell(&event);
}

constexpr std::string_view kShownBreak = "\r\n";

// Lines as shown, each followed by CR LF, as they read: each line in reading order, followed
// by one line break.
std::u16string readingOfShownLines(std::string_view bytes) {
    std::u16string out;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find(kShownBreak), bytes.size());
        out += ReadingText(bytes.substr(0, end)).text();
        if (end == bytes.size()) break;
        out += u'\n';
        bytes.remove_prefix(end + kShownBreak.size());
    }
    return out;
}

// A change to a field that reads line by line. The lines the changed bytes touch are read, as
// they were and as they are; the lines before them read the same in both texts, and so do the
// lines after them. Only a CR LF ends a line (no line holds one), so a break that lies wholly
// in the bytes both texts share at either end is a break in both.
void tellLinesChange(ByteField* field, const std::string& before, const std::string& now) {
    const auto ends = sharedEnds(before, now);
    if (!ends) return;
    const auto [head, tail] = *ends;
    // From the start of the line that holds the first changed byte...
    const std::string_view shared(now.data(), head);
    const std::size_t lastBreak = shared.rfind(kShownBreak);
    const std::size_t from =
        lastBreak == std::string_view::npos ? 0 : lastBreak + kShownBreak.size();
    // ...to the end of the line that holds the last one, in either text.
    const std::string_view sharedEnd(now.data() + now.size() - tail, tail);
    const std::size_t nextBreak = sharedEnd.find(kShownBreak);
    const std::size_t after =
        nextBreak == std::string_view::npos ? 0 : tail - nextBreak - kShownBreak.size();
    // Each line before reads as its bytes and one line break for its CR LF.
    std::size_t breaks = 0;
    for (std::size_t at = shared.find(kShownBreak); at < from;
         at = shared.find(kShownBreak, at + kShownBreak.size()))
        ++breaks;
    const auto lines = [&](const std::string& t) {
        return readingOfShownLines(std::string_view(t).substr(from, t.size() - after - from));
    };
    tellChange(field, static_cast<int>(from - breaks), lines(before), lines(now));
}

} // namespace

void tellOf(ByteField* field, AccessibleNews& told) {
    if (!assistiveTechnologyListens() || !field->isVisible()) return;
    if (field->textVersion() != told.version) {
        if (std::optional<std::string> lines = field->linesAsShown()) {
            if (told.version != ~std::uint64_t{0}) tellLinesChange(field, told.lines, *lines);
            told.lines = std::move(*lines);
        } else {
            std::u16string now = field->readingText(0, field->readingLength());
            if (told.version != ~std::uint64_t{0}) tellChange(field, 0, told.text, now);
            told.text = std::move(now);
        }
        told.version = field->textVersion();
    }
    const int caret = field->readingCaret();
    auto selection = field->readingSelection();
    if (selection.first >= selection.second) selection = {-1, -1}; // none
    if (selection != told.selection) {
        QAccessibleTextSelectionEvent event(field, selection.first < 0 ? caret : selection.first,
                                            selection.first < 0 ? caret : selection.second);
        event.setCursorPosition(caret);
        tell(&event);
    } else if (caret != told.caret) {
        QAccessibleTextCursorEvent event(field, caret);
        tell(&event);
    }
    told.caret = caret;
    told.selection = selection;
}

} // namespace zemba
