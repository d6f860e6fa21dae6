// What the program's dialogs share: a fixed dialog border with a close box, and opening in
// the middle of the screen.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zemba {

// The border of a dialog whose form fixes its size.
inline void makeFixedDialog(QWidget* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

inline void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->geometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace zemba
