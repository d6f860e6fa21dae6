// The yardstick: a bare Qt window holding one line edit.
#include "startup_probe.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit);
    window.resize(513, 229);
    FirstPaintExit probe(&window);
    window.show();
    return QApplication::exec();
}
