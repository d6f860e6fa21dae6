// The blinking of a text caret, shared by the editors: shown at once after every move, then
// on and off at the system's rate while the field has the focus.
#pragma once

#include <QApplication>
#include <QBasicTimer>
#include <QTimerEvent>
#include <QWidget>

namespace zemba {

class CaretBlink {
public:
    // After a move: the caret shows at once and its blinking starts over.
    void restart(QWidget* owner) {
        visible_ = true;
        if (!owner->hasFocus()) return;
        if (interval_ < 0) interval_ = QApplication::cursorFlashTime() / 2; // not on every key
        if (interval_ > 0) timer_.start(interval_, owner);
    }
    // On taking the focus: the system's rate is read afresh.
    void focused(QWidget* owner) {
        interval_ = -1;
        restart(owner);
    }
    void stop() { timer_.stop(); }
    // True when the event is this caret's: it has been shown or hidden.
    bool step(const QTimerEvent* e) {
        if (e->timerId() != timer_.timerId()) return false;
        visible_ = !visible_;
        return true;
    }
    bool visible() const { return visible_; }

private:
    QBasicTimer timer_;
    bool visible_ = true;
    int interval_ = -1;
};

} // namespace zemba
