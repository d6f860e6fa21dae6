// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' controls, found by their object names as a user would find them by sight.
#pragma once

#include "bytecombo.h"
#include "byteedit.h"
#include "bytelabel.h"
#include "dialogs/Unit3.h"
#include "miniedit/mirrorview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <stdexcept>
#include <string>

namespace zemba::testing {

// True when `o` lies inside another window than `root` (the Mini-edit inside the main window);
// the menus, which are windows of their own, count as part of theirs.
inline bool insideOtherWindow(const QObject* o, const QObject* root) {
    // The walk starts at the parent, so `o` itself may be a window and still belong to `root`: a
    // menu, or the Mini-edit looked up by its own name. It ends at `root` before testing it, so
    // the window being searched never counts as the other one.
    for (const QObject* p = o->parent(); p && p != root; p = p->parent()) {
        // The cast gives null for a parent that is a plain QObject; such a parent is passed over
        // and the walk goes on upwards.
        const auto* w = qobject_cast<const QWidget*>(p);
        // A QMenu is a popup and so answers true to isWindow(). Without the exception, an action
        // or submenu whose parent is a menu would be refused as belonging elsewhere.
        if (w && w->isWindow() && !qobject_cast<const QMenu*>(w)) return true;
    }
    return false;
}

// The control of `root`'s window named `name`; there must be one.
template <class T> T* findNamed(const QObject* root, const char* name) {
    // findChildren searches the whole tree below `root`, including windows nested in it, so the
    // first match by name may lie in the wrong one. With the main window as root, "PasteFav" can
    // turn up both there and in the Mini-edit; the filter drops the latter. If a window holds two
    // of the same name and type, the first is returned without complaint.
    for (T* found : root->findChildren<T*>(QString::fromLatin1(name)))
        if (!insideOtherWindow(found, root)) return found;
    // A control of the right name but the wrong type ends here too. Throwing rather than returning
    // null means that a set which has been built holds no null pointers.
    throw std::logic_error(std::string("no control named ") + name);
}

// What each window's set of controls below starts from: the window, whose controls and
// commands are found by name when the set is made.
class WindowControls {
protected:
    // `window` must not be null and its controls must already exist, since the search runs while
    // the set is being built.
    explicit WindowControls(const QWidget* window) : window_(window) {}
    template <class T> T* child(const char* name) const { return findNamed<T>(window_, name); }
    QAction* action(const char* name) const { return child<QAction>(name); }

private:
    // Not owned, and neither are the controls found through it: once the window is destroyed, a
    // set's pointers dangle, so a restarted window needs a new set.
    const QWidget* window_;
};

// The main window's controls and menu commands.
struct MainControls : WindowControls {
    // The base is built first, so `window_` is set before the initialisers below use it. They run
    // in the order of declaration, and the first name not found is the one the exception reports.
    explicit MainControls(const QWidget* window) : WindowControls(window) {}

    QWidget* client = child<QWidget>("ClientArea");
    QFrame* Panel3 = child<QFrame>("Panel3");
    QLabel* Label12 = child<QLabel>("Label12");
    ByteComboBox* Favorites = child<ByteComboBox>("Favorites");
    QFrame* Panel2 = child<QFrame>("Panel2");
    QPushButton* CopyAll = child<QPushButton>("CopyAll");
    QPushButton* CopySel = child<QPushButton>("CopySel");
    QPushButton* CopyRev = child<QPushButton>("CopyRev");
    ByteLabel* Characters = child<ByteLabel>("Characters");
    QPushButton* Justify = child<QPushButton>("Justify");
    QPushButton* PasteFav = child<QPushButton>("PasteFav");
    QPushButton* Clear = child<QPushButton>("Clear");
    QLabel* Label6 = child<QLabel>("Label6");
    // The Mini-edit tests click this, then wait for the window named "twind" to be active before
    // they build a MiniControls on it.
    QCheckBox* CheckBox1 = child<QCheckBox>("CheckBox1");
    ByteEdit* Edit1 = child<ByteEdit>("Edit1");
    QFrame* Panel1 = child<QFrame>("Panel1");
    QLabel* Label4 = child<QLabel>("Label4");
    QFrame* Bevel2 = child<QFrame>("Bevel2");
    QLabel* Xpos = child<QLabel>("Xpos");
    QLabel* Label3 = child<QLabel>("Label3");
    QFrame* Bevel1 = child<QFrame>("Bevel1");
    QLabel* Xlen = child<QLabel>("Xlen");
    QLabel* Label5 = child<QLabel>("Label5");
    QFrame* Bevel3 = child<QFrame>("Bevel3");
    ByteLabel* Language = child<ByteLabel>("Language");
    QLabel* Label2 = child<QLabel>("Label2");
    QComboBox* Fontlist = child<QComboBox>("Fontlist");
    QLabel* Label1 = child<QLabel>("Label1");
    QComboBox* FontSize = child<QComboBox>("FontSize");
    QGroupBox* GroupBox1 = child<QGroupBox>("GroupBox1");
    QLabel* hc1 = child<QLabel>("hc1");
    QLabel* hc2 = child<QLabel>("hc2");
    QLabel* hc3 = child<QLabel>("hc3");
    QLabel* hebkeb = child<QLabel>("hebkeb");
    QLabel* Crlf = child<QLabel>("Crlf");
    QLabel* me = child<QLabel>("me");
    QLabel* fhand = child<QLabel>("fhand");
    QLabel* IniFile = child<QLabel>("IniFile");
    QLabel* JustLen = child<QLabel>("JustLen");
    QLabel* Inifont = child<QLabel>("Inifont");
    QLabel* IniSize = child<QLabel>("IniSize");
    QLabel* Product = child<QLabel>("Product");
    QLabel* Version = child<QLabel>("Version");
    QLabel* Date = child<QLabel>("Date");
    QLabel* Copyright = child<QLabel>("Copyright");
    QLabel* Author = child<QLabel>("Author");
    QLabel* email = child<QLabel>("email");
    ByteEdit* pbuf1 = child<ByteEdit>("pbuf1");
    QMenu* File1 = child<QMenu>("File1");
    QAction* SaveFavourites1 = action("SaveFavourites1");
    QAction* N3 = action("N3");
    QAction* Exit1 = action("Exit1");
    QMenu* Edit2 = child<QMenu>("Edit2");
    QAction* Cut1 = action("Cut1");
    QAction* Copy1 = action("Copy1");
    QAction* CopyUnicode1 = action("CopyUnicode1");
    QAction* Paste1 = action("Paste1");
    QAction* SelectAll1 = action("SelectAll1");
    QAction* N2 = action("N2");
    QAction* AddtoFavourites1 = action("AddtoFavourites1");
    QAction* DeleteFavourite1 = action("DeleteFavourite1");
    QMenu* Options1 = child<QMenu>("Options1");
    QAction* JustifyLength1 = action("JustifyLength1");
    QMenu* Keyboard1 = child<QMenu>("Keyboard1");
    QAction* English1 = action("English1");
    QAction* Hebrew1 = action("Hebrew1");
    QMenu* Language1 = child<QMenu>("Language1");
    // Not to be confused with `English1`: this is the one the line tests trigger to get an
    // ordinary left-to-right field.
    QAction* English2 = action("English2");
    QAction* Hebrew2 = action("Hebrew2");
    QAction* Autocorrect1 = action("Autocorrect1");
    QAction* N1 = action("N1");
    QAction* AutosaveOption1 = action("AutosaveOption1");
    QAction* AutosaveFavourites1 = action("AutosaveFavourites1");
    QAction* SaveWindowSettings1 = action("SaveWindowSettings1");
    QAction* N4 = action("N4");
    QAction* Save1 = action("Save1");
    QMenu* Help1 = child<QMenu>("Help1");
    QAction* UsingZemba1 = action("UsingZemba1");
    QAction* Aboutt1 = action("Aboutt1");
};

// The Mini-edit window's controls.
struct MiniControls : WindowControls {
    // Pass the Mini-edit itself, not the main window: from there these controls would count as
    // lying inside another window and the lookup would throw.
    explicit MiniControls(const QWidget* window) : WindowControls(window) {}

    MirrorView* HebMemo = child<MirrorView>("HebMemo");
    QPushButton* PasteFav = child<QPushButton>("PasteFav");
    QPushButton* CopyAll = child<QPushButton>("CopyAll");
    QPushButton* CopyRev = child<QPushButton>("CopyRev");
    QPushButton* Clear = child<QPushButton>("Clear");
    QLabel* xstart = child<QLabel>("xstart");
    // The caret's line, counted from 0; in the same example it shows 3.
    QLabel* ystart = child<QLabel>("ystart");
    QLabel* totl = child<QLabel>("totl");
    QAction* CopyUnicode = action("CopyUnicode");
};

// The help window's.
struct HelpControls : WindowControls {
    explicit HelpControls(const QWidget* window) : WindowControls(window) {}
    // The search pays no heed to visibility, so controls on a tab that is not showing are found as
    // well.
    QTabWidget* Helpnotes = child<QTabWidget>("Helpnotes");
    QPlainTextEdit* Memo1 = child<QPlainTextEdit>("Memo1"); // "Usage"
    QPlainTextEdit* Memo3 = child<QPlainTextEdit>("Memo3"); // "Menus"
    QPlainTextEdit* Memo2 = child<QPlainTextEdit>("Memo2"); // "Buttons"
    QPushButton* OKBtn = child<QPushButton>("OKBtn");
};

// The about box's.
struct AboutControls : WindowControls {
    explicit AboutControls(const QWidget* window) : WindowControls(window) {}
    QLabel* Product = child<QLabel>("Product");
    QLabel* Version = child<QLabel>("Version");
    QLabel* Date = child<QLabel>("Date");
    QLabel* Author = child<QLabel>("Author");
    QLabel* Copyright = child<QLabel>("Copyright");
    QLabel* email = child<QLabel>("email");
    // Names must match exactly: here it is "OKButton", while the help window and the justify-width
    // dialog have "OKBtn".
    QPushButton* OKButton = child<QPushButton>("OKButton");
};

// The justify-width dialog's.
struct SetOptionsControls : WindowControls {
    explicit SetOptionsControls(const QWidget* window) : WindowControls(window) {}
    TwoDigitField* JL = child<TwoDigitField>("JL");
    QPushButton* OKBtn = child<QPushButton>("OKBtn");
    QPushButton* CancelBtn = child<QPushButton>("CancelBtn");
};

} // namespace zemba::testing
