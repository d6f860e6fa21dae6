// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_support.h"

#include "bytetext.h"
#include "platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextLayout>

using namespace zemba;
using namespace zemba::testing;
using namespace Qt::StringLiterals;

namespace {

// Gives the letters as the chart shows them, from tav (0xFA) at the left down to alef (0xE0) at
// the right: 0xFA - 0xE0 + 1 = 27 bytes. The counter is an int because these values would be
// negative in a signed char and the comparison with 0xE0 would fail.
QByteArray letterRow() {
    QByteArray row;
    for (int c = 0xFA; c >= 0xE0; --c) row += static_cast<char>(c);
    return row;
}

// Writes a separator as "-", so a menu joined into one string checks captions, order and grouping
// together.
QStringList captions(const QMenu* menu) {
    QStringList list;
    for (const QAction* a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
}

} // namespace

TEST_F(MainWindowTest, StartsWithTheDefaultsOfAFirstRun) {
    EXPECT_EQ(w->windowTitle(), u"Web Hebrew Editor for an English Keyboard"_s);
    EXPECT_EQ(c->client->size(), QSize(513, 229));
    // In screen order: tav, yod, resh, bet, ayin. Read from the right this is the Hebrew word for
    // "Hebrew".
    EXPECT_EQ(line(), QByteArray("\xFA\xE9\xF8\xE1\xF2"));
    EXPECT_TRUE(c->Hebrew1->isChecked());
    EXPECT_FALSE(c->English1->isChecked());
    EXPECT_TRUE(c->Hebrew2->isChecked());
    EXPECT_FALSE(c->English2->isChecked());
    EXPECT_TRUE(c->Autocorrect1->isChecked());
    EXPECT_EQ(c->JustLen->text(), u"72"_s);
    EXPECT_EQ(c->JustifyLength1->text(), u"&Justify Length   [72]"_s);
    // The language panel shows the letter ayin in Hebrew mode; English mode shows "E" (see
    // LanguageSwitchByShortcut).
    EXPECT_EQ(c->Language->bytes(), QByteArray("\xF2"));
    EXPECT_EQ(len(), u"5"_s);
    EXPECT_EQ(pos(), u"5"_s); // caret at the left end, five bytes from the start of the line
    EXPECT_FALSE(c->CheckBox1->isChecked());
    EXPECT_TRUE(c->Edit1->hasFocus());
}

TEST_F(MainWindowTest, FillsTheStateSlots) {
    EXPECT_FALSE(c->GroupBox1->isVisible());
    EXPECT_EQ(THMain::slotText(c->Crlf), "\r\n");
    EXPECT_EQ(THMain::slotText(c->Product), "ZEMBA.EXE");
    EXPECT_EQ(THMain::slotText(c->Version), "2.21\xDF");
    EXPECT_EQ(THMain::slotText(c->Date), "26-August-99");
    EXPECT_FALSE(c->Author->text().isEmpty());
    EXPECT_FALSE(c->Copyright->text().isEmpty());
    EXPECT_FALSE(c->email->text().isEmpty());
    EXPECT_EQ(c->me->text(), QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
    // The program's name is not ZEMBA.EXE here, so both files go to the configuration folder.
    EXPECT_EQ(c->IniFile->text(), QDir(configFolder().path).filePath(u"ZEMBA.INI"_s));
    EXPECT_EQ(c->fhand->text(), QDir(configFolder().path).filePath(u"ZEMBA.FAV"_s));
    EXPECT_TRUE(c->IniFile->text().startsWith(folder()));
}

// Every key types its letter: the 27 letters in alphabetical order (the five final forms in
// their places), by their similar-sounding Latin keys and the alternatives on the English
// keyboard, and by the standard Hebrew layout's keys on the Hebrew keyboard.
TEST_F(MainWindowTest, EveryKeyTypesItsLetter) {
    c->Autocorrect1->trigger(); // off: each letter exactly as typed
    const struct {
        const char* keys; // for א to ת
        bool hebrewKeyboard;
    } keyboards[] = {
        {"abgdhozHtiCclMmNnsyPpXxkrST", false},
        {"eVjdAvzHtYCclMmNnsIFfXxkrST", false},
        {"UbJdhuzHtiCclMmNnsyPpXxkrST", false},
        {"tcdsvuzjyhlfkonibxg;p.mera,", true},
    };
    for (const auto& k : keyboards) {
        k.hebrewKeyboard ? useHebrewKeyboard() : useEnglishKeyboard();
        // The index is the letter's distance from alef. At i = 10 the first table's 'C' must give
        // 0xEA, final kaf; at i = 26 its 'T', or ',' on the Hebrew keyboard, must give 0xFA, tav.
        for (int i = 0; i < 27; ++i) {
            // Starts each key from an empty line, so the comparison sees one letter and a failure
            // names just the key at fault.
            setLine({}, 0);
            type(QByteArray(1, k.keys[i]).constData());
            EXPECT_EQ(line(), QByteArray(1, static_cast<char>(0xE0 + i)))
                << (k.hebrewKeyboard ? "Hebrew" : "English") << " keyboard, key '" << k.keys[i]
                << "'";
        }
    }
}

// The program's own fonts are there, so a first run finds its default font.
TEST_F(MainWindowTest, FindsTheDefaultFontOnTheFirstRun) {
    EXPECT_TRUE(messagesAtStartup.empty());
    EXPECT_EQ(c->Fontlist->currentText(), u"Web Hebrew Monospace"_s);
    // Wider than the chooser: its start is what shows.
    EXPECT_EQ(c->Fontlist->lineEdit()->cursorPosition(), 0);
    EXPECT_EQ(c->Inifont->text(), u"Web Hebrew Monospace"_s);
    // The casts give the list a single element type, which a braced list in a range-for needs when
    // its pointers are of different classes.
    for (const QWidget* shown :
         {static_cast<QWidget*>(c->Edit1), static_cast<QWidget*>(c->Characters),
          static_cast<QWidget*>(c->Language)})
        EXPECT_TRUE(isWebHebrewFont(shown->font())) << shown->objectName().toStdString();
    EXPECT_EQ(c->Edit1->font().pointSize(), 12);
}

class MissingFontTest : public MainWindowTest {
    void writeConfiguration() override {
        QDir().mkpath(folder());
        QFile f(configFile("ZEMBA.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Editor]\r\nFont=No Such Font Anywhere\r\nFontSize=12\r\n");
    }
};

// A missing font costs one information message and an empty choice in the font list, nothing more:
// the size from the same file still applies. The message count is asserted first because the next
// lines index the vector.
TEST_F(MissingFontTest, ReportsAFontThatNothingProvidesAndGoesOn) {
    ASSERT_EQ(messagesAtStartup.size(), 1u);
    EXPECT_EQ(messagesAtStartup[0].kind, MessageKind::Information);
    EXPECT_EQ(messagesAtStartup[0].text, u"No Such Font Anywhere not found"_s);
    EXPECT_EQ(c->Fontlist->currentIndex(), -1);
    EXPECT_EQ(c->Inifont->text(), u""_s); // no current font: the name recorded is empty
    EXPECT_EQ(c->FontSize->currentText(), u"12"_s);
    EXPECT_EQ(c->Edit1->font().pointSize(), 12);
    // The start-up went on to its end: the caret position is shown.
    EXPECT_EQ(len(), u"5"_s);
}

TEST_F(MainWindowTest, FontChoosers) {
    QStringList sizes;
    for (int i = 0; i < c->FontSize->count(); ++i) sizes << c->FontSize->itemText(i);
    EXPECT_EQ(sizes.join(u' '), u"8 9 10 11 12 14 16 18 20 22 24 26 28"_s);
    EXPECT_FALSE(c->FontSize->isEditable());
    EXPECT_EQ(c->FontSize->toolTip(), u"Select font size"_s);

    QStringList fonts;
    for (int i = 0; i < c->Fontlist->count(); ++i) fonts << c->Fontlist->itemText(i);
    EXPECT_TRUE(c->Fontlist->isEditable());
    EXPECT_GT(fonts.size(), 3);
    QStringList sorted = fonts;
    // Repeats the order the list is expected to have. A case-sensitive sort would put all capitals
    // before small letters and differ as soon as a family name starts with a small letter.
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(fonts, sorted);
    EXPECT_TRUE(fonts.contains(u"FreeMono"_s));
}

TEST_F(MainWindowTest, ChoosingAFontOrSizeKeepsTheFieldAboveTheStatusPanel) {
    // Reads the geometry afresh at each call, so the same expression measures the gap before and
    // after each font change.
    const auto bottomGap = [this] { return c->Panel1->y() - (c->Edit1->y() + c->Edit1->height()); };
    EXPECT_EQ(bottomGap(), 4);
    // MatchFixedString ignores case, so "freemono" finds "FreeMono". A miss returns -1, which the
    // assertion stops before it is used as an index.
    const int mono = c->Fontlist->findText(u"freemono"_s, Qt::MatchFixedString);
    ASSERT_GE(mono, 0);
    chooseByMouse(c->Fontlist, mono);
    EXPECT_EQ(c->Inifont->text(), u"FreeMono"_s);
    // QFontInfo tells which family is really drawn; QFont::family() would only repeat the name
    // asked for, even if another font were substituted.
    EXPECT_EQ(QFontInfo(c->Edit1->font()).family(), u"FreeMono"_s);
    EXPECT_EQ(c->Favorites->font().family(), u"FreeMono"_s);
    EXPECT_EQ(bottomGap(), 4);

    const int height12 = c->Edit1->height();
    chooseByMouse(c->FontSize, c->FontSize->findText(u"28"_s));
    EXPECT_EQ(c->Edit1->font().pointSize(), 28);
    EXPECT_EQ(c->IniSize->text(), u"28"_s);
    EXPECT_GT(c->Edit1->height(), height12);
    EXPECT_EQ(bottomGap(), 4);
}

TEST_F(MainWindowTest, ResizeLayout) {
    // Adds whatever width the window has beyond its client area, so that the client area itself
    // comes out at exactly 500.
    w->resize(500 + (w->width() - c->client->width()), w->height() + 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(c->client->width(), 500);
    // The button panel is 513 wide and stays centred: (500 - 513) / 2 is -6.5, cut to -6. Its top
    // stays at 36, while the status panel, 33 high, follows the bottom edge and the edit field
    // takes up the added height.
    EXPECT_EQ(c->Panel2->x(), -6);
    EXPECT_EQ(c->Panel2->y(), 36);
    EXPECT_EQ(c->Panel1->y(), c->client->height() - 33);
    EXPECT_EQ(c->Panel1->y() - (c->Edit1->y() + c->Edit1->height()), 4);
    EXPECT_EQ(c->Edit1->x(), 8);
    EXPECT_EQ(c->Edit1->width(), 500 - 16);
}

TEST_F(MainWindowTest, ControlsHaveTheirPlacesAndCaptions) {
    struct Place {
        QWidget* widget;
        QRect rect;
    };
    // Each rectangle is x, y, width, height relative to the widget's own parent, so equal numbers
    // in different panels are different places on the screen. Panel1 ends at 196 + 33 = 229, the
    // client height of a first run.
    const Place places[] = {
        {c->Panel3, {0, 0, 513, 29}},      {c->Favorites, {132, 1, 369, 24}},
        {c->CopyAll, {44, 0, 53, 29}},     {c->CopySel, {44, 28, 53, 29}},
        {c->CopyRev, {44, 56, 53, 29}},    {c->Justify, {424, 0, 53, 29}},
        {c->PasteFav, {424, 28, 53, 29}},  {c->Clear, {424, 56, 53, 29}},
        {c->CheckBox1, {488, 64, 17, 17}}, {c->Panel1, {0, 196, 513, 33}},
        {c->Xpos, {60, 9, 25, 16}},        {c->Xlen, {140, 9, 25, 16}},
        {c->Language, {216, 9, 21, 16}},   {c->Fontlist, {276, 5, 145, 24}},
        {c->FontSize, {456, 5, 49, 24}},
    };
    for (const auto& p : places)
        EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
    // The chart and its panel are at least their design height; taller with a font whose
    // line spacing needs it (ChartShowsEveryRowWhole).
    EXPECT_EQ(c->Panel2->pos(), QPoint(0, 36));
    EXPECT_EQ(c->Panel2->width(), 513);
    EXPECT_GE(c->Panel2->height(), 89);
    EXPECT_EQ(c->Characters->pos(), QPoint(120, 3));
    EXPECT_EQ(c->Characters->width(), 281);
    EXPECT_GE(c->Characters->height(), 81);
    EXPECT_EQ(c->CopyAll->text(), u"Cop&y All"_s);
    EXPECT_EQ(c->CopySel->text(), u"Copy &Sel"_s);
    EXPECT_EQ(c->CopyRev->text(), u"Copy &Rev"_s);
    EXPECT_EQ(c->Justify->text(), u"&Justify"_s);
    EXPECT_EQ(c->PasteFav->text(), u"&Paste Fav"_s);
    EXPECT_EQ(c->Clear->text(), u"&Clear"_s);
    EXPECT_EQ(c->Label12->text(), u"Favourite Phrases"_s);
    EXPECT_EQ(c->Label6->text(), u"Expand"_s);
    EXPECT_EQ(c->Label4->text(), u"Position"_s);
    EXPECT_EQ(c->Label3->text(), u"Length"_s);
    EXPECT_EQ(c->Label5->text(), u"Lang."_s);
    EXPECT_EQ(c->Label2->text(), u"Font"_s);
    EXPECT_EQ(c->Label1->text(), u"Size"_s);
    EXPECT_EQ(c->client->palette().color(QPalette::Window), QColor(128, 128, 255));
    EXPECT_EQ(c->Edit1->palette().color(QPalette::Text), QColor(0, 0, 128));
}

// Focus starts in the edit field and the list ends with it, so the eleven Tabs make one full
// round. The order is not that of the buttons on screen: Copy Rev comes well before Copy Sel.
TEST_F(MainWindowTest, TabVisitsTheControlsInOrder) {
    const QWidget* expected[] = {c->Fontlist,  c->FontSize,  c->CopyAll, c->CopyRev,
                                 c->Justify,   c->Clear,     c->CopySel, c->PasteFav,
                                 c->CheckBox1, c->Favorites, c->Edit1};
    for (const QWidget* next : expected) {
        // Sends each Tab to the widget that has the focus at that moment, so one wrong step also
        // shifts the results after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QWidget* focus = QApplication::focusWidget();
        // An editable box hands the focus to its text field.
        if (focus && focus->parentWidget() == c->Fontlist) focus = c->Fontlist;
        EXPECT_EQ(focus, next) << next->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, MainMenu) {
    const QList<QAction*> top = w->menuBar()->actions();
    QStringList names;
    for (const QAction* a : top) names << a->text();
    EXPECT_EQ(names.join(u'|'), u"&File|&Edit|&Options|&Help"_s);
    EXPECT_EQ(captions(c->File1).join(u'|'), u"&Save Favourites|-|E&xit"_s);
    EXPECT_EQ(captions(c->Edit2).join(u'|'),
              u"Cu&t|&Copy|Copy &Unicode|&Paste|Sel&ect All|-|&Add to Favourites|&Delete "
              "Favourite"_s);
    EXPECT_EQ(captions(c->Options1).join(u'|'),
              u"&Justify Length   [72]|&Keyboard|&Language|&Hebrew Autocorrect|-|&Autosave "
              "Options|Autosave &Favourites|Save &Window Settings|-|&Save Options"_s);
    EXPECT_EQ(captions(c->Keyboard1).join(u'|'), u"&English|&Hebrew"_s);
    EXPECT_EQ(captions(c->Language1).join(u'|'), u"&English|&Hebrew"_s);
    EXPECT_EQ(captions(c->Help1).join(u'|'), u"&Using Zemba    |&About"_s);
    EXPECT_EQ(c->Cut1->shortcut(), QKeySequence(u"Ctrl+X"_s));
    EXPECT_EQ(c->Copy1->shortcut(), QKeySequence(u"Ctrl+C"_s));
    EXPECT_EQ(c->CopyUnicode1->shortcut(), QKeySequence(u"Ctrl+Shift+C"_s));
    EXPECT_EQ(c->Paste1->shortcut(), QKeySequence(u"Ctrl+V"_s));
    EXPECT_EQ(c->SelectAll1->shortcut(), QKeySequence(u"Ctrl+A"_s));
    EXPECT_EQ(c->English2->shortcut(), QKeySequence(u"Ctrl+E"_s));
    EXPECT_EQ(c->Hebrew2->shortcut(), QKeySequence(u"Ctrl+H"_s));
    EXPECT_EQ(c->UsingZemba1->shortcut(), QKeySequence(u"F1"_s));
    // The separators have no caption to find them by, so they are looked up by object name.
    for (const char* name : {"N1", "N2", "N3", "N4"})
        EXPECT_TRUE(w->findChild<QAction*>(QString::fromLatin1(name)) &&
                    w->findChild<QAction*>(QString::fromLatin1(name))->isSeparator());
}

TEST_F(MainWindowTest, HebrewKeyboardChart) {
    // Each key stands under the letter it types: ',' under tav at the left, 't' under alef at the
    // right. The key row is the Hebrew keyboard's row in EveryKeyTypesItsLetter read backwards.
    const QByteArray chart = "Hebrew English Characters\r\n\r\n" + letterRow() + "\r\n" +
                             ",arem.p;gxbinokflhyjzuvsdct\r\n";
    EXPECT_EQ(c->Characters->bytes(), chart);
    c->Hebrew1->trigger(); // again: same chart, same checks
    EXPECT_EQ(c->Characters->bytes(), chart);
    EXPECT_TRUE(c->Hebrew1->isChecked());
    EXPECT_FALSE(c->English1->isChecked());
    const QList<QByteArray> shown = c->Characters->shownLines();
    // Title, blank line, letters and keys; the line end after the keys opens no fifth row.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], "Hebrew English Characters");
    EXPECT_EQ(shown[1], "");
    EXPECT_EQ(shown[2].size(), 27);
}

// Every row of either chart is drawn whole inside the chart, with the chart's own font (the
// Web Hebrew font, whose line spacing is roomier than the design's), and the chart's panel
// stays clear of the edit field.
TEST_F(MainWindowTest, ChartShowsEveryRowWhole) {
    const qreal lineSpacing = QFontMetricsF(c->Characters->font()).height();
    const int height = c->Characters->height();
    // The two charts differ in rows, five for English and four for Hebrew, so the fixed height
    // must suit the taller one. Otherwise the layout would jump at each switch.
    for (QAction* keyboard : {c->English1, c->Hebrew1}) {
        keyboard->trigger();
        const auto rows = c->Characters->shownLines().size();
        EXPECT_LE(qreal(rows) * lineSpacing, height) << keyboard->objectName().toStdString();
        EXPECT_EQ(c->Characters->height(), height); // the same for either keyboard
    }
    EXPECT_LE(c->Characters->geometry().bottom(), c->Panel2->height());
    EXPECT_LT(c->Panel2->geometry().bottom(), c->Edit1->y());
}

TEST_F(MainWindowTest, EnglishKeyboardChartShowsEachKeyUnderItsLetter) {
    useEnglishKeyboard();
    EXPECT_TRUE(c->English1->isChecked());
    EXPECT_FALSE(c->Hebrew1->isChecked());
    // The last row has no line end after it, unlike the Hebrew chart.
    EXPECT_TRUE(c->Characters->bytes().endsWith("Y   vA jVe"));
    // As shown: title, the third table's keys, the letters, the main keys and the second
    // table's keys, each row ending in the alef column at the right.
    const QList<QByteArray> shown = c->Characters->shownLines();
    ASSERT_EQ(shown.size(), 5) << shown.join('\n').toStdString();
    EXPECT_EQ(shown[0], "Hebrew English Characters");
    const auto right = [](const QByteArray& row, int columns) { return row.right(columns); };
    // An alternative key appears only where it differs from the main one. For alef, bet and gimel
    // the third table has U, b, J and the main table a, b, g: b is the same, so its column is
    // blank, and right to left this reads "J U".
    EXPECT_EQ(right(shown[1], 3), "J U");
    EXPECT_EQ(right(shown[2], 3), "\xE2\xE1\xE0");
    EXPECT_EQ(right(shown[3], 3), "gba");
    EXPECT_EQ(right(shown[4], 3), "jVe");
    EXPECT_EQ(shown[3].size(), 27);
    // Trimming drops the blank columns at the left, where the last six letters, up to tav, have no
    // second key.
    EXPECT_EQ(shown[4].trimmed(), "fFI        Y   vA jVe");
}

TEST_F(MainWindowTest, LanguageSwitchByShortcut) {
    setLine("abcde", 2);
    QTest::keyClick(c->Edit1, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(c->English2->isChecked());
    EXPECT_FALSE(c->Hebrew2->isChecked());
    EXPECT_EQ(c->Language->bytes(), "E");
    EXPECT_EQ(pos(), u"2"_s);
    QTest::keyClick(c->Edit1, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(c->Hebrew2->isChecked());
    EXPECT_EQ(c->Language->bytes(), "\xF2");
    // Hebrew mode measures from the other end of the same caret place: 5 bytes less the 2 to its
    // left gives 3.
    EXPECT_EQ(pos(), u"3"_s);   // counted from the right end
    EXPECT_EQ(line(), "abcde"); // the shortcut went to the menu, not into the line
}

TEST_F(MainWindowTest, MenuShortcutsWinOverTheFocusedControl) {
    c->Fontlist->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(c->English2->isChecked());
}

// Qt's event loop is not made for exceptions passing through it, so one thrown in a handler has to
// be caught where events are delivered. The event then counts as not handled, and its text becomes
// an error message with a full stop added: "Broken 7" is shown as "Broken 7.".
TEST_F(MainWindowTest, ErrorsEscapingAHandlerAreReportedAndTheProgramGoesOn) {
    struct Thrower : QObject {
        bool event(QEvent*) override { throw std::runtime_error("Broken 7"); }
    } thrower;
    QEvent e(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &e));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, u"Broken 7."_s);
    // A conversion failing inside a handler: the size chooser without a current item.
    c->FontSize->setCurrentIndex(-1);
    // Emitted by hand because setCurrentIndex() doesn't send activated(); only a user's choice
    // does. With no current item the text to convert to a number is empty.
    emit c->FontSize->activated(-1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, u"'' is not a valid integer value."_s);
    EXPECT_EQ(applicationTitle(), u"Window_tests"_s);
    // The title is the file name without folder or extension, with a capital first and small
    // letters after it. Backslash paths must be split on every platform, not just where they are
    // native.
    EXPECT_EQ(titleFromProgramPath(u"C:\\TOOLS\\ZEMBA.EXE"_s), u"Zemba"_s);
    EXPECT_EQ(titleFromProgramPath(u"/usr/bin/zemba"_s), u"Zemba"_s);
}

// Letters move from 0xE0 to U+05D0 keeping their distance: 0xFA is 26 further on and gives U+05EA.
// With a Web Hebrew font the byte value itself is the character. 0xDF, just below the letters,
// checks the edge of the range, and a carriage return gets a visible symbol.
TEST(ByteDisplay, LettersAreUnicodeHebrewUnlessTheFontIsWebHebrew) {
    EXPECT_EQ(displayChar(0xE0, false), QChar(0x05D0));
    EXPECT_EQ(displayChar(0xFA, false), QChar(0x05EA));
    EXPECT_EQ(displayChar(0xE0, true), QChar(0xE0));
    EXPECT_EQ(displayChar(0xDF, false), QChar(0xDF));
    EXPECT_EQ(displayChar('a', false), QLatin1Char('a'));
    EXPECT_EQ(displayChar('\r', false), QChar(0x240D));
    EXPECT_TRUE(isWebHebrewFont(QFont(u"Web Hebrew Monospace"_s)));
    // The family is recognised whatever its case and whichever of its styles is named.
    EXPECT_TRUE(isWebHebrewFont(QFont(u"web hebrew serif"_s)));
    EXPECT_FALSE(isWebHebrewFont(QFont(u"FreeMono"_s)));
    EXPECT_FALSE(isWebHebrewFont(QFont(u"No Such Font Anywhere"_s))); // stands in for nothing
}

// A Web Hebrew font's own glyphs are the font's; a value it lacks (a control byte, a byte
// without a character) is drawn with the glyph the toolkit's fallback fonts give it.
TEST(ByteDisplay, AWebHebrewFontLacksNoGlyphTheFallbacksHave) {
    QFont font(u"Web Hebrew Monospace"_s);
    font.setPixelSize(16);
    ByteGlyphs glyphs;
    glyphs.setFont(font);
    const ByteGlyphs::Glyph& a = glyphs.glyph('a');
    ASSERT_GE(a.rawFont, 0);
    EXPECT_EQ(glyphs.rawFont(a.rawFont).familyName(), u"Web Hebrew Monospace"_s);
    for (const unsigned char b : {0x01, 0x1B, 0x7F, 0x85, 0xE0}) {
        QTextLayout layout(QString(displayChar(b, true)), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_FALSE(runs.isEmpty());
        const ByteGlyphs::Glyph& g = glyphs.glyph(b);
        ASSERT_GE(g.rawFont, 0) << int(b);
        EXPECT_EQ(g.index, runs.first().glyphIndexes().value(0)) << int(b);
        EXPECT_EQ(glyphs.rawFont(g.rawFont).familyName(), runs.first().rawFont().familyName())
            << int(b);
    }
}

// Every caption fits its control in the font the control is drawn in, whichever fonts the
// system has: a button's text inside its frame, a label's text clear of the controls beside it
// and of the window's edge. (Run also with only the fonts a bare system has, where the form's
// Windows fonts have none of their usual stand-ins.)
TEST_F(MainWindowTest, CaptionsFitTheirControls) {
    const auto advance = [](const QWidget* w, QString text) {
        text.remove(u'&');
        return QFontMetrics(w->font()).horizontalAdvance(text);
    };
    QWidget* form = c->Panel3->window();
    for (const QPushButton* b : form->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(form) || b->text().isEmpty()) continue;
        EXPECT_LE(advance(b, b->text()) + 2, b->width())
            << b->objectName().toStdString() << " in " << b->font().family().toStdString();
    }
    for (const QLabel* l : form->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(form) || l->text().isEmpty() || !l->pixmap().isNull()) continue;
        if (l->alignment() & (Qt::AlignRight | Qt::AlignHCenter)) continue;
        const QRect text(l->mapTo(form, QPoint(0, 0)), QSize(advance(l, l->text()), l->height()));
        const std::string name =
            l->objectName().toStdString() + " in " + l->font().family().toStdString();
        EXPECT_LE(text.right() + 1, form->width()) << name;
        for (const QWidget* other :
             l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == l || !other->isVisibleTo(form) || qobject_cast<const QLabel*>(other))
                continue;
            const QRect box(other->mapTo(form, QPoint(0, 0)), other->size());
            if (box.contains(text)) continue; // a caption drawn on its control
            EXPECT_FALSE(box.intersects(text))
                << name << " runs into " << other->objectName().toStdString();
        }
    }
}
