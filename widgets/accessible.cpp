#include "accessible.h"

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

#include <algorithm>

namespace zemba {

namespace {

constexpr char kHidden[] = "zembaHiddenFromAssistiveTechnology";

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

// A label over bytes says what it shows, read as text in reading order.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(ByteLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return readingOfLines(static_cast<ByteLabel*>(widget())->shownLines());
        return QAccessibleWidget::text(t);
    }
};

// The phrase list: named by its label, its value the phrase chosen, read as text; its
// drop-down list is its child and reads each phrase the same way.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(ByteComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            const auto* box = static_cast<const ByteComboBox*>(widget());
            return box->currentIndex() < 0 ? QString()
                                           : box->currentData(Qt::AccessibleTextRole).toString();
        }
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
        auto* box = static_cast<ByteComboBox*>(widget());
        if (action == showMenuAction() || action == pressAction())
            box->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractItemView* list() const { return static_cast<ByteComboBox*>(widget())->view(); }
};

bool hidden(const QObject* o) {
    return o->isWidgetType() && o->property(kHidden).toBool();
}

// A plain container some of whose children only hold state: those are left out.
class ContainerAccessible : public QAccessibleWidget {
public:
    explicit ContainerAccessible(QWidget* w) : QAccessibleWidget(w) {}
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
    // The child widgets as the default container lists them, less those that hold state.
    QList<QObject*> children() const {
        QList<QObject*> shown;
        for (QObject* o : widget()->children()) {
            if (!o->isWidgetType() || hidden(o)) continue;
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
    if (auto* box = qobject_cast<ByteComboBox*>(object)) return new ComboAccessible(box);
    if (className == QLatin1String("QWidget")) {
        const auto& c = object->children();
        if (std::any_of(c.begin(), c.end(), hidden))
            return new ContainerAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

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
