// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the right-to-left line editor, its state slots, menu, font and size
// choosers, the character chart and the commands that take the line out.
#pragma once

#include "core/phrasefile.h"
#include "favourites.h"
#include "miniedit/miniedithost.h"
#include "platform.h"

#include <QMainWindow>

#include <future>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;

namespace Ui {
class THMain;
}

namespace zemba {

class Ttwind;

class THMain : public QMainWindow, public MiniEditHost {
    Q_OBJECT
public:
    explicit THMain(QWidget* parent = nullptr);
    ~THMain() override;

    // The text of a state slot (a hidden label) as bytes, and writing it.
    static QByteArray slotText(const QLabel* slot);
    static void setSlotText(QLabel* slot, const QByteArray& bytes);

    // ---- What the Mini-edit window shares with this one ----
    // The language mode is Hebrew: typed keys become letters placed right to left.
    bool hebrewLanguage() const override;
    // True while the Hebrew keyboard is read: keys count by their place on the keyboard.
    bool readsKeysByPosition() const override;
    // A typed character through the keyboard in use; greater than 0 for a Hebrew letter.
    int convertKey(unsigned char& key) const override;
    // True while the previous character was placed right to left.
    bool& lastKeyHebrew() override { return LastKeyHebrew; }
    // The line's font, which the Mini-edit shows its text in.
    QFont lineFont() const override;
    // The menu commands that have a shortcut.
    QList<QAction*> shortcutActions() const override;

    // The line as it stands, in visual order.
    QByteArray lineBytes() const;

    // The first time the window shows, once its start-up is done, it makes the Mini-edit,
    // hidden, which copies the line's font and places itself below this window.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    void Cut1Click();
    void Copy1Click();
    void CopyUnicode1Click();
    void Paste1Click();
    void SelectAll1Click();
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
    // Shows `list` in place of the list shown, the selected phrase kept where it still is.
    void showFavourites(PhraseRun&& list);

    // ---- The Mini-edit ----
    void CopytoTextwin();
    void CheckBox1Click();
    // The Mini-edit window (made here if this window was never shown).
    Ttwind* miniEdit();

    void connectControls();
    void nameForAssistiveTechnology();
    void applyWindowBounds(int left, int top, int width, int height);
    QString optionsPath() const;
    QString favouritesPath() const;
    void onTriggered(QAction* action, void (THMain::*handler)());
    bool isMenuShortcut(const QKeyEvent& key) const;

    std::unique_ptr<Ui::THMain> ui_; // the form, as Unit2.ui describes it
    // True while the previous character was placed right to left; shared with the Mini-edit.
    bool LastKeyHebrew = false;
    // The favourites file, read at start-up and saved as the list changes.
    FavouritesFile favourites_;
    // The favourites' read, begun on a thread of its own as the window is made, and the file
    // it reads.
    struct {
        QString path;
        std::future<FavouritesRead> read;
    } favouritesAhead_;
    // True while every change of the line has been corrected: then only the bytes beside a
    // change need correcting.
    bool lineCorrected_ = false;
    // Made when this window first shows, kept hidden until Expand is checked; owned as a child
    // window.
    Ttwind* miniEdit_ = nullptr;
};

} // namespace zemba
