// The clipboard carries the bytes exactly: out as Latin-1 text (which X11 serves as STRING)
// and under an 8-bit Hebrew type; in, the 8-bit type is preferred and text is mapped back.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QMimeData;

namespace zemba {

inline constexpr const char* kRawMimeType = "text/plain;charset=ISO-8859-8";

QMimeData* bytesToMimeData(const QByteArray& bytes);
void putBytesOnClipboard(const QByteArray& bytes);

// Maps text to bytes: U+0000..U+00FF as themselves, the Unicode Hebrew letters to their Web
// Hebrew codes. Returns false (bytes untouched) when a character has no 8-bit form.
bool textToBytes(const QString& text, QByteArray& bytes);

// The clipboard's content as bytes; nothing when it holds no text. Throws ConvertError when
// it holds text that cannot be written in 8-bit Web Hebrew.
std::optional<QByteArray> bytesFromClipboard();
std::optional<QByteArray> bytesFromMimeData(const QMimeData* data);

} // namespace zemba
