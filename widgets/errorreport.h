// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one way of telling the user something: message boxes titled with the
// application title, and the standard report of an error that escapes an event handler.
#pragma once

#include "wait.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace zemba {

// "Zemba" for an executable named zemba or ZEMBA.EXE: the file name without folder and
// extension, the first letter in capitals and every later one in lower case.
QString applicationTitle();
QString titleFromProgramPath(const QString& path);

enum class MessageKind { Information, Error };

// Where messages go. By default a modal message box with one OK button; tests and
// measurements put their own sink in place.
using MessageSink = std::function<void(MessageKind, const QString&)>;
MessageSink setMessageSink(MessageSink sink); // returns the previous sink

// While a window-system event is handled (a resize, a show, a paint), messages wait: a
// message box runs an event loop of its own, which must not run inside such an event. They
// are shown, in order, once the event loop is reached again; one that is already waiting is
// not queued twice. Application::notify opens this scope for those events; a handler that
// runs from one by another way opens it too.
class ReportsAfterEvent {
public:
    explicit ReportsAfterEvent(bool active = true);
    ~ReportsAfterEvent();
    ReportsAfterEvent(const ReportsAfterEvent&) = delete;
    ReportsAfterEvent& operator=(const ReportsAfterEvent&) = delete;

private:
    bool active_;
};
// True while messages wait (inside such an event).
bool reportsWait();
// Whether an event of this type comes from the window system's handling of a window.
bool isWindowSystemEvent(int type);

void showMessage(const QString& text);
// The standard error report: the error's message with a full stop added where the last
// character sorts after ".", in an error box.
void reportError(const std::exception& error);
void reportError(const QString& message);

// Runs a handler; an error that escapes it is reported and the program goes on.
template <class F> void guarded(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

// Connects a signal to a handler of `owner` that runs under the standard error report.
template <class Sender, class Signal, class Owner>
void connectHandler(Sender* sender, Signal signal, Owner* owner, void (Owner::*handler)()) {
    // While the program waits for long work, a command that did not come from input (input
    // is held back) is not run: the work may be reading what it would change.
    QObject::connect(sender, signal, owner, [owner, handler] {
        if (!waiting()) guarded([owner, handler] { (owner->*handler)(); });
    });
}

// The application object: an error that escapes any event handler is caught where events are
// dispatched and reported there.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Message texts are bytes: UTF-8 where they are valid UTF-8 (paths, font names), else Latin-1.
QString messageText(const char* bytes);

} // namespace zemba
