#include "Unit2.h"

#include "numberlabel.h"

#include "clipboard.h"
#include "core/convert.h"
#include "core/filelocations.h"
#include "core/inifile.h"
#include "core/phrasefile.h"
#include "core/readingorder.h"
#include "core/textops.h"
#include "core/webhebrew.h"
#include "core/windowbounds.h"
#include "dialogs/Unit1.h"
#include "dialogs/Unit3.h"
#include "dialogs/Unit4.h"
#include "errorreport.h"
#include "filestore.h"
#include "miniedit/Expand.h"
#include "platform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

#ifndef ZEMBA_COPYRIGHT
#define ZEMBA_COPYRIGHT "(c) Zemba developers"
#endif
#ifndef ZEMBA_AUTHOR
#define ZEMBA_AUTHOR "Zemba developers"
#endif
#ifndef ZEMBA_EMAIL
#define ZEMBA_EMAIL "zemba@localhost"
#endif

namespace zemba {

THMain* HMain = nullptr;

namespace {

// A name longer than the chooser is shown from its start, all of it selected, so the family
// can be read and typing replaces it.
void showNameFromStart(QComboBox* chooser) {
    if (QLineEdit* edit = chooser->lineEdit()) {
        const int n = static_cast<int>(edit->text().size());
        edit->setSelection(n, -n);
    }
}

const QColor kWindowBlue(128, 128, 255);
const QColor kSilver(192, 192, 192);
const QColor kNavy(0, 0, 128);

QFont pixelFont(const char* family, int pixels, bool bold = false) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void setBackground(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setTextColour(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color);
    pal.setColor(QPalette::Text, color);
    w->setPalette(pal);
}

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, int x, int y,
              const QFont& font) {
    auto* l = named(new QLabel(QString::fromLatin1(caption), parent), name);
    l->setFont(font);
    l->setTextFormat(Qt::PlainText);
    l->move(x, y);
    l->adjustSize();
    setTextColour(l, Qt::black);
    return l;
}

// One of the two numbers of the status panel, drawn from kept glyphs.
QLabel* number(QWidget* parent, const char* name, const QFont& font) {
    auto* l = named(new NumberLabel(parent), name);
    l->setFont(font);
    l->setText(QStringLiteral("0"));
    setTextColour(l, Qt::black);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, int x, int y) {
    auto* b = named(new QPushButton(QString::fromLatin1(caption), parent), name);
    b->setGeometry(x, y, 53, 29);
    b->setFont(pixelFont("MS Sans Serif", 11));
    setTextColour(b, Qt::black);
    return b;
}

QFrame* lowered(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* f = named(new QFrame(parent), name);
    f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f->setLineWidth(1);
    f->setGeometry(x, y, w, h);
    return f;
}

QComboBox* chooser(QWidget* parent, const char* name, int x, int y, int w, bool editable) {
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    c->setGeometry(x, y, w, 24);
    c->setFont(pixelFont("MS Sans Serif", 13));
    setTextColour(c, Qt::black);
    return c;
}

QByteArray toBytes(const std::string& s) {
    return QByteArray::fromStdString(s);
}

// The chart's rows are one line spacing of its font apart. Its design height fits five rows
// of a font with tight line spacing; with a roomier font the chart grows downwards (its
// panel with it) so that both keyboards' charts show every row whole, and keeps its height
// when the keyboard changes.
void fitChart(ByteLabel* chart, QWidget* panel) {
    const std::string crlf = "\r\n";
    const int rows =
        std::max(chart->heightFor(toBytes(hebrewKeyboardChart(std::string(kHebkeb), crlf))),
                 chart->heightFor(toBytes(englishKeyboardChart(std::string(kHc1), std::string(kHc2),
                                                               std::string(kHc3), crlf))));
    const int height = std::max(81, rows);
    chart->resize(chart->width(), height);
    panel->resize(panel->width(), std::max(89, chart->y() + height + 5));
}

} // namespace

// ------------------------------------------------------------------------ construction

THMain::THMain(QWidget* parent) : QMainWindow(parent) {
    HMain = this;
    setObjectName("HMain");
    setWindowTitle("Web Hebrew Editor for an English Keyboard");
    setFont(pixelFont("MS Sans Serif", 13));
    buildControls();
    buildSlots();
    buildMenu();
    move(162, 117);
    resize(513, 229 + menuBar()->sizeHint().height());
    qApp->installEventFilter(this);
    FormCreate();
}

THMain::~THMain() {
    qApp->removeEventFilter(this);
    if (HMain == this) HMain = nullptr;
}

void THMain::buildControls() {
    client = named(new QWidget(this), "ClientArea");
    setCentralWidget(client);
    setBackground(client, kWindowBlue);

    Panel3 = named(new QFrame(client), "Panel3");
    Panel3->setGeometry(0, 0, 513, 29);
    setBackground(Panel3, QApplication::palette().color(QPalette::Window));
    Label12 = label(Panel3, "Label12", "Favourite Phrases", 12, 7, pixelFont("MS Sans Serif", 13));
    Favorites = named(new ByteComboBox(Panel3), "Favorites");
    Favorites->setGeometry(132, 1, 369, 24);
    {
        QPalette pal = Favorites->palette();
        pal.setColor(QPalette::Button, Qt::white);
        pal.setColor(QPalette::Base, Qt::white);
        Favorites->setPalette(pal);
    }

    Panel2 = named(new QFrame(client), "Panel2");
    Panel2->setGeometry(0, 36, 513, 89);
    setBackground(Panel2, kWindowBlue);
    CopyAll = button(Panel2, "CopyAll", "Cop&y All", 44, 0);
    CopySel = button(Panel2, "CopySel", "Copy &Sel", 44, 28);
    CopyRev = button(Panel2, "CopyRev", "Copy &Rev", 44, 56);
    Characters = named(new ByteLabel(Panel2), "Characters");
    Characters->setGeometry(120, 3, 281, 81);
    Characters->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Characters->setWordWrap(true);
    Characters->setFont(pixelFont("Web Hebrew Monospace", 16));
    setBackground(Characters, kSilver);
    setTextColour(Characters, Qt::black);
    Justify = button(Panel2, "Justify", "&Justify", 424, 0);
    PasteFav = button(Panel2, "PasteFav", "&Paste Fav", 424, 28);
    Clear = button(Panel2, "Clear", "&Clear", 424, 56);
    Label6 = label(Panel2, "Label6", "Expand", 480, 48, pixelFont("MS Serif", 9));
    CheckBox1 = named(new QCheckBox(Panel2), "CheckBox1");
    CheckBox1->setGeometry(488, 64, 17, 17);
    fitChart(Characters, Panel2);

    Edit1 = named(new ByteEdit(client), "Edit1");
    {
        QFont f(QStringLiteral("Web Hebrew Monospace"));
        f.setPointSize(12);
        Edit1->setFont(f);
        QPalette pal = Edit1->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, kNavy);
        Edit1->setPalette(pal);
    }
    Edit1->setGeometry(8, 0, 497, 25);
    // The design text: the Hebrew word for Hebrew, in visual order.
    Edit1->setText(QByteArray("\xFA\xE9\xF8\xE1\xF2"));
    Edit1->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) { Edit1KeyDown(key, m); };
    Edit1->onKeyPress = [this](unsigned char& key, bool hebrew) { Edit1OnKeyPress(key, hebrew); };
    Edit1->onKeyUp = [this](int& key, Qt::KeyboardModifiers m) { Edit1savepos(key, m); };
    Edit1->onMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint at) {
        Edit1MouseUp(b, m, at);
    };
    Edit1->onChange = [this] { Button1Click(); };
    Edit1->keysByPosition = [this] { return readsKeysByPosition(); };

    Panel1 = named(new QFrame(client), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(0, 229 - 33, 513, 33);
    setBackground(Panel1, kSilver);
    const QFont caption = pixelFont("MS Sans Serif", 11, true);
    Label4 = label(Panel1, "Label4", "Position", 8, 11, caption);
    Bevel2 = lowered(Panel1, "Bevel2", 56, 8, 33, 19);
    Xpos = number(Panel1, "Xpos", caption);
    Xpos->setGeometry(60, 9, 25, 16);
    Xpos->setAlignment(Qt::AlignCenter);
    Label3 = label(Panel1, "Label3", "Length", 96, 11, caption);
    Bevel1 = lowered(Panel1, "Bevel1", 136, 8, 33, 19);
    Xlen = number(Panel1, "Xlen", caption);
    Xlen->setGeometry(140, 9, 25, 16);
    Xlen->setAlignment(Qt::AlignCenter);
    // The two numbers change with every key: each fills its own background (the panel's
    // colour), so that the panel and the bevels under it are not drawn again with it.
    for (QLabel* number : {Xpos, Xlen}) number->setAutoFillBackground(true);
    Label5 = label(Panel1, "Label5", "Lang.", 176, 11, caption);
    Bevel3 = lowered(Panel1, "Bevel3", 212, 8, 29, 19);
    Language = named(new ByteLabel(Panel1), "Language");
    Language->setGeometry(216, 9, 21, 16);
    Language->setAlignment(Qt::AlignCenter);
    Language->setFont(pixelFont("Web Hebrew Monospace", 16));
    setTextColour(Language, Qt::black);
    Language->setBytes("E");
    Label2 = label(Panel1, "Label2", "Font", 248, 11, caption);
    Fontlist = chooser(Panel1, "Fontlist", 276, 5, 145, true);
    Label1 = label(Panel1, "Label1", "Size", 428, 11, caption);
    FontSize = chooser(Panel1, "FontSize", 456, 5, 49, false);
    for (QComboBox* c : {Fontlist, FontSize}) {
        QPalette pal = c->palette();
        pal.setColor(QPalette::Button, kSilver);
        pal.setColor(QPalette::Base, kSilver);
        c->setPalette(pal);
    }

    // Picking from either list, or typing a font name, applies it.
    connectHandler(Fontlist, &QComboBox::activated, this, &THMain::FontlistChange);
    connect(Fontlist, &QComboBox::activated, Fontlist, [this] { showNameFromStart(Fontlist); });
    connectHandler(Fontlist->lineEdit(), &QLineEdit::textEdited, this, &THMain::FontlistChange);
    connectHandler(FontSize, &QComboBox::activated, this, &THMain::FontSizeChange);

    const auto onClick = [this](QPushButton* b, void (THMain::*handler)()) {
        connectHandler(b, &QPushButton::clicked, this, handler);
    };
    onClick(CopyAll, &THMain::CopyAllClick);
    onClick(CopySel, &THMain::CopySelClick);
    onClick(CopyRev, &THMain::CopyRevClick);
    onClick(Justify, &THMain::JustifyClick);
    onClick(Clear, &THMain::ClearClick);
    onClick(PasteFav, &THMain::PasteFavClick);
    connectHandler(CheckBox1, &QCheckBox::clicked, this, &THMain::CheckBox1Click);
    connectHandler(Favorites, &QComboBox::activated, this, &THMain::FavoritesChange);

    // Focus order.
    QWidget* order[] = {Edit1, Fontlist, FontSize, CopyAll,   CopyRev,   Justify,
                        Clear, CopySel,  PasteFav, CheckBox1, Favorites, Edit1};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    Edit1->setFocus();
}

void THMain::buildSlots() {
    GroupBox1 = named(new QGroupBox(client), "GroupBox1");
    GroupBox1->hide();
    const auto slot = [this](const char* name) {
        auto* l = named(new QLabel(GroupBox1), name);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    hc1 = slot("hc1");
    hc2 = slot("hc2");
    hc3 = slot("hc3");
    hebkeb = slot("hebkeb");
    Crlf = slot("Crlf");
    me = slot("me");
    fhand = slot("fhand");
    IniFile = slot("IniFile");
    JustLen = slot("JustLen");
    Inifont = slot("Inifont");
    IniSize = slot("IniSize");
    Product = slot("Product");
    Version = slot("Version");
    Date = slot("Date");
    Copyright = slot("Copyright");
    Author = slot("Author");
    email = slot("email");
    pbuf1 = named(new ByteEdit(GroupBox1), "pbuf1");
}

QAction* THMain::addItem(QMenu* menu, const char* name, const char* caption,
                         const QKeySequence& shortcut, bool checkable, bool checked) {
    auto* a = named(menu->addAction(QString::fromLatin1(caption)), name);
    a->setShortcut(shortcut);
    a->setCheckable(checkable);
    a->setChecked(checked);
    return a;
}

void THMain::onTriggered(QAction* action, void (THMain::*handler)()) {
    // The handlers set check marks themselves: the toggle the menu made is undone first
    // (this connection is made before the handler's).
    connect(action, &QAction::triggered, action, [action] {
        if (action->isCheckable()) action->setChecked(!action->isChecked());
    });
    connectHandler(action, &QAction::triggered, this, handler);
}

void THMain::buildMenu() {
    QMenuBar* bar = menuBar();
    const auto separator = [](QMenu* menu, const char* name) {
        return named(menu->addSeparator(), name);
    };

    File1 = named(bar->addMenu("&File"), "File1");
    SaveFavourites1 = addItem(File1, "SaveFavourites1", "&Save Favourites");
    N3 = separator(File1, "N3");
    Exit1 = addItem(File1, "Exit1", "E&xit");

    Edit2 = named(bar->addMenu("&Edit"), "Edit2");
    Cut1 = addItem(Edit2, "Cut1", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1 = addItem(Edit2, "Copy1", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    CopyUnicode1 = addItem(Edit2, "CopyUnicode1", "Copy &Unicode",
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    Paste1 = addItem(Edit2, "Paste1", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    SelectAll1 = addItem(Edit2, "SelectAll1", "Sel&ect All", QKeySequence(Qt::CTRL | Qt::Key_A));
    N2 = separator(Edit2, "N2");
    AddtoFavourites1 = addItem(Edit2, "AddtoFavourites1", "&Add to Favourites");
    DeleteFavourite1 = addItem(Edit2, "DeleteFavourite1", "&Delete Favourite");

    Options1 = named(bar->addMenu("&Options"), "Options1");
    JustifyLength1 = addItem(Options1, "JustifyLength1", "&Justify Length   [72]");
    Keyboard1 = named(Options1->addMenu("&Keyboard"), "Keyboard1");
    English1 = addItem(Keyboard1, "English1", "&English", {}, true, true);
    Hebrew1 = addItem(Keyboard1, "Hebrew1", "&Hebrew", {}, true, false);
    Language1 = named(Options1->addMenu("&Language"), "Language1");
    English2 =
        addItem(Language1, "English2", "&English", QKeySequence(Qt::CTRL | Qt::Key_E), true, true);
    Hebrew2 =
        addItem(Language1, "Hebrew2", "&Hebrew", QKeySequence(Qt::CTRL | Qt::Key_H), true, false);
    Autocorrect1 = addItem(Options1, "Autocorrect1", "&Hebrew Autocorrect", {}, true, true);
    N1 = separator(Options1, "N1");
    AutosaveOption1 = addItem(Options1, "AutosaveOption1", "&Autosave Options", {}, true);
    AutosaveFavourites1 =
        addItem(Options1, "AutosaveFavourites1", "Autosave &Favourites", {}, true);
    SaveWindowSettings1 =
        addItem(Options1, "SaveWindowSettings1", "Save &Window Settings", {}, true);
    N4 = separator(Options1, "N4");
    Save1 = addItem(Options1, "Save1", "&Save Options");

    Help1 = named(bar->addMenu("&Help"), "Help1");
    UsingZemba1 = addItem(Help1, "UsingZemba1", "&Using Zemba    ", QKeySequence(Qt::Key_F1));
    Aboutt1 = addItem(Help1, "Aboutt1", "&About");

    onTriggered(Exit1, &THMain::Exit1Click);
    onTriggered(SaveFavourites1, &THMain::SaveFavourites1Click);
    onTriggered(AddtoFavourites1, &THMain::AddtoFavourites1Click);
    onTriggered(DeleteFavourite1, &THMain::DeleteFavourite1Click);
    onTriggered(JustifyLength1, &THMain::JustifyLength1Click);
    onTriggered(AutosaveOption1, &THMain::AutosaveOption1Click);
    onTriggered(AutosaveFavourites1, &THMain::AutosaveFavourites1Click);
    onTriggered(SaveWindowSettings1, &THMain::SaveWindowSettings1Click);
    onTriggered(Save1, &THMain::Save1Click);
    onTriggered(Copy1, &THMain::Copy1Click);
    onTriggered(CopyUnicode1, &THMain::CopyUnicode1Click);
    onTriggered(Paste1, &THMain::Paste1Click);
    onTriggered(Autocorrect1, &THMain::Autocorrect1Click);
    onTriggered(UsingZemba1, &THMain::UsingZemba1Click);
    onTriggered(Aboutt1, &THMain::Aboutt1Click);
    onTriggered(English1, &THMain::English1Click);
    onTriggered(Hebrew1, &THMain::Hebrew1Click);
    onTriggered(English2, &THMain::English2Click);
    onTriggered(Hebrew2, &THMain::Hebrew2Click);
}

// Menu shortcuts reach the menu before the focused control: a control that would take the key
// for itself (the font name's text box takes Ctrl+C, say) is not asked.
bool THMain::isMenuShortcut(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* a :
         {Cut1, Copy1, CopyUnicode1, Paste1, SelectAll1, English2, Hebrew2, UsingZemba1})
        if (a->shortcut() == pressed) return true;
    return false;
}

bool THMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this &&
        isMenuShortcut(*static_cast<QKeyEvent*>(event))) {
        return true; // not accepted: the shortcut goes to the menu
    }
    return QMainWindow::eventFilter(watched, event);
}

void THMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event); // the client area has its new size from here on
    // Once for every change of the window's size, whatever the client area does. What the
    // handler reports waits until the window system's resize is over.
    const ReportsAfterEvent after;
    guarded([this] { FormResize(); });
}

void THMain::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program at once, whatever other windows are open.
    event->accept();
    QCoreApplication::quit();
}

QByteArray THMain::slotText(const QLabel* slot) {
    return slot->text().toLatin1();
}

void THMain::setSlotText(QLabel* slot, const QByteArray& bytes) {
    slot->setText(QString::fromLatin1(bytes));
}

// ------------------------------------------------------------------------ start-up

void THMain::FormCreate() {
    try {
        setSlotText(Copyright, ZEMBA_COPYRIGHT);
        setSlotText(Author, ZEMBA_AUTHOR);
        setSlotText(Product, "ZEMBA.EXE");
        setSlotText(Date, "26-August-99");
        setSlotText(Version, "2.21\xDF");
        setSlotText(email, ZEMBA_EMAIL);

        setSlotText(hc1, toBytes(std::string(kHc1)));
        setSlotText(hc2, toBytes(std::string(kHc2)));
        setSlotText(hc3, toBytes(std::string(kHc3)));
        setSlotText(hebkeb, toBytes(std::string(kHebkeb)));
        setSlotText(Crlf, "\r\n");

        me->setText(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
        const FileLocations files = deriveFileLocations(me->text().toStdString());
        fhand->setText(placeFile(QString::fromStdString(files.favourites)));
        IniFile->setText(placeFile(QString::fromStdString(files.options)));

        Fontlist->clear();
        QStringList families = QFontDatabase::families();
        families.sort(Qt::CaseInsensitive);
        Fontlist->addItems(families);

        for (const char* size :
             {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28"})
            FontSize->addItem(QString::fromLatin1(size));

        FontSize->setToolTip("Select font size");

        LoadOptions();

        JustifyLength1->setText("&Justify Length   [" + JustLen->text() + "]");
        if (Hebrew2->isChecked()) Language->setBytes(QByteArray(1, char(kAyin)));

        FontSize->setCurrentIndex(FontSize->findText(IniSize->text(), Qt::MatchFixedString));

        // An empty name is no font to look for: the field keeps its design font.
        const int font = Inifont->text().isEmpty()
                             ? -1
                             : Fontlist->findText(Inifont->text(), Qt::MatchFixedString);
        Fontlist->setCurrentIndex(font);
        showNameFromStart(Fontlist);
        if (font < 0 && !Inifont->text().isEmpty()) showMessage(Inifont->text() + " not found");

        LoadFavourites();
        Favorites->setCurrentIndex(Favorites->count() > 0 ? 0 : -1);
        ApplyFontName();
        QFont f = Edit1->font();
        f.setPointSize(strToInt(FontSize->currentText().toStdString()));
        Edit1->setFont(f);
        PlaceEdit1();
        ShowCaretPosition();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void THMain::CopytoTextwin() {
    if (!CheckBox1->isChecked() || !twind) return;
    twind->feed(Edit1->text());
}

void THMain::CheckBox1Click() {
    if (!twind) return;
    if (CheckBox1->isChecked()) {
        twind->show();
        twind->raise();
        twind->activateWindow();
    } else {
        twind->hide();
    }
}

void THMain::FormResize() {
    const int w = client->width(), h = client->height();
    Panel3->resize(w, Panel3->height());
    Panel2->move((w - Panel2->width()) / 2, Panel2->y());
    Panel1->setGeometry(0, h - Panel1->height(), w, Panel1->height());
    PlaceEdit1();
    // Eight pixels either side, as the field has at the window's design size.
    Edit1->resize(w - 16, Edit1->height());
    AutosaveOptions();
}

void THMain::PlaceEdit1() {
    const int height = Edit1->sizeHint().height();
    Edit1->setGeometry(Edit1->x(), Panel1->y() - height - 4, Edit1->width(), height);
}

void THMain::ApplyFontName() {
    const QString name = Fontlist->itemText(Fontlist->currentIndex());
    Inifont->setText(name);
    if (name.isEmpty()) return;
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Favorites)}) {
        QFont f = w->font();
        f.setFamily(name);
        w->setFont(f);
    }
}

void THMain::ApplyFontSize() {
    IniSize->setText(FontSize->itemText(FontSize->currentIndex()));
    QFont f = Edit1->font();
    f.setPointSize(strToInt(IniSize->text().toStdString()));
    Edit1->setFont(f);
}

void THMain::FontlistChange() {
    ApplyFontName();
    PlaceEdit1();
    AutosaveOptions();
}

void THMain::FontSizeChange() {
    QFont f = Edit1->font();
    f.setPointSize(strToInt(FontSize->itemText(FontSize->currentIndex()).toStdString()));
    Edit1->setFont(f);
    PlaceEdit1();
    ApplyFontSize();
    AutosaveOptions();
}

void THMain::Exit1Click() {
    close();
}

// ------------------------------------------------------------------------ the line editor

int THMain::ConvertEngKey(unsigned char& Key) const {
    return convertEngKey(Key, slotText(hc1).toStdString(), slotText(hc2).toStdString(),
                         slotText(hc3).toStdString());
}

int THMain::ConvertHebKey(unsigned char& Key) const {
    return convertHebKey(Key, slotText(hebkeb).toStdString());
}

bool THMain::readsKeysByPosition() const {
    // The Hebrew keyboard's table is laid out by the keys' places.
    return Hebrew2->isChecked() && !English1->isChecked();
}

void THMain::Edit1KeyDown(int& Key, Qt::KeyboardModifiers) {
    if (!Hebrew2->isChecked()) return;
    switch (Key) {
    case vk::Left: Key = vk::Right; break;
    case vk::Right: Key = vk::Left; break;
    case vk::End: Key = vk::Home; break;
    case vk::Home: Key = vk::End; break;
    case vk::Back: Key = vk::Delete; break;
    case vk::Delete: Key = vk::Back; break;
    default: break;
    }
}

void THMain::Edit1OnKeyPress(unsigned char& Key, bool hebrewLetter) {
    const bool hebrew = Hebrew2->isChecked();
    int r = 0;
    if (hebrewLetter)
        r = Key - 0xDF; // a letter from the system's Hebrew layout
    else if (hebrew)
        r = English1->isChecked() ? ConvertEngKey(Key) : ConvertHebKey(Key);
    if (Key == ' ' && LastKeyHebrew)
        r = 1;
    else
        LastKeyHebrew = false;
    if (r > 0) {
        LastKeyHebrew = true;
        const int c = Edit1->selStart();
        writeLine(c, 0, QByteArray(1, static_cast<char>(Key)));
        Edit1->setSelStart(c);
        Key = 0;
    }
    if (hebrew && Key == 8) Key = 0; // Backspace has deleted at key down, as Delete
    if (Key == 13) {
        CopytoTextwin();
        Edit1->setText({});
    }
}

void THMain::Edit1savepos(int& Key, Qt::KeyboardModifiers) {
    if (Hebrew2->isChecked() && Key == vk::Delete) {
        if (Edit1->selLength() != 0) {
            Edit1->setSelText({});
        } else {
            const int c = Edit1->selStart();
            if (c > 0) {
                writeLine(c - 1, 1, {});
                Edit1->setSelStart(c - 1);
            }
        }
    }
    ShowCaretPosition();
}

void THMain::Edit1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    ShowCaretPosition();
}

void THMain::ShowCaretPosition() {
    const int length = Edit1->textSize();
    const int c = Edit1->selStart();
    const QString lengthText = QString::number(length);
    const QString positionText = QString::number(Hebrew2->isChecked() ? length - c : c);
    // Each number repaints only itself, when it changes: one rectangle over both would
    // repaint the panel, the bevels and the caption between them with every key.
    Xlen->setText(lengthText);
    Xpos->setText(positionText);
}

void THMain::Button1Click() {
    if (!Autocorrect1->isChecked()) {
        lineCorrected_ = false;
        return;
    }
    // A line kept corrected needs correcting only where the last write changed it; the first
    // change after the correction was off corrects the whole line. What changes is written
    // back, and that write comes here again.
    const auto size = static_cast<std::size_t>(Edit1->textSize());
    ByteSpan span{0, size};
    if (lineCorrected_) {
        const ByteEdit::Change& change = Edit1->lastChange();
        span = finalLetterSpan(size, static_cast<std::size_t>(change.start),
                               static_cast<std::size_t>(change.inserted));
    }
    lineCorrected_ = true;
    const std::size_t from = span.begin > 0 ? span.begin - 1 : 0; // the byte before, for context
    QByteArray part = Edit1->midText(static_cast<int>(from), static_cast<int>(span.end - from));
    if (!correctFinalLetters(part.data(), static_cast<std::size_t>(part.size()), span.begin - from,
                             part.size()))
        return;
    const auto start = static_cast<qsizetype>(span.begin - from);
    Edit1->writeText(static_cast<int>(span.begin), static_cast<int>(part.size() - start),
                     part.sliced(start));
}

void THMain::writeLine(int start, int removed, QByteArray bytes) {
    if (Autocorrect1->isChecked() && lineCorrected_) {
        // The bytes written and the one after them take their forms here, so that the change
        // handler finds the line already corrected.
        const int n = Edit1->textSize();
        QByteArray part;
        if (start > 0) part += Edit1->byteAt(start - 1);
        const auto written = part.size();
        part += bytes;
        if (start + removed < n) {
            part += Edit1->byteAt(start + removed);
            ++removed;
        }
        correctFinalLetters(part.data(), static_cast<std::size_t>(part.size()),
                            static_cast<std::size_t>(written),
                            static_cast<std::size_t>(part.size()));
        bytes = part.sliced(written);
    }
    Edit1->writeText(start, removed, bytes);
}

// ------------------------------------------------------------------------ commands

void THMain::CopyAllClick() {
    putBytesOnClipboard(Edit1->text());
    Edit1->setFocus();
}

void THMain::CopySelClick() {
    Edit1->copySelection();
    Edit1->setFocus();
}

void THMain::CopyRevClick() {
    putBytesOnClipboard(toBytes(reverseText(Edit1->text().toStdString())));
    Edit1->setFocus();
}

void THMain::JustifyClick() {
    // The width is read afresh; a width that is no number stops here with the line unchanged.
    // The padded line is written at once: spaces in front end no word, so the final-letter
    // correction gives what it would give after each single space.
    const int width = justifyWidth(JustLen->text().toStdString());
    Edit1->setText(toBytes(justifyText(Edit1->text().toStdString(), width)));
    Edit1->setFocus();
}

void THMain::ClearClick() {
    Edit1->setText({});
    ShowCaretPosition();
    Edit1->setFocus();
}

void THMain::Copy1Click() {
    Edit1->copySelection();
}

// The whole line, in reading order, as Unicode text for programs that lay out Hebrew
// themselves.
void THMain::CopyUnicode1Click() {
    putUnicodeOnClipboard(toBytes(visualToLogical(Edit1->text().toStdString())));
}

void THMain::Paste1Click() {
    Edit1->paste();
}

void THMain::Autocorrect1Click() {
    Autocorrect1->setChecked(!Autocorrect1->isChecked());
    AutosaveOptions();
}

void THMain::UsingZemba1Click() {
    (new THelpscreens(this))->show();
}

void THMain::Aboutt1Click() {
    (new TAboutBox(this))->show();
}

// ------------------------------------------------------------------------ modes and chart

void THMain::SelectHebrewKeyboard() {
    English1->setChecked(false);
    Hebrew1->setChecked(true);
    AutosaveOptions();
    Characters->setBytes(
        toBytes(hebrewKeyboardChart(slotText(hebkeb).toStdString(), slotText(Crlf).toStdString())));
}

void THMain::SelectEnglishKeyboard() {
    English1->setChecked(true);
    Hebrew1->setChecked(false);
    AutosaveOptions();
    Characters->setBytes(
        toBytes(englishKeyboardChart(slotText(hc1).toStdString(), slotText(hc2).toStdString(),
                                     slotText(hc3).toStdString(), slotText(Crlf).toStdString())));
}

void THMain::English1Click() {
    SelectEnglishKeyboard();
}
void THMain::Hebrew1Click() {
    SelectHebrewKeyboard();
}

void THMain::English2Click() {
    English2->setChecked(true);
    Hebrew2->setChecked(false);
    Language->setBytes("E");
    ShowCaretPosition();
    AutosaveOptions();
}

void THMain::Hebrew2Click() {
    English2->setChecked(false);
    Hebrew2->setChecked(true);
    Language->setBytes(QByteArray(1, char(kAyin)));
    ShowCaretPosition();
    AutosaveOptions();
}

// ------------------------------------------------------------------------ options

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kEditor = "Editor";
constexpr const char* kWindows = "Windows";

std::string utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

// A text value read from the options file is shown as UTF-8 where it is valid UTF-8, else as
// Latin-1; the bytes it came from are kept with it, so that a save writes back exactly those
// bytes while the text has not changed.
const char* const kFileBytes = "fileBytes";

void setFromFile(QLabel* slot, const std::string& bytes) {
    slot->setText(messageText(bytes.c_str()));
    slot->setProperty(kFileBytes, QByteArray::fromStdString(bytes));
}

std::string toFile(const QLabel* slot) {
    const QVariant bytes = slot->property(kFileBytes);
    if (bytes.isValid() && messageText(bytes.toByteArray().constData()) == slot->text())
        return bytes.toByteArray().toStdString();
    return utf8(slot->text());
}

} // namespace

QString THMain::optionsPath() const {
    return IniFile->text();
}
QString THMain::favouritesPath() const {
    return fhand->text();
}

void THMain::SaveOptions() {
    // The keys are written into the file as it is now, so lines of its own stay as they were;
    // the whole file is then replaced at once.
    // A file that cannot be read in full is left as it is: writing it would lose its lines.
    IniText ini;
    const FileRead file = readRegularFile(optionsPath(), kOptionsReadLimit);
    if (file.status != ReadStatus::Read && file.status != ReadStatus::Missing)
        throw FileError("Unable to write to " + optionsPath() +
                        whyNotRead(file.status, kOptionsReadLimit));
    if (file.status == ReadStatus::Read) ini = IniText(file.content.toStdString());
    ini.write(kOptions, "Autosave Options", iniBooleanText(AutosaveOption1->isChecked()));
    ini.write(kOptions, "Autosave Favourites", iniBooleanText(AutosaveFavourites1->isChecked()));
    ini.write(kOptions, "Save Window Settings", iniBooleanText(SaveWindowSettings1->isChecked()));
    ini.write(kEditor, "Justify", slotText(JustLen).toStdString());
    ini.write(kEditor, "Font", toFile(Inifont));
    ini.write(kEditor, "FontSize", toFile(IniSize));
    ini.write(kEditor, "Keyboard", Hebrew1->isChecked() ? "Hebrew" : "English");
    ini.write(kEditor, "Language", Hebrew2->isChecked() ? "Hebrew" : "English");
    ini.write(kEditor, "Autocorrect", iniBooleanText(Autocorrect1->isChecked()));
    ini.write(kWindows, "Winleft", std::to_string(pos().x()));
    ini.write(kWindows, "Wintop", std::to_string(pos().y()));
    ini.write(kWindows, "Winwidth", std::to_string(width()));
    ini.write(kWindows, "Winheight", std::to_string(height()));
    // A file that already holds these bytes is left alone.
    const QByteArray bytes = QByteArray::fromStdString(ini.text());
    if (file.status == ReadStatus::Read && file.content == bytes) return;
    saveFile(optionsPath(), bytes, {"Unable to write to %1", "Unable to write to %1"});
}

void THMain::AutosaveOptions() {
    if (AutosaveOption1->isChecked()) SaveOptions();
}

void THMain::LoadOptions() {
    // Reading never writes: Autosave Options is read last but one, so the keyboard switch and
    // the window bounds below find it still off.
    // An options file that cannot be opened gives the defaults, like a missing one. One that
    // is no file at all, or too large to be an options file, is also said to the user.
    IniText ini;
    const FileRead file = readRegularFile(optionsPath(), kOptionsReadLimit);
    if (file.status == ReadStatus::Read) {
        ini = IniText(file.content.toStdString());
    } else if (file.status == ReadStatus::NotRegular || file.status == ReadStatus::TooLarge) {
        reportError("Cannot open file " + optionsPath() +
                    whyNotRead(file.status, kOptionsReadLimit) +
                    ". The default options are used, and the file is kept as it is.");
    }
    const auto text = [&](const char* section, const char* key, const char* fallback) {
        return ini.read(section, key).value_or(fallback);
    };
    setSlotText(JustLen, QByteArray::fromStdString(text(kEditor, "Justify", "72")));
    setFromFile(Inifont, text(kEditor, "Font", "Web Hebrew Monospace"));
    setFromFile(IniSize, text(kEditor, "FontSize", "12"));
    if (text(kEditor, "Keyboard", "Hebrew") == "English")
        SelectEnglishKeyboard();
    else
        SelectHebrewKeyboard();
    Hebrew2->setChecked(text(kEditor, "Language", "Hebrew") == "Hebrew");
    English2->setChecked(!Hebrew2->isChecked());
    Autocorrect1->setChecked(iniBoolean(ini.read(kEditor, "Autocorrect"), true));
    SaveWindowSettings1->setChecked(iniBoolean(ini.read(kOptions, "Save Window Settings"), false));
    if (SaveWindowSettings1->isChecked()) {
        applyWindowBounds(iniInteger(ini.read(kWindows, "Winleft"), 147),
                          iniInteger(ini.read(kWindows, "Wintop"), 179),
                          iniInteger(ini.read(kWindows, "Winwidth"), 521),
                          iniInteger(ini.read(kWindows, "Winheight"), 279));
    }
    AutosaveOption1->setChecked(iniBoolean(ini.read(kOptions, "Autosave Options"), true));
    AutosaveFavourites1->setChecked(iniBoolean(ini.read(kOptions, "Autosave Favourites"), true));
}

// Window bounds from the file are used as read, within reason: the window keeps a usable size
// no larger than the desktop, and stays where it can be reached.
void THMain::applyWindowBounds(int left, int top, int width, int height) {
    QRect desktop(0, 0, 4096, 4096);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry();
    const WindowBounds b = fitWindowBounds(
        {left, top, width, height}, {desktop.x(), desktop.y(), desktop.width(), desktop.height()});
    move(b.left, this->y());
    move(this->x(), b.top);
    resize(b.width, this->height());
    resize(this->width(), b.height);
}

void THMain::AutosaveOption1Click() {
    AutosaveOption1->setChecked(!AutosaveOption1->isChecked());
    SaveOptions();
}

void THMain::SaveWindowSettings1Click() {
    SaveWindowSettings1->setChecked(!SaveWindowSettings1->isChecked());
    AutosaveOptions();
}

void THMain::Save1Click() {
    SaveOptions();
}

void THMain::JustifyLength1Click() {
    std::unique_ptr<TSetOptions> dialog(new TSetOptions(this));
    dialog->JL->setFieldText(slotText(JustLen));
    dialog->exec();
    if (!dialog->OkFlag->isChecked()) return;
    setSlotText(JustLen, dialog->JL->fieldText());
    JustifyLength1->setText("&Justify Length   [" + JustLen->text() + "]");
    AutosaveOptions();
}

// ------------------------------------------------------------------------ favourite phrases

void THMain::LoadFavourites() {
    const FileRead file = readRegularFile(favouritesPath(), kPhrasesReadLimit);
    if (file.status == ReadStatus::Missing) return;
    if (file.status != ReadStatus::Read) {
        favouritesKept_ = "it could not be read at start-up";
        throw FileError("Cannot open file " + favouritesPath() +
                        whyNotRead(file.status, kPhrasesReadLimit));
    }
    PhraseRun phrases = loadPhraseRun(
        std::string_view(file.content.constData(), static_cast<std::size_t>(file.content.size())));
    const struct {
        std::size_t leftOut, firstLeftOut;
    } load = {phrases.leftOut, phrases.firstLeftOut};
    Favorites->setPhrases(std::move(phrases));
    if (load.leftOut > 0) {
        // A phrase that long is refused when it is added; the file keeps it.
        favouritesKept_ = "it holds lines longer than the list takes";
        // One pass of arg() each: a path may hold "%1" itself.
        const QString n = QString::number(load.leftOut), first = QString::number(load.firstLeftOut);
        const QString which = load.leftOut == 1
                                  ? QStringLiteral("line %1 of %2 is").arg(first, favouritesPath())
                                  : QStringLiteral("%1 lines of %2, the first being line %3, are")
                                        .arg(n, favouritesPath(), first);
        reportError(QStringLiteral("Unable to insert a line: %1 longer than %2 bytes. The list "
                                   "leaves %3 out, and the file is kept as it is.")
                        .arg(which, QString::number(kPhraseLimit),
                             load.leftOut == 1 ? QStringLiteral("it") : QStringLiteral("them")));
    }
}

void THMain::SaveFavourites() {
    if (!favouritesKept_.isEmpty())
        throw FileError("Cannot create file " + favouritesPath() + ": " + favouritesKept_ +
                        ", so it is kept as it is");
    std::vector<std::string> phrases;
    for (const auto& p : Favorites->phrases()) phrases.push_back(p.toStdString());
    saveFile(favouritesPath(), QByteArray::fromStdString(writePhrases(phrases)),
             {"Cannot create file %1", "Stream write error"});
}

void THMain::AutosaveFavourites() {
    if (AutosaveFavourites1->isChecked()) SaveFavourites();
}

void THMain::AddtoFavourites1Click() {
    const QByteArray phrase = Edit1->text();
    if (static_cast<std::size_t>(phrase.size()) > kPhraseLimit)
        throw std::length_error("Unable to insert a line");
    const int selected = Favorites->currentIndex();
    Favorites->addPhrase(phrase);
    Favorites->setCurrentIndex(selected);
    AutosaveFavourites();
}

void THMain::DeleteFavourite1Click() {
    if (const int selected = Favorites->currentIndex(); selected >= 0)
        Favorites->removeItem(selected);
    Favorites->setCurrentIndex(Favorites->count() > 0 ? 0 : -1);
    AutosaveFavourites();
}

void THMain::PasteFavClick() {
    const QByteArray phrase = Favorites->phrase(Favorites->currentIndex());
    pbuf1->setText(phrase);
    pbuf1->selectAll();
    pbuf1->copySelection();
    // An empty phrase copies nothing; then nothing is pasted either.
    if (!phrase.isEmpty()) Edit1->paste();
    Edit1->setFocus();
}

void THMain::FavoritesChange() {
    Edit1->setFocus();
}

void THMain::SaveFavourites1Click() {
    SaveFavourites();
}

void THMain::AutosaveFavourites1Click() {
    AutosaveFavourites1->setChecked(!AutosaveFavourites1->isChecked());
    AutosaveOptions();
}

} // namespace zemba
