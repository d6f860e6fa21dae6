// SPDX-License-Identifier: GPL-3.0-or-later
// The Mini-edit window: lines entered in the main window collect here in reading order and
// are shown mirrored, each line reversed and right-aligned; the user edits them by typing into
// the view, and takes them out reversed or as stored.
#pragma once

#include "core/miniedit.h"
#include "mirrorview.h"

#include <QWidget>

#include <memory>

namespace Ui {
class Ttwind;
}

namespace zemba {

class MiniEditHost;

class Ttwind : public QWidget {
    Q_OBJECT
public:
    // The window of `host`, which it shares the modes with and whose line's font it copies;
    // owned by `parent`, beneath whose frame it opens. Made hidden.
    Ttwind(MiniEditHost& host, QWidget* parent);
    ~Ttwind() override;

    // A line from the main window, in visual order.
    void feed(const QByteArray& visualLine);

    // The logical text and its line table.
    const MiniEditModel& model() const { return EngMemo; }
    // Replaces the logical text, as a change of it does.
    void setLogicalText(const std::string& logical);
    // The logical caret the next key edits at: as last mapped, or as the last edit left it.
    MiniEditModel::Caret caret() const { return caret_; }

    // The first time it shows, it is placed again beneath the main window's frame.
    void setVisible(bool visible) override;

private:
    void FormCreate();
    void EngMemoChange(); // after every change of the logical text
    void HebMemoClick();  // the caret mapping
    void HebMemoKeyUp();
    void HebMemoKeyPress(unsigned char& Key, bool hebrewLetter = false);
    void PasteClick();
    void CopyAllClick();
    void CopyRevClick();
    void CopyUnicodeClick(); // Ctrl+Shift+C
    void ClearClick();

    void showCaret();
    void placeNumbers();
    void placeCaret(std::int64_t viewOffset); // puts the view's caret there

    std::unique_ptr<Ui::Ttwind> ui_; // the form, as Expand.ui describes it
    MirrorView* HebMemo = nullptr;   // the form's view, once it is set up
    MiniEditModel EngMemo;           // the logical text, never shown

    MiniEditHost& host_;
    MiniEditModel::Caret caret_;
    // Where the main window stood when this one was made, and its client area's height: this
    // window opens beneath that window's frame, which a window manager may add only later.
    QPoint ownerPlace_;
    int ownerClientHeight_ = 0;
    bool placedBelowFrame_ = false;
    std::int64_t placed_ = 0; // the view caret as last placed or mapped
};

} // namespace zemba
