// The help window: three tabbed pages of fixed text.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace zemba {

class THelpscreens : public QDialog {
    Q_OBJECT
public:
    explicit THelpscreens(QWidget* owner);

    // The lines of each page, as the window shows them.
    static const QStringList& usageLines();
    static const QStringList& menuLines();
    static const QStringList& buttonLines();

    QTabWidget* Helpnotes = nullptr;
    QPlainTextEdit* Memo1 = nullptr; // "Usage"
    QPlainTextEdit* Memo3 = nullptr; // "Menus"
    QPlainTextEdit* Memo2 = nullptr; // "Buttons"
    QPushButton* OKBtn = nullptr;

    void OKBtnClick();
};

} // namespace zemba
