// SPDX-License-Identifier: GPL-3.0-or-later
// What a failed comparison of bytes or text shows.
#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(Printers, BytesShowHexAndWebHebrewText) {
    struct Case {
        QByteArray bytes;
        std::string shown;
    };
    // A default-built QByteArray and one built from "" both have size 0; only the first is null,
    // and the printer must tell them apart. The lengths are given where the bytes hold a NUL, at
    // which a plain C string would end.
    const Case cases[] = {
        {QByteArray(), "0 bytes (null): \"\""},
        {QByteArray(""), "0 bytes: \"\""},
        {QByteArray("a", 1), "1 byte: 61 \"a\""},
        {QByteArray("\xf9\xec\xe5\xed 2", 6), "6 bytes: f9 ec e5 ed 20 32 \"שלום 2\""},
        {QByteArray("\0\r\n\"\\\x7f\x80\xdf\xfb\xff", 10),
         "10 bytes: 00 0d 0a 22 5c 7f 80 df fb ff "
         "\"\\x00\\x0D\\x0A\\\"\\\\\\x7F\\x80\\xDF\\xFB\\xFF\""},
    };
    for (const Case& c : cases) EXPECT_EQ(::testing::PrintToString(c.bytes), c.shown);
}

// Shown in full, 1000 bytes would take 3000 characters of hex alone and 1000 more of text, so a
// result under 1200 proves that both parts were cut.
TEST(Printers, LongBytesAreCutWithTheirLengthGiven) {
    const std::string shown = ::testing::PrintToString(QByteArray(1000, 'x'));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(shown.rfind("1000 bytes: 78 78 ", 0), 0u) << shown;
    EXPECT_NE(shown.find(" ... \"xxx"), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 5), "x\"...");
    EXPECT_LT(shown.size(), 1200u);
}

TEST(Printers, TextShowsItsCodePointsWhenNotAscii) {
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("ab")), "2 characters: \"ab\"");
    EXPECT_EQ(::testing::PrintToString(QString()), "0 characters (null): \"\"");
    // The first two bytes are the UTF-8 form of one letter, so with the tab the string has two
    // characters.
    EXPECT_EQ(::testing::PrintToString(QString::fromUtf8("\xd7\xa9\x09")),
              "2 characters: \"ש\\x09\" (U+05E9 U+0009)");
}

// Lists of bytes print their elements the same way.
TEST(Printers, ElementsOfListsToo) {
    const QList<QByteArray> list{QByteArray("\xe0", 1)};
    EXPECT_EQ(::testing::PrintToString(list), "{ 1 byte: e0 \"א\" }");
}

} // namespace
