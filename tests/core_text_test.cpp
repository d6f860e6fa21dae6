// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/convert.h"
#include "core/filelocations.h"
#include "core/textops.h"

#include <gtest/gtest.h>

using namespace zemba;

// Checks the text helpers one test at a time: parsing integers and justify widths, adding a
// closing full stop, deriving file paths from the program's path, reversing text and padding it on
// the left. The tests share no state, and most walk a table of inputs with expected results. Text
// is compared byte by byte, and refusals are checked down to the wording of the ConvertError.
TEST(StrToInt, Accepts) {
    const std::pair<const char*, int> cases[] = {
        {"72", 72},
        {" 7", 7},
        {"07", 7},
        {"00", 0},
        {"-5", -5},
        {"+12", 12},
        {"   -0", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(strToInt(text), value) << text;
}

TEST(StrToInt, RefusesWithTheConversionMessage) {
    // Only leading spaces are skipped, so a tab or a trailing space is refused. 2147483648 is one
    // past INT32_MAX, and the twenty nines overflow 64 bits too, so wrapping in a wider type would
    // also show.
    for (const char* text : {"", "7 ", "  ", "-", "+", "x", "1x", "2147483648", "-2147483649",
                             "99999999999999999999", "\t7", "0x10", "$10"}) {
        try {
            strToInt(text);
            // ADD_FAILURE records the failure without throwing, so the loop still goes on to the
            // remaining inputs.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(StrToInt, ANulByteShowsInTheMessage) {
    try {
        // The length is passed because a plain C string would end at the NUL. The literal is split
        // because \0 followed by 2 would be read as the single octal escape \02.
        strToInt(std::string_view("7\0"
                                  "2",
                                  3));
        ADD_FAILURE() << "accepted a NUL";
    } catch (const ConvertError& e) {
        // E2 90 80 is UTF-8 for U+2400, the visible symbol for NUL. The split keeps the 2 out of
        // the hex escape before it.
        EXPECT_EQ(std::string(e.what()), "'7\xE2\x90\x80"
                                         "2' is not a valid integer value");
    }
}

TEST(JustifyWidth, BoundedAboveOnly) {
    for (const auto& [text, width] : std::initializer_list<std::pair<const char*, int>>{
             {"72", 72}, {" 7", 7}, {"0", 0}, {"-5", -5}, {"10000", kJustifyLimit}})
        EXPECT_EQ(justifyWidth(text), width) << text;
    // Both values parse as int, so the width message must appear instead of the integer one; 10001
    // is the first value past the limit.
    for (const char* text : {"10001", "2147483647"}) {
        try {
            justifyWidth(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "The justify width " + std::string(text) +
                                                 " is too large; the largest is 10000");
        }
    }
    EXPECT_THROW(justifyWidth("7 "), ConvertError); // not a number at all: the usual message
}

TEST(FullStopRule, AddsAStopAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(withFullStop("'' is not a valid integer value"), "'' is not a valid integer value.");
    EXPECT_EQ(withFullStop("Done."), "Done.");
    // '!' is 0x21, below '.' at 0x2E, so nothing is added; '7' at 0x37 sorts above it and gets a
    // stop.
    EXPECT_EQ(withFullStop("Really!"), "Really!");
    EXPECT_EQ(withFullStop("size 7"), "size 7.");
    // Holds only if bytes compare as unsigned: E9 in a signed char is negative and would sort
    // before the stop.
    EXPECT_EQ(withFullStop("caf\xE9"), "caf\xE9.");
    EXPECT_EQ(withFullStop(""), "");
}

TEST(FileLocations, FromTheProgramPath) {
    struct Case {
        const char* program;
        const char* fav;
        const char* ini;
    };
    // The folder is kept only when a backslash and ZEMBA.EXE, in any case, are found; otherwise
    // both names come back bare. Where the name occurs twice, the cut is at the first.
    const Case cases[] = {
        {"C:\\TOOLS\\ZEMBA.EXE", "C:\\TOOLS\\ZEMBA.FAV", "C:\\TOOLS\\ZEMBA.INI"},
        // Windows compares file names without regard to case; the folder keeps its spelling.
        {"C:\\Tools\\zemba.exe", "C:\\Tools\\ZEMBA.FAV", "C:\\Tools\\ZEMBA.INI"},
        {"D:\\Caf\xC3\xA9\\Zemba.Exe", "D:\\Caf\xC3\xA9\\ZEMBA.FAV", "D:\\Caf\xC3\xA9\\ZEMBA.INI"},
        {"C:\\TOOLS\\ZEMBA.EX", "ZEMBA.FAV", "ZEMBA.INI"},
        {"C:\\TOOLS\\ZEMBA-EXE", "ZEMBA.FAV", "ZEMBA.INI"},
        {"C:/TOOLS/ZEMBA.EXE", "ZEMBA.FAV", "ZEMBA.INI"},
        {"C:\\ZEMBA.EXE\\ZEMBA.EXE", "C:\\ZEMBA.FAV", "C:\\ZEMBA.INI"},
        {"/usr/bin/zemba", "ZEMBA.FAV", "ZEMBA.INI"},
        {"", "ZEMBA.FAV", "ZEMBA.INI"},
    };
    for (const auto& c : cases) {
        const auto files = deriveFileLocations(c.program);
        EXPECT_EQ(files.favourites, c.fav) << c.program;
        EXPECT_EQ(files.options, c.ini) << c.program;
    }
    EXPECT_TRUE(isBareName("ZEMBA.INI"));
    EXPECT_FALSE(isBareName("C:\\ZEMBA.INI"));
    EXPECT_FALSE(isBareName("/home/u/ZEMBA.INI"));
    // A drive colon alone is enough to make a name not bare, even without a slash.
    EXPECT_FALSE(isBareName("C:ZEMBA.INI"));
}

TEST(ReverseText, Cases) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a", "a"},
        {"\xED\xE5\xEC\xF9", "\xF9\xEC\xE5\xED"},
        {"ab\r\ncd", "dc\n\rba"},
        {std::string("a\0b", 3), std::string("b\0a", 3)},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(reverseText(in), out);
        EXPECT_EQ(reverseText(reverseText(in)), in);
    }
    // Lengths about the eight bytes taken at a time from each end.
    for (std::size_t n : {7, 8, 9, 15, 16, 17, 23, 24, 31, 32, 33, 100}) {
        std::string in;
        // 37 is odd, so i * 37 + 1 does not repeat modulo 256 within 100 bytes, and any misplaced
        // byte shows.
        for (std::size_t i = 0; i < n; ++i) in += static_cast<char>(i * 37 + 1);
        EXPECT_EQ(reverseText(in), std::string(in.rbegin(), in.rend())) << n;
    }
}

TEST(JustifyText, Cases) {
    struct Case {
        std::string text;
        int width;
        std::string out;
    };
    const std::string five = "\xFA\xE9\xF8\xE1\xF2";
    const std::string seventyTwo(72, 'x');
    // Width counts bytes: five of them at width 72 get 72 - 5 = 67 spaces in front. A width at or
    // below the length, negative ones included, leaves the text alone.
    const Case cases[] = {
        {five, 72, std::string(67, ' ') + five},
        {seventyTwo, 72, seventyTwo},
        {seventyTwo + "y", 72, seventyTwo + "y"}, // never cut
        {five, 0, five},
        {five, -3, five},
        {"", 3, "   "},
        {"  ab", 6, "    ab"}, // spaces already there count like any byte
        {"", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(justifyText(c.text, c.width), c.out) << c.width;
    // The 10000 limit belongs to justifyWidth; justifyText itself pads to whatever width it is
    // given, here with 99999 spaces.
    EXPECT_EQ(justifyText("a", 100000).size(), 100000u);
}
