// SPDX-License-Identifier: GPL-3.0-or-later
// How a failed comparison shows bytes and text. GoogleTest would print a QByteArray as a list
// of characters and a QString as its UTF-16 code units; here a QByteArray shows its bytes in
// hex and as text (Web Hebrew letters as Hebrew, other bytes outside ASCII escaped), and a
// QString shows its text and the code points outside ASCII.
//
// The build includes this ahead of every file of every GoogleTest binary, so every comparison
// in every file prints the same way (printers that differ between files would break the
// one-definition rule).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#ifdef QT_CORE_LIB
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>

namespace zemba::testing {

// At most this many bytes or characters are printed; the length is always given.
inline constexpr qsizetype kPrintLimit = 256;

inline void printEscaped(char32_t c, std::ostream* os) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, c < 0x100 ? "\\x%02X" : "\\u{%X}",
                  static_cast<unsigned>(c));
    *os << buffer;
}

// One character as UTF-8, with quotes, backslashes and control characters escaped.
inline void printCharacter(char32_t c, std::ostream* os) {
    if (c == u'"' || c == u'\\') {
        *os << '\\' << static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
        *os << static_cast<char>(c);
    } else if (c < 0xA0 || (c >= 0xD800 && c < 0xE000)) {
        printEscaped(c, os);
    } else {
        *os << QString::fromUcs4(&c, 1).toStdString();
    }
}

} // namespace zemba::testing

// 3 bytes: 61 e0 ff "a\u05D0\xFF": hex first, then the bytes read as Web Hebrew text.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    using zemba::testing::kPrintLimit;
    const qsizetype shown = std::min(bytes.size(), kPrintLimit);
    *os << bytes.size() << (bytes.size() == 1 ? " byte" : " bytes");
    if (bytes.isNull()) *os << " (null)";
    *os << ":";
    char hex[4];
    for (qsizetype i = 0; i < shown; ++i) {
        std::snprintf(hex, sizeof hex, " %02x", static_cast<unsigned char>(bytes[i]));
        *os << hex;
    }
    if (shown < bytes.size()) *os << " ...";
    *os << " \"";
    for (qsizetype i = 0; i < shown; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0xE0 && b <= 0xFA)
            zemba::testing::printCharacter(U'\u05D0' + (b - 0xE0), os);
        else if (b < 0x80)
            zemba::testing::printCharacter(b, os);
        else
            zemba::testing::printEscaped(b, os);
    }
    *os << (shown < bytes.size() ? "\"..." : "\"");
}

// 2 characters: "\u05E9a" (U+05E9 U+0061): the text, then every code point when any is not
// ASCII.
inline void PrintTo(const QString& text, std::ostream* os) {
    using zemba::testing::kPrintLimit;
    const QList<uint> points = text.left(kPrintLimit).toUcs4();
    *os << text.size() << (text.size() == 1 ? " character" : " characters");
    if (text.isNull()) *os << " (null)";
    *os << ": \"";
    bool ascii = true;
    for (const uint c : points) {
        zemba::testing::printCharacter(c, os);
        ascii = ascii && c < 0x80;
    }
    *os << (text.size() > kPrintLimit ? "\"..." : "\"");
    if (!ascii) {
        *os << " (";
        char code[16];
        for (qsizetype i = 0; i < points.size(); ++i) {
            std::snprintf(code, sizeof code, i ? " U+%04X" : "U+%04X", points[i]);
            *os << code;
        }
        *os << ")";
    }
}
#endif
