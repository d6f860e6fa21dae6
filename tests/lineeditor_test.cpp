// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_support.h"

#include "core/webhebrew.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScreen>

#include <set>

using namespace zemba;
using namespace zemba::testing;
using namespace Qt::StringLiterals;

namespace {

QByteArray B(std::initializer_list<int> bytes) {
    QByteArray out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

void sendKey(QWidget* to, QEvent::Type type, Qt::Key key, const QString& text = {},
             bool autoRepeat = false, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(type, key, mods, text, autoRepeat);
    QCoreApplication::sendEvent(to, &e);
}

// The text a key of the random runs types (lower-case letters; none for the moving keys).
QString keyText(Qt::Key k) {
    if (k == Qt::Key_Space) return u" "_s;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return QChar::fromLatin1(char(k - Qt::Key_A + 'a'));
    if (k == Qt::Key_1) return u"1"_s;
    if (k == Qt::Key_Backspace) return u"\b"_s;
    return {};
}

} // namespace

class LineEditorTest : public MainWindowTest {};

// Hebrew language with the English keyboard, the most common use.
TEST_F(LineEditorTest, PhoneticLettersGrowRightToLeft) {
    useEnglishKeyboard();
    setLine({}, 0);
    type("SloM");
    EXPECT_EQ(line(), B({0xED, 0xE5, 0xEC, 0xF9}));
    EXPECT_EQ(edit()->selStart(), 0);
    EXPECT_EQ(len(), u"4"_s);
    EXPECT_EQ(pos(), u"4"_s);
}

// Typed keys and the line they make, with either keyboard (caret -1: not checked).
TEST_F(LineEditorTest, TypingCasesWithEitherKeyboard) {
    enum Keyboard { English, Hebrew };
    struct Case {
        Keyboard keyboard;
        const char* keys;
        QByteArray bytes;
        int caret;
    };
    const Case cases[] = {
        {English, "a b", B({0xE1, 0x20, 0xE0}), 0},               // the space follows the letter
        {English, "a12b", QByteArray("12") + B({0xE1, 0xE0}), 2}, // digits go left to right
        {English, "cn", B({0xEF, 0xEB}), 0},                      // kaf no longer last, nun final
        {English, "zmn", B({0xEF, 0xEE, 0xE6}), 0},
        {English, "Ma", B({0xE0, 0xEE}), 0},
        {English, "m m", B({0xED, 0x20, 0xED}), 0},
        {English, "pUb'}", QByteArray("'}") + B({0xE1, 0xE0, 0xF4}), 2}, // ' and } join the word
        {English, "qB", QByteArray("qB"), 2}, // letters of no table are typed as they are
        {Hebrew, "akuo", B({0xED, 0xE5, 0xEC, 0xF9}), -1},
        {Hebrew, "t,", B({0xFA, 0xE0}), -1},
        // Punctuation of the Hebrew layout, right to left.
        {Hebrew, "t'", QByteArray(",") + B({0xE0}), -1},
        {Hebrew, " t", B({0xE0, 0x20}), -1}, // a space is placed right to left
        {Hebrew, "tq", QByteArray("/") + B({0xE0}), -1},
        {Hebrew, "t3", QByteArray("3") + B({0xE0}), -1},
    };
    for (const Case& row : cases) {
        if (row.keyboard == English)
            useEnglishKeyboard();
        else
            useHebrewKeyboard();
        setLine({}, 0);
        w->lastKeyHebrew() = false;
        type(row.keys);
        EXPECT_EQ(line(), row.bytes) << row.keys;
        if (row.caret >= 0) {
            EXPECT_EQ(edit()->cursorPosition(), row.caret) << row.keys;
        }
    }
}

TEST_F(LineEditorTest, AFirstSpaceDependsOnTheKeyboard) {
    useEnglishKeyboard();
    setLine({}, 0);
    w->lastKeyHebrew() = false;
    type(" ");
    EXPECT_EQ(line(), " ");
    EXPECT_EQ(edit()->selStart(), 1);

    useHebrewKeyboard();
    setLine({}, 0);
    w->lastKeyHebrew() = false;
    type(" ");
    EXPECT_EQ(line(), " ");
    EXPECT_EQ(edit()->selStart(), 0);
}

TEST_F(LineEditorTest, SwitchingTheLanguageKeepsTheRightToLeftRun) {
    useEnglishKeyboard();
    setLine({}, 0);
    type("a");
    useEnglishLanguage();
    type(" x");
    EXPECT_EQ(line(), QByteArray("x ") + B({0xE0}));
}

TEST_F(LineEditorTest, EnglishLanguageTypesAsAnOrdinaryField) {
    useEnglishLanguage();
    useEnglishKeyboard();
    setLine({}, 0);
    type("Shalom 7");
    EXPECT_EQ(line(), "Shalom 7");
    EXPECT_EQ(pos(), u"8"_s);
    key(Qt::Key_Home);
    EXPECT_EQ(pos(), u"0"_s);
    key(Qt::Key_Right);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Backspace);
    EXPECT_EQ(line(), "Salom 7");
    key(Qt::Key_Delete);
    EXPECT_EQ(line(), "Slom 7");
    // A Latin letter is a word byte: typed left of a final mem it makes the mem normal.
    setLine(B({0xED}), 0);
    type("x");
    EXPECT_EQ(line(), QByteArray("x") + B({0xEE}));
}

TEST_F(LineEditorTest, CaretAndDeletionKeysAreMirrored) {
    setLine("abcde", 2);
    key(Qt::Key_Left);
    EXPECT_EQ(edit()->selStart(), 3);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(edit()->selStart(), 1);
    key(Qt::Key_Home);
    EXPECT_EQ(edit()->selStart(), 5);
    EXPECT_EQ(pos(), u"0"_s);
    key(Qt::Key_End);
    EXPECT_EQ(edit()->selStart(), 0);
    EXPECT_EQ(pos(), u"5"_s);
    key(Qt::Key_Left, Qt::ShiftModifier); // Shift+Left selects to the right
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(edit()->selStart(), 0);
    EXPECT_EQ(edit()->selLength(), 2);

    setLine("abcde", 2);
    key(Qt::Key_Backspace); // deletes the byte right of the caret
    EXPECT_EQ(line(), "abde");
    EXPECT_EQ(edit()->selStart(), 2);
    key(Qt::Key_Delete); // deletes the byte left of the caret, at release
    EXPECT_EQ(line(), "ade");
    EXPECT_EQ(edit()->selStart(), 1);
}

TEST_F(LineEditorTest, DeletionAtTheEndsDoesNothing) {
    setLine("abc", 3);
    key(Qt::Key_Backspace);
    EXPECT_EQ(line(), "abc");
    setLine("abc", 0);
    key(Qt::Key_Delete);
    EXPECT_EQ(line(), "abc");
    EXPECT_EQ(edit()->selStart(), 0);
}

TEST_F(LineEditorTest, HeldDeleteDeletesOnceAtReleaseAndHeldBackspaceRepeats) {
    setLine("abcdefgh", 4);
    // Held Delete: several presses (marked repeats and plain ones), one release.
    sendKey(edit(), QEvent::KeyPress, Qt::Key_Delete);
    sendKey(edit(), QEvent::KeyRelease, Qt::Key_Delete, {}, true);
    sendKey(edit(), QEvent::KeyPress, Qt::Key_Delete, {}, true);
    sendKey(edit(), QEvent::KeyPress, Qt::Key_Delete);
    EXPECT_EQ(line(), "abcdefgh");
    sendKey(edit(), QEvent::KeyRelease, Qt::Key_Delete);
    EXPECT_EQ(line(), "abcefgh");
    EXPECT_EQ(edit()->selStart(), 3);

    // Held Backspace deletes at every repeat.
    for (int i = 0; i < 3; ++i)
        sendKey(edit(), QEvent::KeyPress, Qt::Key_Backspace, u"\b"_s, i > 0);
    EXPECT_EQ(line(), "abch");
    sendKey(edit(), QEvent::KeyRelease, Qt::Key_Backspace, u"\b"_s);
    EXPECT_EQ(line(), "abch");
    EXPECT_EQ(edit()->selStart(), 3);
}

TEST_F(LineEditorTest, PositionLabelsChangeAtKeyRelease) {
    useEnglishKeyboard();
    QTest::mouseClick(c->Clear, Qt::LeftButton); // an empty line, its numbers shown
    sendKey(edit(), QEvent::KeyPress, Qt::Key_A, u"a"_s);
    EXPECT_EQ(line(), B({0xE0}));
    EXPECT_EQ(len(), u"0"_s);
    sendKey(edit(), QEvent::KeyRelease, Qt::Key_A, u"a"_s);
    EXPECT_EQ(len(), u"1"_s);
    EXPECT_EQ(pos(), u"1"_s);
}

TEST_F(LineEditorTest, SelectionCases) {
    useEnglishKeyboard();
    // A letter typed over a selection goes in at its left end; the selected bytes stay.
    setLine("abcd", 0);
    edit()->setSelection(1, 2);
    type("a");
    EXPECT_EQ(line(), QByteArray("a") + B({0xE0}) + "bcd");
    EXPECT_EQ(edit()->selLength(), 0);
    EXPECT_EQ(edit()->selStart(), 1);

    // Shift+Delete deletes the selection, and the clipboard keeps what it held.
    QGuiApplication::clipboard()->setText(u"kept"_s);
    setLine("abcd", 0);
    edit()->setSelection(1, 2);
    key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(line(), "ad");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"kept"_s);

    // Backspace deletes a selection too.
    setLine("abcd", 0);
    edit()->setSelection(3, -2);
    key(Qt::Key_Backspace);
    EXPECT_EQ(line(), "ad");
}

TEST_F(LineEditorTest, EnterEmptiesTheLine) {
    setLine("abc", 1);
    key(Qt::Key_Return);
    EXPECT_EQ(line(), "");
    useEnglishLanguage();
    setLine("abc", 1);
    key(Qt::Key_Enter);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(len(), u"0"_s);
}

TEST_F(LineEditorTest, AutocorrectOffKeepsTheFormsAsTyped) {
    useEnglishKeyboard();
    c->Autocorrect1->setChecked(false);
    setLine({}, 0);
    type("cn");
    EXPECT_EQ(line(), B({0xF0, 0xEB}));
    c->Autocorrect1->setChecked(true);
    EXPECT_EQ(line(), B({0xF0, 0xEB})); // nothing until the next change
    type(" ");
    EXPECT_EQ(line(), B({0x20, 0xEF, 0xEB}));
}

TEST_F(LineEditorTest, UnicodeHebrewLettersAreTakenAsTheirBytes) {
    setLine("ab", 1);
    QTest::sendKeyEvent(QTest::Click, edit(), Qt::Key_unknown, QString(QChar(0x05E9)),
                        Qt::NoModifier);
    EXPECT_EQ(line(), QByteArray("a") + B({0xF9}) + "b");
    EXPECT_EQ(edit()->selStart(), 1);
    useEnglishLanguage();
    QTest::sendKeyEvent(QTest::Click, edit(), Qt::Key_unknown, QString(QChar(0x05D0)),
                        Qt::NoModifier);
    EXPECT_EQ(line(), QByteArray("a") + B({0xE0, 0xF9}) + "b");

    // A character with no 8-bit form is refused, never inserted as something else.
    QTest::sendKeyEvent(QTest::Click, edit(), Qt::Key_unknown, QString(QChar(0x20AC)),
                        Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, edit(), Qt::Key_unknown, QString(QChar(0x05B8)),
                        Qt::NoModifier);
    EXPECT_EQ(line(), QByteArray("a") + B({0xE0, 0xF9}) + "b");
}

// The Hebrew keyboard is read by the key's place, so the table gives the same under any
// system layout; a letter the system's Hebrew layout made stays that letter.
TEST_F(LineEditorTest, HebrewKeyboardReadsTheKeysPlace) {
    struct Case {
        const char* what;
        quint32 scanCode;
        QString text;
        Qt::KeyboardModifiers mods;
        QByteArray hebrewKeyboard; // the line after the key
        QByteArray englishKeyboard;
    };
    const QString shin(QChar(0x05E9)), tav(QChar(0x05EA));
    const Case cases[] = {
        {"il comma on the ' key", 48, u","_s, {}, ",", ","},
        {"il full stop on the / key", 61, u"."_s, {}, ".", "."},
        {"il tav on the , key", 59, tav, {}, B({0xFA}), B({0xFA})},
        {"il shin on the a key", 38, shin, {}, B({0xF9}), B({0xF9})},
        {"US , key: tav", 59, u","_s, {}, B({0xFA}), ","},
        {"German z on the US y key: tet", 29, u"z"_s, {}, B({0xE8}), B({0xE6})},
        {"Caps Lock stays the system's", 28, u"T"_s, {}, "T", B({0xFA})},
        {"Shift level: ? on the / key", 61, u"."_s, Qt::ShiftModifier, "?", "."},
        {"no scan code: the text", 0, u"t"_s, {}, B({0xE0}), B({0xE8})},
    };
    for (const bool hebrewKeyboard : {true, false}) {
        if (hebrewKeyboard)
            useHebrewKeyboard();
        else
            useEnglishKeyboard();
        for (const auto& row : cases) {
            setLine({}, 0);
            w->lastKeyHebrew() = false;
            clickNativeKey(edit(), row.scanCode, row.text, row.mods);
            EXPECT_EQ(line(), hebrewKeyboard ? row.hebrewKeyboard : row.englishKeyboard)
                << row.what << (hebrewKeyboard ? ", Hebrew keyboard" : ", English keyboard");
        }
    }
    // English language: keys are what the system layout gives.
    useHebrewKeyboard();
    useEnglishLanguage();
    setLine({}, 0);
    clickNativeKey(edit(), 48, u","_s);
    EXPECT_EQ(line(), ",");
}

TEST_F(LineEditorTest, MouseSetsTheCaretAndSelects) {
    useEnglishLanguage();
    setLine("abcdef", 0);
    const int y = edit()->height() / 2;
    QTest::mouseClick(edit(), Qt::LeftButton, {}, QPoint(int(edit()->xOfIndex(4)), y));
    EXPECT_EQ(edit()->selStart(), 4);
    EXPECT_EQ(pos(), u"4"_s);
    QTest::mousePress(edit(), Qt::LeftButton, {}, QPoint(int(edit()->xOfIndex(1)), y));
    QTest::mouseMove(edit(), QPoint(int(edit()->xOfIndex(3)), y));
    QTest::mouseRelease(edit(), Qt::LeftButton, {}, QPoint(int(edit()->xOfIndex(3)), y));
    EXPECT_EQ(edit()->selStart(), 1);
    EXPECT_EQ(edit()->selLength(), 2);
    // Far outside the text the caret stays inside it.
    QTest::mouseClick(edit(), Qt::LeftButton, {}, QPoint(edit()->width() - 3, y));
    EXPECT_EQ(edit()->selStart(), 6);
    QTest::mouseClick(edit(), Qt::LeftButton, {}, QPoint(0, y));
    EXPECT_EQ(edit()->selStart(), 0);
}

TEST_F(LineEditorTest, OwnCopyAndPasteKeysCarryBytes) {
    setLine(B({0xF9, 0xEC, 0xE5, 0xED}), 0);
    edit()->setSelection(1, 2);
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(u"text/plain;charset=ISO-8859-8"_s),
              B({0xEC, 0xE5}));
    useEnglishLanguage();
    edit()->setSelStart(4);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    // The pasted bytes join the word, so the mem before them is no longer final.
    EXPECT_EQ(line(), B({0xF9, 0xEC, 0xE5, 0xEE, 0xEC, 0xE5}));
}

TEST_F(LineEditorTest, RandomKeysNeverLeaveTheCaretOutsideTheText) {
    const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right,     Qt::Key_Home,  Qt::Key_End,
                            Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space, Qt::Key_Return,
                            Qt::Key_A,      Qt::Key_M,         Qt::Key_1,     Qt::Key_C};
    QRandomGenerator random(2026);
    for (int i = 0; i < 3000; ++i) {
        if (random.bounded(200) == 0) {
            (random.bounded(2) ? c->English2 : c->Hebrew2)->trigger();
            (random.bounded(2) ? c->English1 : c->Hebrew1)->trigger();
        }
        const Qt::Key k = keys[random.bounded(int(std::size(keys)))];
        const auto mods = random.bounded(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        const QString text = keyText(k);
        QTest::sendKeyEvent(QTest::Click, edit(), k, text, mods);
        const int n = int(line().size());
        ASSERT_GE(edit()->selStart(), 0);
        ASSERT_LE(edit()->selStart() + edit()->selLength(), n);
        ASSERT_EQ(len(), QString::number(n));
        const int caret = edit()->selStart();
        ASSERT_EQ(pos(), QString::number(c->Hebrew2->isChecked() ? n - caret : caret));
    }
}

// Keys change the line only around the caret, and the field corrects and measures only
// there: after any key that changes the line it is what the whole-line correction makes of
// it, and every byte boundary lies where a field given the whole line at once puts it.
TEST_F(LineEditorTest, LocalEditsKeepTheLineCorrectedAndMeasured) {
    const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right,     Qt::Key_Home,  Qt::Key_End,
                            Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space, Qt::Key_A,
                            Qt::Key_M,      Qt::Key_N,         Qt::Key_C,     Qt::Key_1};
    ByteEdit fresh;
    fresh.setFont(edit()->font());
    QRandomGenerator random(13);
    useEnglishKeyboard();
    setLine(QByteArray("\xED \xEF\xE0 1x\xF5"), 3);
    for (int i = 0; i < 2000; ++i) {
        if (random.bounded(150) == 0) c->Autocorrect1->trigger(); // off, then on again
        if (random.bounded(100) == 0) (random.bounded(2) ? c->English2 : c->Hebrew2)->trigger();
        const Qt::Key k = keys[random.bounded(int(std::size(keys)))];
        const QString text = keyText(k);
        const auto mods = random.bounded(5) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        const QByteArray before = line();
        QTest::sendKeyEvent(QTest::Click, edit(), k, text, mods);
        if (c->Autocorrect1->isChecked() && line() != before) {
            std::string whole = line().toStdString();
            correctFinalLetters(whole);
            ASSERT_EQ(line().toStdString(), whole) << "after key " << i;
        }
        if (i % 50 == 0) {
            fresh.setText(line());
            for (int b = 0; b <= line().size(); ++b)
                ASSERT_EQ(edit()->xOfIndex(b) - edit()->xOfIndex(0),
                          fresh.xOfIndex(b) - fresh.xOfIndex(0))
                    << "boundary " << b << " after key " << i;
        }
    }
}

// The caret is drawn between the glyphs it stands between, whatever the font and size.
TEST_F(LineEditorTest, CaretIsDrawnWhereTheBytesAreDrawn) {
    for (const char* family : {"FreeMono", "DejaVu Sans", "Nimbus Roman"}) {
        for (int size : {8, 12, 17, 28}) {
            QFont f(QString::fromLatin1(family));
            f.setPointSize(size);
            edit()->setFont(f);
            edit()->resize(edit()->width(), edit()->sizeHint().height());
            const QByteArray text("|  l \xE5 i|"); // not a palindrome: order counts
            setLine(text, 0);
            const int y0 = 4, y1 = edit()->height() - 4;
            const auto inkColumns = [&](const QImage& img) {
                // Inside the border, which looks different with the focus.
                std::vector<bool> ink(size_t(img.width()), false);
                for (int x = 3; x < img.width() - 3; ++x)
                    for (int y = y0; y < y1; ++y)
                        if (qGray(img.pixel(x, y)) < 230) ink[size_t(x)] = true;
                return ink;
            };
            edit()->clearFocus();
            const QImage plain = edit()->grab().toImage();
            const auto glyphInk = inkColumns(plain);
            // Each glyph's ink lies within its own advance.
            for (int i = 0; i < text.size(); ++i) {
                if (text[i] == ' ') continue;
                bool any = false;
                for (int x = int(edit()->xOfIndex(i)); x <= int(edit()->xOfIndex(i + 1)); ++x)
                    any = any || glyphInk[size_t(x)];
                EXPECT_TRUE(any) << family << " " << size << " byte " << i;
            }
            int checked = 0;
            for (int k = 1; k < text.size(); ++k) {
                const double cx = edit()->xOfIndex(k);
                if (glyphInk[size_t(cx)]) continue; // a glyph's own ink reaches the boundary
                edit()->setFocus();
                edit()->setSelStart(k);
                const auto withCaret = inkColumns(edit()->grab().toImage());
                std::set<int> caret;
                for (size_t x = 0; x < withCaret.size(); ++x)
                    if (withCaret[x] && !glyphInk[x]) caret.insert(int(x));
                ASSERT_FALSE(caret.empty()) << family << " " << size << " at " << k;
                EXPECT_LE(std::abs(*caret.begin() - cx), 1.0) << family << " " << size;
                EXPECT_LE(*caret.rbegin() - *caret.begin(), 1) << family << " " << size;
                ++checked;
            }
            EXPECT_GE(checked, 4) << family << " " << size;
        }
    }
}

// Typing Hebrew (the line moves right of the caret, the final letters take their forms as
// words end, the numbers change): after every key the window shows what the field and the
// numbers draw afresh.
TEST_F(LineEditorTest, TypedHebrewDrawsWhatIsDrawnAfresh) {
    setLine({}, 0);
    const auto shown = [&](QWidget* part) {
        QCoreApplication::processEvents();
        const QPoint at = part->mapTo(w.get(), QPoint(0, 0));
        return w->screen()
            ->grabWindow(w->winId(), at.x(), at.y(), part->width(), part->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto matchesFresh = [&] {
        if (shown(edit()) != edit()->grab().toImage().convertToFormat(QImage::Format_RGB32))
            return false;
        for (QWidget* number : {static_cast<QWidget*>(c->Xpos), static_cast<QWidget*>(c->Xlen)}) {
            const QImage kept = shown(number);
            number->repaint();
            if (kept != shown(number)) return false;
        }
        return true;
    };
    const char* keys = "shlvm lcvlm ani kvtb bSnT 2026 mkvm ";
    for (const char* k = keys; *k; ++k) {
        type(std::string(1, *k).c_str());
        ASSERT_TRUE(matchesFresh()) << "after '" << *k << "': " << line().toHex().constData();
    }
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Backspace);
        ASSERT_TRUE(matchesFresh()) << "after Backspace " << i;
    }
}
