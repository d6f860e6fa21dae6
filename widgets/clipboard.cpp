#include "clipboard.h"

#include "core/convert.h"
#include "core/readingorder.h"
#include "core/webhebrew.h"
#include "platform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <stdexcept>

namespace zemba {

QMimeData* bytesToMimeData(const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setText(QString::fromLatin1(bytes));
    data->setData(QString::fromLatin1(kRawMimeType), bytes);
    return data;
}

void putBytesOnClipboard(const QByteArray& bytes) {
    QGuiApplication::clipboard()->setMimeData(bytesToMimeData(bytes));
}

bool textToBytes(const QString& text, QByteArray& bytes) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* p = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 0xFF)
            *p++ = static_cast<char>(u);
        else if (isUnicodeHebrewLetter(u))
            *p++ = static_cast<char>(letterOfUnicode(u));
        else
            return false;
    }
    bytes = std::move(out);
    return true;
}

std::optional<QByteArray> bytesFromMimeData(const QMimeData* data) {
    if (!data) return std::nullopt;
    const QString raw = QString::fromLatin1(kRawMimeType);
    if (data->hasFormat(raw)) return data->data(raw);
    if (!data->hasText()) return std::nullopt;
    QByteArray bytes;
    if (!textToBytes(data->text(), bytes))
        throw ConvertError("The clipboard holds characters that have no Web Hebrew form; "
                           "nothing was pasted");
    return bytes;
}

namespace {

// What the clipboard holds. A program that holds the clipboard and never answers is asked
// once, briefly, before the window system would wait for it several times over.
const QMimeData* answeredClipboard() {
    if (!clipboardOwnerAnswers(1000))
        throw std::runtime_error("The clipboard did not answer; nothing was pasted");
    return QGuiApplication::clipboard()->mimeData();
}

} // namespace

std::optional<QByteArray> bytesFromClipboard() {
    return bytesFromMimeData(answeredClipboard());
}

std::optional<QByteArray> visualBytesFromMimeData(const QMimeData* data) {
    auto bytes = bytesFromMimeData(data);
    if (!bytes || data->hasFormat(QString::fromLatin1(kRawMimeType))) return bytes;
    const QString text = data->text();
    const bool hebrew = std::any_of(text.begin(), text.end(),
                                    [](QChar c) { return isUnicodeHebrewLetter(c.unicode()); });
    if (hebrew) *bytes = QByteArray::fromStdString(logicalToVisual(bytes->toStdString()));
    return bytes;
}

std::optional<QByteArray> visualBytesFromClipboard() {
    return visualBytesFromMimeData(answeredClipboard());
}

QString unicodeText(const QByteArray& logicalBytes) {
    return QString::fromStdString(webHebrewToUtf8(logicalBytes.toStdString()));
}

void putUnicodeOnClipboard(const QByteArray& logicalBytes) {
    auto* data = new QMimeData;
    data->setText(unicodeText(logicalBytes));
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace zemba
