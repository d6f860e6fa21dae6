// The about box: product, version, date, author, copyright and contact address.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zemba {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);

    QLabel* ProgramIcon = nullptr;
    QLabel* Product = nullptr;
    QLabel* Version = nullptr;
    QLabel* Date = nullptr;
    QLabel* Author = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* email = nullptr;
    QPushButton* OKButton = nullptr;

    void FormCreate();
    void OKButtonClick();
};

} // namespace zemba
