/*
 * Messages and errors leave through one replaceable sink, which opens a modal box until another is
 * set. Exceptions caught during event dispatch take the same way out, so a handler that throws one
 * leaves the event loop running. The box's title is derived from the program's own file name.
 */
#include "errorreport.h"

#include "core/convert.h"

#include <QMessageBox>
#include <QStringDecoder>

namespace zemba {

namespace {

void showBox(MessageKind kind, const QString& text) {
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    applicationTitle(), text, QMessageBox::Ok);
    box.exec();
}

MessageSink& sink() {
    static MessageSink s = showBox;
    return s;
}

} // namespace

QString titleFromProgramPath(const QString& path) {
    // Either separator ends a folder, so Windows paths read the same everywhere.
    QString name = path.mid(std::max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
    // A dot at position 0 does not count, so ".zemba" keeps its text; "C:\Tools\ZEMBA.EXE" is
    // "ZEMBA" after this line and "Zemba" on return.
    if (const auto dot = name.lastIndexOf('.'); dot > 0) name.truncate(dot);
    if (name.isEmpty()) return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString applicationTitle() {
    return titleFromProgramPath(QCoreApplication::applicationFilePath());
}

// The swap leaves the former sink in the parameter, so the caller gets it back and can restore it
// later.
MessageSink setMessageSink(MessageSink s) {
    std::swap(sink(), s);
    return s;
}

void showMessage(const QString& text) {
    sink()(MessageKind::Information, text);
}

QString messageText(const char* bytes) {
    // Stateless makes a sequence cut off at the end count as an error, so such text is read as
    // Latin-1 too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes));
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    return text;
}

void reportError(const QString& message) {
    QString text = message;
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
    sink()(MessageKind::Error, text);
}

void reportError(const std::exception& error) {
    sink()(MessageKind::Error, messageText(withFullStop(error.what()).c_str()));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportError(e);
    }
    return false;
}

} // namespace zemba
