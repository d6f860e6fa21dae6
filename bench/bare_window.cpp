// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the outside-in timer: a bare Qt main window holding one line edit, built
// the same way as Zemba, that stays open until it is closed. Enter takes the line away (the
// field is emptied), as Zemba's main line does. With an argument N the field holds at most N
// characters (a line edit holds 32,767 unless told otherwise).
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* edit = new QLineEdit;
    if (argc > 1) edit->setMaxLength(std::atoi(argv[1]));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addStretch();
    layout->addWidget(edit);
    window.setCentralWidget(central);
    QObject::connect(edit, &QLineEdit::returnPressed, edit, &QLineEdit::clear);
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(513, 229);
    window.show();
    edit->setFocus();
    return QApplication::exec();
}
