// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's dialogs share: a fixed dialog border with a close box, and opening in
// the middle of the screen.
#pragma once

#include "core/windowbounds.h"
#include "platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zemba {

// The border of a dialog whose form fixes its size.
inline void makeFixedDialog(QWidget* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// The frame is the one the window manager will give: asked of it before the window shows, so
// that the frame, title bar and all, is what stands in the middle. The client area is placed,
// which the window system keeps where it is put.
// A dialog larger than the screen (at a high scale) keeps its title bar on it.
inline void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QMargins margins = frameExtentsBeforeShowing(window);
        QRect frame = window->geometry() + margins;
        frame.moveCenter(screen->geometry().center());
        const QRect desk = screen->availableGeometry();
        const WindowBounds kept =
            keptOnDesktop({frame.x(), frame.y(), frame.width(), frame.height()},
                          {desk.x(), desk.y(), desk.width(), desk.height()}, false);
        frame.moveTo(kept.left, kept.top);
        window->setGeometry(frame - margins);
    }
}

} // namespace zemba
