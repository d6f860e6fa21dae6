// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard carries the bytes exactly: out as Latin-1 text (which X11 serves as STRING)
// and under an 8-bit Hebrew type; in, the 8-bit type is preferred and text is mapped back.
// Unicode text for programs that lay out Hebrew themselves goes out in reading order as
// ordinary text (UTF8_STRING on X11), while the 8-bit types carry the line as shown.
//
// On X11 what is copied is served by a small process of its own (zemba-clipboard), so that it
// outlives the window, and a paste reads the clipboard on a connection of its own, under a
// deadline for each step, a bound for the whole transfer and a limit on its size, while the
// windows repaint and Escape cancels.
#pragma once

#include "core/pastetext.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

class QMimeData;

namespace zemba {

inline constexpr const char* kRawMimeType = "text/plain;charset=ISO-8859-8";

QMimeData* bytesToMimeData(const QByteArray& bytes);
void putBytesOnClipboard(const QByteArray& bytes);

// Unicode text in reading order (with its direction marks) for programs that lay out Hebrew
// themselves, and `shown`, the bytes as shown, for programs that take 8-bit text. As UTF-8,
// it goes to the clipboard process without being converted.
void putUnicodeOnClipboard(const QByteArray& shown, const QByteArray& utf8);
void putUnicodeOnClipboard(const QByteArray& shown, const QString& text);

// A paste for a field, under the field's rule (core/pastetext.h).
struct Pasted {
    std::string bytes; // as the rule left them, not copied again

    std::size_t nulsDropped = 0;
    std::size_t breaksChanged = 0;
};

// The clipboard's text for a field; nothing when it holds no text. Throws ConvertError with
// a message for the user when the text cannot be pasted (no Web Hebrew form, not UTF-8, too
// large), and std::runtime_error when the clipboard did not answer in time; the field is then
// left as it was. A paste cancelled with Escape gives nothing.
std::optional<Pasted> pasteFromClipboard(PasteField field);
std::optional<Pasted> pasteFromMimeData(const QMimeData* data, PasteField field);

// What the rule changed, for a note beside the field; empty when it changed nothing to tell.
QString pasteNote(const Pasted& pasted);

// The line end of Unicode text on this system.
#ifdef Q_OS_WIN
inline constexpr const char* kUnicodeLineEnd = "\r\n";
#else
inline constexpr const char* kUnicodeLineEnd = "\n";
#endif

} // namespace zemba
