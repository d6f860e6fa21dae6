// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the main window: the line as Unicode text in reading order with
// its caret, what typing tells it, writing through it, and every labelled control named.
#include "widget_support.h"

#include "accessible.h"
#include "core/pastetext.h"
#include "core/webhebrew.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>

using namespace zemba;
using namespace zemba::testing;
using namespace Qt::StringLiterals;

namespace {

// The events the program sends while a test listens, as assistive technology gets them.
struct Heard {
    QAccessible::Event type;
    QString inserted, removed;
    int position;
};
std::vector<Heard>* heard = nullptr;

void listen(QAccessibleEvent* event) {
    if (!heard) return;
    Heard h{event->type(), {}, {}, -1};
    if (event->type() == QAccessible::TextUpdated) {
        const auto* u = static_cast<QAccessibleTextUpdateEvent*>(event);
        h = {event->type(), u->textInserted(), u->textRemoved(), u->changePosition()};
    } else if (event->type() == QAccessible::TextInserted) {
        const auto* u = static_cast<QAccessibleTextInsertEvent*>(event);
        h = {event->type(), u->textInserted(), {}, u->changePosition()};
    } else if (event->type() == QAccessible::TextRemoved) {
        const auto* u = static_cast<QAccessibleTextRemoveEvent*>(event);
        h = {event->type(), {}, u->textRemoved(), u->changePosition()};
    } else if (event->type() == QAccessible::TextCaretMoved) {
        h.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    }
    heard->push_back(h);
}

class AccessibilityTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        heard = &events;
        listenInPlaceOfAssistiveTechnology(listen);
    }
    void TearDown() override {
        listenInPlaceOfAssistiveTechnology({});
        heard = nullptr;
        MainWindowTest::TearDown();
    }
    static QAccessibleInterface* of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
    QAccessibleTextInterface* lineText() const { return of(c->Edit1)->textInterface(); }
    QString lineRead() const { return lineText()->text(0, lineText()->characterCount()); }

    std::vector<Heard> events;
};

} // namespace

TEST_F(AccessibilityTest, TheLineReadsInReadingOrderWithItsCaret) {
    // Lines as shown, a caret counted from the left end, and what a screen reader reads and
    // where it finds the caret in that.
    const struct {
        QByteArray shown;
        QString read;
        int caretAt, caretRead;
    } cases[] = {
        {"\xED\xE5\xEC\xF9", u"שלום"_s, 0, 4},         // at the left end: after the last letter
        {"\xED\xE5\xEC\xF9", u"שלום"_s, 4, 0},         // at the right end: before the first
        {"\xED\xE5\xEC\xF9", u"שלום"_s, 3, 1},         // after ש
        {"abc \xED\xE5\xEC\xF9", u"שלום abc"_s, 3, 8}, // after the Latin word
        {"\xED\xE5\xEC\xF9 12", u"12 שלום"_s, 5, 0},   // before the number
        {"(\xE0)", u"(א)"_s, 1, 2},                    // brackets mirror as they read
    };
    for (const auto& k : cases) {
        setLine(k.shown, k.caretAt);
        EXPECT_EQ(lineRead(), k.read) << k.shown.toHex().constData();
        EXPECT_EQ(of(c->Edit1)->text(QAccessible::Value), k.read);
        EXPECT_EQ(lineText()->cursorPosition(), k.caretRead) << k.shown.toHex().constData();
        // A screen reader putting the caret there puts it where it was.
        c->Edit1->setSelStart(0);
        lineText()->setCursorPosition(k.caretRead);
        EXPECT_EQ(c->Edit1->cursorPosition(), k.caretAt) << k.shown.toHex().constData();
    }
    EXPECT_EQ(of(c->Edit1)->role(), QAccessible::EditableText);
    EXPECT_TRUE(of(c->Edit1)->state().editable);
}

TEST_F(AccessibilityTest, TypingTellsWhatWasWrittenAndWhereTheCaretWent) {
    setLine("", 0);
    events.clear();
    type("sl"); // Hebrew letters from English keys, written right to left
    ASSERT_EQ(line().size(), 2);
    const QString read = lineRead();
    EXPECT_EQ(read.size(), 2);
    EXPECT_TRUE(read[0] >= QChar(0x05D0) && read[1] >= QChar(0x05D0)) << read.toStdString();
    // The second letter stands left of the first and is read after it.
    EXPECT_EQ(read[1], QChar(0x05D0 + (static_cast<unsigned char>(line()[0]) - 0xE0)));
    QString inserted;
    for (const Heard& h : events)
        if (h.type == QAccessible::TextUpdated) inserted += h.inserted;
    EXPECT_EQ(inserted, read);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, QAccessible::TextCaretMoved);
    EXPECT_EQ(events.back().position, 2); // after the letter just read
    EXPECT_EQ(lineText()->cursorPosition(), 2);

    // A move of the caret alone is told as such.
    events.clear();
    const int before = c->Edit1->cursorPosition();
    key(Qt::Key_Left); // mirrored, as the line reads: one byte to the right
    ASSERT_NE(c->Edit1->cursorPosition(), before);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, QAccessible::TextCaretMoved);
    EXPECT_EQ(events[0].position, lineText()->cursorPosition());
    EXPECT_EQ(events[0].position, 1);
}

TEST_F(AccessibilityTest, WritingThroughTheScreenReaderPastesInReadingOrder) {
    setLine("abc", 3);
    auto* editable = of(c->Edit1)->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->insertText(0, u"שלום "_s); // before "abc" in reading order: shown at its right
    EXPECT_EQ(line(), QByteArray("abc \xED\xE5\xEC\xF9"));
    EXPECT_EQ(lineRead(), u"שלום abc"_s);
    editable->deleteText(0, 5); // the Hebrew word and the blank after it
    EXPECT_EQ(line(), QByteArray("abc"));
    editable->replaceText(0, 3, u"Ω"_s); // nothing in Web Hebrew: the line stays
    EXPECT_EQ(line(), QByteArray("abc"));
    EXPECT_TRUE(messages.empty());

    // A text over the paste limit is refused whole, with one message, when the event loop is
    // reached: counted as UTF-8, Hebrew letters take two bytes each.
    const QString over(static_cast<qsizetype>(kPasteLimit / 2 + 1), QChar(0x05D0));
    for (const bool insert : {true, false}) {
        if (insert)
            editable->insertText(0, over);
        else
            editable->replaceText(0, 3, over);
        EXPECT_EQ(line(), QByteArray("abc"));
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages[0].text.contains(u"more than 32 MB"_s))
            << messages[0].text.toStdString();
        messages.clear();
    }
}

TEST_F(AccessibilityTest, LabelledControlsAreNamedAndStateSlotsUnseen) {
    // Each control by its label: its name, or, where the name is its value, the label that
    // labels it.
    const std::pair<QWidget*, QString> named[] = {
        {c->Favorites, u"Favourite Phrases"_s},
        {c->CheckBox1, u"Expand"_s},
        {c->Fontlist, u"Font"_s},
        {c->FontSize, u"Size"_s},
        {c->Xpos, u"Position"_s},
        {c->Xlen, u"Length"_s},
    };
    for (const auto& [control, name] : named) {
        QStringList names{of(control)->text(QAccessible::Name)};
        for (const auto& [label, relation] : of(control)->relations(QAccessible::Label))
            names << label->text(QAccessible::Name);
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    }
    // The language reads as its letter, labelled by "Lang.".
    EXPECT_EQ(of(c->Language)->text(QAccessible::Name), u"ע"_s);
    const auto labels = of(c->Language)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), u"Lang."_s);
    // The line has a name of its own; the status panel is the status bar, without the empty
    // frames drawn round its numbers, and the window's other panels are plain panes.
    EXPECT_EQ(of(c->Edit1)->text(QAccessible::Name), u"Line"_s);
    QAccessibleInterface* status = of(c->Panel1);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->text(QAccessible::Name), u"Status"_s);
    ASSERT_GT(status->childCount(), 0);
    for (int i = 0; i < status->childCount(); ++i)
        EXPECT_NE(status->child(i)->role(), QAccessible::Border) << i;
    EXPECT_EQ(status->indexOfChild(of(c->Bevel1)), -1);
    EXPECT_GE(status->indexOfChild(of(c->Xpos)), 0);
    // The hidden state slots are not among the window's children at all.
    QAccessibleInterface* client = of(c->client);
    for (int i = 0; i < client->childCount(); ++i)
        EXPECT_NE(client->child(i)->object(), c->GroupBox1);
    EXPECT_EQ(client->indexOfChild(of(c->GroupBox1)), -1);
    EXPECT_GE(client->indexOfChild(of(c->Edit1)), 0);
}

TEST_F(AccessibilityTest, AFavouriteReadsAsItsPhrase) {
    setLine("\xED\xE5\xEC\xF9", 0);
    c->AddtoFavourites1->trigger();
    ASSERT_GE(c->Favorites->count(), 1);
    c->Favorites->setCurrentIndex(c->Favorites->count() - 1);
    EXPECT_EQ(of(c->Favorites)->text(QAccessible::Value), u"שלום"_s);
}

TEST_F(AccessibilityTest, TheChartIsATableOfTheLettersInAlphabetOrderWithTheirKeys) {
    // Each keyboard's chart: a column for each letter, alef first, the letter at its head and
    // under it each row's key, which that keyboard turns into that very letter.
    const std::string hc1(kHc1), hc2(kHc2), hc3(kHc3), hebkeb(kHebkeb);
    const struct {
        bool hebrew;
        QStringList rows;
    } keyboards[] = {
        {true, {u"Key"_s}},
        {false, {u"Key"_s, u"Other key"_s, u"Third key"_s}},
    };
    for (const auto& k : keyboards) {
        SCOPED_TRACE(k.hebrew ? "Hebrew keyboard" : "English keyboard");
        k.hebrew ? useHebrewKeyboard() : useEnglishKeyboard();
        QAccessibleInterface* chart = of(c->Characters);
        ASSERT_EQ(chart->role(), QAccessible::Table);
        EXPECT_EQ(chart->text(QAccessible::Name), u"Hebrew English Characters"_s);
        QAccessibleTableInterface* table = chart->tableInterface();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->columnCount(), kLetterCount);
        ASSERT_EQ(table->rowCount(), k.rows.size());
        // The children come column by column, each letter followed by its keys.
        const int rows = static_cast<int>(k.rows.size()) + 1;
        EXPECT_EQ(chart->childCount(), kLetterCount * static_cast<int>(k.rows.size() + 1));
        for (int column = 0; column < kLetterCount; ++column) {
            QAccessibleInterface* head = chart->child(column * rows);
            ASSERT_NE(head, nullptr);
            EXPECT_EQ(head->role(), QAccessible::ColumnHeader);
            EXPECT_EQ(head->text(QAccessible::Name), QString(QChar(0x05D0 + column)));
            EXPECT_EQ(table->columnDescription(column), head->text(QAccessible::Name));
            EXPECT_EQ(chart->indexOfChild(head), column * rows);
        }
        int blanks = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            EXPECT_EQ(table->rowDescription(row), k.rows[row]);
            for (int column = 0; column < kLetterCount; ++column) {
                QAccessibleInterface* cell = table->cellAt(row, column);
                ASSERT_NE(cell, nullptr);
                const int index = column * rows + row + 1;
                EXPECT_EQ(chart->child(index), cell);
                EXPECT_EQ(chart->indexOfChild(cell), index);
                EXPECT_EQ(cell->parent(), chart);
                EXPECT_EQ(cell->role(), QAccessible::Cell);
                QAccessibleTableCellInterface* at = cell->tableCellInterface();
                ASSERT_NE(at, nullptr);
                EXPECT_EQ(at->rowIndex(), row);
                EXPECT_EQ(at->columnIndex(), column);
                ASSERT_EQ(at->columnHeaderCells().size(), 1);
                EXPECT_EQ(at->columnHeaderCells()[0], chart->child(column * rows));
                const QString read = cell->text(QAccessible::Name);
                if (read.isEmpty()) { // an alternative that is the main key
                    ++blanks;
                    EXPECT_FALSE(k.hebrew);
                    EXPECT_GT(row, 0);
                    continue;
                }
                ASSERT_EQ(read.size(), 1);
                unsigned char key = static_cast<unsigned char>(read[0].toLatin1());
                const int letter =
                    k.hebrew ? convertHebKey(key, hebkeb) : convertEngKey(key, hc1, hc2, hc3);
                EXPECT_EQ(letter, column + 1) << "row " << row << ": " << read.toStdString();
            }
        }
        EXPECT_EQ(table->cellAt(table->rowCount(), 0), nullptr);
        EXPECT_EQ(table->cellAt(0, kLetterCount), nullptr);
        EXPECT_EQ(table->cellAt(-1, 0), nullptr);
        if (!k.hebrew) {
            // Alef's keys as the chart shows them: a, e, U; dalet has only its main key.
            EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), u"a"_s);
            EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Name), u"e"_s);
            EXPECT_EQ(table->cellAt(2, 0)->text(QAccessible::Name), u"U"_s);
            EXPECT_EQ(table->cellAt(1, 3)->text(QAccessible::Name), QString());
            EXPECT_GT(blanks, 0);
        }
    }
    // Switching keyboards tells that the table was replaced; the old cells are no longer valid.
    QAccessibleInterface* englishKey = of(c->Characters)->tableInterface()->cellAt(2, 0);
    ASSERT_TRUE(englishKey->isValid());
    events.clear();
    useHebrewKeyboard();
    EXPECT_FALSE(englishKey->isValid());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, QAccessible::TableModelChanged);
    EXPECT_EQ(of(c->Characters)->tableInterface()->rowCount(), 1);
}

TEST_F(AccessibilityTest, TheListsReadAsTheirChoiceAndTellANewOne) {
    // Two phrases, then each list: its value, read as text too (all of it selected, as the box
    // shows it), and a new choice told as the text put in.
    setLine("\xED\xE5\xEC\xF9", 0);
    c->AddtoFavourites1->trigger();
    setLine("abc", 0);
    c->AddtoFavourites1->trigger();
    ASSERT_GE(c->Favorites->count(), 2);
    const int shalom = c->Favorites->count() - 2;
    c->Favorites->setCurrentIndex(shalom);
    c->FontSize->setCurrentIndex(c->FontSize->findText(u"12"_s));
    const struct {
        QComboBox* list;
        QString name, before, after;
    } lists[] = {
        {c->Favorites, u"Favourite Phrases"_s, u"שלום"_s, u"abc"_s},
        {c->FontSize, u"Size"_s, u"12"_s, u"14"_s},
    };
    for (const auto& k : lists) {
        SCOPED_TRACE(k.name.toStdString());
        QAccessibleInterface* list = of(k.list);
        EXPECT_EQ(list->role(), QAccessible::ComboBox);
        // Called, on this desktop, by the choice, and labelled by the label beside it.
#ifdef Q_OS_UNIX
        EXPECT_EQ(list->text(QAccessible::Name), k.before);
#else
        EXPECT_EQ(list->text(QAccessible::Name), k.name);
#endif
        const auto labels = list->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first->text(QAccessible::Name), k.name);
        EXPECT_EQ(list->text(QAccessible::Value), k.before);
        QAccessibleTextInterface* text = list->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), k.before);
        ASSERT_EQ(text->selectionCount(), 1);
        int from = -1, to = -1;
        text->selection(0, &from, &to);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, k.before.size());
        EXPECT_EQ(list->textInterface(), text);

        // Down on the focused list, as a user chooses the next one.
        k.list->setFocus();
        events.clear();
        QTest::keyClick(k.list, Qt::Key_Down);
        EXPECT_EQ(list->text(QAccessible::Value), k.after);
        EXPECT_EQ(text->text(0, text->characterCount()), k.after);
        // Told as the new text put before the old, which then goes: the text told of is the
        // text read at each step.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, QAccessible::TextInserted);
        EXPECT_EQ(events[0].inserted, k.after);
        EXPECT_EQ(events[0].position, 0);
        EXPECT_EQ(events[1].type, QAccessible::TextRemoved);
        EXPECT_EQ(events[1].removed, k.before);
        EXPECT_EQ(events[1].position, k.after.size());
        // The same choice again tells nothing.
        events.clear();
        k.list->setCurrentIndex(k.list->currentIndex());
        EXPECT_TRUE(events.empty());
    }
    // An empty list reads as nothing, and is called by its label.
    c->Favorites->setPhrases(QList<QByteArray>{});
    EXPECT_EQ(of(c->Favorites)->text(QAccessible::Value), QString());
    EXPECT_EQ(of(c->Favorites)->text(QAccessible::Name), u"Favourite Phrases"_s);
    EXPECT_EQ(of(c->Favorites)->textInterface()->characterCount(), 0);
    EXPECT_EQ(of(c->Favorites)->textInterface()->selectionCount(), 0);
}
