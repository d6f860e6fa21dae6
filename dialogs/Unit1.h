// The about box: product, version, date, author, copyright and contact address.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace zemba {

// What the about box shows, as the main window keeps it.
struct AboutTexts {
    QString product, version, date, author, copyright, email;
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    TAboutBox(const AboutTexts& texts, QWidget* owner);

    QLabel* ProgramIcon = nullptr;
    QLabel* Product = nullptr;
    QLabel* Version = nullptr;
    QLabel* Date = nullptr;
    QLabel* Author = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* email = nullptr;
    QPushButton* OKButton = nullptr;

    void FormCreate(const AboutTexts& texts);
    void OKButtonClick();
};

} // namespace zemba
