// The clipboard carries the bytes exactly: out as Latin-1 text (which X11 serves as STRING)
// and under an 8-bit Hebrew type; in, the 8-bit type is preferred and text is mapped back.
// Unicode text for programs that lay out Hebrew themselves goes out in reading order as
// ordinary text (UTF8_STRING on X11).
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

// As above, for a line held in visual order: text with Unicode Hebrew letters (and no 8-bit
// type) is taken as reading order and put into the order in which it shows.
std::optional<QByteArray> visualBytesFromClipboard();
std::optional<QByteArray> visualBytesFromMimeData(const QMimeData* data);

// The line end of Unicode text on this system.
#ifdef Q_OS_WIN
inline constexpr const char* kUnicodeLineEnd = "\r\n";
#else
inline constexpr const char* kUnicodeLineEnd = "\n";
#endif

// Bytes in reading order as Unicode text: the Hebrew letters as Unicode Hebrew, other bytes
// as their Latin-1 characters; and that text put on the clipboard as its only entry.
QString unicodeText(const QByteArray& logicalBytes);
void putUnicodeOnClipboard(const QByteArray& logicalBytes);

} // namespace zemba
