// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

#include "accessible.h"

#include "clipboard.h"
#include "core/convert.h"
#include "core/filelocations.h"
#include "core/inifile.h"
#include "core/pastetext.h"
#include "core/phrasefile.h"
#include "core/readingorder.h"
#include "core/textops.h"
#include "core/webhebrew.h"
#include "core/windowbounds.h"
#include "dialogs/Unit1.h"
#include "dialogs/Unit3.h"
#include "dialogs/Unit4.h"
#include "errorreport.h"
#include "favourites.h"
#include "filestore.h"
#include "formmetrics.h"
#include "miniedit/Expand.h"
#include "miniedit/mirrorview.h"
#include "platform.h"
#include "ui_Unit2.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

namespace zemba {

namespace {

// Where the program's options and favourites are, by the program's own path.
FileLocations programFiles() {
    return deriveFileLocations(
        QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString());
}

// A name longer than the chooser is shown from its start, all of it selected, so the family
// can be read and typing replaces it.
void showNameFromStart(QComboBox* chooser) {
    if (QLineEdit* edit = chooser->lineEdit()) {
        const int n = static_cast<int>(edit->text().size());
        edit->setSelection(n, -n);
    }
}

void setBackground(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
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

// The chart as a screen reader reads it: a column for each letter from alef to tav, with
// the letter and each row's key for it; an alternative row has a blank where it gives the
// main key, as the chart shows it.
struct KeyRow {
    QString name;
    std::string keys, blankIfSameAs;
};
ReadingTable chartTable(const std::vector<KeyRow>& keyRows) {
    ReadingTable table{
        QStringLiteral("Hebrew English Characters"), {QStringLiteral("Letter")}, {{}}};
    for (int n = 1; n <= kLetterCount; ++n)
        table.rows[0].append(QByteArray(1, static_cast<char>(letterCode(n))));
    for (const KeyRow& keyRow : keyRows) {
        QList<QByteArray> row;
        for (std::size_t i = 0; i < std::size_t{kLetterCount}; ++i) {
            const char key = i < keyRow.keys.size() ? keyRow.keys[i] : ' ';
            const bool same = i < keyRow.blankIfSameAs.size() && keyRow.blankIfSameAs[i] == key;
            row.append(same || key == ' ' ? QByteArray() : QByteArray(1, key));
        }
        table.rowNames.append(keyRow.name);
        table.rows.append(row);
    }
    return table;
}

} // namespace

// ------------------------------------------------------------------------ construction

THMain::THMain(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::THMain>()) {
    // A long list of phrases is read while the window is made.
    favouritesAhead_.path = placeFile(QString::fromStdString(programFiles().favourites));
    favouritesAhead_.read = std::async(std::launch::async, readFavourites, favouritesAhead_.path);
    ui_->setupUi(this);
    applyFormMetrics(this);
    // The favourites' strip has the system's window colour, not the client area's.
    setBackground(ui_->Panel3, QApplication::palette().color(QPalette::Window));
    fitChart(ui_->Characters, ui_->Panel2);
    nameForAssistiveTechnology();
    // The design text: the Hebrew word for Hebrew, in visual order.
    ui_->Edit1->setText(QByteArray("\xFA\xE9\xF8\xE1\xF2"));
    ui_->Language->setBytes("E");
    connectControls();
    // The form's size is the client area's; the menu bar comes on top of it.
    move(162, 117);
    resize(width(), height() + menuBar()->sizeHint().height());
    // On a desktop too small for that place and size (a high scale, a small screen) the window
    // is moved and made smaller to lie on it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        const WindowBounds kept = keptOnDesktop(
            {x(), y(), width(), height()}, {desk.x(), desk.y(), desk.width(), desk.height()}, true);
        move(kept.left, kept.top);
        resize(kept.width, kept.height);
    }
    qApp->installEventFilter(this);
    FormCreate();
}

THMain::~THMain() {
    qApp->removeEventFilter(this);
}

// Screen readers name each control by the label beside it, and read the numbers and the
// language with theirs; the hidden slots that only hold state are not read at all.
void THMain::nameForAssistiveTechnology() {
    const std::pair<QLabel*, QWidget*> labelled[] = {
        {ui_->Label12, ui_->Favorites}, {ui_->Label6, ui_->CheckBox1}, {ui_->Label4, ui_->Xpos},
        {ui_->Label3, ui_->Xlen},       {ui_->Label5, ui_->Language},  {ui_->Label2, ui_->Fontlist},
        {ui_->Label1, ui_->FontSize}};
    for (const auto& [label, control] : labelled) {
        label->setBuddy(control);
        // A control is called by its label; a label that shows a value keeps the value as its
        // name, and the label beside it labels it.
        if (!qobject_cast<QLabel*>(control) && control != ui_->Language)
            control->setAccessibleName(label->text());
    }
    ui_->Edit1->setAccessibleName(QStringLiteral("Line"));
    readAsStatusBar(ui_->Panel1, QStringLiteral("Status"));
    hideFromAssistiveTechnology(ui_->GroupBox1);
}

void THMain::connectControls() {
    ByteEdit* edit = ui_->Edit1;
    edit->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) { Edit1KeyDown(key, m); };
    edit->onKeyPress = [this](unsigned char& key, bool hebrew) { Edit1OnKeyPress(key, hebrew); };
    edit->onKeyUp = [this](int& key, Qt::KeyboardModifiers m) { Edit1savepos(key, m); };
    edit->onMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint at) {
        Edit1MouseUp(b, m, at);
    };
    edit->onChange = [this] { Button1Click(); };
    edit->keysByPosition = [this] { return readsKeysByPosition(); };

    // Picking from either list, or typing a font name, applies it.
    QComboBox* fonts = ui_->Fontlist;
    connectHandler(fonts, &QComboBox::activated, this, &THMain::FontlistChange);
    connect(fonts, &QComboBox::activated, fonts, [fonts] { showNameFromStart(fonts); });
    connectHandler(fonts->lineEdit(), &QLineEdit::textEdited, this, &THMain::FontlistChange);
    connectHandler(ui_->FontSize, &QComboBox::activated, this, &THMain::FontSizeChange);

    const auto onClick = [this](QPushButton* b, void (THMain::*handler)()) {
        connectHandler(b, &QPushButton::clicked, this, handler);
    };
    onClick(ui_->CopyAll, &THMain::CopyAllClick);
    onClick(ui_->CopySel, &THMain::CopySelClick);
    onClick(ui_->CopyRev, &THMain::CopyRevClick);
    onClick(ui_->Justify, &THMain::JustifyClick);
    onClick(ui_->Clear, &THMain::ClearClick);
    onClick(ui_->PasteFav, &THMain::PasteFavClick);
    connectHandler(ui_->CheckBox1, &QCheckBox::clicked, this, &THMain::CheckBox1Click);
    connectHandler(ui_->Favorites, &QComboBox::activated, this, &THMain::FavoritesChange);

    onTriggered(ui_->Exit1, &THMain::Exit1Click);
    onTriggered(ui_->SaveFavourites1, &THMain::SaveFavourites1Click);
    onTriggered(ui_->AddtoFavourites1, &THMain::AddtoFavourites1Click);
    onTriggered(ui_->DeleteFavourite1, &THMain::DeleteFavourite1Click);
    onTriggered(ui_->JustifyLength1, &THMain::JustifyLength1Click);
    onTriggered(ui_->AutosaveOption1, &THMain::AutosaveOption1Click);
    onTriggered(ui_->AutosaveFavourites1, &THMain::AutosaveFavourites1Click);
    onTriggered(ui_->SaveWindowSettings1, &THMain::SaveWindowSettings1Click);
    onTriggered(ui_->Save1, &THMain::Save1Click);
    onTriggered(ui_->Cut1, &THMain::Cut1Click);
    onTriggered(ui_->Copy1, &THMain::Copy1Click);
    onTriggered(ui_->CopyUnicode1, &THMain::CopyUnicode1Click);
    onTriggered(ui_->Paste1, &THMain::Paste1Click);
    onTriggered(ui_->SelectAll1, &THMain::SelectAll1Click);
    onTriggered(ui_->Autocorrect1, &THMain::Autocorrect1Click);
    onTriggered(ui_->UsingZemba1, &THMain::UsingZemba1Click);
    onTriggered(ui_->Aboutt1, &THMain::Aboutt1Click);
    onTriggered(ui_->English1, &THMain::English1Click);
    onTriggered(ui_->Hebrew1, &THMain::Hebrew1Click);
    onTriggered(ui_->English2, &THMain::English2Click);
    onTriggered(ui_->Hebrew2, &THMain::Hebrew2Click);

    edit->setFocus();
}

void THMain::onTriggered(QAction* action, void (THMain::*handler)()) {
    // The handlers set check marks themselves: the toggle the menu made is undone first
    // (this connection is made before the handler's).
    connect(action, &QAction::triggered, action, [action] {
        if (action->isCheckable()) action->setChecked(!action->isChecked());
    });
    connectHandler(action, &QAction::triggered, this, handler);
}

// Menu shortcuts reach the menu before the focused control: a control that would take the key
// for itself (the font name's text box takes Ctrl+C, say) is not asked.
bool THMain::isMenuShortcut(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* a : {ui_->Cut1, ui_->Copy1, ui_->CopyUnicode1, ui_->Paste1, ui_->SelectAll1,
                             ui_->English2, ui_->Hebrew2, ui_->UsingZemba1})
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

void THMain::setVisible(bool visible) {
    QMainWindow::setVisible(visible);
    if (visible) miniEdit();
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
        setSlotText(ui_->Copyright, ZEMBA_COPYRIGHT);
        setSlotText(ui_->Author, ZEMBA_AUTHOR);
        setSlotText(ui_->Product, "ZEMBA.EXE");
        setSlotText(ui_->Date, "26-August-99");
        setSlotText(ui_->Version, "2.21\xDF");
        setSlotText(ui_->email, ZEMBA_EMAIL);

        setSlotText(ui_->hc1, toBytes(std::string(kHc1)));
        setSlotText(ui_->hc2, toBytes(std::string(kHc2)));
        setSlotText(ui_->hc3, toBytes(std::string(kHc3)));
        setSlotText(ui_->hebkeb, toBytes(std::string(kHebkeb)));
        setSlotText(ui_->Crlf, "\r\n");

        ui_->me->setText(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
        const FileLocations files = programFiles();
        ui_->fhand->setText(favouritesAhead_.path); // placed as the window began
        ui_->IniFile->setText(placeFile(QString::fromStdString(files.options)));
        const ConfigFolder folder = configFolder();
        if (ui_->IniFile->text().isEmpty() || ui_->fhand->text().isEmpty())
            reportError(folder.problem);
        else if (!folder.unsafe.isEmpty())
            reportError(folder.unsafe);

        ui_->Fontlist->clear();
        QStringList families = QFontDatabase::families();
        families.sort(Qt::CaseInsensitive);
        ui_->Fontlist->addItems(families);

        for (const char* size :
             {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28"})
            ui_->FontSize->addItem(QString::fromLatin1(size));

        LoadOptions();

        ui_->JustifyLength1->setText(QStringLiteral("&Justify Length   [") + ui_->JustLen->text() +
                                     QStringLiteral("]"));
        if (ui_->Hebrew2->isChecked()) ui_->Language->setBytes(QByteArray(1, char(kAyin)));

        ui_->FontSize->setCurrentIndex(
            ui_->FontSize->findText(ui_->IniSize->text(), Qt::MatchFixedString));

        // An empty name is no font to look for: the field keeps its design font.
        const int font = ui_->Inifont->text().isEmpty()
                             ? -1
                             : ui_->Fontlist->findText(ui_->Inifont->text(), Qt::MatchFixedString);
        ui_->Fontlist->setCurrentIndex(font);
        showNameFromStart(ui_->Fontlist);
        if (font < 0 && !ui_->Inifont->text().isEmpty())
            showMessage(ui_->Inifont->text() + QStringLiteral(" not found"));

        LoadFavourites();
        ui_->Favorites->setCurrentIndex(ui_->Favorites->count() > 0 ? 0 : -1);
        ApplyFontName();
        QFont f = ui_->Edit1->font();
        f.setPointSize(strToInt(ui_->FontSize->currentText().toStdString()));
        ui_->Edit1->setFont(f);
        PlaceEdit1();
        ShowCaretPosition();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

Ttwind* THMain::miniEdit() {
    if (!miniEdit_) miniEdit_ = new Ttwind(*this, this);
    return miniEdit_;
}

void THMain::CopytoTextwin() {
    if (ui_->CheckBox1->isChecked()) miniEdit()->feed(ui_->Edit1->text());
}

void THMain::CheckBox1Click() {
    if (ui_->CheckBox1->isChecked()) {
        Ttwind* mini = miniEdit();
        mini->show();
        mini->raise();
        mini->activateWindow();
    } else {
        miniEdit()->hide();
    }
}

void THMain::FormResize() {
    const int w = ui_->ClientArea->width(), h = ui_->ClientArea->height();
    ui_->Panel3->resize(w, ui_->Panel3->height());
    ui_->Panel2->move((w - ui_->Panel2->width()) / 2, ui_->Panel2->y());
    ui_->Panel1->setGeometry(0, h - ui_->Panel1->height(), w, ui_->Panel1->height());
    PlaceEdit1();
    // Eight pixels either side, as the field has at the window's design size.
    ui_->Edit1->resize(w - 16, ui_->Edit1->height());
    AutosaveOptions();
}

void THMain::PlaceEdit1() {
    const int height = ui_->Edit1->sizeHint().height();
    ui_->Edit1->setGeometry(ui_->Edit1->x(), ui_->Panel1->y() - height - 4, ui_->Edit1->width(),
                            height);
}

void THMain::ApplyFontName() {
    const QString name = ui_->Fontlist->itemText(ui_->Fontlist->currentIndex());
    ui_->Inifont->setText(name);
    if (name.isEmpty()) return;
    for (QWidget* w : {static_cast<QWidget*>(ui_->Edit1), static_cast<QWidget*>(ui_->Favorites)}) {
        QFont f = w->font();
        f.setFamily(name);
        w->setFont(f);
    }
}

void THMain::ApplyFontSize() {
    ui_->IniSize->setText(ui_->FontSize->itemText(ui_->FontSize->currentIndex()));
    QFont f = ui_->Edit1->font();
    f.setPointSize(strToInt(ui_->IniSize->text().toStdString()));
    ui_->Edit1->setFont(f);
}

void THMain::FontlistChange() {
    ApplyFontName();
    PlaceEdit1();
    AutosaveOptions();
}

void THMain::FontSizeChange() {
    QFont f = ui_->Edit1->font();
    f.setPointSize(strToInt(ui_->FontSize->itemText(ui_->FontSize->currentIndex()).toStdString()));
    ui_->Edit1->setFont(f);
    PlaceEdit1();
    ApplyFontSize();
    AutosaveOptions();
}

void THMain::Exit1Click() {
    close();
}

// ------------------------------------------------------------------------ the line editor

int THMain::ConvertEngKey(unsigned char& Key) const {
    return convertEngKey(Key, slotText(ui_->hc1).toStdString(), slotText(ui_->hc2).toStdString(),
                         slotText(ui_->hc3).toStdString());
}

int THMain::ConvertHebKey(unsigned char& Key) const {
    return convertHebKey(Key, slotText(ui_->hebkeb).toStdString());
}

bool THMain::hebrewLanguage() const {
    return ui_->Hebrew2->isChecked();
}

int THMain::convertKey(unsigned char& Key) const {
    return ui_->English1->isChecked() ? ConvertEngKey(Key) : ConvertHebKey(Key);
}

QFont THMain::lineFont() const {
    return ui_->Edit1->font();
}

QByteArray THMain::lineBytes() const {
    return ui_->Edit1->text();
}

QList<QAction*> THMain::shortcutActions() const {
    QList<QAction*> actions;
    for (QAction* a : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (!a->shortcut().isEmpty()) actions << a;
    return actions;
}

bool THMain::readsKeysByPosition() const {
    // The Hebrew keyboard's table is laid out by the keys' places.
    return ui_->Hebrew2->isChecked() && !ui_->English1->isChecked();
}

void THMain::Edit1KeyDown(int& Key, Qt::KeyboardModifiers) {
    if (!ui_->Hebrew2->isChecked()) return;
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
    const bool hebrew = ui_->Hebrew2->isChecked();
    int r = 0;
    if (hebrewLetter)
        r = letterPosition(Key); // a letter from the system's Hebrew layout
    else if (hebrew)
        r = convertKey(Key);
    if (placedRightToLeft(Key, r, LastKeyHebrew)) {
        const int c = ui_->Edit1->selStart();
        writeLine(c, 0, QByteArray(1, static_cast<char>(Key)));
        ui_->Edit1->setSelStart(c);
        Key = 0;
    }
    if (hebrew && Key == kBackspace) Key = 0; // Backspace has deleted at key down, as Delete
    if (Key == kReturn) {
        CopytoTextwin();
        ui_->Edit1->setText({});
    }
}

void THMain::Edit1savepos(int& Key, Qt::KeyboardModifiers) {
    if (ui_->Hebrew2->isChecked() && Key == vk::Delete) {
        if (ui_->Edit1->selLength() != 0) {
            ui_->Edit1->setSelText({});
        } else {
            const int c = ui_->Edit1->selStart();
            if (c > 0) {
                writeLine(c - 1, 1, {});
                ui_->Edit1->setSelStart(c - 1);
            }
        }
    }
    ShowCaretPosition();
}

void THMain::Edit1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    ShowCaretPosition();
}

void THMain::ShowCaretPosition() {
    const int length = ui_->Edit1->textSize();
    const int c = ui_->Edit1->selStart();
    // Each number repaints only itself, when it changes: one rectangle over both would
    // repaint the panel, the bevels and the caption between them with every key.
    ui_->Xlen->setText(QString::number(length));
    ui_->Xpos->setText(QString::number(ui_->Hebrew2->isChecked() ? length - c : c));
}

void THMain::Button1Click() {
    if (!ui_->Autocorrect1->isChecked()) {
        lineCorrected_ = false;
        return;
    }
    // A line kept corrected needs correcting only where the last write changed it; the first
    // change after the correction was off corrects the whole line. What changes is written
    // back, and that write comes here again.
    const auto size = static_cast<std::size_t>(ui_->Edit1->textSize());
    ByteSpan span{0, size};
    if (lineCorrected_) {
        const ByteEdit::Change& change = ui_->Edit1->lastChange();
        span = finalLetterSpan(size, static_cast<std::size_t>(change.start),
                               static_cast<std::size_t>(change.inserted));
    }
    lineCorrected_ = true;
    const std::size_t from = span.begin > 0 ? span.begin - 1 : 0; // the byte before, for context
    QByteArray part =
        ui_->Edit1->midText(static_cast<int>(from), static_cast<int>(span.end - from));
    if (!correctFinalLetters(part.data(), static_cast<std::size_t>(part.size()), span.begin - from,
                             part.size()))
        return;
    const auto start = static_cast<qsizetype>(span.begin - from);
    ui_->Edit1->writeText(static_cast<int>(span.begin), static_cast<int>(part.size() - start),
                          part.sliced(start));
}

void THMain::writeLine(int start, int removed, QByteArray bytes) {
    if (ui_->Autocorrect1->isChecked() && lineCorrected_) {
        // The bytes written and the one after them take their forms here, so that the change
        // handler finds the line already corrected.
        const int n = ui_->Edit1->textSize();
        QByteArray part;
        if (start > 0) part += ui_->Edit1->byteAt(start - 1);
        const auto written = part.size();
        part += bytes;
        if (start + removed < n) {
            part += ui_->Edit1->byteAt(start + removed);
            ++removed;
        }
        correctFinalLetters(part.data(), static_cast<std::size_t>(part.size()),
                            static_cast<std::size_t>(written),
                            static_cast<std::size_t>(part.size()));
        bytes = part.sliced(written);
    }
    ui_->Edit1->writeText(start, removed, bytes);
}

// ------------------------------------------------------------------------ commands

void THMain::CopyAllClick() {
    putBytesOnClipboard(ui_->Edit1->text());
    ui_->Edit1->setFocus();
}

void THMain::CopySelClick() {
    ui_->Edit1->copySelection();
    ui_->Edit1->setFocus();
}

void THMain::CopyRevClick() {
    putBytesOnClipboard(toBytes(reverseText(ui_->Edit1->text().toStdString())));
    ui_->Edit1->setFocus();
}

void THMain::JustifyClick() {
    // The width is read afresh; a width that is no number stops here with the line unchanged.
    // The padded line is written at once: spaces in front end no word, so the final-letter
    // correction gives what it would give after each single space.
    const int width = justifyWidth(ui_->JustLen->text().toStdString());
    ui_->Edit1->setText(toBytes(justifyText(ui_->Edit1->text().toStdString(), width)));
    ui_->Edit1->setFocus();
}

void THMain::ClearClick() {
    ui_->Edit1->setText({});
    ShowCaretPosition();
    ui_->Edit1->setFocus();
}

// Copies the line's selection as Copy Sel does and takes it out of the line. In the Mini-edit's
// view, which cannot be written, it does nothing but sound.
void THMain::Cut1Click() {
    if (qobject_cast<MirrorView*>(QApplication::focusWidget())) {
        QApplication::beep();
        return;
    }
    if (ui_->Edit1->selLength() == 0) return;
    ui_->Edit1->copySelection();
    ui_->Edit1->setSelText({});
    ShowCaretPosition();
}

void THMain::Copy1Click() {
    ui_->Edit1->copySelection();
}

// The whole line, in reading order, as Unicode text for programs that lay out Hebrew
// themselves; programs that take 8-bit text get the line as shown, as with Copy All.
void THMain::CopyUnicode1Click() {
    const QByteArray shown = ui_->Edit1->text();
    const std::u16string text = readingOrderOf(shown.toStdString());
    putUnicodeOnClipboard(shown,
                          QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

void THMain::Paste1Click() {
    ui_->Edit1->paste();
}

// Selects the whole of the Mini-edit's view where it has the focus, else the whole line (which
// takes the focus, so that the selection shows).
void THMain::SelectAll1Click() {
    if (auto* view = qobject_cast<MirrorView*>(QApplication::focusWidget())) {
        view->selectAll();
        return;
    }
    ui_->Edit1->selectAll();
    ui_->Edit1->setFocus();
    ShowCaretPosition();
}

void THMain::Autocorrect1Click() {
    ui_->Autocorrect1->setChecked(!ui_->Autocorrect1->isChecked());
    AutosaveOptions();
}

void THMain::UsingZemba1Click() {
    (new THelpscreens(this))->show();
}

void THMain::Aboutt1Click() {
    const auto text = [](const QLabel* slot) { return slot->text(); };
    const AboutTexts about{text(ui_->Product), text(ui_->Version),   text(ui_->Date),
                           text(ui_->Author),  text(ui_->Copyright), text(ui_->email)};
    (new TAboutBox(about, this))->show();
}

// ------------------------------------------------------------------------ modes and chart

void THMain::SelectHebrewKeyboard() {
    ui_->English1->setChecked(false);
    ui_->Hebrew1->setChecked(true);
    AutosaveOptions();
    ui_->Characters->setBytes(toBytes(hebrewKeyboardChart(slotText(ui_->hebkeb).toStdString(),
                                                          slotText(ui_->Crlf).toStdString())));
    ui_->Characters->setReadingTable(
        chartTable({{QStringLiteral("Key"), slotText(ui_->hebkeb).toStdString(), {}}}));
}

void THMain::SelectEnglishKeyboard() {
    ui_->English1->setChecked(true);
    ui_->Hebrew1->setChecked(false);
    AutosaveOptions();
    ui_->Characters->setBytes(toBytes(
        englishKeyboardChart(slotText(ui_->hc1).toStdString(), slotText(ui_->hc2).toStdString(),
                             slotText(ui_->hc3).toStdString(), slotText(ui_->Crlf).toStdString())));
    const std::string main = slotText(ui_->hc1).toStdString();
    ui_->Characters->setReadingTable(
        chartTable({{QStringLiteral("Key"), main, {}},
                    {QStringLiteral("Other key"), slotText(ui_->hc2).toStdString(), main},
                    {QStringLiteral("Third key"), slotText(ui_->hc3).toStdString(), main}}));
}

void THMain::English1Click() {
    SelectEnglishKeyboard();
}
void THMain::Hebrew1Click() {
    SelectHebrewKeyboard();
}

void THMain::English2Click() {
    ui_->English2->setChecked(true);
    ui_->Hebrew2->setChecked(false);
    ui_->Language->setBytes("E");
    ShowCaretPosition();
    AutosaveOptions();
}

void THMain::Hebrew2Click() {
    ui_->English2->setChecked(false);
    ui_->Hebrew2->setChecked(true);
    ui_->Language->setBytes(QByteArray(1, char(kAyin)));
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
    return ui_->IniFile->text();
}
QString THMain::favouritesPath() const {
    return ui_->fhand->text();
}

void THMain::SaveOptions() {
    if (optionsPath().isEmpty()) return; // nowhere to save, as said at start-up
    // The keys are written into the file as it is now, so lines of its own stay as they were;
    // the whole file is then replaced at once.
    // A file that cannot be read in full is left as it is: writing it would lose its lines.
    // Another Zemba's save of the file waits until this one's is done, and the other way round.
    const SaveLock lock(optionsPath(), "Unable to write to %1");
    IniText ini;
    const FileRead file = readRegularFile(optionsPath(), kOptionsReadLimit);
    if (file.status != ReadStatus::Read && file.status != ReadStatus::Missing)
        throw FileError(QStringLiteral("Unable to write to ") + shownPath(optionsPath()) +
                        whyNotRead(file.status, kOptionsReadLimit));
    if (file.status == ReadStatus::Read) ini = IniText(file.content.toStdString());
    ini.write(kOptions, "Autosave Options", iniBooleanText(ui_->AutosaveOption1->isChecked()));
    ini.write(kOptions, "Autosave Favourites",
              iniBooleanText(ui_->AutosaveFavourites1->isChecked()));
    ini.write(kOptions, "Save Window Settings",
              iniBooleanText(ui_->SaveWindowSettings1->isChecked()));
    ini.write(kEditor, "Justify", slotText(ui_->JustLen).toStdString());
    ini.write(kEditor, "Font", toFile(ui_->Inifont));
    ini.write(kEditor, "FontSize", toFile(ui_->IniSize));
    ini.write(kEditor, "Keyboard", ui_->Hebrew1->isChecked() ? "Hebrew" : "English");
    ini.write(kEditor, "Language", ui_->Hebrew2->isChecked() ? "Hebrew" : "English");
    ini.write(kEditor, "Autocorrect", iniBooleanText(ui_->Autocorrect1->isChecked()));
    ini.write(kWindows, "Winleft", std::to_string(pos().x()));
    ini.write(kWindows, "Wintop", std::to_string(pos().y()));
    ini.write(kWindows, "Winwidth", std::to_string(width()));
    ini.write(kWindows, "Winheight", std::to_string(height()));
    // A file that already holds these bytes is left alone. One that would be too large for
    // the next start to read is not written: the one there is still read.
    const QByteArray bytes = QByteArray::fromStdString(ini.text());
    if (file.status == ReadStatus::Read && file.content == bytes) return;
    if (bytes.size() > kOptionsReadLimit)
        throw FileError(QStringLiteral("Unable to write to ") + shownPath(optionsPath()) +
                        wouldPassReadLimit(kOptionsReadLimit));
    saveFile(optionsPath(), bytes, {"Unable to write to %1", "Unable to write to %1"});
}

void THMain::AutosaveOptions() {
    if (ui_->AutosaveOption1->isChecked()) SaveOptions();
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
    } else if (file.status == ReadStatus::NotRegular || file.status == ReadStatus::TooLarge ||
               file.status == ReadStatus::LinkRefused) {
        reportError(
            QStringLiteral("Cannot open file ") + shownPath(optionsPath()) +
            whyNotRead(file.status, kOptionsReadLimit) +
            QStringLiteral(". The default options are used, and the file is kept as it is."));
    }
    const auto text = [&](const char* section, const char* key, const char* fallback) {
        return ini.read(section, key).value_or(fallback);
    };
    setSlotText(ui_->JustLen, QByteArray::fromStdString(text(kEditor, "Justify", "72")));
    setFromFile(ui_->Inifont, text(kEditor, "Font", "Web Hebrew Monospace"));
    setFromFile(ui_->IniSize, text(kEditor, "FontSize", "12"));
    if (text(kEditor, "Keyboard", "Hebrew") == "English")
        SelectEnglishKeyboard();
    else
        SelectHebrewKeyboard();
    ui_->Hebrew2->setChecked(text(kEditor, "Language", "Hebrew") == "Hebrew");
    ui_->English2->setChecked(!ui_->Hebrew2->isChecked());
    ui_->Autocorrect1->setChecked(iniBoolean(ini.read(kEditor, "Autocorrect"), true));
    ui_->SaveWindowSettings1->setChecked(
        iniBoolean(ini.read(kOptions, "Save Window Settings"), false));
    if (ui_->SaveWindowSettings1->isChecked()) {
        applyWindowBounds(iniInteger(ini.read(kWindows, "Winleft"), 147),
                          iniInteger(ini.read(kWindows, "Wintop"), 179),
                          iniInteger(ini.read(kWindows, "Winwidth"), 521),
                          iniInteger(ini.read(kWindows, "Winheight"), 279));
    }
    ui_->AutosaveOption1->setChecked(iniBoolean(ini.read(kOptions, "Autosave Options"), true));
    ui_->AutosaveFavourites1->setChecked(
        iniBoolean(ini.read(kOptions, "Autosave Favourites"), true));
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
    ui_->AutosaveOption1->setChecked(!ui_->AutosaveOption1->isChecked());
    SaveOptions();
}

void THMain::SaveWindowSettings1Click() {
    ui_->SaveWindowSettings1->setChecked(!ui_->SaveWindowSettings1->isChecked());
    AutosaveOptions();
}

void THMain::Save1Click() {
    SaveOptions();
}

void THMain::JustifyLength1Click() {
    const auto dialog = std::make_unique<TSetOptions>(slotText(ui_->JustLen), this);
    dialog->exec();
    if (!dialog->confirmed()) return;
    setSlotText(ui_->JustLen, dialog->width());
    ui_->JustifyLength1->setText(QStringLiteral("&Justify Length   [") + ui_->JustLen->text() +
                                 QStringLiteral("]"));
    AutosaveOptions();
}

// ------------------------------------------------------------------------ favourite phrases

void THMain::LoadFavourites() {
    favourites_ = FavouritesFile(favouritesPath());
    QString warning;
    // The read begun as the window was made, the first time; a later load reads again.
    FavouritesRead read = favouritesAhead_.read.valid() ? favouritesAhead_.read.get()
                                                        : readFavourites(favouritesPath());
    ui_->Favorites->setPhrases(favourites_.load(std::move(read), warning));
    if (!warning.isEmpty()) reportError(warning);
}

void THMain::SaveFavourites() {
    if (favourites_.path().isEmpty()) return; // nowhere to save, as said at start-up
    // The save may bring phrases another Zemba saved: the list shows them, the write failing
    // or not.
    PhraseRun list = ui_->Favorites->phraseRun();
    try {
        favourites_.save(list);
    } catch (...) {
        showFavourites(std::move(list));
        throw;
    }
    showFavourites(std::move(list));
}

void THMain::showFavourites(PhraseRun&& list) {
    if (list == ui_->Favorites->phraseRun()) return;
    // The phrase that was selected stays selected where it still is.
    const QByteArray selected = ui_->Favorites->phrase(ui_->Favorites->currentIndex());
    const bool hadSelection = ui_->Favorites->currentIndex() >= 0;
    ui_->Favorites->setPhrases(std::move(list));
    int index = -1;
    if (hadSelection) {
        const PhraseRun& shown = ui_->Favorites->phraseRun();
        const std::string_view want(selected.constData(),
                                    static_cast<std::size_t>(selected.size()));
        for (std::size_t i = 0; i < shown.size() && index < 0; ++i)
            if (shown.phrase(i) == want) index = static_cast<int>(i);
    }
    ui_->Favorites->setCurrentIndex(index);
}

void THMain::AutosaveFavourites() {
    if (ui_->AutosaveFavourites1->isChecked()) SaveFavourites();
}

void THMain::AddtoFavourites1Click() {
    const QByteArray phrase = ui_->Edit1->text();
    if (static_cast<std::size_t>(phrase.size()) > kPhraseLimit)
        throw std::length_error("Unable to insert a line");
    // The file keeps one phrase a line: a phrase with a line break or a NUL in it would break
    // the file, and the line never holds one.
    if (holdsLineBreakOrNul(phrase.toStdString()))
        throw std::length_error("Unable to insert a line: it holds a line break or a NUL byte");
    // The list stays within what the next start reads.
    if (ui_->Favorites->phraseRun().fileSize() + static_cast<std::size_t>(phrase.size()) + 2 >
        kPhraseFileLimit)
        throw std::length_error(
            QStringLiteral("Unable to insert a line: the favourites file would be larger than "
                           "%1 MB")
                .arg(kPhraseFileLimit >> 20)
                .toStdString());
    const int selected = ui_->Favorites->currentIndex();
    favourites_.listChanging(ui_->Favorites->phraseRun());
    ui_->Favorites->addPhrase(phrase);
    ui_->Favorites->setCurrentIndex(selected);
    AutosaveFavourites();
}

void THMain::DeleteFavourite1Click() {
    if (const int selected = ui_->Favorites->currentIndex(); selected >= 0) {
        favourites_.listChanging(ui_->Favorites->phraseRun());
        ui_->Favorites->removeItem(selected);
    }
    ui_->Favorites->setCurrentIndex(ui_->Favorites->count() > 0 ? 0 : -1);
    AutosaveFavourites();
}

void THMain::PasteFavClick() {
    const QByteArray phrase = ui_->Favorites->phrase(ui_->Favorites->currentIndex());
    ui_->pbuf1->setText(phrase);
    ui_->pbuf1->selectAll();
    ui_->pbuf1->copySelection();
    // An empty phrase copies nothing; then nothing is pasted either.
    if (!phrase.isEmpty()) ui_->Edit1->paste();
    ui_->Edit1->setFocus();
}

void THMain::FavoritesChange() {
    ui_->Edit1->setFocus();
}

void THMain::SaveFavourites1Click() {
    SaveFavourites();
}

void THMain::AutosaveFavourites1Click() {
    ui_->AutosaveFavourites1->setChecked(!ui_->AutosaveFavourites1->isChecked());
    AutosaveOptions();
}

} // namespace zemba
