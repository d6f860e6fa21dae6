#include "Unit4.h"

#include "dialogframe.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

namespace zemba {

const QStringList& THelpscreens::usageLines() {
    static const QStringList lines = {
        "Usage",
        "=====",
        "",
        "This utility allows you to use an English or Hebrew keyboard to input ",
        "Web Hebrew sentences to your own windows editor or application.",
        "",
        "How?",
        "1. a) For an English keyboard, simply type in your Hebrew sentence ",
        "       using the similar sounding English characters (the conversion is ",
        "       done for you).",
        "   b) For an Hebrew keyboard, just type in your Hebrew sentence ",
        "       using the standard Hebrew keys",
        "2. Copy to clipboard using copy e.g. Copy All button",
        "3. Switch to your application and press shift insert to paste in Hebrew.",
        "",
        "An alternative to Copy All is to mark your text using either shift and ",
        "arrow keys or mouse and left button. Then press control and insert to ",
        "copy to clipboard.",
        "",
        "If the program that you are pasting to requires text to be entered in ",
        "the opposite direction then use Copy Rev.",
        "",
        "Justify will pad left to 72 (unless changed) characters with spaces, ",
        "giving the effect of right justifying your text - if it is longer then it will be ",
        "ignored.",
        "",
        "Remember your application must use the Web Hebrew font or you ",
        // The Hebrew word for Hebrew in Web Hebrew bytes, which a Latin font shows as
        // accented letters.
        "will see something like this: " + QString::fromLatin1("\xFA\xE9\xF8\xE1\xF2") + ".",
        "",
        "Try these words: SloM, YoM, bVkSA, pUb'}",
    };
    return lines;
}

const QStringList& THelpscreens::menuLines() {
    static const QStringList lines = {
        "Menus",
        "=====",
        "",
        "File",
        "  Save Favourites \t- Saves favourites list to Zemba.Fav",
        "  Exit\t\t- Leave Zemba.Exe",
        "",
        "Edit",
        "  Cut\t\t- Cut marked Hebrew text to clipboard",
        "  Copy\t\t- Copy marked Hebrew text to clipboard",
        "  Copy Unicode\t- Copy all text as Unicode Hebrew in reading order",
        "  Paste\t\t- Paste from clipboard",
        "  Select All\t- Mark all Hebrew text",
        "  Add to Favourites - Add Hebrew text to favourite list",
        "  Delete Favourite\t- Delete currently selected favourite",
        "",
        "Options",
        "  Justify Length\t- Set string length for justified text",
        "  Keyboard",
        "     English\t- Use English keys for Hebrew",
        "     Hebrew\t- Use Hebrew keys for Hebrew",
        "  Language",
        "     English\t- Set English chars. and direction left to right",
        "     Hebrew\t- Set Hebrew chars. and direction right to left",
        "  Hebrew Autocorrect - Corrects last letters (mem to mem-sofit etc.)",
        "  Autosave Options - Enable/disable autosave for option changes",
        "  Autosave Favourites - Enable/disable favourite changes autosave",
        "  Save Window Settings - Saves position, height and width of screen",
        "  Save Options\t- Write options to Zemba.Ini",
        "",
        "Help",
        "  Using Zemba\t- Show Zemba usage and menu options",
        "  About\t\t- Show program version details",
    };
    return lines;
}

const QStringList& THelpscreens::buttonLines() {
    static const QStringList lines = {
        "Copy All\t\t- Copy complete text to clipboard",
        "Copy Sel\t\t- Copy selected text to clipboard",
        "Copy Rev\t\t- Copy selected text in reverse to clipboard",
        "",
        "Justify\t\t- Left pad text with spaces upto justify length",
        "Paste Fav\t- Copy current selected favourite to edit text",
        "Clear\t\t- Clear all edit text",
    };
    return lines;
}

namespace {

QPlainTextEdit* memo(const char* name, const QStringList& lines, int points, bool readOnly,
                     bool scrollBar) {
    auto* m = new QPlainTextEdit;
    m->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    m->setFont(font);
    m->setPlainText(lines.join('\n'));
    m->setReadOnly(readOnly);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Tab stops every eight average characters, as in a plain text control.
    m->setTabStopDistance(QFontMetricsF(font).averageCharWidth() * 8);
    QPalette pal = m->palette();
    pal.setColor(QPalette::Base, QColor(200, 200, 200)); // the scroll-bar grey
    pal.setColor(QPalette::Text, Qt::black);
    m->setPalette(pal);
    return m;
}

} // namespace

THelpscreens::THelpscreens(QWidget* owner) : QDialog(owner) {
    setObjectName("Helpscreens");
    setWindowTitle("Help");
    makeFixedDialog(this, 534, 298);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    move(188, 175);

    OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(468, 264, 61, 29);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &THelpscreens::OKBtnClick);

    Helpnotes = new QTabWidget(this);
    Helpnotes->setObjectName("Helpnotes");
    Helpnotes->setGeometry(0, 0, 461, 293);
    QFont tabs(QStringLiteral("MS Sans Serif"));
    tabs.setPointSize(8);
    Helpnotes->tabBar()->setFont(tabs);
    Memo1 = memo("Memo1", usageLines(), 9, false, true);
    Memo3 = memo("Memo3", menuLines(), 10, true, true);
    Memo2 = memo("Memo2", buttonLines(), 10, false, false);
    Helpnotes->addTab(Memo1, "Usage");
    Helpnotes->addTab(Memo3, "Menus");
    Helpnotes->addTab(Memo2, "Buttons");
    Helpnotes->setCurrentIndex(1);

    setTabOrder(OKBtn, Helpnotes);
    OKBtn->setFocus();
}

void THelpscreens::OKBtnClick() {
    close();
    deleteLater(); // freed once the click has been handled
}

} // namespace zemba
