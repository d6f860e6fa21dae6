// What the program's dialogs share: a fixed dialog border with a close box, and opening in
// the middle of the screen.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zemba {

inline void makeFixedDialog(QWidget* dialog, int clientWidth, int clientHeight) {
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setFixedSize(clientWidth, clientHeight);
}

inline void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->geometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace zemba
