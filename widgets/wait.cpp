// SPDX-License-Identifier: GPL-3.0-or-later
#include "wait.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWidget>

#include <atomic>
#include <thread>

namespace zemba {

namespace {

// Runs a long job on a worker thread while a nested event loop keeps the calling thread's windows
// alive. For that time an application-wide event filter swallows input and turns Escape or the
// closing of a window into a cancel. The worker leaves loop and filter alone and posts its end to
// the loop's thread. The flag has no lock, so both functions belong on the GUI thread.
bool waitGoesOn = false;

// Holds the user's input back from every window while a wait goes on.
class WaitFilter : public QObject {
public:
    explicit WaitFilter(const std::function<void()>& cancel) : cancel_(cancel) {
        qApp->installEventFilter(this);
    }
    ~WaitFilter() override { qApp->removeEventFilter(this); }
    WaitFilter(const WaitFilter&) = delete;
    WaitFilter& operator=(const WaitFilter&) = delete;

    // Repeated Escapes, a window's close and a quit can all lead here. The flag is set before the
    // call, so a re-entry does nothing.
    void cancel() {
        if (cancelled_) return;
        cancelled_ = true;
        cancel_();
    }
    bool cancelled() const { return cancelled_; }
    void end() { active_ = false; }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (!active_) return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) cancel();
            return true;
        case QEvent::Close:
            // The user closing one of the program's windows, not a tool tip or a box going.
            if (e->spontaneous() && obj->isWidgetType() &&
                static_cast<QWidget*>(obj)->windowType() == Qt::Window)
                cancel();
            return false;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: return true;
        default: return false;
        }
    }

private:
    const std::function<void()>& cancel_;
    bool active_ = true, cancelled_ = false;
};

} // namespace

bool waitFor(const std::function<void()>& work, const std::function<void()>& cancel) {
    // Events handled by the loop below can lead back here on the same thread.
    if (waitGoesOn) return false;
    waitGoesOn = true;
    bool cancelled = false;
    {
        QEventLoop loop;
        WaitFilter filter(cancel);
        std::atomic<bool> done{false};
        std::thread worker([&work, &loop, &filter, &done] {
            work();
            // Set before the post, so that a loop ended by the posted call finds it true and
            // finished work is not cancelled.
            done = true;
            // Queued, so it runs on the loop's thread, and waits there if the work returns before
            // exec() starts.
            QMetaObject::invokeMethod(
                &loop,
                [&loop, &filter] {
                    filter.end();
                    loop.quit();
                },
                Qt::QueuedConnection);
        });
        loop.exec();
        // The loop also ends when the program is made to quit: the work is cancelled then.
        if (!done) filter.cancel();
        // The worker refers to locals of this block, so it must end before they go. After a quit,
        // no events are handled here meanwhile.
        worker.join();
        cancelled = filter.cancelled();
    }
    waitGoesOn = false;
    return !cancelled;
}

bool waiting() {
    return waitGoesOn;
}

} // namespace zemba
