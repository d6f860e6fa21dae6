// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_support.h"

#include "clipboard.h"
#include "dialogs/Unit1.h"
#include "dialogs/Unit4.h"

#include <QClipboard>

#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <algorithm>

using namespace zemba;
using namespace zemba::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kRaw = u"text/plain;charset=ISO-8859-8"_s;

QByteArray clipboardBytes() {
    return QGuiApplication::clipboard()->mimeData()->data(kRaw);
}

void setClipboard(QMimeData* data) {
    QGuiApplication::clipboard()->setMimeData(data);
}

QMimeData* textData(const QString& text) {
    auto* d = new QMimeData;
    d->setText(text);
    return d;
}

template <class W> QList<W*> openWindows() {
    QList<W*> list;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<W*>(w)) list.append(x);
    return list;
}

} // namespace

class CommandsTest : public MainWindowTest {};

TEST_F(CommandsTest, CopyAllAndCopyRevPutTheExactBytesOnTheClipboard) {
    const QByteArray hebrew("\xFA\xE9\xF8\xE1\xF2");
    c->CopyAll->click();
    EXPECT_EQ(clipboardBytes(), hebrew);
    // As text the bytes are Latin-1 characters, which X11 serves as STRING unchanged.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(hebrew));
    EXPECT_TRUE(c->Edit1->hasFocus());

    c->CopyRev->click();
    EXPECT_EQ(clipboardBytes(), QByteArray("\xF2\xE1\xF8\xE9\xFA"));
    EXPECT_EQ(line(), hebrew);

    setLine({}, 0);
    c->CopyAll->click();
    EXPECT_EQ(clipboardBytes(), QByteArray());

    // Copy Rev reverses every byte, digits and Latin letters as well: it does not keep them
    // in their own order, as a program laying out text would. Copy All gives them as they are.
    const QByteArray lines[] = {
        "2026 \xED\xE5\xEC\xF9", // a number after a word
        "abc 12 \xE0\xE1!",      // Latin, digits, a sign
        "x",                     // one byte
        "\x01\xFF\x7F\xA0 z",    // control bytes, the top of the range
    };
    for (const QByteArray& bytes : lines) {
        setLine(bytes, 0);
        c->CopyRev->click();
        QByteArray reversed = bytes;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(clipboardBytes(), reversed) << bytes.toHex().constData();
        c->CopyAll->click();
        EXPECT_EQ(clipboardBytes(), bytes);
        EXPECT_EQ(line(), bytes);
    }
}

TEST_F(CommandsTest, CopySelCopiesTheSelectionOnly) {
    setClipboard(textData(u"before"_s));
    c->CopySel->click(); // nothing selected: the clipboard keeps what it held
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);
    c->Edit1->setSelection(1, 3);
    c->CopySel->click();
    EXPECT_EQ(clipboardBytes(), QByteArray("\xE9\xF8\xE1"));
    EXPECT_TRUE(c->Edit1->hasFocus());
    c->Edit1->setSelection(0, 2);
    QTest::keyClick(c->Edit1, Qt::Key_C, Qt::ControlModifier); // Edit > Copy
    EXPECT_EQ(clipboardBytes(), QByteArray("\xFA\xE9"));
}

// An access key acts at once, in the order the keys came: a letter typed 20 ms after Alt+C goes
// into the emptied line, and one typed 20 ms after Alt+Y is not in the copy.
TEST_F(CommandsTest, AccessKeysActBeforeTheKeysTypedAfterThem) {
    useEnglishLanguage(); // letters go in as typed
    setLine("abc", 3);
    QTest::keyClick(c->Edit1, Qt::Key_C, Qt::AltModifier); // Clear
    QTest::qWait(20);
    QTest::keyClick(c->Edit1, Qt::Key_X);
    QTest::qWait(200); // longer than any animated click
    EXPECT_EQ(line(), "x");
    QTest::keyClick(c->Edit1, Qt::Key_Y, Qt::AltModifier); // Copy All
    QTest::qWait(20);
    QTest::keyClick(c->Edit1, Qt::Key_Z);
    QTest::qWait(200);
    EXPECT_EQ(clipboardBytes(), "x");
    EXPECT_EQ(line(), "xz");
    EXPECT_FALSE(c->CopyAll->isDown()); // the press was shown, and is over
}

TEST_F(CommandsTest, JustifyPadsToTheWidthOnce) {
    c->Justify->click();
    EXPECT_EQ(line(), QByteArray(67, ' ') + "\xFA\xE9\xF8\xE1\xF2");
    EXPECT_TRUE(c->Edit1->hasFocus());
    c->Justify->click();
    EXPECT_EQ(line().size(), 72);

    const QByteArray eighty(80, 'x');
    setLine(eighty, 3);
    QTest::keyClick(c->Edit1, Qt::Key_J, Qt::AltModifier); // the button's access key
    EXPECT_EQ(line(), eighty);

    struct Case {
        const char* width;
        int length;
    };
    for (const Case width :
         {Case{"0", 3}, Case{"00", 3}, Case{" 7", 7}, Case{"07", 7}, Case{"-5", 3}}) {
        THMain::setSlotText(c->JustLen, width.width);
        setLine("abc", 0);
        c->Justify->click();
        EXPECT_EQ(line().size(), width.length) << width.width;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(CommandsTest, JustifyWithABadWidthReportsItAndChangesNothing) {
    for (const char* width : {"7 ", "  ", "", "x"}) {
        messages.clear();
        THMain::setSlotText(c->JustLen, width);
        setLine("abc", 1);
        c->Justify->click();
        EXPECT_EQ(line(), "abc");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("'%1' is not a valid integer value.").arg(QLatin1String(width)));
    }
}

TEST_F(CommandsTest, JustifyWidthsUpToTheLimit) {
    THMain::setSlotText(c->JustLen, "10000");
    c->Justify->click();
    EXPECT_EQ(line().size(), 10000);
    EXPECT_TRUE(line().endsWith("\xFA\xE9\xF8\xE1\xF2"));
    EXPECT_TRUE(messages.empty());

    // A width from a hand-edited file beyond it is refused, the line left as it was; a NUL
    // in a width shows in the message instead of ending it.
    const std::pair<QByteArray, QString> refused[] = {
        {"10001", u"The justify width 10001 is too large; the largest is 10000."_s},
        {"2147483647", u"The justify width 2147483647 is too large; the largest is 10000."_s},
        {QByteArray("7\0"
                    "2",
                    3),
         QString::fromUtf8("'7\u2400"
                           "2' is not a valid integer value.")},
    };
    for (const auto& [width, message] : refused) {
        messages.clear();
        THMain::setSlotText(c->JustLen, width);
        setLine("abc", 1);
        c->Justify->click();
        EXPECT_EQ(line(), "abc");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, message);
    }
}

TEST_F(CommandsTest, JustifyCorrectsFinalLettersOfAnUncorrectedLine) {
    c->Autocorrect1->trigger(); // off
    setLine("\xEE", 0);         // a normal mem ending its word
    c->Autocorrect1->trigger(); // on again: nothing corrected yet
    EXPECT_EQ(line(), "\xEE");
    THMain::setSlotText(c->JustLen, "3");
    c->Justify->click();
    EXPECT_EQ(line(), "  \xED");
}

TEST_F(CommandsTest, ClearEmptiesTheLineAndTheLabels) {
    c->Clear->click();
    EXPECT_EQ(line(), "");
    EXPECT_EQ(len(), u"0"_s);
    EXPECT_EQ(pos(), u"0"_s);
    EXPECT_TRUE(c->Edit1->hasFocus());
}

TEST_F(CommandsTest, PasteTakesRawBytesLatin1AndUnicodeHebrew) {
    useEnglishLanguage();
    auto* raw = new QMimeData;
    raw->setData(kRaw, QByteArray("\xE0\x01\xFF", 3));
    raw->setText(u"ignored"_s);
    setClipboard(raw);
    setLine("ab", 1);
    c->Paste1->trigger();
    EXPECT_EQ(line(), QByteArray("a\xE0\x01\xFF"
                                 "b"));

    setClipboard(textData(QString::fromLatin1("caf\xE9")));
    setLine("", 0);
    QTest::keyClick(c->Edit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line(), "caf\xE9");

    setClipboard(textData(QString::fromUtf8("שלום")));
    setLine("", 0);
    c->Paste1->trigger();
    // Unicode Hebrew comes in reading order and goes in as it shows: the final mem at the left.
    EXPECT_EQ(line(), "\xED\xE5\xEC\xF9");
    EXPECT_TRUE(messages.empty());
}

TEST_F(CommandsTest, PasteRefusesWhatHasNo8BitForm) {
    setClipboard(textData(QString::fromUtf8("a€b")));
    setLine("keep", 2);
    c->Edit1->setSelection(1, 2);
    c->Paste1->trigger();
    EXPECT_EQ(line(), "keep");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.contains(u"Web Hebrew"_s)) << messages[0].text.toStdString();
}

TEST_F(CommandsTest, CopyUnicodeGivesTheLineInReadingOrder) {
    // Typed as a person would: a Hebrew word, a space and a number.
    useEnglishKeyboard();
    setLine({}, 0);
    type("SloM 123");
    ASSERT_EQ(line(), "123 \xED\xE5\xEC\xF9");
    setClipboard(textData(u"before"_s));
    QTest::keyClick(c->Edit1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* out = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(out->text(), QString::fromUtf8("שלום 123"));
    // Programs that take 8-bit text get the line as shown, as after Copy All.
    EXPECT_EQ(out->data(kRaw), "123 \xED\xE5\xEC\xF9");
    EXPECT_EQ(line(), "123 \xED\xE5\xEC\xF9");

    // A Latin word and a number inside Hebrew, through the menu; the whole line, not the
    // selection.
    setLine("\xED\xEC\xE5\xF2 abc 12 \xED\xE5\xEC\xF9", 0);
    c->Edit1->setSelection(0, 3);
    c->CopyUnicode1->trigger();
    // Held in a right-to-left embedding: a left-to-right paragraph would show the Latin run
    // on the right.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("\u202Bשלום abc 12 עולם\u202C"));
    setLine({}, 0);
    c->CopyUnicode1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u""_s);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CommandsTest, PastedUnicodeHebrewShowsAsItDidInTheOtherProgram) {
    struct Case {
        const char* text;    // on the clipboard, in reading order
        QByteArray expected; // the line after pasting into "a  b" between the spaces
    };
    const Case cases[] = {
        {"שלום עולם", "a \xED\xEC\xE5\xF2 \xED\xE5\xEC\xF9 b"},
        {"שלום 123", "a 123 \xED\xE5\xEC\xF9 b"},
        {"(ב) א", "a \xE0 (\xE1) b"},
        {"no Hebrew 12", "a no Hebrew 12 b"}, // as before
        {"caf\u00E9", "a caf\xE9 b"},
    };
    for (const auto& [text, expected] : cases) {
        setClipboard(textData(QString::fromUtf8(text)));
        setLine("a  b", 2);
        QTest::keyClick(c->Edit1, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(line(), expected) << text;
    }
    // The 8-bit type is taken as it is, whatever text comes with it.
    auto* both = new QMimeData;
    both->setData(kRaw, "\xE0\xE1");
    both->setText(QString::fromUtf8("אב"));
    setClipboard(both);
    setLine({}, 0);
    c->Paste1->trigger();
    EXPECT_EQ(line(), "\xE0\xE1");
    EXPECT_TRUE(messages.empty());

    // Pointed Hebrew has no 8-bit form: refused with the message any such text gets.
    setClipboard(textData(QString::fromUtf8("a€b")));
    c->Paste1->trigger();
    setClipboard(textData(QString::fromUtf8("שָׁלוֹם")));
    setLine("keep", 2);
    c->Paste1->trigger();
    EXPECT_EQ(line(), "keep");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].kind, MessageKind::Error);
    EXPECT_EQ(messages[1].text, messages[0].text);
}

TEST_F(CommandsTest, EveryLetterPastesAndCopiesAsUnicode) {
    // Each of the 27 letters alone, then the whole alphabet as one word with digits and Latin
    // letters: pasted as Unicode each letter becomes its byte, and Copy Unicode gives it back.
    c->Autocorrect1->trigger(); // off: a letter stays the form it was pasted as
    const auto copiedUnicode = [&] {
        c->CopyUnicode1->trigger();
        return QGuiApplication::clipboard()->text().remove(QChar(0x200E)).remove(QChar(0x200F));
    };
    QString alphabet;
    QByteArray shown; // as the alphabet shows: read right to left
    for (int i = 0; i < 27; ++i) {
        const QString letter(QChar(0x05D0 + i));
        alphabet += letter;
        shown.prepend(static_cast<char>(0xE0 + i));
        setClipboard(textData(letter));
        setLine({}, 0);
        c->Paste1->trigger();
        EXPECT_EQ(line(), QByteArray(1, static_cast<char>(0xE0 + i))) << i;
        EXPECT_EQ(copiedUnicode(), letter) << i;
    }
    const QString text = alphabet + u" AZaz 0123456789"_s;
    setClipboard(textData(text));
    setLine({}, 0);
    c->Paste1->trigger();
    EXPECT_EQ(line(), "AZaz 0123456789 " + shown);
    EXPECT_EQ(copiedUnicode(), u'\u202B' + text + u'\u202C');
    EXPECT_TRUE(messages.empty());
}

TEST_F(CommandsTest, CopyUnicodeThenPasteGivesTheSameLine) {
    const QByteArray lines[] = {
        "123 \xED\xE5\xEC\xF9",
        "\xED\xEC\xE5\xF2 abc 3.14 (\xE0) \xED\xE5\xEC\xF9",
        "  12:30 \xE0 ",
    };
    for (const QByteArray& shown : lines) {
        setLine(shown, 0);
        c->CopyUnicode1->trigger();
        setLine({}, 0);
        c->Paste1->trigger();
        EXPECT_EQ(line(), shown);
    }
}

TEST_F(CommandsTest, PasteOfNothingOrAnImageInsertsNothing) {
    setLine("keep", 0);
    c->Edit1->setSelection(1, 2);
    QGuiApplication::clipboard()->clear();
    c->Paste1->trigger();
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    setClipboard(image);
    c->Paste1->trigger();
    EXPECT_EQ(line(), "keep");
    EXPECT_TRUE(messages.empty());
}

TEST_F(CommandsTest, PasteOfAMegabyte) {
    useEnglishLanguage();
    QByteArray big(1 << 20, 'x');
    for (int i = 0; i < big.size(); i += 7) big[i] = '\xEE';
    setClipboard(bytesToMimeData(big));
    setLine({}, 0);
    c->Paste1->trigger();
    EXPECT_EQ(line().size(), big.size());
    EXPECT_EQ(c->Edit1->selStart(), 0); // the correction rewrote the line: caret at the left
}

// The line holds no NUL, CR or LF, whichever way the text comes: line breaks inside become
// one space, a line end at the end goes, NUL bytes are left out, and a note says so. Add to
// Favourites then keeps the phrase whole in the file.
TEST_F(CommandsTest, PastedControlBytesFollowTheLineRule) {
    useEnglishLanguage();
    struct Case {
        QMimeData* data;
        QByteArray line;
        QString note;
    };
    auto* nul = new QMimeData;
    nul->setData(kRaw, QByteArray("a\0b\0c", 5));
    const Case cases[] = {
        {nul, "abc", u"Pasted: 2 NUL bytes were left out."_s},
        {textData(u"one\ntwo\r\nthree"_s), "one two three",
         u"Pasted: 2 line breaks became spaces."_s},
        {textData(QString::fromUtf8("copied line\n")), "copied line", u"-"_s}, // no note
        {textData(QString::fromUtf8(QByteArray("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\n2026\0", 14))),
         "2026 \xED\xE5\xEC\xF9",
         u"Pasted: a line break became a space; a NUL byte was left out."_s},
    };
    for (const auto& [data, expected, note] : cases) {
        QToolTip::showText(c->Edit1->mapToGlobal(QPoint()), u"-"_s, c->Edit1);
        setClipboard(data);
        setLine({}, 0);
        c->Paste1->trigger();
        EXPECT_EQ(line(), expected);
        EXPECT_EQ(QToolTip::text(), note) << expected.toStdString();
        c->AddtoFavourites1->trigger();
    }
    EXPECT_TRUE(messages.empty());
    QFile fav(c->fhand->text());
    ASSERT_TRUE(fav.open(QIODevice::ReadOnly));
    EXPECT_EQ(fav.readAll(), "abc\r\none two three\r\ncopied line\r\n2026 \xED\xE5\xEC\xF9\r\n");
}

// A paste larger than the largest file the program reads is refused whole, the line kept.
TEST_F(CommandsTest, APasteTooLargeIsRefused) {
    setClipboard(bytesToMimeData(QByteArray((32 << 20) + 1, 'x')));
    setLine("keep", 2);
    c->Paste1->trigger();
    EXPECT_EQ(line(), "keep");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              u"The clipboard holds more than 32 MB of text; nothing was pasted."_s);
}

TEST_F(CommandsTest, CutTakesTheSelectionOutAndSelectAllMarksTheLine) {
    setClipboard(textData(u"before"_s));
    setLine("abcd", 1);
    QTest::keyClick(c->Edit1, Qt::Key_X, Qt::ControlModifier); // nothing selected: nothing cut
    EXPECT_EQ(line(), "abcd");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);
    c->Edit1->setSelection(1, 2);
    QTest::keyClick(c->Edit1, Qt::Key_X, Qt::ControlModifier); // Edit > Cut
    EXPECT_EQ(line(), "ad");
    EXPECT_EQ(clipboardBytes(), QByteArray("bc"));
    EXPECT_EQ(c->Edit1->selLength(), 0);
    EXPECT_EQ(c->Edit1->cursorPosition(), 1);
    EXPECT_EQ(c->Xlen->text(), u"2"_s);

    // Select All from the menu bar's item, with the focus elsewhere: the line takes it.
    c->Favorites->setFocus();
    c->SelectAll1->trigger();
    EXPECT_TRUE(c->Edit1->hasFocus());
    EXPECT_EQ(c->Edit1->selStart(), 0);
    EXPECT_EQ(c->Edit1->selLength(), 2);
    QTest::keyClick(c->Edit1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(clipboardBytes(), QByteArray("ad"));
}

TEST_F(CommandsTest, AutocorrectSwitchesOnlyTheCheck) {
    // A line with letters in the wrong form at the ends of its words, set while the correction
    // is off: switching it on and off again leaves the line, the caret and the clipboard alone.
    const QByteArray wrong = "\xEB\xEE \xEE\xF9";
    EXPECT_TRUE(c->Autocorrect1->isChecked());
    c->Autocorrect1->trigger();
    EXPECT_FALSE(c->Autocorrect1->isChecked());
    setLine(wrong, 2);
    setClipboard(textData(u"before"_s));
    c->Autocorrect1->trigger();
    EXPECT_TRUE(c->Autocorrect1->isChecked());
    EXPECT_EQ(line(), wrong);
    c->Autocorrect1->trigger();
    EXPECT_FALSE(c->Autocorrect1->isChecked());
    EXPECT_EQ(line(), wrong);
    EXPECT_EQ(c->Edit1->cursorPosition(), 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);
}

TEST_F(CommandsTest, HelpWindowsOpenSeveralAtOnceOnTheMenusPage) {
    QTest::keyClick(c->Edit1, Qt::Key_F1);
    QTest::keyClick(c->Edit1, Qt::Key_F1);
    const auto helps = openWindows<THelpscreens>();
    ASSERT_EQ(helps.size(), 2);
    for (THelpscreens* h : helps) {
        const HelpControls help(h);
        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(h->windowTitle(), u"Help"_s);
        EXPECT_EQ(help.Helpnotes->currentIndex(), 1);
        EXPECT_EQ(help.Helpnotes->tabText(0), u"Usage"_s);
        EXPECT_EQ(help.Helpnotes->tabText(1), u"Menus"_s);
        EXPECT_EQ(help.Helpnotes->tabText(2), u"Buttons"_s);
        EXPECT_EQ(h->size(), QSize(534, 298));
        EXPECT_TRUE(help.Memo3->isReadOnly());
        EXPECT_FALSE(help.Memo1->isReadOnly());
        EXPECT_EQ(h->parent(), w.get());
    }
    // Edits in one window do not reach the next.
    HelpControls(helps[0]).Memo1->setPlainText(u"scribbled"_s);
    c->UsingZemba1->trigger();
    auto* third = openWindows<THelpscreens>().last();
    EXPECT_EQ(HelpControls(third).Memo1->toPlainText().split(u'\n').first(), u"Usage"_s);

    // The close box only hides; OK closes and frees.
    helps[0]->close();
    EXPECT_FALSE(helps[0]->isVisible());
    EXPECT_EQ(openWindows<THelpscreens>().size(), 3);
    QPointer<THelpscreens> second = helps[1];
    QTest::keyClick(HelpControls(second).OKBtn, Qt::Key_Space);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

TEST_F(CommandsTest, HelpTexts) {
    c->UsingZemba1->trigger();
    THelpscreens* h = openWindows<THelpscreens>().last();
    const HelpControls help(h);
    const QStringList usage = help.Memo1->toPlainText().split(u'\n');
    const QStringList menus = help.Memo3->toPlainText().split(u'\n');
    const QStringList buttons = help.Memo2->toPlainText().split(u'\n');
    ASSERT_EQ(usage.size(), 30);
    ASSERT_EQ(menus.size(), 33);
    ASSERT_EQ(buttons.size(), 7);
    EXPECT_EQ(usage[3],
              u"This utility allows you to use an English or Hebrew keyboard to input "_s);
    EXPECT_EQ(usage[8],
              u"       using the similar sounding English characters (the conversion is "_s);
    EXPECT_EQ(usage[23], u"giving the effect of right justifying your text - if it is longer then "
                         "it will be "_s);
    EXPECT_EQ(usage[27],
              QString::fromLatin1("will see something like this: \xFA\xE9\xF8\xE1\xF2."));
    EXPECT_EQ(usage[29], u"Try these words: SloM, YoM, bVkSA, pUb'}"_s);
    EXPECT_EQ(menus[4], u"  Save Favourites \t- Saves favourites list to Zemba.Fav"_s);
    EXPECT_EQ(menus[5], u"  Exit\t\t- Leave Zemba.Exe"_s);
    EXPECT_EQ(menus[9], u"  Copy\t\t- Copy marked Hebrew text to clipboard"_s);
    EXPECT_EQ(menus[10], u"  Copy Unicode\t- Copy all text as Unicode Hebrew in reading order"_s);
    EXPECT_EQ(menus[11], u"  Paste\t\t- Paste from clipboard, 8-bit or Unicode Hebrew"_s);
    EXPECT_EQ(menus[13], u"  Add to Favourites - Add Hebrew text to favourite list"_s);
    EXPECT_EQ(menus[24], u"  Hebrew Autocorrect - Corrects last letters (mem to mem-sofit etc.)"_s);
    EXPECT_EQ(menus[32], u"  About\t\t- Show program version details"_s);
    EXPECT_EQ(buttons[2], u"Copy Rev\t\t- Copy selected text in reverse to clipboard"_s);
    EXPECT_EQ(buttons[3], u""_s);
    EXPECT_EQ(buttons[5], u"Paste Fav\t- Copy current selected favourite to edit text"_s);
}

TEST_F(CommandsTest, AboutBoxesShowTheMainWindowsTexts) {
    c->Aboutt1->trigger();
    c->Aboutt1->trigger();
    const auto boxes = openWindows<TAboutBox>();
    ASSERT_EQ(boxes.size(), 2);
    for (TAboutBox* b : boxes) {
        const AboutControls about(b);
        EXPECT_EQ(b->windowTitle(), u"About"_s);
        EXPECT_EQ(about.Product->text(), u"ZEMBA.EXE"_s);
        EXPECT_EQ(about.Version->text(), QString::fromUtf8("2.21ß"));
        EXPECT_EQ(about.Date->text(), u"26-August-99"_s);
        EXPECT_EQ(about.Author->text(), c->Author->text());
        EXPECT_EQ(about.Copyright->text(), c->Copyright->text());
        EXPECT_EQ(about.email->text(), c->email->text());
        // The program's licence and the fonts', whole within the box's panel.
        const auto* licence = b->findChild<QLabel*>(u"Licence"_s);
        ASSERT_NE(licence, nullptr);
        EXPECT_EQ(licence->text(), u"GNU GPL 3 or later; fonts: SIL OFL 1.1"_s);
        EXPECT_TRUE(licence->parentWidget()->rect().contains(licence->geometry()))
            << licence->geometry().x() << "+" << licence->geometry().width();
    }
    QPointer<TAboutBox> first = boxes[0];
    AboutControls(first).OKButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}
