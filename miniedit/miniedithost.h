// SPDX-License-Identifier: GPL-3.0-or-later
// What the Mini-edit window needs from the window that feeds it lines: the modes that decide
// how a typed key becomes a letter, the flag both editors share for spaces between Hebrew
// letters, the font to show the text in, and the menu commands whose shortcuts work here too.
#pragma once

#include <QFont>
#include <QList>

class QAction;

namespace zemba {

class MiniEditHost {
public:
    // The language mode is Hebrew: typed keys become letters placed right to left.
    virtual bool hebrewLanguage() const = 0;
    // True while character keys are read by their place on the keyboard.
    virtual bool readsKeysByPosition() const = 0;
    // A typed character through the keyboard in use; greater than 0 for a Hebrew letter.
    virtual int convertKey(unsigned char& key) const = 0;
    // True while the previous character was placed right to left, in either window.
    virtual bool& lastKeyHebrew() = 0;
    virtual QFont lineFont() const = 0;
    virtual QList<QAction*> shortcutActions() const = 0;

protected:
    ~MiniEditHost() = default;
};

} // namespace zemba
