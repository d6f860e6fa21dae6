// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorreport.h"

#include "core/convert.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QShortcutEvent>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace zemba {

namespace {

void showBox(MessageKind kind, const QString& text) {
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    applicationTitle(), text, QMessageBox::Ok);
    box.exec();
}

// Gives a reference, so that setMessageSink can swap the stored function itself.
MessageSink& sink() {
    static MessageSink s = showBox;
    return s;
}

struct Waiting {
    MessageKind kind;
    QString text;
};
std::vector<Waiting> waiting;
// A count rather than a flag, because these events nest: a show can send a resize from inside it,
// and messages wait until the outermost scope closes.
int windowEventDepth = 0;
bool flushPosted = false;
bool flushing = false;

void postFlush();

void flushWaiting() {
    // Cleared before anything else, so that a message queued from here on can post another flush.
    flushPosted = false;
    if (flushing) return; // the running flush shows it after the box on screen
    if (windowEventDepth > 0) {
        postFlush();
        return;
    }
    flushing = true;
    while (!waiting.empty()) {
        // Copied and removed before the sink runs: a message box runs an event loop in which
        // deliver may append to the vector and invalidate a reference into it.
        const Waiting next = waiting.front();
        waiting.erase(waiting.begin());
        sink()(next.kind, next.text);
    }
    flushing = false;
}

void postFlush() {
    if (flushPosted) return;
    flushPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &flushWaiting, Qt::QueuedConnection);
}

void deliver(MessageKind kind, const QString& text) {
    // Without an application object no event loop would run the queued flush, so the message goes
    // out directly.
    if (windowEventDepth == 0 || !QCoreApplication::instance()) {
        sink()(kind, text);
        return;
    }
    const bool already = std::any_of(waiting.begin(), waiting.end(), [&](const Waiting& w) {
        return w.kind == kind && w.text == text;
    });
    if (!already) waiting.push_back({kind, text});
    postFlush();
}

} // namespace

ReportsAfterEvent::ReportsAfterEvent(bool active) : active_(active) {
    if (active_) ++windowEventDepth;
}

ReportsAfterEvent::~ReportsAfterEvent() {
    if (active_) --windowEventDepth;
}

bool reportsWait() {
    return windowEventDepth > 0;
}

bool isWindowSystemEvent(int type) {
    switch (type) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Expose:
    case QEvent::LayoutRequest:
    case QEvent::WindowStateChange:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::PlatformSurface:
    case QEvent::ScreenChangeInternal:
    case QEvent::ZOrderChange: return true;
    default: return false;
    }
}

QString titleFromProgramPath(const QString& path) {
    // Either separator ends a folder, so Windows paths read the same everywhere.
    QString name = path.mid(
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
    // A dot in first place does not start an extension: ".zemba" stays whole, while "ZEMBA.EXE" is
    // cut to "ZEMBA".
    if (const auto dot = name.lastIndexOf(QLatin1Char('.')); dot > 0) name.truncate(dot);
    if (name.isEmpty()) return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString applicationTitle() {
    return titleFromProgramPath(QCoreApplication::applicationFilePath());
}

MessageSink setMessageSink(MessageSink s) {
    std::swap(sink(), s);
    return s;
}

void showMessage(const QString& text) {
    deliver(MessageKind::Information, text);
}

QString messageText(const char* bytes) {
    // Stateless makes a sequence cut off at the end an error too, so a lone final byte 0xE9 leads
    // to the Latin-1 reading.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes));
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    return text;
}

void reportError(const QString& message) {
    QString text = message;
    // Letters and digits sort after "." (46) and get a full stop; "!" (33) and ")" (41) do not.
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
    deliver(MessageKind::Error, text);
}

void reportError(const std::exception& error) {
    deliver(MessageKind::Error, messageText(withFullStop(error.what()).c_str()));
}

namespace {

// A button's access key acts at once, before the keys typed after it: the toolkit's own
// animated click fires the button a tenth of a second later, after a fast typist's next
// letter (which Clear would then wipe, or a copy take in). The press is shown afterwards for
// as long as the toolkit shows it. An access key that several buttons share is left to the
// toolkit, which moves the focus among them. It watches the whole application, after the
// toolkit's own watchers (a menu bar that saw Alt go down learns from the shortcut that Alt
// was not pressed alone).
class AccessKeysAtOnce : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return false;
        auto* button = qobject_cast<QAbstractButton*>(receiver);
        const auto* shortcut = static_cast<const QShortcutEvent*>(event);
        if (!button || shortcut->isAmbiguous() || shortcut->key() != button->shortcut() ||
            !button->isEnabled())
            return false;
        button->click();
        if (button->isVisible() && !button->isCheckable()) {
            button->setDown(true);
            QTimer::singleShot(100, button, [button] { button->setDown(false); });
        }
        return true;
    }
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    installEventFilter(new AccessKeysAtOnce(this));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Declared outside the try, so it is still open in the catch: an error from a paint handler is
    // queued, not shown inside the paint.
    const ReportsAfterEvent scope(isWindowSystemEvent(event->type()));
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportError(e);
    }
    return false;
}

} // namespace zemba
