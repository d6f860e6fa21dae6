// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/inifile.h"
#include "core/phrasefile.h"
#include "core/session.h"
#include "core/windowbounds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace zemba;

namespace {
using Phrases = std::vector<std::string>;
}

TEST(IniRead, ValuesAndOddities) {
    const IniText ini("junk before any section\r\n"
                      "[Editor]\r\n"
                      "Justify=72\r\n"
                      "  Font =  \"Web Hebrew Monospace\"  \r\n"
                      "Quoted='x'\n"
                      "Half=\"x\r"
                      "Empty=\r\n"
                      "NoEquals\r\n"
                      "Keyboard=English\r\n"
                      "keyboard=Hebrew\r\n" // a duplicate: the first counts
                      "Spaced=7 \r\n"
                      "[ OPTIONS ]\r\n"
                      "Autosave Options=0\r\n"
                      "[editor]\r\n"
                      "Language=Hebrew\r\n"); // a second section of that name is not read
    const std::pair<const char*, const char*> found[] = {
        {"Justify", "72"}, {"font", "Web Hebrew Monospace"}, {"Quoted", "x"}, {"Half", "\"x"},
        {"Empty", ""},     {"KEYBOARD", "English"},          {"Spaced", "7"},
    };
    for (const auto& [key, value] : found) EXPECT_EQ(ini.read("Editor", key), value) << key;
    EXPECT_EQ(ini.read("options", "autosave options"), "0");
    EXPECT_EQ(ini.read("Editor", "NoEquals"), std::nullopt);
    EXPECT_EQ(ini.read("Editor", "Language"), std::nullopt);
    EXPECT_EQ(ini.read("Windows", "Winleft"), std::nullopt);
    EXPECT_EQ(IniText("").read("Editor", "Font"), std::nullopt);
}

TEST(IniRead, LongValuesAreCutAndJunkIsHarmless) {
    const std::string longValue(5000, 'v');
    const IniText ini("[S]\r\nK=" + longValue + "\r\n");
    EXPECT_EQ(ini.read("S", "K")->size(), 1023u);
    std::string junk;
    for (int i = 0; i < 100000; ++i) junk += static_cast<char>((i * 7919) % 256);
    const IniText binary(junk);
    EXPECT_EQ(binary.read("Options", "Autosave Options"), std::nullopt);
    const IniText nuls(std::string("[S]\r\nK=a\0b\r\n", 12));
    EXPECT_EQ(nuls.read("S", "K"), std::string("a\0b", 3));
}

TEST(IniRead, AByteOrderMarkIsPassedOverAndNotWrittenBack) {
    IniText ini("\xEF\xBB\xBF[Editor]\r\nFont=A\r\n");
    EXPECT_EQ(ini.read("Editor", "Font"), "A");
    ini.write("Editor", "Font", "B");
    EXPECT_EQ(ini.text(), "[Editor]\r\nFont=B\r\n");
    // Marks that several editors put in front, one after another: none is written back.
    const IniText twice("\xEF\xBB\xBF\xEF\xBB\xBF[Editor]\r\nFont=A\r\n");
    EXPECT_EQ(twice.read("Editor", "Font"), "A");
    EXPECT_EQ(twice.text(), "[Editor]\r\nFont=A\r\n");
    // Only at the very start, and only the whole mark.
    EXPECT_EQ(IniText("\xEF\xBB[Editor]\r\nFont=A").read("Editor", "Font"), std::nullopt);
}

TEST(WindowBounds, KeptUsableAndWithinReach) {
    const WindowBounds desk{0, 0, 1024, 768};
    struct Case {
        WindowBounds wanted, desktop, fitted;
    };
    const Case cases[] = {
        {{147, 179, 521, 279}, desk, {147, 179, 521, 279}},                   // as read
        {{10, 10, 0, -5}, desk, {10, 10, kMinWindowWidth, kMinWindowHeight}}, // a sliver
        {{0, 0, 99999, 99999}, desk, {0, 0, 1024, 768}},                      // the desktop at most
        {{INT32_MAX, INT32_MIN, 300, 200}, desk, {984, 0, 300, 200}},         // 40 pixels in reach
        {{-5000, 5000, 300, 200}, desk, {-260, 728, 300, 200}},
        {{-100, -100, 500, 400}, {-1280, -50, 1280, 1024}, {-100, -50, 500, 400}},
        // A desktop smaller than the minimum: the window is its size, no range is upside down.
        {{50, 50, 0, 0}, {0, 0, 100, 30}, {50, 0, 100, 30}},
        {{5, 5, 10, 10}, {0, 0, 0, 0}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        const WindowBounds got = fitWindowBounds(c.wanted, c.desktop);
        EXPECT_EQ(got, c.fitted) << got.left << "," << got.top << " " << got.width << "x"
                                 << got.height;
    }
}

TEST(WindowBounds, PlacedByTheProgramKeptOnTheDesktop) {
    const WindowBounds desk{0, 0, 1024, 768}, quarter{0, 0, 256, 192}; // 1024 x 768 at 4x
    const struct {
        WindowBounds wanted, desktop;
        bool resizable;
        WindowBounds kept;
    } cases[] = {
        {{162, 117, 513, 250}, desk, true, {162, 117, 513, 250}},       // fits: stays
        {{900, 700, 300, 200}, desk, false, {724, 568, 300, 200}},      // moved in, same size
        {{162, 117, 513, 250}, quarter, true, {0, 0, 256, 192}},        // the desktop's size
        {{-40, -30, 400, 300}, quarter, false, {0, 0, 400, 300}},       // its corner in reach
        {{10, 10, 300, 200}, {0, 0, 100, 100}, true, {0, 0, 240, 160}}, // not below the least
        {{50, 60, 200, 100}, {-1280, 0, 1280, 1024}, false, {-200, 60, 200, 100}},
    };
    for (const auto& c : cases) {
        const WindowBounds got = keptOnDesktop(c.wanted, c.desktop, c.resizable);
        EXPECT_EQ(got, c.kept) << got.left << "," << got.top << " " << got.width << "x"
                               << got.height;
    }
}

TEST(IniWrite, ChangesOnlyTheKeyWritten) {
    IniText ini(
        "; my comment\r\n[Editor]\r\nFont=Old\r\nOther=1\r\n\r\n[Windows]\r\nWinleft=5\r\n");
    ini.write("EDITOR", "font", "New");
    EXPECT_EQ(ini.text(), "; my comment\r\n[Editor]\r\nFont=New\r\nOther=1\r\n\r\n[Windows]\r\n"
                          "Winleft=5\r\n");
    ini.write("Editor", "Justify", "72"); // a new key goes at the end of its section
    EXPECT_EQ(ini.text(), "; my comment\r\n[Editor]\r\nFont=New\r\nOther=1\r\nJustify=72\r\n\r\n"
                          "[Windows]\r\nWinleft=5\r\n");
    ini.write("Options", "Autosave Options", "1"); // a new section at the end
    EXPECT_EQ(ini.text(), "; my comment\r\n[Editor]\r\nFont=New\r\nOther=1\r\nJustify=72\r\n\r\n"
                          "[Windows]\r\nWinleft=5\r\n\r\n[Options]\r\nAutosave Options=1\r\n");
    EXPECT_EQ(ini.read("Editor", "Font"), "New");
    // Lone LFs and CRs come back as CR LF.
    IniText unix("[A]\nk=1\rj=2\n");
    unix.write("A", "k", "3");
    EXPECT_EQ(unix.text(), "[A]\r\nk=3\r\nj=2\r\n");
}

TEST(IniWrite, AFirstSaveLaysOutTheSectionsInOrder) {
    IniText ini;
    ini.write("Options", "Autosave Options", "1");
    ini.write("Editor", "Justify", "72");
    ini.write("Windows", "Winleft", "147");
    ini.write("Options", "Autosave Favourites", "1");
    EXPECT_EQ(ini.text(), "[Options]\r\nAutosave Options=1\r\nAutosave Favourites=1\r\n\r\n"
                          "[Editor]\r\nJustify=72\r\n\r\n[Windows]\r\nWinleft=147\r\n");
}

TEST(IniValues, IntegersAndBooleans) {
    const std::pair<const char*, std::optional<int>> integers[] = {
        {"147", 147},
        {"-5", -5},
        {"+12", 12},
        {"$1F", 31},
        {"0x1", 1},
        {"0X10", 16},
        {"$FFFFFFFF", -1},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"on", std::nullopt},
        {"0", 0},
    };
    for (const auto& [text, value] : integers) EXPECT_EQ(parseIniInteger(text), value) << text;
    EXPECT_EQ(iniInteger(std::nullopt, 179), 179);
    EXPECT_EQ(iniInteger("x", 179), 179);
    EXPECT_TRUE(iniBoolean("word", true));
    EXPECT_TRUE(iniBoolean("", true));
    EXPECT_TRUE(iniBoolean("2", false));
    EXPECT_TRUE(iniBoolean("-1", false));
    EXPECT_TRUE(iniBoolean("0x1", false));
    EXPECT_FALSE(iniBoolean("0", true));
    EXPECT_FALSE(iniBoolean(std::nullopt, false));
}

namespace {
PhraseRun run(const Phrases& phrases) {
    PhraseRun r;
    for (const auto& p : phrases) r.append(p);
    return r;
}
Phrases phrasesOf(const PhraseRun& r) {
    Phrases out;
    for (std::size_t i = 0; i < r.size(); ++i) out.emplace_back(r.phrase(i));
    return out;
}
} // namespace

TEST(PhraseFile, Reading) {
    const std::string limit(kPhraseLimit, 'x'), over(kPhraseLimit + 1, 'y');
    struct Case {
        std::string content;
        Phrases phrases;
        std::size_t leftOut = 0, first = 0;
    };
    const Case cases[] = {
        {"", {}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR ends two lines
        {"\r\n", {""}},
        // A NUL is left out where it stands; no line after it is lost.
        {std::string("ab\r\ncd\0ef\r\ngh", 14), {"ab", "cdef", "gh"}},
        {std::string("\0ab\0\r\n\0", 7), {"ab"}},
        {"x\xE0\xFA\x01", {"x\xE0\xFA\x01"}},
        // Lines too long for the list are left out, and counted.
        {limit + "\r\n", {limit}},
        {"a\r\n" + over + "\r\nb\r\n" + over, {"a", "b"}, 2, 2},
        {over, {}, 1, 1},
    };
    for (const auto& c : cases) {
        const PhraseRun r = loadPhraseRun(c.content);
        EXPECT_EQ(phrasesOf(r), c.phrases);
        EXPECT_EQ(r.leftOut, c.leftOut);
        EXPECT_EQ(r.firstLeftOut, c.first);
    }
}

TEST(PhraseFile, WritingAndBack) {
    const PhraseRun phrases = run({"a", "", "\xF9\xEC\xE5\xED", std::string(4000, 'x')});
    EXPECT_EQ(writePhrases(phrases),
              "a\r\n\r\n\xF9\xEC\xE5\xED\r\n" + std::string(4000, 'x') + "\r\n");
    EXPECT_EQ(phrases.fileSize(), writePhrases(phrases).size());
    EXPECT_EQ(loadPhraseRun(writePhrases(phrases)), phrases);
    EXPECT_EQ(writePhrases(PhraseRun{}), "");
    EXPECT_EQ(writePhrases(loadPhraseRun("a\r\n\r\nb")), "a\r\n\r\nb\r\n");
}

// Two instances on one file: what each added stays, what each deleted goes, order kept.
TEST(PhraseFile, MergingWithAnotherInstancesSave) {
    struct Case {
        const char* what;
        Phrases base, ours, theirs, merged;
    };
    const Case cases[] = {
        {"both added", {"a"}, {"a", "x"}, {"a", "y"}, {"a", "y", "x"}},
        {"we deleted, they added",
         {"a", "b", "c"},
         {"a", "c"},
         {"a", "b", "c", "y"},
         {"a", "c", "y"}},
        {"they deleted, we added", {"a", "b"}, {"a", "b", "x"}, {"b"}, {"b", "x"}},
        {"both deleted the same", {"a", "b"}, {"b"}, {"b"}, {"b"}},
        {"a repeated phrase counts twice", {"a", "a"}, {"a", "a", "a"}, {"a"}, {"a", "a"}},
        {"we deleted one of two",
         {"a", "b", "a"},
         {"b", "a"},
         {"a", "b", "a", "y"},
         {"b", "a", "y"}},
        {"empty phrases too", {""}, {"", ""}, {}, {""}},
        {"nothing changed here", {"a", "b"}, {"a", "b"}, {"b", "c"}, {"b", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mergePhrases(run(c.base), run(c.ours), run(c.theirs)), run(c.merged)) << c.what;
}

// On a Wayland session with XWayland the program runs on X11; the user's own choice stands.
TEST(Session, WindowSystem) {
    struct Case {
        const char *qt, *wayland, *session, *display, *platform;
    };
    const Case cases[] = {
        {nullptr, "wayland-0", "wayland", ":0", "xcb"},
        {nullptr, nullptr, "wayland", ":0", "xcb"},
        {nullptr, "wayland-0", nullptr, ":1", "xcb"},
        {"", "wayland-0", "wayland", ":0", "xcb"}, // set but empty counts as unset
        {"wayland", "wayland-0", "wayland", ":0", ""},
        {"offscreen", nullptr, nullptr, nullptr, ""},
        {nullptr, "wayland-0", "wayland", nullptr, ""}, // no XWayland: as the toolkit chooses
        {nullptr, "wayland-0", "wayland", "", ""},
        {nullptr, nullptr, "x11", ":0", ""},
        {nullptr, nullptr, nullptr, ":0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platformFor(c.qt, c.wayland, c.session, c.display), c.platform)
            << (c.qt ? c.qt : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.session ? c.session : "-") << " " << (c.display ? c.display : "-");
}

// The X server of the toolkit's -display argument, which the program's own connections follow.
TEST(Session, DisplayArgument) {
    struct Case {
        std::vector<const char*> args;
        const char* display;
    };
    const Case cases[] = {
        {{"zemba"}, nullptr},
        {{"zemba", "-display", ":2"}, ":2"},
        {{"zemba", "--display", ":3"}, ":3"},
        {{"zemba", "-display", ":2", "-display", ":4"}, ":4"}, // the last counts
        {{"zemba", "-display"}, nullptr},                      // no name after it
        {{"zemba", "-displays", ":2"}, nullptr},
        {{"zemba", "-style", "fusion", "-display", ":5"}, ":5"},
    };
    for (const auto& c : cases) {
        const char* got = displayArgument(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_STREQ(got, c.display) << c.args.size() << " arguments";
    }
}

// The configuration and cache folders by the XDG base-directory rules.
TEST(Session, ConfigurationAndCacheFolders) {
    struct Case {
        const char *xdg, *home, *folder;
    };
    const Case cases[] = {
        {"/x/config", "/home/u", "/x/config/zemba"},
        {nullptr, "/home/u", "/home/u/.config/zemba"},
        {"", "/home/u", "/home/u/.config/zemba"},
        {"relative/config", "/home/u", "/home/u/.config/zemba"}, // a relative one is ignored
        {"relative/config", nullptr, ""},
        {nullptr, nullptr, ""}, // nowhere: never "/.config"
        {nullptr, "", ""},
        {nullptr, "home", ""},
        {"/caf\xE9", nullptr, "/caf\xE9/zemba"}, // bytes that are no UTF-8 kept as they are
    };
    for (const auto& c : cases)
        EXPECT_EQ(configFolderOf(c.xdg, c.home), c.folder)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    // The cache folder, where the program's fonts' list is kept, goes by the same rules.
    EXPECT_EQ(cacheFolderOf("/x/cache", "/home/u"), "/x/cache/zemba");
    EXPECT_EQ(cacheFolderOf("relative/cache", "/home/u"), "/home/u/.cache/zemba");
    EXPECT_EQ(cacheFolderOf(nullptr, "home"), "");
}

// Which folders the toolkit can be given by name, and how a long path shows in a message.
TEST(Session, FoldersNamedAsTextAndShortened) {
    const auto deep = [](std::size_t length) { // names of 99 bytes, as many as it takes
        std::string path;
        while (path.size() < length) path += path.size() % 100 == 0 ? '/' : 'p';
        return path;
    };
    const struct {
        std::string folder;
        bool nameable;
    } cases[] = {
        {"/home/u/.config/zemba", true},
        {"/home/\xD7\xA9/zemba", true},         // UTF-8 Hebrew
        {"/home/caf\xE9/zemba", false},         // not UTF-8
        {"/x/" + std::string(255, 'n'), true},  // the longest name
        {"/x/" + std::string(256, 'n'), false}, // one byte more
        {deep(4096 - 65), true},                // room for a file name
        {deep(4096 - 64), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameableAsText(c.folder, 4096, 255), c.nameable) << c.folder.size();
    EXPECT_EQ(shortenedPath("/short/path", 4), "/short/path");
    EXPECT_EQ(shortenedPath("/abcdefghij/klmnopqrst", 4), "/abc\xE2\x80\xA6qrst");
    // Never cut inside a character: a Hebrew letter (two bytes) is kept whole or left out.
    const std::string hebrew = "/ab\xD7\xA9"
                               "cdefghijklmn\xD7\xA9"
                               "op";
    EXPECT_EQ(shortenedPath(hebrew, 3), "/ab\xE2\x80\xA6op");
    EXPECT_EQ(shortenedPath(hebrew, 4), "/ab\xE2\x80\xA6\xD7\xA9op");
}

TEST(Session, CommandLineVersionAndHelp) {
    const struct {
        std::vector<const char*> args;
        const char* starts; // what the reply starts with; empty: the window opens
    } cases[] = {
        {{"zemba"}, ""},
        {{"zemba", "--version"}, "zemba 9.8\n"},
        {{"zemba", "--help"}, "Usage: zemba"},
        {{"zemba", "-h"}, "Usage: zemba"},
        {{"zemba", "-display", ":1", "--version", "--help"}, "zemba 9.8\n"}, // the first counts
        {{"zemba", "-display", ":1", "-platform", "xcb"}, ""},               // the toolkit's own
        {{"zemba", "-version", "--versions", "help"}, ""},                   // only the exact words
    };
    for (const auto& c : cases) {
        const std::string reply =
            commandLineReply(static_cast<int>(c.args.size()), c.args.data(), "9.8");
        EXPECT_EQ(reply.substr(0, std::strlen(c.starts)), c.starts) << c.args.back();
        EXPECT_EQ(reply.empty(), *c.starts == 0) << c.args.back();
    }
    EXPECT_NE(commandLineReply(2, std::vector<const char*>{"zemba", "--help"}.data(), "1")
                  .find("zemba(1)"),
              std::string::npos);
}
