// The main window: the right-to-left line editor, its state slots, menu, font and size
// choosers, the character chart and the commands that take the line out.
#pragma once

#include "bytecombo.h"
#include "byteedit.h"
#include "bytelabel.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace Ui {
class THMain;
}

namespace zemba {

class THMain : public QMainWindow {
    Q_OBJECT
public:
    explicit THMain(QWidget* parent = nullptr);
    ~THMain() override;

    // The text of a state slot (a hidden label) as bytes, and writing it.
    static QByteArray slotText(const QLabel* slot);
    static void setSlotText(QLabel* slot, const QByteArray& bytes);

    // ---- Controls, by their design names ----
    QWidget* client = nullptr; // the client area
    QFrame* Panel3 = nullptr;
    QLabel* Label12 = nullptr;
    ByteComboBox* Favorites = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* CopyAll = nullptr;
    QPushButton* CopySel = nullptr;
    QPushButton* CopyRev = nullptr;
    ByteLabel* Characters = nullptr;
    QPushButton* Justify = nullptr;
    QPushButton* PasteFav = nullptr;
    QPushButton* Clear = nullptr;
    QLabel* Label6 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    ByteEdit* Edit1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* Xpos = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Xlen = nullptr;
    QLabel* Label5 = nullptr;
    QFrame* Bevel3 = nullptr;
    ByteLabel* Language = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Fontlist = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* FontSize = nullptr;

    // State slots, never shown.
    QGroupBox* GroupBox1 = nullptr;
    QLabel* hc1 = nullptr;
    QLabel* hc2 = nullptr;
    QLabel* hc3 = nullptr;
    QLabel* hebkeb = nullptr;
    QLabel* Crlf = nullptr;
    QLabel* me = nullptr;
    QLabel* fhand = nullptr;
    QLabel* IniFile = nullptr;
    QLabel* JustLen = nullptr;
    QLabel* Inifont = nullptr;
    QLabel* IniSize = nullptr;
    QLabel* Product = nullptr;
    QLabel* Version = nullptr;
    QLabel* Date = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Author = nullptr;
    QLabel* email = nullptr;
    ByteEdit* pbuf1 = nullptr;

    // ---- Main menu ----
    QMenu* File1 = nullptr;
    QAction* SaveFavourites1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Edit2 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* CopyUnicode1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QAction* N2 = nullptr;
    QAction* AddtoFavourites1 = nullptr;
    QAction* DeleteFavourite1 = nullptr;
    QMenu* Options1 = nullptr;
    QAction* JustifyLength1 = nullptr;
    QMenu* Keyboard1 = nullptr;
    QAction* English1 = nullptr;
    QAction* Hebrew1 = nullptr;
    QMenu* Language1 = nullptr;
    QAction* English2 = nullptr;
    QAction* Hebrew2 = nullptr;
    QAction* Autocorrect1 = nullptr;
    QAction* N1 = nullptr;
    QAction* AutosaveOption1 = nullptr;
    QAction* AutosaveFavourites1 = nullptr;
    QAction* SaveWindowSettings1 = nullptr;
    QAction* N4 = nullptr;
    QAction* Save1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* UsingZemba1 = nullptr;
    QAction* Aboutt1 = nullptr;

    // True while the previous character was placed right to left; shared with the Mini-edit.
    bool LastKeyHebrew = false;

    // ---- Start-up and layout ----
    void FormCreate();
    void FormResize();
    void FontlistChange();
    void FontSizeChange();
    void Exit1Click();
    void ApplyFontName();
    void ApplyFontSize();
    void PlaceEdit1();

    // ---- The line editor ----
    void Edit1KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void Edit1OnKeyPress(unsigned char& Key, bool hebrewLetter = false);
    void Edit1savepos(int& Key, Qt::KeyboardModifiers Shift);
    void Edit1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint at);
    void ShowCaretPosition();
    void Button1Click(); // final-letter correction, on every change of the line
    // Writes bytes in place of `removed` bytes of the line at `start` in one write, with the
    // final letters beside them corrected first where the line is kept corrected.
    void writeLine(int start, int removed, QByteArray bytes);

    // Key conversions over the tables held in the slots.
    int ConvertEngKey(unsigned char& Key) const;
    int ConvertHebKey(unsigned char& Key) const;
    // True while the Hebrew keyboard is read: keys count by their place on the keyboard.
    bool readsKeysByPosition() const;

    // ---- Keyboard and language ----
    void SelectEnglishKeyboard();
    void SelectHebrewKeyboard();
    void English1Click();
    void Hebrew1Click();
    void English2Click();
    void Hebrew2Click();

    // ---- Commands that take the line out ----
    void CopyAllClick();
    void CopySelClick();
    void CopyRevClick();
    void JustifyClick();
    void ClearClick();
    void Copy1Click();
    void CopyUnicode1Click();
    void Paste1Click();
    void Autocorrect1Click();
    void UsingZemba1Click();
    void Aboutt1Click();

    // ---- Options ----
    void LoadOptions();
    void SaveOptions();
    void AutosaveOptions();
    void AutosaveOption1Click();
    void SaveWindowSettings1Click();
    void Save1Click();
    void JustifyLength1Click();

    // ---- Favourite phrases ----
    void LoadFavourites();
    void SaveFavourites();
    void AutosaveFavourites();
    void AddtoFavourites1Click();
    void DeleteFavourite1Click();
    void PasteFavClick();
    void FavoritesChange();
    void SaveFavourites1Click();
    void AutosaveFavourites1Click();

    // ---- The Mini-edit ----
    void CopytoTextwin();
    void CheckBox1Click();

protected:
    void closeEvent(QCloseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::THMain> ui_; // the form, as Unit2.ui describes it

    void bindControls();
    void connectControls();
    void applyWindowBounds(int left, int top, int width, int height);
    QString optionsPath() const;
    QString favouritesPath() const;
    void onTriggered(QAction* action, void (THMain::*handler)());
    bool isMenuShortcut(const QKeyEvent& key) const;

    // Why the favourites file is kept as it is; empty while it may be saved. A file that
    // could not be read in full at start-up is never written over.
    QString favouritesKept_;
    // True while every change of the line has been corrected: then only the bytes beside a
    // change need correcting.
    bool lineCorrected_ = false;
};

// The main window's single instance, set while it is created.
extern THMain* HMain;

} // namespace zemba
