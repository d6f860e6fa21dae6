// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_support.h"

#include "accessible.h"
#include "clipboard.h"
#include "core/readingorder.h"
#include "miniedit/Expand.h"
#include "wait.h"

#include "dialogs/Unit4.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace zemba;
using namespace zemba::testing;
using namespace Qt::StringLiterals;

namespace {

QByteArray clipboardBytes() {
    return QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(kRawMimeType));
}

} // namespace

class MiniEditTest : public MainWindowTest {
protected:
    // Checks Expand with the mouse; the Mini-edit is then found as any window is, by its name.
    void expand() {
        QTest::mouseClick(c->CheckBox1, Qt::LeftButton);
        ASSERT_TRUE(c->CheckBox1->isChecked());
        m = w->findChild<Ttwind*>(u"twind"_s);
        ASSERT_NE(m, nullptr);
        if (!mc) mc.emplace(m);
    }
    QWidget* miniEditMade() const { return w->findChild<QWidget*>(u"twind"_s); }
    // A line typed into the main window in English language mode, then Enter.
    void enterLine(const QByteArray& visual) {
        setLine(visual, 0);
        QTest::keyClick(c->Edit1, Qt::Key_Return);
    }
    std::string logical() const { return m->model().logical(); }
    std::string view() const { return m->model().view(); }
    // Puts the view's caret at `offset` with a click there, which maps it.
    void caretAt(std::int64_t offset) {
        mc->HebMemo->setCaret(offset);
        const QPointF at = mc->HebMemo->caretPoint();
        QTest::mouseClick(mc->HebMemo, Qt::LeftButton, {}, QPoint(qRound(at.x()), int(at.y()) + 2));
        ASSERT_EQ(mc->HebMemo->caret(), offset);
    }
    void typeInView(const char* keys) { QTest::keyClicks(mc->HebMemo, QString::fromLatin1(keys)); }

    Ttwind* m = nullptr;
    std::optional<MiniControls> mc;
};

// The Mini-edit is made, hidden, when the main window first shows. It opens with the line's
// font, just below the main window, both as they were at start-up: a font chosen and a move
// made since do not reach it.
TEST_F(MiniEditTest, OpensWithTheStartUpFontAndPlace) {
    const QFont startFont = c->Edit1->font();
    const QRect startFrame = w->frameGeometry();
    const QWidget* made = miniEditMade();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isVisible());

    ASSERT_NO_FATAL_FAILURE(
        chooseByMouse(c->Fontlist, c->Fontlist->findText(u"freemono"_s, Qt::MatchFixedString)));
    ASSERT_NO_FATAL_FAILURE(chooseByMouse(c->FontSize, c->FontSize->findText(u"20"_s)));
    ASSERT_NE(c->Edit1->font().family(), startFont.family());
    ASSERT_NE(c->Edit1->font().pointSize(), startFont.pointSize());
    w->move(w->pos() + QPoint(40, 30));
    ASSERT_NE(w->frameGeometry().topLeft(), startFrame.topLeft());

    expand();
    EXPECT_EQ(m, made);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->windowTitle(), u"Zemba Mini-edit"_s);
    EXPECT_EQ(m->size(), QSize(539, 152));
    EXPECT_EQ(mc->HebMemo->font().family(), startFont.family());
    EXPECT_EQ(mc->HebMemo->font().pointSize(), startFont.pointSize());
    EXPECT_EQ(m->pos().x(), startFrame.left());
    EXPECT_EQ(m->pos().y(), startFrame.bottom() + 2);
    EXPECT_EQ(mc->totl->text(), u"0"_s);
    EXPECT_EQ(mc->PasteFav->text(), u"Paste Re&v"_s);
    EXPECT_EQ(mc->CopyAll->text(), u"Cop&y All"_s);
    EXPECT_EQ(mc->CopyRev->text(), u"Copy &Rev"_s);
    EXPECT_EQ(mc->Clear->text(), u"Clear"_s);
}

TEST_F(MiniEditTest, ExpandShowsAndHidesAndTheCloseBoxOnlyHides) {
    enterLine("abc"); // unchecked: nothing is fed
    EXPECT_EQ(line(), "");
    expand();
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(logical(), "");
    enterLine("abc");
    EXPECT_EQ(logical(), "cba\r\n");
    m->close();
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(c->CheckBox1->isChecked());
    enterLine("de"); // still fed while hidden
    EXPECT_EQ(logical(), "cba\r\ned");
    QTest::mouseClick(c->CheckBox1, Qt::LeftButton); // unchecks; the window stays hidden
    EXPECT_FALSE(m->isVisible());
    enterLine("zz");
    EXPECT_EQ(logical(), "cba\r\ned");
    QTest::mouseClick(c->CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(m->isVisible());
}

TEST_F(MiniEditTest, FeedJoinsLinesAsTheyCome) {
    expand();
    enterLine("abc");
    EXPECT_EQ(view(), "abc\r\n");
    EXPECT_EQ(mc->totl->text(), u"1"_s);
    enterLine("de");
    EXPECT_EQ(logical(), "cba\r\ned");
    EXPECT_EQ(mc->totl->text(), u"2"_s);
    enterLine("fg");
    EXPECT_EQ(logical(), "cba\r\nedgf");
    EXPECT_EQ(view(), "abc\r\nfgde\r\n");
    EXPECT_EQ(mc->totl->text(), u"2"_s);
    enterLine(""); // an empty line into a text that is not empty changes nothing
    EXPECT_EQ(logical(), "cba\r\nedgf");
}

TEST_F(MiniEditTest, TheFourButtons) {
    expand();
    enterLine("abc");
    enterLine("de");
    mc->CopyAll->click();
    EXPECT_EQ(clipboardBytes(), "abc\r\nde\r\n");
    mc->CopyRev->click();
    EXPECT_EQ(clipboardBytes(), "cba\r\ned");

    // Paste Rev: into "abc" at its end, "xy" goes in as logical text and shows reversed.
    mc->Clear->click();
    EXPECT_EQ(logical(), "");
    EXPECT_EQ(view(), "");
    EXPECT_EQ(mc->totl->text(), u"2"_s); // until the next change
    putBytesOnClipboard("xy");
    m->setLogicalText("abc");
    caretAt(0); // the left end of the view line is the end of the logical line
    ASSERT_EQ(m->caret().offset, 3);
    mc->PasteFav->click();
    EXPECT_EQ(logical(), "abcxy");
    EXPECT_EQ(view(), "yxcba\r\n");
    EXPECT_EQ(m->caret().offset, 2); // view caret 3, mirrored
    EXPECT_EQ(mc->xstart->text(), u"2"_s);

    // Empty Mini-edit: both copies put empty text on the clipboard.
    mc->Clear->click();
    mc->CopyAll->click();
    EXPECT_EQ(clipboardBytes(), "");
    mc->CopyRev->click();
    EXPECT_EQ(clipboardBytes(), "");

    // A line of digits, Latin letters and Hebrew goes in reversed byte by byte, numbers and
    // words too, and comes out of both copies exactly.
    mc->Clear->click();
    enterLine("2026 ab \xED\xE5\xEC\xF9!");
    EXPECT_EQ(logical(), "!\xF9\xEC\xE5\xED ba 6202\r\n");
    mc->CopyAll->click();
    EXPECT_EQ(clipboardBytes(), "2026 ab \xED\xE5\xEC\xF9!\r\n");
    mc->CopyRev->click();
    EXPECT_EQ(clipboardBytes(), "!\xF9\xEC\xE5\xED ba 6202\r\n");
}

TEST_F(MiniEditTest, CtrlShiftCCopiesEveryLineAsUnicodeInReadingOrder) {
    expand();
    enterLine("123 \xED\xE5\xEC\xF9"); // shown as typed: a Hebrew word, then a number
    // A second line, stored reversed as fed lines are: the view shows "ba (\xE0)".
    m->setLogicalText(m->model().logical() + ")\xE0( ab\r\n");
    m->activateWindow(); // the user turns to the Mini-edit
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == m; }));
    QTest::keyClick(mc->HebMemo, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Unicode text ends its lines as the system does (CR LF on Windows).
    const QString end = QLatin1String(kUnicodeLineEnd);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("שלום 123") + end + QString::fromUtf8("\u202B(א) ba\u202C") + end);
    // Programs that take 8-bit text get the lines as shown, as after Copy All.
    EXPECT_EQ(clipboardBytes(), "123 \xED\xE5\xEC\xF9\r\nba (\xE0)\r\n");

    // Paste Rev takes Unicode Hebrew in reading order, as it comes.
    mc->Clear->click();
    QGuiApplication::clipboard()->setText(QString::fromUtf8("שלום 12"));
    mc->PasteFav->click();
    EXPECT_EQ(logical(), "\xF9\xEC\xE5\xED 12");
}

// A long text is read for Copy Unicode while the window waits: meanwhile a command that does
// not come from input (a screen reader's press or writing) is not run, and Escape cancels the
// copy; let be, the copy is the text's reading as ever.
TEST_F(MiniEditTest, ALongCopyUnicodeWaitsAndEscapeCancelsIt) {
    expand();
    std::string text;
    while (text.size() < (std::size_t{4} << 20))
        text += "!\xED\xE5\xEC\xF2 ,cba 321 \xED\xE5\xEC\xF9 \xED\xE5\xEC\xF9\r\n";
    m->setLogicalText(text);
    QGuiApplication::clipboard()->setText(u"before"_s);
    const QByteArray line = c->Edit1->text();
    bool waited = false;
    QTimer::singleShot(0, m, [&] {
        waited = waiting();
        mc->Clear->click();
        // A screen reader writing into the main line.
        QAccessible::queryAccessibleInterface(c->Edit1)->editableTextInterface()->insertText(
            0, u"x"_s);
        QTest::keyClick(mc->HebMemo, Qt::Key_Escape);
    });
    mc->CopyUnicode->trigger();
    EXPECT_TRUE(waited);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);
    EXPECT_EQ(logical(), text);        // Clear was not run
    EXPECT_EQ(c->Edit1->text(), line); // nor the writing

    mc->CopyUnicode->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              reversedLinesToUnicode(text, kUnicodeLineEnd));
}

TEST_F(MiniEditTest, SelectAllMarksTheWholeViewAndCutLeavesItAlone) {
    expand();
    enterLine("\xF9\xEC\xE5\xED");
    enterLine("ab");
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == m; }));
    mc->HebMemo->setFocus();
    const std::string before = view();
    QTest::keyClick(mc->HebMemo, Qt::Key_A, Qt::ControlModifier); // Edit > Select All
    EXPECT_EQ(mc->HebMemo->selectionStart(), 0);
    EXPECT_EQ(mc->HebMemo->selectionLength(), static_cast<std::int64_t>(before.size()));
    QTest::keyClick(mc->HebMemo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardBytes(), QByteArray::fromStdString(before));
    QTest::keyClick(mc->HebMemo, Qt::Key_X, Qt::ControlModifier); // the view cannot be cut
    EXPECT_EQ(view(), before);
    EXPECT_EQ(c->Edit1->selLength(), 0); // nor is the line touched
}

TEST_F(MiniEditTest, PasteKeysInTheViewPasteIntoTheMiniEdit) {
    expand();
    enterLine("ab");
    const QByteArray mainLine = line();
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == m; }));
    mc->HebMemo->setFocus();
    QGuiApplication::clipboard()->setText(u"xy"_s);
    QTest::keyClick(mc->HebMemo, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(u"z"_s);
    QTest::keyClick(mc->HebMemo, Qt::Key_Insert, Qt::ShiftModifier);
    // Both went into the Mini-edit's text, as its own (Paste Rev's rule), none into the line.
    EXPECT_NE(logical().find("xy"), std::string::npos);
    EXPECT_NE(logical().find('z'), std::string::npos);
    EXPECT_EQ(logical().size(), std::string("ba\r\n").size() + 3);
    EXPECT_EQ(line(), mainLine);
}

TEST_F(MiniEditTest, TypingIntoTheView) {
    expand();
    useEnglishKeyboard();
    m->setLogicalText("abc");
    caretAt(2); // between b and a in the view "cba": logical caret between a and b
    ASSERT_EQ(m->caret().offset, 1);
    typeInView("T"); // tav, placed at the caret in reading order
    EXPECT_EQ(logical(), "a\xFA"
                         "bc");
    EXPECT_EQ(mc->HebMemo->caret(), 2); // the view "cb\xFA" "a": just left of the new letter
    EXPECT_EQ(m->caret().offset, 2);    // mapped again at key release

    QTest::keyClick(mc->HebMemo, Qt::Key_Backspace); // removes it again
    EXPECT_EQ(logical(), "abc");
    EXPECT_EQ(m->caret().offset, 1);

    QTest::keyClick(mc->HebMemo, Qt::Key_Return); // splits the line at the caret
    EXPECT_EQ(logical(), "a\r\nbc");
    EXPECT_EQ(mc->totl->text(), u"2"_s);

    caretAt(5); // right end of "cb": the start of the logical line "bc"
    ASSERT_EQ(m->caret().offset, 3);
    QTest::keyClick(mc->HebMemo, Qt::Key_Backspace); // joins the lines
    EXPECT_EQ(logical(), "abc");

    // Digits are inserted in no mode; English language: only Backspace, Enter and a space
    // after a right-to-left letter edit.
    typeInView("5");
    useEnglishLanguage();
    w->lastKeyHebrew() = false;
    typeInView("a ");
    EXPECT_EQ(logical(), "abc");
}

TEST_F(MiniEditTest, BackspaceEditsWithTheHebrewKeyboardToo) {
    expand();
    useHebrewKeyboard();
    m->setLogicalText("abc");
    caretAt(0); // the end of "abc"
    QTest::keyClick(mc->HebMemo, Qt::Key_Backspace);
    EXPECT_EQ(logical(), "ab");
    typeInView(" "); // the Hebrew keyboard places a space right to left
    EXPECT_EQ(logical(), "ab ");
}

TEST_F(MiniEditTest, TypingAfterClearStaysInsideTheText) {
    expand();
    useEnglishKeyboard();
    enterLine("abcdef");
    enterLine("ghij");
    caretAt(0);
    mc->Clear->click();
    QTest::keyClick(mc->HebMemo, Qt::Key_Backspace); // removes nothing
    EXPECT_EQ(logical(), "");
    typeInView("S");
    EXPECT_EQ(logical(), "\xF9");
    QTest::keyClick(mc->HebMemo, Qt::Key_Return);
    EXPECT_EQ(logical(), "\xF9\r\n");
    EXPECT_LE(mc->HebMemo->caret(), std::int64_t(view().size()));
}

// Words that wrap onto the next lines as they are typed still read in the order typed, and a
// Backspace that lets a word come back up removes the byte before the caret.
TEST_F(MiniEditTest, TypingAcrossLineBreaksThatMove) {
    expand();
    useEnglishKeyboard();
    std::string typed;
    for (int i = 0; i < 40; ++i) {
        typeInView("Slom ");
        typed += "\xF9\xEC\xE5\xEE ";
    }
    ASSERT_GT(m->model().lineCount(), 3u);
    EXPECT_EQ(logical(), typed);

    // Backspace at the start of the second line's first word: the blank before it goes and
    // the word comes up.
    const std::size_t second = m->model().lines()[1].logicalStart;
    caretAt(m->model().viewOffsetOf(std::int64_t(second)));
    ASSERT_EQ(m->caret().offset, std::int64_t(second));
    QTest::keyClick(mc->HebMemo, Qt::Key_Backspace);
    typed.erase(second - 1, 1);
    EXPECT_EQ(logical(), typed);
    EXPECT_EQ(m->caret().offset, std::int64_t(second - 1));
    QTest::keyClick(mc->HebMemo, Qt::Key_Backspace);
    typed.erase(second - 2, 1);
    EXPECT_EQ(logical(), typed);
}

// A held key repeats at the caret as it moves: no release comes between the presses.
TEST_F(MiniEditTest, HeldKeysActAtTheCurrentCaret) {
    expand();
    useEnglishKeyboard();
    m->setLogicalText("abcdef");
    caretAt(0); // the end of "abcdef"
    for (int i = 0; i < 4; ++i) QTest::keyPress(mc->HebMemo, Qt::Key_Backspace);
    QTest::keyRelease(mc->HebMemo, Qt::Key_Backspace);
    EXPECT_EQ(logical(), "ab");
    EXPECT_EQ(m->caret().offset, 2);

    for (int i = 0; i < 3; ++i) QTest::keyPress(mc->HebMemo, 'S');
    QTest::keyRelease(mc->HebMemo, 'S');
    typeInView("l");
    EXPECT_EQ(logical(), "ab\xF9\xF9\xF9\xEC");
    EXPECT_EQ(m->caret().offset, 6);
    EXPECT_EQ(mc->xstart->text(), u"6"_s);

    // A letter typed while an arrow key is still down goes where the arrow took the caret.
    QTest::keyPress(mc->HebMemo, Qt::Key_Right); // one byte toward the start, before the l
    typeInView("T");
    QTest::keyRelease(mc->HebMemo, Qt::Key_Right);
    EXPECT_EQ(logical(), "ab\xF9\xF9\xF9\xFA\xEC");
}

// Enter leaves the caret at the start of the new line; after Clear, typing starts at the
// beginning of the empty text.
TEST_F(MiniEditTest, EnterAndClearLeaveTheCaretWhereTheNextLetterGoes) {
    expand();
    useEnglishKeyboard();
    m->setLogicalText("abc");
    caretAt(0);
    QTest::keyClick(mc->HebMemo, Qt::Key_Return);
    typeInView("S");
    EXPECT_EQ(logical(), "abc\r\n\xF9");
    caretAt(2); // between b and a in the view "cba": a|bc
    QTest::keyClick(mc->HebMemo, Qt::Key_Return);
    typeInView("l");
    EXPECT_EQ(logical(), "a\r\n\xEC"
                         "bc\r\n\xF9");

    mc->Clear->click();
    typeInView("Slom");
    EXPECT_EQ(logical(), "\xF9\xEC\xE5\xEE");
}

// The main menu's shortcuts work while the Mini-edit has the focus; the view keeps its own
// copy key.
TEST_F(MiniEditTest, MenuShortcutsWorkInTheMiniEdit) {
    expand();
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    mc->HebMemo->setFocus();
    QTest::keyClick(mc->HebMemo, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(c->English2->isChecked());
    QTest::keyClick(mc->HebMemo, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(c->Hebrew2->isChecked());
    QTest::keyClick(mc->HebMemo, Qt::Key_F1);
    EXPECT_EQ(w->findChildren<THelpscreens*>().size(), 1);

    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    m->setLogicalText("abc");
    mc->HebMemo->setCaret(0);
    QTest::keyClick(mc->HebMemo, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(mc->HebMemo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardBytes(), "c");
}

// The caret numbers have room for six digits.
TEST_F(MiniEditTest, CaretNumbersFitSixDigits) {
    expand();
    const QLabel* labels[] = {mc->xstart, mc->ystart, mc->totl};
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        const QLabel* l = labels[i];
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(u"999999"_s)) << i;
        EXPECT_LE(l->geometry().right(), m->width()) << i;
        EXPECT_GT(l->geometry().left(), mc->Clear->geometry().right()) << i;
        if (i > 0) {
            EXPECT_GT(l->geometry().left(), labels[i - 1]->geometry().right()) << i;
        }
    }
}

// With the Hebrew keyboard, keys count by their place: the system's Hebrew layout gives its
// comma on the ' key, which stays a comma here.
TEST_F(MiniEditTest, HebrewKeyboardReadsTheKeysPlace) {
    expand();
    useHebrewKeyboard();
    caretAt(0);
    clickNativeKey(mc->HebMemo, 38, QString(QChar(0x05E9))); // shin
    clickNativeKey(mc->HebMemo, 48, u","_s);
    clickNativeKey(mc->HebMemo, 61, u"."_s);
    EXPECT_EQ(logical(), "\xF9,.");
}

TEST_F(MiniEditTest, KeysAndClicksMoveTheCaretInsideTheText) {
    expand();
    for (int i = 0; i < 30; ++i) enterLine(QByteArray("line ") + QByteArray::number(i) + " \r\n");
    const auto size = std::int64_t(view().size());
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                            Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
    for (int i = 0; i < 400; ++i) {
        const auto mods = (i % 3 == 0) ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(mc->HebMemo, keys[(i * 7) % 8], i % 11 == 0 ? Qt::ControlModifier : mods);
        ASSERT_GE(mc->HebMemo->caret(), 0);
        ASSERT_LE(mc->HebMemo->caret(), size);
        ASSERT_GE(m->caret().offset, 0);
        ASSERT_LE(m->caret().offset, std::int64_t(logical().size()));
    }
    QTest::mouseClick(mc->HebMemo, Qt::LeftButton, {}, QPoint(530, 5));
    EXPECT_LE(m->caret().offset, std::int64_t(logical().size()));
    QTest::mouseClick(mc->HebMemo, Qt::LeftButton, {}, QPoint(2, 100));
    EXPECT_LE(mc->HebMemo->caret(), size);
}

TEST_F(MiniEditTest, HostilePastes) {
    expand();
    QByteArray big(1 << 20, 'a');
    for (int i = 0; i < big.size(); i += 13) big[i] = ' ';
    const std::pair<QByteArray, std::string> pastes[] = {
        {big, big.toStdString()},
        // Lone line ends become the Mini-edit's CR LF; a NUL is left out.
        {QByteArray("\r\r\n\n\r", 5), "\r\n\r\n\r\n\r\n"},
        {QByteArray("\0\x01\xFF\x80", 4), "\x01\xFF\x80"},
        {QByteArray(70000, ' '), std::string(70000, ' ')},
    };
    for (const auto& [paste, expected] : pastes) {
        mc->Clear->click();
        putBytesOnClipboard(paste);
        mc->PasteFav->click();
        EXPECT_EQ(logical(), expected);
        EXPECT_LE(mc->HebMemo->caret(), std::int64_t(view().size()));
        mc->HebMemo->grab(); // drawn without trouble
        typeInView("b");
        QTest::keyClick(mc->HebMemo, Qt::Key_Backspace);
    }
}

TEST_F(MiniEditTest, AScreenReaderReadsEveryLineInReadingOrder) {
    expand();
    enterLine("\xED\xE5\xEC\xF9");     // shown "םולש"
    enterLine("abc \xED\xE5\xEC\xF9"); // shown "abc םולש"
    ASSERT_EQ(view(), "\xED\xE5\xEC\xF9\r\nabc \xED\xE5\xEC\xF9\r\n");
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(mc->HebMemo);
    QAccessibleTextInterface* text = memo->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), u"שלום\nשלום abc\n"_s);
    EXPECT_EQ(text->text(7, 12), u"ום ab"_s);
    EXPECT_TRUE(memo->state().readOnly);
    EXPECT_EQ(memo->editableTextInterface(), nullptr);
    // The caret, both ways: at the left end of the first line it follows the last letter; on
    // the second line, right after "abc" it is at the end of the line as read.
    const std::pair<std::int64_t, int> carets[] = {{0, 4}, {4, 0}, {9, 13}, {14, 5}, {16, 14}};
    for (const auto& [inView, read] : carets) {
        mc->HebMemo->setCaret(inView);
        EXPECT_EQ(text->cursorPosition(), read) << inView;
        mc->HebMemo->setCaret(2);
        text->setCursorPosition(read);
        EXPECT_EQ(mc->HebMemo->caret(), inView) << read;
    }
    // Selecting "abc" as read selects it as shown.
    text->setSelection(0, 10, 13);
    EXPECT_EQ(mc->HebMemo->selectedBytes(), QByteArray("abc"));
    int from = 0, to = 0;
    text->selection(0, &from, &to);
    EXPECT_EQ(std::pair(from, to), std::pair(10, 13));
}

// A screen reader is told of each change to the view by the lines it touched: the text it
// held, changed as it was told, reads as the view then does. Changes at the start, in the
// middle and at the end of many lines, lines split and joined, a wrapped line, Clear.
TEST_F(MiniEditTest, AScreenReaderIsToldOfEachChangeByTheLinesItTouched) {
    struct Told {
        int position;
        QString removed, inserted;
    };
    std::vector<Told> told;
    listenInPlaceOfAssistiveTechnology([&](QAccessibleEvent* event) {
        if (event->type() != QAccessible::TextUpdated || event->object() != mc->HebMemo) return;
        const auto* u = static_cast<QAccessibleTextUpdateEvent*>(event);
        told.push_back({u->changePosition(), u->textRemoved(), u->textInserted()});
    });
    struct Stop {
        ~Stop() { listenInPlaceOfAssistiveTechnology({}); }
    } stop;
    expand();
    for (int i = 0; i < 40; ++i) enterLine(i % 3 ? "\xED\xE5\xEC\xF9 12" : "abc \xF9\xEC");
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(mc->HebMemo)->textInterface();
    const auto read = [&] { return text->text(0, text->characterCount()); };
    const auto middle = [&] { return std::int64_t(view().size() / 2); };
    const auto paste = [&](const QByteArray& bytes) {
        putBytesOnClipboard(bytes);
        mc->PasteFav->click();
    };
    QByteArray wrapping;
    for (int i = 0; i < 30; ++i) wrapping += "\xF9\xEC\xE5\xED word ";
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a letter in the middle", [&] { caretAt(middle()), typeInView("b"); }},
        {"a letter at the start", [&] { caretAt(0), typeInView("c"); }},
        {"a letter at the end", [&] { caretAt(std::int64_t(view().size())), typeInView("d"); }},
        {"a line split",
         [&] { caretAt(middle() + 3), QTest::keyClick(mc->HebMemo, Qt::Key_Return); }},
        {"lines joined",
         [&] {
             caretAt(middle());
             for (int i = 0; i < 12; ++i) QTest::keyClick(mc->HebMemo, Qt::Key_Backspace);
         }},
        {"lines pasted into the middle", [&] { caretAt(middle()), paste("x y\r\nz\r\n\r\nw"); }},
        {"a line that wraps", [&] { enterLine(wrapping.trimmed()); }},
        {"a letter where it wraps",
         [&] { caretAt(std::int64_t(view().size()) - 40), typeInView("e"); }},
        {"Clear", [&] { mc->Clear->click(); }},
        {"a line after Clear", [&] { enterLine("\xED\xE5\xEC\xF9"); }},
    };
    for (const auto& [what, change] : changes) {
        QString heard = read();
        const std::string before = view();
        told.clear();
        change();
        ASSERT_NE(view(), before) << what;
        EXPECT_FALSE(told.empty()) << what;
        for (const Told& t : told) {
            ASSERT_EQ(heard.mid(t.position, t.removed.size()), t.removed) << what;
            heard.replace(t.position, t.removed.size(), t.inserted);
        }
        EXPECT_EQ(heard, read()) << what;
    }
}

// The view wraps at the width it draws in: no line reaches past its left margin, and each
// wrapped line is as full as that width allows (the next word would not have fitted).
TEST_F(MiniEditTest, LinesWrapWhereTheViewDrawsThem) {
    expand();
    QByteArray visual;
    for (int i = 0; i < 40; ++i) visual += i % 2 ? "\xF9\xEC\xE5\xED " : "word12 ";
    enterLine(visual.trimmed());
    const MiniEditModel& model = m->model();
    ASSERT_GT(model.lineCount(), 2u);
    MirrorView* view = mc->HebMemo;
    // What the view can draw in: its width less the margin of 3 pixels it keeps on each side.
    const double drawable = view->width() - 2 * 3;
    EXPECT_EQ(model.viewWidth(), drawable);
    const auto widthOf = [&](std::string_view bytes) {
        double w = 0;
        for (const char b : bytes) w += view->advance(static_cast<unsigned char>(b));
        return w;
    };
    const std::string logical = model.logical();
    for (std::size_t i = 0; i + 1 < model.lineCount(); ++i) {
        const MiniLine line = model.line(i), next = model.line(i + 1);
        const std::string_view text(logical.data() + line.logicalStart, line.length);
        const std::string_view inked = text.substr(0, text.find_last_not_of(' ') + 1);
        const std::string_view after(logical.data() + next.logicalStart, next.length);
        const std::string_view word = after.substr(0, after.find(' '));
        EXPECT_LE(widthOf(inked), drawable) << i;
        EXPECT_GT(widthOf(text) + widthOf(word), drawable) << i;
    }
    // As drawn: nothing in the margin at the left, and the fullest line close to it.
    const QImage image = view->grab().toImage();
    const std::vector<bool> ink = inkColumns(image, 0, image.height() - 1);
    EXPECT_FALSE(anyInk(ink, 0, 3));
    EXPECT_TRUE(anyInk(ink, 3, 3 + static_cast<int>(widthOf("word12 ")) + 2));
}
