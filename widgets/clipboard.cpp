// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipboard.h"

#include "core/convert.h"
#include "platform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <stdexcept>

namespace zemba {

namespace {

// Qt's own clipboard, where no process of the program's own serves it.
void putOnQtClipboard(const QByteArray& bytes, const QString& text) {
    // The clipboard takes ownership of this object in setMimeData, so it is not deleted here. It
    // carries two forms of one copy: text for other programs and the bytes under the 8-bit type,
    // which pasteFromMimeData prefers when the copy comes back.
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(kRawMimeType), bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

// `utf8` goes to the clipboard process as it is; only Qt's clipboard needs it as a QString.
void putOnClipboard(const QByteArray& bytes, const QByteArray& utf8) {
    // A true result means the copy is already served, and Qt's clipboard is then left alone; the
    // conversion to UTF-16 is made only on the fallback path.
    if (keepOnClipboard(bytes, utf8)) return;
    putOnQtClipboard(bytes, QString::fromUtf8(utf8));
}

// Latin-1 as UTF-8, without a copy in UTF-16 on the way: counted first, then written.
QByteArray utf8OfLatin1(const QByteArray& bytes) {
    // A byte below 0x80 stays one byte in UTF-8 and every other Latin-1 byte becomes two, so the
    // output needs one extra byte for each high one. The buffer is left uninitialized, so this
    // count must agree exactly with the test in the loop below.
    const auto high = std::count_if(bytes.begin(), bytes.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    QByteArray out(bytes.size() + high, Qt::Uninitialized);
    char* o = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // For example 0xE0 gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x20 = 0xA0, the UTF-8 form of
        // U+00E0.
        if (b < 0x80) {
            *o++ = c;
        } else {
            *o++ = static_cast<char>(0xC0 | (b >> 6));
            *o++ = static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// The shift by 20 turns the limit from bytes into whole megabytes, rounded down.
QString tooLarge() {
    return QStringLiteral("The clipboard holds more than %1 MB of text; nothing was pasted")
        .arg(kPasteLimit >> 20);
}

// Every paste path ends here once the size is settled. The field's rule either yields bytes or the
// paste ends in an exception, so a caller never receives a partly converted text.
Pasted fromText(std::string data, PasteEncoding encoding, PasteField field) {
    PastedText text = pasteForField(std::move(data), encoding, field);
    switch (text.status) {
    case PastedText::Status::Ok: break;
    case PastedText::Status::InvalidUtf8:
        throw ConvertError("The clipboard's Unicode text is damaged (it is not valid UTF-8); "
                           "nothing was pasted");
    case PastedText::Status::NoWebHebrewForm:
        throw ConvertError("The clipboard holds characters that have no Web Hebrew form; "
                           "nothing was pasted");
    }
    // In the Mini-edit a line break stays a line break: nothing to tell of.
    return {std::move(text.bytes), text.nulsDropped,
            field == PasteField::Line ? text.breaksChanged : 0};
}

// The length is passed explicitly because the data may hold NUL bytes: a plain C string would end
// at the first one, and the field's rule could not drop and count them.
std::string toStd(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

// The object has no parent; whoever receives it must hand it on to an owner or delete it.
QMimeData* bytesToMimeData(const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setText(QString::fromLatin1(bytes));
    data->setData(QString::fromLatin1(kRawMimeType), bytes);
    return data;
}

// The text form maps each byte to the character of the same number, so a letter byte such as 0xE0
// goes out as U+00E0 and not as a Hebrew letter.
void putBytesOnClipboard(const QByteArray& bytes) {
    putOnClipboard(bytes, utf8OfLatin1(bytes));
}

void putUnicodeOnClipboard(const QByteArray& shown, const QByteArray& utf8) {
    putOnClipboard(shown, utf8);
}

void putUnicodeOnClipboard(const QByteArray& shown, const QString& text) {
    putOnClipboard(shown, text.toUtf8());
}

// Null data and data without text both give nothing, which callers can tell from an error since
// errors are thrown. The 8-bit type is tried first because its bytes need no mapping back from
// Unicode.
std::optional<Pasted> pasteFromMimeData(const QMimeData* data, PasteField field) {
    if (!data) return std::nullopt;
    const QString raw = QString::fromLatin1(kRawMimeType);
    if (data->hasFormat(raw)) {
        const QByteArray bytes = data->data(raw);
        // The size is checked before the copy into a std::string; a paste of exactly the limit
        // still passes.
        if (static_cast<std::size_t>(bytes.size()) > kPasteLimit)
            throw ConvertError(tooLarge().toStdString());
        return fromText(toStd(bytes), PasteEncoding::Bytes, field);
    }
    if (!data->hasText()) return std::nullopt;
    // The limit is held against the UTF-8 size, not the number of characters: a Hebrew letter
    // counts as two bytes here.
    const QByteArray utf8 = data->text().toUtf8();
    if (static_cast<std::size_t>(utf8.size()) > kPasteLimit)
        throw ConvertError(tooLarge().toStdString());
    return fromText(toStd(utf8), PasteEncoding::Utf8, field);
}

std::optional<Pasted> pasteFromClipboard(PasteField field) {
    // The program's own copy held by Qt is read from Qt, without the window system.
    if (QGuiApplication::clipboard()->ownsClipboard())
        return pasteFromMimeData(QGuiApplication::clipboard()->mimeData(), field);
    ClipboardFetch fetched = fetchClipboardText(1000, kPasteLimit);
    switch (fetched.status) {
    // Where the direct fetch is not available, the paste goes through Qt's clipboard, under the
    // same size limit and field rule.
    case ClipboardFetch::Status::Unsupported:
        return pasteFromMimeData(QGuiApplication::clipboard()->mimeData(), field);
    // A cancelled paste looks to the caller just like a clipboard without text, so no message
    // appears.
    case ClipboardFetch::Status::NoText:
    case ClipboardFetch::Status::Cancelled: return std::nullopt;
    case ClipboardFetch::Status::TimedOut:
        throw std::runtime_error("The clipboard did not answer in time; nothing was pasted");
    case ClipboardFetch::Status::TooLarge: throw ConvertError(tooLarge().toStdString());
    case ClipboardFetch::Status::Refused:
        throw ConvertError("The program that holds the clipboard did not hand over its text; "
                           "nothing was pasted");
    case ClipboardFetch::Status::Text: break;
    }
    // The fetch says which form it brought: UTF-8 must be validated and mapped to bytes, while
    // 8-bit text is already in the field's encoding.
    return fromText(std::move(fetched.data),
                    fetched.utf8 ? PasteEncoding::Utf8 : PasteEncoding::Bytes, field);
}

// Two changed breaks and one dropped NUL give "Pasted: 2 line breaks became spaces; a NUL byte was
// left out." Breaks in the Mini-edit never show up here, since fromText has set their count to 0.
QString pasteNote(const Pasted& pasted) {
    QStringList parts;
    if (pasted.breaksChanged == 1)
        parts << QStringLiteral("a line break became a space");
    else if (pasted.breaksChanged > 1)
        parts << QStringLiteral("%1 line breaks became spaces").arg(pasted.breaksChanged);
    if (pasted.nulsDropped == 1)
        parts << QStringLiteral("a NUL byte was left out");
    else if (pasted.nulsDropped > 1)
        parts << QStringLiteral("%1 NUL bytes were left out").arg(pasted.nulsDropped);
    if (parts.isEmpty()) return {};
    QString note = QStringLiteral("Pasted: ") + parts.join(QStringLiteral("; "));
    return note + QLatin1Char('.');
}

} // namespace zemba
