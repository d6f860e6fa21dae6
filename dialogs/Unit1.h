// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: product, version, date, author, copyright, contact address and the licences.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TAboutBox;
}

namespace zemba {

// What the about box shows, as the main window keeps it.
struct AboutTexts {
    QString product, version, date, author, copyright, email;
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    TAboutBox(const AboutTexts& texts, QWidget* owner);
    ~TAboutBox() override;

private:
    void FormCreate(const AboutTexts& texts);
    void OKButtonClick();

    std::unique_ptr<Ui::TAboutBox> ui_; // the form, as Unit1.ui describes it
};

} // namespace zemba
