// The Mini-edit window: lines entered in the main window collect here in reading order and
// are shown mirrored, each line reversed and right-aligned; the user edits them by typing into
// the view, and takes them out reversed or as stored.
#pragma once

#include "core/miniedit.h"
#include "mirrorview.h"

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;

namespace zemba {

class THMain;

class Ttwind : public QWidget {
    Q_OBJECT
public:
    explicit Ttwind(THMain* main);
    ~Ttwind() override;

    MirrorView* HebMemo = nullptr; // the view (declared first: the model reads its advances)
    MiniEditModel EngMemo;         // the logical text, never shown
    QPushButton* PasteFav = nullptr;
    QPushButton* CopyAll = nullptr;
    QPushButton* CopyRev = nullptr;
    QPushButton* Clear = nullptr;
    QLabel* xstart = nullptr;
    QLabel* ystart = nullptr;
    QLabel* totl = nullptr;
    QAction* CopyUnicode = nullptr; // no button: reached by its shortcut

    // The logical caret the next key edits at: as last mapped, or as the last edit left it.
    MiniEditModel::Caret caret() const { return caret_; }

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

    // A line from the main window, in visual order.
    void feed(const QByteArray& visualLine);

private:
    void showCaret();
    void placeNumbers();
    void placeCaret(std::int64_t viewOffset); // puts the view's caret there

    THMain* main_;
    MiniEditModel::Caret caret_;
    std::int64_t placed_ = 0; // the view caret as last placed or mapped
};

// The Mini-edit window's single instance, set while it exists.
extern Ttwind* twind;

} // namespace zemba
