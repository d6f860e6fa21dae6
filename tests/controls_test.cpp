// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' controls as the user meets them: keys, clicks and choices sent to the controls
// found by their names, checked by what the controls show.
#include "widget_support.h"

#include "clipboard.h"
#include "core/windowbounds.h"
#include "miniedit/mirrorview.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cmath>

using namespace zemba;
using namespace zemba::testing;
using namespace Qt::StringLiterals;

// ---------------------------------------------------------------- the line

class LineControlsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        c->English2->trigger(); // English language: an ordinary left-to-right field
        key(Qt::Key_Home);
        key(Qt::Key_End, Qt::ShiftModifier);
        key(Qt::Key_Delete);
        ASSERT_EQ(edit()->text(), QByteArray());
    }
    // The caret stands inside the field's border, where it is drawn.
    bool caretInView() const {
        const double x = std::floor(edit()->caretX());
        return x >= 2 && x < edit()->width() - 2;
    }
    // Columns of the field with ink, inside its border.
    std::vector<bool> ink() const {
        std::vector<bool> columns = inkColumns(edit()->grab().toImage(), 4, edit()->height() - 5);
        for (int x = 0; x < 3 && x < int(columns.size()); ++x) {
            columns[std::size_t(x)] = false;
            columns[columns.size() - 1 - std::size_t(x)] = false;
        }
        return columns;
    }
};

// A line longer than the field moves under the caret: typing past the right edge, walking back
// past the left edge, and the jumps to either end all keep the caret, and the text around it,
// in view.
TEST_F(LineControlsTest, TheLineScrollsToKeepTheCaretInView) {
    const int blanks = 150; // several times the field's width
    type("W");
    for (int i = 1; i <= blanks; ++i) {
        type(" ");
        ASSERT_TRUE(caretInView()) << "after " << i << " blanks the caret is at x "
                                   << edit()->caretX() << " of " << edit()->width();
    }
    type("M");
    ASSERT_EQ(edit()->text().size(), blanks + 2);
    const int half = edit()->width() / 2;
    // At the end: the M and the caret at the right, only blanks at the left.
    auto columns = ink();
    EXPECT_TRUE(anyInk(columns, half, edit()->width())) << "the end of the line is not shown";
    EXPECT_FALSE(anyInk(columns, 0, half)) << "the start of the line is still shown";

    for (int i = blanks + 2; i > 0; --i) {
        key(Qt::Key_Left);
        ASSERT_TRUE(caretInView()) << "at byte " << i - 1 << " the caret is at x "
                                   << edit()->caretX() << " of " << edit()->width();
    }
    // Back at the start: the W at the left, only blanks at the right.
    columns = ink();
    EXPECT_TRUE(anyInk(columns, 0, half)) << "the start of the line is not shown";
    EXPECT_FALSE(anyInk(columns, half, edit()->width())) << "the end of the line is still shown";

    for (const Qt::Key k : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
        key(k);
        EXPECT_TRUE(caretInView()) << "after " << (k == Qt::Key_End ? "End" : "Home")
                                   << " the caret is at x " << edit()->caretX();
    }
    EXPECT_TRUE(anyInk(ink(), half, edit()->width())) << "End does not show the end of the line";
}

// A double click selects the word under the pointer, up to the blanks around it.
TEST_F(LineControlsTest, ADoubleClickSelectsTheWordUnderThePointer) {
    type("ab cde f");
    const struct {
        int glyph; // the byte clicked
        QByteArray word;
        int start;
    } cases[] = {{0, "ab", 0}, {1, "ab", 0}, {4, "cde", 3}, {5, "cde", 3}, {7, "f", 7}};
    for (const auto& k : cases) {
        key(Qt::Key_End); // nothing selected
        const int x = int((edit()->xOfIndex(k.glyph) + edit()->xOfIndex(k.glyph + 1)) / 2);
        QTest::mouseDClick(edit(), Qt::LeftButton, {}, QPoint(x, edit()->height() / 2));
        EXPECT_EQ(edit()->selectedBytes(), k.word) << "double click on byte " << k.glyph;
        EXPECT_EQ(edit()->selStart(), k.start) << "double click on byte " << k.glyph;
    }
    EXPECT_EQ(edit()->text(), "ab cde f");
}

// ---------------------------------------------------------------- the font choosers

// Choosing a font or a size with the mouse applies it to the line at once.
TEST_F(MainWindowTest, ChoosingAFontOrSizeWithTheMouseAppliesIt) {
    QComboBox* fonts = c->Fontlist;
    QComboBox* sizes = c->FontSize;
    type("abc");
    const QImage before = edit()->grab().toImage();

    // One of the program's own fonts, which the test run has loaded.
    const int serif = fonts->findText(QStringLiteral("Web Hebrew Serif"));
    ASSERT_GE(serif, 0);
    ASSERT_NE(fonts->currentIndex(), serif);
    chooseByMouse(fonts, serif);
    EXPECT_EQ(fonts->currentText().toStdString(), "Web Hebrew Serif");
    EXPECT_EQ(QFontInfo(edit()->font()).family().toStdString(), "Web Hebrew Serif");
    EXPECT_NE(edit()->grab().toImage(), before) << "the line is drawn as before";

    const int height = edit()->height();
    const int big = sizes->findText(QStringLiteral("28"));
    ASSERT_GE(big, 0);
    chooseByMouse(sizes, big);
    EXPECT_EQ(edit()->font().pointSize(), 28);
    EXPECT_GT(edit()->height(), height);
    EXPECT_TRUE(messages.empty());
}

// ---------------------------------------------------------------- the Mini-edit

class MiniEditControlsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        QTest::mouseClick(c->CheckBox1, Qt::LeftButton);
        mini = w->findChild<QWidget*>(u"twind"_s);
        ASSERT_NE(mini, nullptr);
        ASSERT_TRUE(mini->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([this] { return mini->isActiveWindow(); }));
        mc.emplace(mini);
        view = mc->HebMemo;
        xstart = mc->xstart;
        ystart = mc->ystart;
    }
    void key(QWidget* to, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(to, k, m);
    }
    // Pastes logical text with the Mini-edit's own button.
    void paste(const QByteArray& logical) {
        putBytesOnClipboard(logical);
        QTest::mouseClick(mc->PasteFav, Qt::LeftButton);
    }
    // A click right of the first line shown: the caret to its right end, and the focus to
    // the view.
    void clickFirstLineEnd() {
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() - 2, 4));
        ASSERT_TRUE(view->hasFocus());
    }
    // Where the labels say the caret is: {line, logical offset}.
    std::pair<int, int> shownCaret() const {
        return {ystart->text().toInt(), xstart->text().toInt()};
    }
    // The caret's rectangle on the screen.
    QRectF caretRect() const {
        return {view->caretPoint(), QSizeF(1, QFontMetricsF(view->font()).height())};
    }

    QWidget* mini = nullptr;
    std::optional<MiniControls> mc; // its controls, by name
    MirrorView* view = nullptr;
    QLabel* xstart = nullptr;
    QLabel* ystart = nullptr;
};

// Twenty lines of four letters, each shown reversed: "dcba".
constexpr int kLines = 20;
QByteArray fourLetterLines() {
    QByteArray text;
    for (int i = 0; i < kLines; ++i) text += "abcd\r\n";
    return text;
}

// The navigation keys, each from the third letter of line 3 in the view ("dc|ba"): the
// logical line "abcd" starts at 18 and the caret is at 20.
TEST_F(MiniEditControlsTest, NavigationKeys) {
    ASSERT_NO_FATAL_FAILURE(paste(fourLetterLines()));
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int line, offset;
        QByteArray selected; // the view's bytes between the caret and where it was
    } cases[] = {
        {"Up", Qt::Key_Up, {}, 2, 14, {}},
        {"Down", Qt::Key_Down, {}, 4, 26, {}},
        {"Home: the left end, where the logical line ends", Qt::Key_Home, {}, 3, 22, {}},
        {"End: the right end, where the logical line starts", Qt::Key_End, {}, 3, 18, {}},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0, 4, {}},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, kLines, 6 * kLines, {}},
        {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, 2, 14, "ba\r\ndc"},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, 4, 26, "ba\r\ndc"},
        {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, 3, 22, "dc"},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier, 3, 18, "ba"},
    };
    ASSERT_NO_FATAL_FAILURE(clickFirstLineEnd());
    for (const auto& k : cases) {
        // To the start: Left to the top-left corner (the end of logical line 0), then right
        // over four bytes and a break a line and two more bytes.
        for (int i = 0; i < 6 * kLines && shownCaret() != std::make_pair(0, 4); ++i)
            key(view, Qt::Key_Left);
        for (int i = 0; i < 5 * 3 + 2; ++i) key(view, Qt::Key_Right);
        ASSERT_EQ(shownCaret(), std::make_pair(3, 20));
        key(view, k.key, k.mods);
        EXPECT_EQ(shownCaret(), std::make_pair(k.line, k.offset)) << k.what;
        EXPECT_EQ(view->selectedBytes(), k.selected) << k.what;
    }
}

// The view scrolls line by line to keep the caret in it, down to the empty line after the
// text and back up, and on the jumps to either end and by pages.
TEST_F(MiniEditControlsTest, TheViewScrollsToKeepTheCaretInView) {
    ASSERT_NO_FATAL_FAILURE(paste(fourLetterLines()));
    ASSERT_NO_FATAL_FAILURE(clickFirstLineEnd());
    const QRectF inside = view->rect();
    ASSERT_LT(inside.height(), kLines * caretRect().height()) << "all the lines fit";
    for (int line = 1; line <= kLines; ++line) {
        key(view, Qt::Key_Down);
        ASSERT_EQ(shownCaret().first, line);
        ASSERT_TRUE(inside.contains(caretRect()))
            << "line " << line << ": the caret is at y " << caretRect().top();
    }
    // On the empty last line the caret is drawn alone.
    {
        const QRectF r = caretRect();
        const auto columns =
            inkColumns(view->grab().toImage(), int(r.top()) + 1, int(r.bottom()) - 1);
        EXPECT_TRUE(columns[std::size_t(std::floor(r.left()))]) << "the caret is not drawn";
        EXPECT_FALSE(anyInk(columns, 0, int(std::floor(r.left())) - 1))
            << "the empty last line shows text";
    }
    for (int line = kLines - 1; line >= 0; --line) {
        key(view, Qt::Key_Up);
        ASSERT_EQ(shownCaret().first, line);
        ASSERT_TRUE(inside.contains(caretRect()))
            << "line " << line << ": the caret is at y " << caretRect().top();
    }
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } jumps[] = {{"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
                 {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
                 {"Page Down", Qt::Key_PageDown, {}},
                 {"Page Down", Qt::Key_PageDown, {}},
                 {"Page Down", Qt::Key_PageDown, {}},
                 {"Page Up", Qt::Key_PageUp, {}}};
    for (const auto& j : jumps) {
        key(view, j.key, j.mods);
        EXPECT_TRUE(inside.contains(caretRect())) << j.what << " to line " << shownCaret().first
                                                  << ": the caret is at y " << caretRect().top();
    }
}

// ---------------------------------------------------------------- window settings

// Saved window bounds that would leave the window out of reach or larger than the desktop are
// brought back: the top edge and at least 40 pixels of the window on the desktop, the size
// within the desktop and no smaller than a usable window.
TEST_F(MainWindowTest, RestoredWindowBoundsKeepTheWindowWithinReach) {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const struct {
        int left, top, width, height;
    } cases[] = {
        {100000, 100000, 600, 300},
        {-100000, -100000, 600, 300},
        {-595, 0, 600, 300},
        {10, 10, 100000, 100000},
        {10, 10, 0, -5},
        {desktop.right(), 20, 600, 300},
        {20, desktop.bottom(), 600, 300},
    };
    for (const auto& k : cases) {
        restartWith(QStringLiteral("[Options]\r\nSave Window Settings=1\r\n[Windows]\r\n"
                                   "Winleft=%1\r\nWintop=%2\r\nWinwidth=%3\r\nWinheight=%4\r\n")
                        .arg(k.left)
                        .arg(k.top)
                        .arg(k.width)
                        .arg(k.height)
                        .toLatin1());
        if (HasFatalFailure()) return;
        const QRect g = w->frameGeometry();
        const std::string what = QStringLiteral("from %1,%2 %3x%4 to %5,%6 %7x%8")
                                     .arg(k.left)
                                     .arg(k.top)
                                     .arg(k.width)
                                     .arg(k.height)
                                     .arg(g.x())
                                     .arg(g.y())
                                     .arg(g.width())
                                     .arg(g.height())
                                     .toStdString();
        const QSize size = w->size();
        EXPECT_GE(size.width(), std::min(kMinWindowWidth, desktop.width())) << what;
        EXPECT_GE(size.height(), std::min(kMinWindowHeight, desktop.height())) << what;
        EXPECT_LE(size.width(), desktop.width()) << what;
        EXPECT_LE(size.height(), desktop.height()) << what;
        EXPECT_GE(g.top(), desktop.top()) << what;
        EXPECT_LE(g.top() + 40, desktop.bottom() + 1) << what;
        EXPECT_GE(g.right() + 1 - 40, desktop.left()) << what;
        EXPECT_LE(g.left() + 40, desktop.right() + 1) << what;
        EXPECT_TRUE(messagesAtStartup.empty()) << what;
        EXPECT_TRUE(messages.empty()) << what;
    }
}
