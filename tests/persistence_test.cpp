// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_support.h"

#include "core/inifile.h"
#include "core/windowbounds.h"
#include "dialogs/Unit3.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

using namespace zemba;
using namespace zemba::testing;
using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Lets the event loop run until `done` holds or a second has passed.
template <class F> bool waitUntil(F done) {
    for (int i = 0; i < 100 && !done(); ++i) QTest::qWait(10);
    return done();
}

// The texts of the messages the program gives while it lives, kept instead of shown; the
// former receiver gets them again after it, a failed check in between included.
struct HeardMessages {
    HeardMessages() = default;
    HeardMessages(const HeardMessages&) = delete;
    HeardMessages& operator=(const HeardMessages&) = delete;
    ~HeardMessages() { setMessageSink(previous); }

    std::vector<QString> texts;
    const MessageSink previous =
        setMessageSink([this](MessageKind, const QString& text) { texts.push_back(text); });
};

} // namespace

// ---------------------------------------------------------------- the options file

class FirstRunTest : public MainWindowTest {};

TEST_F(FirstRunTest, ShowingTheWindowLeavesACompleteOptionsFile) {
    // The size event of the first show saves, since Autosave Options is on by default.
    const QByteArray expected =
        "[Options]\r\nAutosave Options=1\r\nAutosave Favourites=1\r\nSave Window Settings=0\r\n"
        "\r\n[Editor]\r\nJustify=72\r\nFont=Web Hebrew "
        "Monospace\r\nFontSize=12\r\nKeyboard=Hebrew\r\n"
        "Language=Hebrew\r\nAutocorrect=1\r\n\r\n[Windows]\r\nWinleft=" +
        QByteArray::number(w->pos().x()) + "\r\nWintop=" + QByteArray::number(w->pos().y()) +
        "\r\nWinwidth=" + QByteArray::number(w->width()) +
        "\r\nWinheight=" + QByteArray::number(w->height()) + "\r\n";
    EXPECT_EQ(readAll(configFile("ZEMBA.INI")), expected);
    EXPECT_FALSE(QFile::exists(configFile("ZEMBA.FAV")));
}

TEST_F(FirstRunTest, WhatEachActionWrites) {
    const QString ini = configFile("ZEMBA.INI");
    const auto saved = [&] { return IniText(readAll(ini).toStdString()); };
    c->English1->trigger();
    EXPECT_EQ(saved().read("Editor", "Keyboard"), "English");
    c->English2->trigger();
    EXPECT_EQ(saved().read("Editor", "Language"), "English");
    c->Autocorrect1->trigger();
    EXPECT_EQ(saved().read("Editor", "Autocorrect"), "0");
    chooseByMouse(c->FontSize, c->FontSize->findText(u"20"_s));
    EXPECT_EQ(saved().read("Editor", "FontSize"), "20");

    // Switching autosave off writes once; later changes wait for Save Options.
    c->AutosaveOption1->trigger();
    EXPECT_EQ(saved().read("Options", "Autosave Options"), "0");
    c->Hebrew1->trigger();
    c->SaveWindowSettings1->trigger();
    c->AutosaveFavourites1->trigger();
    EXPECT_EQ(saved().read("Editor", "Keyboard"), "English");
    EXPECT_EQ(saved().read("Options", "Save Window Settings"), "0");
    c->Save1->trigger();
    EXPECT_EQ(saved().read("Editor", "Keyboard"), "Hebrew");
    EXPECT_EQ(saved().read("Options", "Save Window Settings"), "1");
    EXPECT_EQ(saved().read("Options", "Autosave Favourites"), "0");
    c->AutosaveOption1->trigger(); // on again: written at once
    EXPECT_EQ(saved().read("Options", "Autosave Options"), "1");

    // Editing text and the favourites commands write no options.
    QFile::remove(ini);
    setLine("abc", 0);
    c->AddtoFavourites1->trigger();
    EXPECT_FALSE(QFile::exists(ini));
}

TEST_F(FirstRunTest, ANewKeyValueReplacesTheOldInPlaceAndForeignLinesStay) {
    const QString ini = configFile("ZEMBA.INI");
    QByteArray content = readAll(ini);
    content.replace("[Editor]\r\n", "[Editor]\r\n; keep me\r\nMine=1\r\n");
    writeAll(ini, content);
    c->English1->trigger();
    const QByteArray after = readAll(ini);
    EXPECT_TRUE(after.contains("[Editor]\r\n; keep me\r\nMine=1\r\nJustify=72\r\n"));
    EXPECT_TRUE(after.contains("Keyboard=English\r\n"));
}

TEST_F(FirstRunTest, EveryResizeSavesOnceAndReportsAfterTheEvent) {
    // Where nothing can be saved, each resize reports once; the report waits until the
    // window system's event is over.
    QDir(config.path()).removeRecursively();
    QDir().mkpath(config.path());
    writeAll(config.path() + u"/zemba"_s, "not a folder");
    int insideEvent = 0;
    const MessageSink tests = setMessageSink([&](MessageKind kind, const QString& text) {
        if (reportsWait()) ++insideEvent;
        messages.push_back({kind, text});
    });
    const int menu = w->menuBar()->height();
    // The last two leave no room for the client area: the window's height still changes.
    for (const QSize size : {QSize(600, 300), QSize(420, 260), QSize(420, menu + 10),
                             QSize(420, menu), QSize(400, menu)}) {
        messages.clear();
        w->resize(size);
        EXPECT_TRUE(waitUntil([&] { return w->size() == size && !messages.empty(); }))
            << size.width() << "x" << size.height();
        QTest::qWait(20);
        ASSERT_EQ(messages.size(), 1u) << size.width() << "x" << size.height();
        EXPECT_EQ(messages[0].text, u"Unable to write to "_s + c->IniFile->text() + u"."_s);
    }
    EXPECT_EQ(insideEvent, 0);
    setMessageSink(tests);

    // With the folder back, a resize to no client area at all is saved like any other.
    QFile::remove(config.path() + u"/zemba"_s);
    w->resize(380, menu);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(configFile("ZEMBA.INI")); }));
    const IniText saved(readAll(configFile("ZEMBA.INI")).toStdString());
    EXPECT_EQ(saved.read("Windows", "Winwidth"), "380");
    EXPECT_EQ(saved.read("Windows", "Winheight"), std::to_string(menu));
}

// Starts again with a given options file (`restartWith`).
class OptionsFileTest : public MainWindowTest {};

TEST_F(OptionsFileTest, ReadingAppliesTheValuesAndWritesNothing) {
    const QByteArray content = "[Editor]\r\nKeyboard=english\r\nLanguage=HEBREW\r\n"
                               "Autocorrect=yes\r\nJustify=\"7 \"\r\nFont=freemono\r\n"
                               "FontSize=16\r\n[Options]\r\nSave Window Settings=0x1\r\n"
                               "Autosave Options=0\r\nAutosave Favourites=-1\r\n"
                               "[Windows]\r\nWinleft=40\r\nWinwidth=600\r\nWinheight=300\r\n";
    restartWith(content);
    EXPECT_TRUE(c->Hebrew1->isChecked());  // only "English" itself selects English
    EXPECT_TRUE(c->English2->isChecked()); // only "Hebrew" itself selects Hebrew
    EXPECT_EQ(c->Language->bytes(), "E");
    EXPECT_TRUE(c->Autocorrect1->isChecked()); // a word reads as the default, on
    EXPECT_TRUE(c->SaveWindowSettings1->isChecked());
    EXPECT_FALSE(c->AutosaveOption1->isChecked());
    EXPECT_TRUE(c->AutosaveFavourites1->isChecked());
    EXPECT_EQ(c->JustLen->text(), u"7 "_s); // quotes dropped, the blank inside kept
    EXPECT_EQ(c->JustifyLength1->text(), u"&Justify Length   [7 ]"_s);
    EXPECT_EQ(c->Inifont->text(), u"FreeMono"_s); // as the installed font spells it
    EXPECT_EQ(c->Edit1->font().pointSize(), 16);
    EXPECT_EQ(w->pos().x(), 40);
    EXPECT_EQ(w->pos().y(), 179); // missing: the default
    EXPECT_EQ(w->size(), QSize(600, 300));
    EXPECT_TRUE(messagesAtStartup.empty());
    EXPECT_EQ(readAll(configFile("ZEMBA.INI")), content); // autosave off: nothing written
}

// Every key away from its default, in its own section; every other section holds the same
// keys at their defaults, so a key read from the wrong place shows. Read at start, saved, and
// read again from what was saved.
TEST_F(OptionsFileTest, EveryOptionComesBackFromItsOwnSection) {
    // Each section's keys at their defaults, and away from them.
    const QByteArray options = "Autosave Options=1\r\nAutosave Favourites=1\r\n"
                               "Save Window Settings=0\r\n",
                     optionsSet = "Autosave Options=0\r\nAutosave Favourites=0\r\n"
                                  "Save Window Settings=1\r\n",
                     editor = "Justify=72\r\nFont=Web Hebrew Monospace\r\nFontSize=12\r\n"
                              "Keyboard=Hebrew\r\nLanguage=Hebrew\r\nAutocorrect=1\r\n",
                     editorSet = "Justify=40\r\nFont=Web Hebrew Serif\r\nFontSize=16\r\n"
                                 "Keyboard=English\r\nLanguage=English\r\nAutocorrect=0\r\n",
                     windows = "Winleft=147\r\nWintop=179\r\nWinwidth=521\r\nWinheight=279\r\n",
                     windowsSet = "Winleft=200\r\nWintop=150\r\nWinwidth=600\r\nWinheight=300\r\n";
    const QByteArray content = "[Options]\r\n" + optionsSet + editor + windows + "[Editor]\r\n" +
                               options + editorSet + windows + "[Windows]\r\n" + options + editor +
                               windowsSet;
    const auto expectEveryOption = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(c->AutosaveOption1->isChecked());
        EXPECT_FALSE(c->AutosaveFavourites1->isChecked());
        EXPECT_TRUE(c->SaveWindowSettings1->isChecked());
        EXPECT_EQ(c->JustLen->text(), u"40"_s);
        EXPECT_EQ(c->Inifont->text(), u"Web Hebrew Serif"_s);
        EXPECT_EQ(c->Edit1->font().family(), u"Web Hebrew Serif"_s);
        EXPECT_EQ(c->Edit1->font().pointSize(), 16);
        EXPECT_TRUE(c->English1->isChecked());
        EXPECT_TRUE(c->English2->isChecked());
        EXPECT_FALSE(c->Autocorrect1->isChecked());
        EXPECT_EQ(w->pos(), QPoint(200, 150));
        EXPECT_EQ(w->size(), QSize(600, 300));
        EXPECT_TRUE(messagesAtStartup.empty());
    };
    restartWith(content);
    expectEveryOption("read at start");
    // The options saved afresh: each key once, in its own section, read back the same.
    QFile::remove(configFile("ZEMBA.INI"));
    c->Save1->trigger();
    const QByteArray saved = readAll(configFile("ZEMBA.INI"));
    ASSERT_FALSE(saved.isEmpty());
    restartWith(saved);
    expectEveryOption("read from what was saved");
}

TEST_F(OptionsFileTest, OddValues) {
    restartWith("[Editor]\r\nFont=\r\nFontSize=13\r\nJustify=7 \r\nAutocorrect=0\r\n"
                "[Options]\r\nSave Window Settings=0\r\nAutosave Options=0\r\n"
                "[Windows]\r\nWinleft=-2147483648\r\nWinwidth=99999999\r\n");
    // An empty font name is no font to look for; size 13 is not offered, so its empty
    // choice fails to convert and start-up ends there.
    ASSERT_EQ(messagesAtStartup.size(), 1u);
    EXPECT_EQ(messagesAtStartup[0].kind, MessageKind::Error);
    EXPECT_EQ(messagesAtStartup[0].text, u"'' is not a valid integer value."_s);
    EXPECT_EQ(c->Inifont->text(), u""_s);
    EXPECT_EQ(c->JustLen->text(), u"7"_s); // blanks around a value are not read
    EXPECT_FALSE(c->Autocorrect1->isChecked());
    EXPECT_EQ(c->FontSize->currentIndex(), -1);
    EXPECT_EQ(w->size(), QSize(513, 229 + w->menuBar()->height())); // window keys ignored
}

TEST_F(OptionsFileTest, HostileFilesNeverStopTheStart) {
    QByteArray junk;
    for (int i = 0; i < (1 << 20); ++i) junk += static_cast<char>((i * 2654435761u) >> 24);
    // (An empty file, not a null array, which would mean no file at all.)
    for (const QByteArray& content :
         {junk, QByteArray("\0\0\0[Editor]\0Keyboard=English\r", 30), QByteArray(""),
          QByteArray("[Options]\r\nSave Window Settings=1\r\n[Windows]\r\nWinleft=2147483647\r\n"
                     "Wintop=-2147483648\r\nWinwidth=-5\r\nWinheight=2147483647\r\n"),
          QByteArray("[Editor]\r\nJustify=") + QByteArray(100000, '9') + "\r\n"}) {
        restartWith(content);
        EXPECT_TRUE(w->isVisible());
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        EXPECT_LE(w->width(), std::max(desktop.width(), 600));
        EXPECT_LE(w->height(), std::max(desktop.height(), 600));
        EXPECT_LE(c->JustLen->text().size(), 1023);
    }
}

TEST_F(OptionsFileTest, BytesComeBackAsRead) {
    // A byte-order mark from an editor is passed over and not written back; a value that is
    // no UTF-8 is saved as the bytes it was.
    restartWith("\xEF\xBB\xBF[Editor]\r\nKeyboard=English\r\nFontSize=1\xE9"
                "2\r\n"
                "[Options]\r\nAutosave Options=0\r\n");
    EXPECT_TRUE(c->English1->isChecked());
    EXPECT_EQ(c->IniSize->text(), QString::fromLatin1("1\xE9"
                                                      "2"));
    c->Save1->trigger();
    EXPECT_TRUE(messages.empty());
    const QByteArray saved = readAll(configFile("ZEMBA.INI"));
    EXPECT_TRUE(saved.startsWith("[Editor]\r\nKeyboard=English\r\nFontSize=1\xE9"
                                 "2\r\n"))
        << saved.toStdString();
}

TEST_F(OptionsFileTest, WindowBoundsFromTheFileKeepAUsableSize) {
    restartWith("[Options]\r\nSave Window Settings=1\r\n[Windows]\r\nWinleft=10\r\nWintop=10\r\n"
                "Winwidth=0\r\nWinheight=-5\r\n");
    EXPECT_EQ(w->size(), QSize(kMinWindowWidth, kMinWindowHeight));
    EXPECT_EQ(w->pos(), QPoint(10, 10));
}

TEST_F(OptionsFileTest, AFileTooLargeIsReportedAndNeverWrittenOver) {
    const QByteArray big = "[Editor]\r\nKeyboard=English\r\n" + QByteArray(5 << 20, ';');
    restartWith(big);
    const QString path = configFile("ZEMBA.INI");
    ASSERT_FALSE(messagesAtStartup.empty());
    EXPECT_EQ(messagesAtStartup[0].text,
              u"Cannot open file "_s + path +
                  u": it is larger than 4 MB. The default options are used, and the file is kept "
                  "as it is."_s);
    EXPECT_TRUE(c->Hebrew1->isChecked()); // the defaults
    c->Save1->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"Unable to write to "_s + path + u": it is larger than 4 MB."_s);
    EXPECT_EQ(readAll(path), big);
}

// A file the program writes is one the next start reads: a save that would pass the read
// limit is refused, and the file there stays readable.
TEST_F(OptionsFileTest, ASaveThatWouldPassTheReadLimitIsRefused) {
    QByteArray junk = "[Editor]\r\nKeyboard=English\r\n";
    junk += QByteArray((4 << 20) - junk.size() - 20, ';');
    restartWith(junk);
    const QString path = configFile("ZEMBA.INI");
    const QString refused = u"Unable to write to "_s + path +
                            u": it would be larger than 4 MB, more than the next start reads; "
                            "the file is kept as it is."_s;
    EXPECT_TRUE(c->English1->isChecked()); // read
    c->Save1->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, refused);
    EXPECT_EQ(readAll(path), junk);
    restartWith(junk); // still read at the next start
    EXPECT_TRUE(c->English1->isChecked());
}

TEST_F(FirstRunTest, AFolderThatCannotBeWrittenIsReportedAndNothingElseChanges) {
    // A file where the configuration folder should be: nothing can be saved there.
    QDir(config.path()).removeRecursively();
    QDir().mkpath(config.path());
    writeAll(config.path() + u"/zemba"_s, "not a folder");
    c->Save1->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"Unable to write to "_s + c->IniFile->text() + u"."_s);
    c->Autocorrect1->trigger(); // autosave on: reported again, the check stays flipped
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_FALSE(c->Autocorrect1->isChecked());

    setLine("phrase", 0);
    c->AddtoFavourites1->trigger();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].text, u"Cannot create file "_s + c->fhand->text() + u"."_s);
    EXPECT_EQ(c->Favorites->count(), 1); // the phrase stays added
}

// Without an absolute XDG_CONFIG_HOME and without HOME there is nowhere to keep files: said
// once at start-up, and nothing is saved anywhere (no folder relative to the working folder,
// none at the root).
TEST(NoConfigurationFolder, SaidOnceAndNothingSaved) {
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME"), home = qgetenv("HOME");
    const bool hadHome = qEnvironmentVariableIsSet("HOME");
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    qputenv("XDG_CONFIG_HOME", "relative/config");
    qunsetenv("HOME");
    const bool rootConfig = QFileInfo::exists(u"/.config/zemba"_s);
    HeardMessages heard;
    const std::vector<QString>& messages = heard.texts;
    {
        THMain window;
        window.show();
        MainControls c(&window);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].startsWith(u"There is no folder to keep"_s))
            << messages[0].toStdString();
        EXPECT_TRUE(c.IniFile->text().isEmpty());
        c.Save1->trigger();
        c.AddtoFavourites1->trigger();
        c.SaveFavourites1->trigger();
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(c.Favorites->count(), 1); // the list works all the same
    }
    EXPECT_TRUE(QDir(cwd.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(QFileInfo::exists(u"/.config/zemba"_s), rootConfig);
    QDir::setCurrent(before);
    qputenv("XDG_CONFIG_HOME", xdg);
    if (hadHome) qputenv("HOME", home);
}

// Configuration folders whose names the toolkit cannot hold as text: the bytes of
// XDG_CONFIG_HOME are used as they are (a name that is not UTF-8, a path longer than the
// system takes in one call), and a name longer than the system allows is said once, shortened.
namespace {

// True when the file at `path` exists, reached a name at a time as the program does.
bool existsByBytes(const std::string& path) {
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t i = 1;
    while (fd >= 0 && i < path.size()) {
        const std::size_t end = std::min(path.find('/', i), path.size());
        const int next = ::openat(fd, path.substr(i, end - i).c_str(), O_PATH | O_CLOEXEC);
        ::close(fd);
        fd = next;
        i = end + 1;
    }
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

// Removes what is in the folder `fd` (closed after), a name at a time: the toolkit's own
// removal can neither name these folders nor reach so deep.
void removeContents(int fd) {
    DIR* dir = ::fdopendir(fd);
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir))
        if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
            names.emplace_back(e->d_name);
    for (const std::string& name : names) {
        const int inner = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (inner >= 0) {
            removeContents(inner);
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

} // namespace

TEST(OddConfigurationFolders, UsedByteForByteOrSaidOnce) {
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    std::string deep;
    for (int i = 0; i < 20; ++i) deep += "/" + std::string(240, 'd'); // 4,800 bytes in all
    const struct {
        const char* what;
        std::string below; // the folder, below a fresh temporary folder
        bool saves;
    } cases[] = {
        {"a name that is not UTF-8", "/caf\xE9", true},
        {"a path longer than the system takes at once", deep, true},
        {"a name longer than the system allows", "/" + std::string(300, 'n'), false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        QTemporaryDir base;
        const std::string folder = QFile::encodeName(base.path()).toStdString() + k.below;
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder));
        HeardMessages heard;
        const std::vector<QString>& messages = heard.texts;
        {
            THMain window;
            window.show();
            MainControls c(&window);
            c.Autocorrect1->trigger(); // off: a value only a saved file brings back
            c.Save1->trigger();
            c.Edit1->setText("\xF9\xEC\xE5\xED");
            c.AddtoFavourites1->trigger();
        }
        if (k.saves) {
            EXPECT_TRUE(messages.empty()) << messages[0].toStdString();
            EXPECT_TRUE(existsByBytes(folder + "/zemba/ZEMBA.INI"));
            EXPECT_TRUE(existsByBytes(folder + "/zemba/ZEMBA.FAV"));
            THMain again; // and reads them back
            MainControls c(&again);
            EXPECT_FALSE(c.Autocorrect1->isChecked());
            EXPECT_EQ(c.Favorites->count(), 1);
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].contains(u"longer than the system allows"_s));
            EXPECT_TRUE(messages[0].contains(QChar(0x2026))); // the path shortened
            EXPECT_LT(messages[0].size(), 250);
        }
        // Nothing else was made: the folder's first name as it is, or nothing at all.
        std::vector<std::string> made;
        if (DIR* dir = ::opendir(QFile::encodeName(base.path()).constData())) {
            while (const dirent* e = ::readdir(dir))
                if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
                    made.emplace_back(e->d_name);
            ::closedir(dir);
        }
        const std::string first = k.below.substr(1, k.below.find('/', 1) - 1);
        EXPECT_EQ(made, k.saves ? std::vector<std::string>{first} : std::vector<std::string>{});
        removeContents(::open(QFile::encodeName(base.path()).constData(), O_RDONLY | O_DIRECTORY));
    }
    qputenv("XDG_CONFIG_HOME", xdg);
}

// ---------------------------------------------------------------- favourite phrases

class FavouritesTest : public MainWindowTest {
protected:
    QByteArray favourites = "a\r\n\r\n\xF9\xEC\xE5\xED";
    void writeConfiguration() override { writeAll(configFile("ZEMBA.FAV"), favourites); }
    QByteArray file() const { return readAll(configFile("ZEMBA.FAV")); }
};

TEST_F(FavouritesTest, LoadedAtStartWithTheFirstSelected) {
    EXPECT_EQ(c->Favorites->phrases(), (QList<QByteArray>{"a", "", "\xF9\xEC\xE5\xED"}));
    EXPECT_EQ(c->Favorites->currentIndex(), 0);
    EXPECT_EQ(file(), favourites); // reading writes nothing
    c->SaveFavourites1->trigger();
    EXPECT_EQ(file(), "a\r\n\r\n\xF9\xEC\xE5\xED\r\n");
}

TEST_F(FavouritesTest, TheOpenedListShowsThePhrasesAndPicksOne) {
    c->Favorites->showPopup();
    QAbstractItemView* list = c->Favorites->view();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(list->model()->index(2, 0).data().toString(),
              QString::fromLatin1("\xF9\xEC\xE5\xED"));
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(c->Favorites->currentIndex(), 2);
    EXPECT_EQ(c->Favorites->phrase(2), "\xF9\xEC\xE5\xED");
}

// A long list: the keys move through it as through any list, a page at a time too, and a line
// far down is chosen with the mouse where it shows.
TEST_F(FavouritesTest, ALongListIsWalkedWithTheKeysAndTheMouse) {
    const int n = 100000;
    QByteArray many;
    for (int i = 0; i < n; ++i) many += QByteArray::number(i) + "\r\n";
    favourites = many;
    TearDown();
    SetUp();
    ASSERT_EQ(c->Favorites->count(), n);
    ByteComboBox* box = c->Favorites;
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    const int page = list->viewport()->height() / list->visualRect(list->currentIndex()).height();
    ASSERT_GT(page, 2);
    struct Step {
        Qt::Key key;
        int row;
    };
    for (const Step step : {Step{Qt::Key_Down, 1},
                            {Qt::Key_End, n - 1},
                            {Qt::Key_Up, n - 2},
                            {Qt::Key_PageUp, n - 2 - (page - 1)},
                            {Qt::Key_Home, 0},
                            {Qt::Key_PageDown, page - 1}}) {
        QTest::keyClick(list, step.key);
        const QModelIndex now = list->currentIndex();
        ASSERT_EQ(now.row(), step.row) << QTest::toString(step.key);
        // The line is in sight, and the pointer there finds it.
        const QRect at = list->visualRect(now);
        EXPECT_TRUE(list->viewport()->rect().contains(at)) << QTest::toString(step.key);
        EXPECT_EQ(list->indexAt(at.center()), now);
    }
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(chooseByMouse(box, 76543));
    EXPECT_EQ(box->phrase(box->currentIndex()), "76543");
    // The list shortened under the view: what was past its end is gone from it.
    box->setCurrentIndex(n - 1);
    c->DeleteFavourite1->trigger();
    box->showPopup();
    list->scrollToBottom();
    const QModelIndex last = list->indexAt(QPoint(1, list->viewport()->height() - 1));
    EXPECT_EQ(last.row(), n - 2);
}

// Typing a phrase's first letters finds it as the toolkit's own search of the shown text
// would: by letters whose case folds alike, from the given line on and round again.
TEST(PhraseModel, TheTypedSearchFindsWhatTheShownTextsSearchFinds) {
    PhraseModel model;
    PhraseRun run;
    for (const char* p : {"abc", "\xE9\xF9", "", "Abd", "\xB5x", "\xC9z", "ab"}) run.append(p);
    model.setPhrases(std::move(run));
    const QString typed[] = {u"a"_s, u"AB"_s,     u"abd"_s, u"\u00C9"_s, u"\u00E9\u00F9"_s,
                             u"Μ"_s, u"\u05E9"_s, u"zz"_s,  u""_s,       u"abcd"_s};
    for (const QString& t : typed)
        for (int from = 0; from < model.rowCount(); ++from) {
            const QModelIndex start = model.index(from);
            EXPECT_EQ(model.match(start, Qt::DisplayRole, t),
                      model.QAbstractListModel::match(start, Qt::DisplayRole, t))
                << t.toStdString() << " from " << from;
        }
}

TEST_F(FavouritesTest, AddAndDelete) {
    setLine("\xE0\xE1", 0);
    c->Favorites->setCurrentIndex(1);
    c->AddtoFavourites1->trigger();
    EXPECT_EQ(c->Favorites->count(), 4);
    EXPECT_EQ(c->Favorites->currentIndex(), 1); // the selection stays
    EXPECT_EQ(file(), "a\r\n\r\n\xF9\xEC\xE5\xED\r\n\xE0\xE1\r\n");
    setLine({}, 0);
    c->AddtoFavourites1->trigger(); // an empty phrase too
    c->AddtoFavourites1->trigger(); // and a repeated one
    EXPECT_EQ(c->Favorites->count(), 6);
    c->Favorites->setCurrentIndex(2);
    c->DeleteFavourite1->trigger();
    EXPECT_EQ(c->Favorites->phrases(), (QList<QByteArray>{"a", "", "\xE0\xE1", "", ""}));
    EXPECT_EQ(c->Favorites->currentIndex(), 0); // the first, not a neighbour
    EXPECT_EQ(file(), "a\r\n\r\n\xE0\xE1\r\n\r\n\r\n");

    // Autosave off: the list changes, the file waits for Save Favourites.
    c->AutosaveFavourites1->trigger();
    c->DeleteFavourite1->trigger();
    EXPECT_EQ(file(), "a\r\n\r\n\xE0\xE1\r\n\r\n\r\n");
    c->SaveFavourites1->trigger();
    EXPECT_EQ(file(), "\r\n\xE0\xE1\r\n\r\n\r\n");
}

TEST_F(FavouritesTest, TooLongAPhraseIsRefused) {
    setLine(QByteArray(4096, 'x'), 0);
    c->AddtoFavourites1->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"Unable to insert a line."_s);
    EXPECT_EQ(c->Favorites->count(), 3);
    setLine(QByteArray(4095, 'x'), 0);
    c->AddtoFavourites1->trigger();
    EXPECT_EQ(c->Favorites->count(), 4);
}

// The list stays within what the next start reads: once a phrase would make the file pass
// 32 MB, Add refuses it and the file stays as it was.
TEST_F(FavouritesTest, AddStopsAtTheFileLimit) {
    const QByteArray line = QByteArray(4094, 'x') + "\r\n"; // 4096 bytes a line
    QByteArray full;
    for (int i = 0; i < (32 << 20) / 4096; ++i) full += line;
    favourites = full;
    TearDown();
    SetUp();
    ASSERT_EQ(c->Favorites->count(), 8192);
    for (const QByteArray& phrase : {QByteArray("ab"), QByteArray()}) {
        messages.clear();
        setLine(phrase, 0);
        c->AddtoFavourites1->trigger();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text,
                  u"Unable to insert a line: the favourites file would be larger than 32 MB."_s);
    }
    EXPECT_EQ(c->Favorites->count(), 8192);
    EXPECT_EQ(file(), full);
    c->DeleteFavourite1->trigger(); // room again
    setLine("ab", 0);
    c->AddtoFavourites1->trigger();
    EXPECT_EQ(c->Favorites->count(), 8192);
    EXPECT_EQ(file().size(), full.size() - 4096 + 4);
}

// Two instances on one folder: each keeps what the other added, and what one deleted goes.
TEST_F(FavouritesTest, TwoInstancesKeepEachOthersPhrases) {
    auto other = std::make_unique<THMain>();
    MainControls o(other.get());
    setLine("x", 0);
    c->AddtoFavourites1->trigger();
    o.Edit1->setText("y");
    o.AddtoFavourites1->trigger();
    EXPECT_EQ(file(), "a\r\n\r\n\xF9\xEC\xE5\xED\r\nx\r\ny\r\n");
    EXPECT_EQ(o.Favorites->phrases(), (QList<QByteArray>{"a", "", "\xF9\xEC\xE5\xED", "x", "y"}));
    // This one deletes "a" (selected): the other's "y" stays, and this list shows it.
    c->DeleteFavourite1->trigger();
    EXPECT_EQ(file(), "\r\n\xF9\xEC\xE5\xED\r\nx\r\ny\r\n");
    EXPECT_EQ(c->Favorites->phrases(), (QList<QByteArray>{"", "\xF9\xEC\xE5\xED", "x", "y"}));
    // The other deletes "x" with autosave off, then saves: both deletions hold.
    o.AutosaveFavourites1->trigger();
    o.Favorites->setCurrentIndex(3);
    o.DeleteFavourite1->trigger();
    o.SaveFavourites1->trigger();
    EXPECT_EQ(file(), "\r\n\xF9\xEC\xE5\xED\r\ny\r\n");
    EXPECT_TRUE(messages.empty());
}

// A favourites file that could not be read in full is never written over: what it holds
// would be lost.
class UnreadFavouritesTest : public MainWindowTest {
protected:
    QByteArray content;
    void writeConfiguration() override {
        QFile::remove(configFile("ZEMBA.FAV"));
        if (content.isNull()) {
            // A link to itself: there, but it cannot be opened.
            QDir().mkpath(config.path() + u"/zemba"_s);
            ASSERT_TRUE(QFile::link(configFile("ZEMBA.FAV"), configFile("ZEMBA.FAV")));
        } else {
            writeAll(configFile("ZEMBA.FAV"), content);
        }
    }
    std::vector<Message> startupErrors() const {
        std::vector<Message> errors;
        for (const Message& m : messagesAtStartup)
            if (!m.text.endsWith(u" not found"_s)) errors.push_back(m);
        return errors;
    }
    void expectKept(const QString& why) {
        const QString refused = u"Cannot create file "_s + c->fhand->text() + u": "_s + why +
                                u", so it is kept as it is."_s;
        setLine("new", 0);
        for (QAction* save : {c->AddtoFavourites1, c->DeleteFavourite1, c->SaveFavourites1}) {
            messages.clear();
            save->trigger();
            ASSERT_EQ(messages.size(), 1u) << save->objectName().toStdString();
            EXPECT_EQ(messages[0].text, refused);
        }
    }
};

TEST_F(UnreadFavouritesTest, OneThatCannotBeOpened) {
    ASSERT_EQ(startupErrors().size(), 1u);
    EXPECT_EQ(startupErrors()[0].text, u"Cannot open file "_s + c->fhand->text() + u"."_s);
    expectKept(u"it could not be read at start-up"_s);
    EXPECT_EQ(QFileInfo(configFile("ZEMBA.FAV")).symLinkTarget(), configFile("ZEMBA.FAV"));
}

TEST_F(UnreadFavouritesTest, OneWithLinesTooLongForTheList) {
    content = "a\r\n" + QByteArray(4096, 'x') + "\r\nb\r\n";
    TearDown();
    SetUp();
    EXPECT_EQ(c->Favorites->phrases(), (QList<QByteArray>{"a", "b"}));
    ASSERT_EQ(startupErrors().size(), 1u);
    EXPECT_EQ(startupErrors()[0].text,
              u"Unable to insert a line: line 2 of "_s + c->fhand->text() +
                  u" is longer than 4095 bytes. The list leaves it out, and the file is kept as "
                  "it is."_s);
    expectKept(u"it holds lines longer than the list takes"_s);
    EXPECT_EQ(readAll(configFile("ZEMBA.FAV")), content);
}

TEST_F(FavouritesTest, PasteFavGoesThroughTheClipboard) {
    useEnglishLanguage();
    c->Favorites->setCurrentIndex(2);
    setLine("xy", 1);
    c->PasteFav->click();
    EXPECT_EQ(line(), "x\xF9\xEC\xE5\xEEy"); // as stored; the mem is no longer last
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(u"text/plain;charset=ISO-8859-8"_s),
              "\xF9\xEC\xE5\xED");
    EXPECT_TRUE(c->Edit1->hasFocus());

    // An empty phrase inserts nothing and leaves the clipboard as it was.
    QGuiApplication::clipboard()->setText(u"before"_s);
    c->Favorites->setCurrentIndex(1);
    setLine("xy", 1);
    c->PasteFav->click();
    EXPECT_EQ(line(), "xy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);
}

class NoFavouritesTest : public MainWindowTest {};

TEST_F(NoFavouritesTest, AnEmptyListAndItsEdges) {
    EXPECT_EQ(c->Favorites->count(), 0);
    EXPECT_EQ(c->Favorites->currentIndex(), -1);
    c->DeleteFavourite1->trigger(); // removes nothing, writes an empty file
    EXPECT_EQ(readAll(configFile("ZEMBA.FAV")), "");
    setLine("\xE0", 0);
    c->AddtoFavourites1->trigger();
    EXPECT_EQ(c->Favorites->count(), 1);
    EXPECT_EQ(c->Favorites->currentIndex(), -1); // nothing selected yet
    c->DeleteFavourite1->trigger();              // removes nothing, selects the phrase
    EXPECT_EQ(c->Favorites->count(), 1);
    EXPECT_EQ(c->Favorites->currentIndex(), 0);
}

TEST_F(FavouritesTest, PickingAPhraseGivesTheFieldTheFocus) {
    c->Favorites->setFocus();
    c->Favorites->activated(1);
    EXPECT_TRUE(c->Edit1->hasFocus());
    EXPECT_EQ(line(), QByteArray("\xFA\xE9\xF8\xE1\xF2")); // nothing pasted
}

// ---------------------------------------------------------------- what a save may touch

namespace {

// The names in a folder, sorted.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// A save writes its own file and takes the lock beside it, and does nothing else: the user's
// files beside the two files stay as they are, whatever their names, and so do those beside
// the file a link leads to.
class UserFilesTest : public MainWindowTest {
protected:
    QTemporaryDir elsewhere;
    QString notes() const { return elsewhere.path() + u"/notes.txt"_s; }
    QString dir() const { return config.path() + u"/zemba/"_s; }
    QStringList theirs() const {
        return {dir() + u"ZEMBA.FAV.backup"_s, dir() + u"ZEMBA.INI.old123"_s,
                dir() + u"ZEMBA.FAV.abcdef"_s, dir() + u"ZEMBA.INI.a1B2c3"_s,
                dir() + u"ZEMBA.INI.lock"_s, // a lock's name: locked, never written
                notes() + u".backup"_s,        notes() + u".2026v1"_s};
    }
    void writeConfiguration() override {
        writeAll(notes(), "a\r\n");
        ASSERT_TRUE(QDir().mkpath(dir()));
        ASSERT_TRUE(QFile::link(notes(), configFile("ZEMBA.FAV")));
        for (const QString& f : theirs()) writeAll(f, "the user's own " + f.toUtf8());
    }
};

TEST_F(UserFilesTest, NoSaveTouchesThem) {
    c->Save1->trigger();
    c->Autocorrect1->trigger(); // an autosave
    setLine("b", 0);
    c->AddtoFavourites1->trigger();
    c->DeleteFavourite1->trigger();
    c->SaveFavourites1->trigger();
    EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
    for (const QString& f : theirs())
        EXPECT_EQ(readAll(f), "the user's own " + f.toUtf8()) << f.toStdString();
    // The link still leads where it did, and what it leads to holds the list.
    EXPECT_EQ(QFileInfo(configFile("ZEMBA.FAV")).symLinkTarget(), notes());
    EXPECT_EQ(readAll(notes()), "b\r\n");
    // The only files made: the options file, and the lock beside the file the link leads to.
    QStringList here = {u"ZEMBA.FAV"_s, u"ZEMBA.INI"_s},
                there = {u"notes.txt"_s, u"notes.txt.lock"_s};
    for (const QString& f : theirs())
        (f.startsWith(dir()) ? here : there) << QFileInfo(f).fileName();
    here.sort();
    there.sort();
    EXPECT_EQ(namesIn(dir()), here);
    EXPECT_EQ(namesIn(elsewhere.path()), there);
}

// Folders the program makes are its user's alone (0700), and so is a file it makes (0600),
// whatever the umask; a folder or a file that was there keeps its mode.
TEST(FileModes, MadeForTheUserAloneAndKeptWhereTheyWere) {
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir base;
    const QString top = base.path() + u"/home"_s, folder = top + u"/config/zemba"_s;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(top + u"/config"_s));
    const mode_t umask = ::umask(0); // the laxest there is
    HeardMessages heard;
    {
        THMain window;
        window.show(); // the options are saved as the window shows
        MainControls c(&window);
        c.AddtoFavourites1->trigger();
    }
    EXPECT_TRUE(heard.texts.empty()) << heard.texts[0].toStdString();
    for (const QString& made : {top, top + u"/config"_s, folder})
        EXPECT_EQ(modeOf(made), 0700u) << made.toStdString();
    for (const char* name : {"ZEMBA.INI", "ZEMBA.FAV", "ZEMBA.FAV.lock", "ZEMBA.INI.lock"})
        EXPECT_EQ(modeOf(folder + u"/"_s + QLatin1String(name)), 0600u) << name;

    // Modes the user gave are kept through the saves that replace the files.
    ::chmod(QFile::encodeName(folder).constData(), 0750);
    ::chmod(QFile::encodeName(folder + u"/ZEMBA.FAV"_s).constData(), 0640);
    {
        THMain window;
        MainControls c(&window);
        c.AddtoFavourites1->trigger();
        EXPECT_EQ(c.Favorites->count(), 2);
    }
    EXPECT_EQ(modeOf(folder), 0750u);
    EXPECT_EQ(modeOf(folder + u"/ZEMBA.FAV"_s), 0640u);
    ::umask(umask);
    qputenv("XDG_CONFIG_HOME", xdg);
}

// A configuration folder that other users may change: said once at start-up, and no link in it
// is followed, for reading or for saving, so no file a link leads to is read or written. The
// files themselves are saved as usual.
TEST(UnsafeConfigurationFolder, SaidOnceAndNoLinkFollowed) {
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner; // -1: the user's own
    } cases[] = {{"writable by its group", 0770, uid_t(-1)},
                 {"writable by others", 0703, uid_t(-1)},
                 {"another user's", 0755, 65534}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        QTemporaryDir base;
        const QString folder = base.path() + u"/zemba"_s, mine = base.path() + u"/mine"_s;
        writeAll(mine + u"/notes.txt"_s, "secret\r\n");
        writeAll(mine + u"/options.ini"_s, "[Editor]\r\nKeyboard=English\r\n");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::link(mine + u"/notes.txt"_s, folder + u"/ZEMBA.FAV"_s));
        ASSERT_TRUE(QFile::link(mine + u"/options.ini"_s, folder + u"/ZEMBA.INI"_s));
        ::chmod(QFile::encodeName(folder).constData(), k.mode);
        if (k.owner != uid_t(-1) &&
            ::chown(QFile::encodeName(folder).constData(), k.owner, gid_t(-1)) != 0)
            continue; // only root gives a folder away
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(base.path()));
        for (const bool links : {true, false}) {
            HeardMessages heard;
            {
                THMain window;
                window.show();
                MainControls c(&window);
                EXPECT_FALSE(c.English1->isChecked()); // the linked options were not read
                EXPECT_EQ(c.Favorites->count(), 0);
                c.Save1->trigger();
                c.AddtoFavourites1->trigger();
                EXPECT_EQ(c.Favorites->count(), 1);
            }
            const auto said = [&](const QString& part) {
                return std::count_if(heard.texts.begin(), heard.texts.end(),
                                     [&](const QString& t) { return t.contains(part); });
            };
            EXPECT_EQ(said(u"is not safe"_s), 1);
            EXPECT_EQ(said(u"link in a folder that other users may change"_s) > 0, links);
            EXPECT_EQ(readAll(mine + u"/notes.txt"_s), "secret\r\n");
            EXPECT_EQ(readAll(mine + u"/options.ini"_s), "[Editor]\r\nKeyboard=English\r\n");
            EXPECT_EQ(QFileInfo(folder + u"/ZEMBA.FAV"_s).isSymLink(), links);
            if (!links) {
                EXPECT_EQ(readAll(folder + u"/ZEMBA.FAV"_s), "\xFA\xE9\xF8\xE1\xF2\r\n");
            }
            // Without the links the files are saved in the folder itself.
            QFile::remove(folder + u"/ZEMBA.FAV"_s);
            QFile::remove(folder + u"/ZEMBA.INI"_s);
        }
        ::chown(QFile::encodeName(folder).constData(), ::getuid(), gid_t(-1));
    }
    qputenv("XDG_CONFIG_HOME", xdg);
}

// A save waits for another program's save of the same file, at most a second: then it says
// so, and nothing is lost. The list keeps the phrase, the file stays as it was, and the next
// save writes both.
TEST_F(FavouritesTest, ASaveWaitsForAnotherSavesLockAndThenGivesUp) {
    const auto lock = [this](const char* name) {
        const int fd = ::open(QFile::encodeName(configFile(name)).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        return fd;
    };
    int fav = lock("ZEMBA.FAV.lock"), ini = lock("ZEMBA.INI.lock");
    setLine("x", 0);
    c->AddtoFavourites1->trigger();
    c->Save1->trigger();
    ASSERT_EQ(messages.size(), 2u);
    const QString busy =
        u": another program is saving it; the file is kept as it is, and this one's changes "
        "are saved with the next save."_s;
    EXPECT_EQ(messages[0].text, u"Cannot create file "_s + c->fhand->text() + busy);
    EXPECT_EQ(messages[1].text, u"Unable to write to "_s + c->IniFile->text() + busy);
    EXPECT_EQ(c->Favorites->count(), 4);
    EXPECT_EQ(file(), favourites);
    // A lock let go within the wait is waited for.
    std::thread release([&] {
        QThread::msleep(200);
        ::close(fav);
        ::close(ini);
    });
    setLine("y", 0);
    c->AddtoFavourites1->trigger();
    c->Save1->trigger();
    release.join();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(file(), "a\r\n\r\n\xF9\xEC\xE5\xED\r\nx\r\ny\r\n");
}

// ---------------------------------------------------------------- the justify-width dialog

class JustifyDialogTest : public MainWindowTest {
protected:
    // Opens the dialog, lets `act` work on it and its controls while it runs, and returns when
    // it has closed.
    void useDialog(const std::function<void(TSetOptions*, const SetOptionsControls&)>& act) {
        bool acted = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TSetOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            act(d, SetOptionsControls(d));
            acted = true;
            if (d->isVisible()) d->reject(); // a case that leaves it open ends here
        });
        c->JustifyLength1->trigger();
        EXPECT_TRUE(acted);
    }
};

TEST_F(JustifyDialogTest, HandsBackTwoCharacters) {
    struct Case {
        QByteArray before;
        std::function<void(TwoDigitField*)> typing;
        QByteArray after;
    };
    const auto keys = [](std::initializer_list<Qt::Key> keyList) {
        return [list = std::vector<Qt::Key>(keyList)](TwoDigitField* f) {
            f->setFocus();
            f->setCursorPosition(0);
            for (Qt::Key k : list) QTest::keyClick(f, k);
        };
    };
    const Case cases[] = {
        {"72", keys({}), "72"},
        {"123", keys({}), "12"},
        {"7", keys({}), "7 "},
        {"ab", keys({}), "ab"}, // no check on what the characters are
        {"72", keys({Qt::Key_9}), "92"},
        {"72", keys({Qt::Key_Delete, Qt::Key_Right, Qt::Key_Delete}), "  "},
        {"72", keys({Qt::Key_Delete, Qt::Key_Right, Qt::Key_Delete, Qt::Key_Home, Qt::Key_7}),
         "7 "},
        {"72", keys({Qt::Key_Delete, Qt::Key_Right, Qt::Key_7}), " 7"},
        {"72",
         [](TwoDigitField* f) {
             f->setFocus();
             QTest::keyClicks(f, u"a- x"_s); // refused with a beep
         },
         "72"},
        {"72", keys({Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace}), "  "},
    };
    for (const auto& row : cases) {
        THMain::setSlotText(c->JustLen, row.before);
        useDialog([&](TSetOptions* d, const SetOptionsControls& dialog) {
            EXPECT_EQ(d->windowTitle(), u"Set Options"_s);
            EXPECT_EQ(d->focusWidget(), dialog.OKBtn);
            row.typing(dialog.JL);
            dialog.OKBtn->click();
        });
        EXPECT_EQ(THMain::slotText(c->JustLen), row.after) << row.before.constData();
        EXPECT_EQ(c->JustifyLength1->text(),
                  u"&Justify Length   ["_s + QString::fromLatin1(row.after) + u"]"_s);
    }
    // The width goes to the options file (Autosave Options is on).
    EXPECT_TRUE(readAll(configFile("ZEMBA.INI")).contains("Justify=  \r\n"));
}

// The keys as a user presses them, from the dialog's opening (the focus on Change; the tab
// order is Change, Ignore, the field).
TEST_F(JustifyDialogTest, EnterAndTabAsAUserPressesThem) {
    using Key = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    struct Case {
        const char* what;
        std::vector<Key> keys;
        QByteArray after; // the width afterwards
    };
    const Case cases[] = {
        {"Enter on Change confirms", {{Qt::Key_Return, none}}, "12"},
        {"Enter on Ignore cancels", {{Qt::Key_Tab, none}, {Qt::Key_Return, none}}, "123"},
        {"Tab to the field types from the left",
         {{Qt::Key_Tab, none},
          {Qt::Key_Tab, none},
          {Qt::Key_9, none},
          {Qt::Key_5, none},
          {Qt::Key_Return, none}},
         "95"},
        {"Shift+Tab to the field too",
         {{Qt::Key_Backtab, shift}, {Qt::Key_4, none}, {Qt::Key_Enter, none}},
         "42"},
        {"Delete blanks the whole selection",
         {{Qt::Key_Backtab, shift},
          {Qt::Key_End, shift},
          {Qt::Key_Delete, none},
          {Qt::Key_Return, none}},
         "  "},
        {"Backspace blanks the selected position",
         {{Qt::Key_Backtab, shift},
          {Qt::Key_Right, shift},
          {Qt::Key_Backspace, none},
          {Qt::Key_Return, none}},
         " 2"},
        {"a digit over a selection",
         {{Qt::Key_Backtab, shift},
          {Qt::Key_End, shift},
          {Qt::Key_8, none},
          {Qt::Key_Return, none}},
         "8 "},
    };
    for (const auto& row : cases) {
        THMain::setSlotText(c->JustLen, "123"); // the field shows "12"
        const QString caption = c->JustifyLength1->text();
        useDialog([&](TSetOptions* d, const SetOptionsControls&) {
            for (const auto& [k, mods] : row.keys) {
                ASSERT_TRUE(d->isVisible()) << row.what;
                QTest::keyClick(d->focusWidget(), k, mods);
            }
            EXPECT_FALSE(d->isVisible()) << row.what;
        });
        EXPECT_EQ(THMain::slotText(c->JustLen), row.after) << row.what;
        EXPECT_EQ(c->JustifyLength1->text(),
                  row.after == "123"
                      ? caption
                      : u"&Justify Length   ["_s + QString::fromLatin1(row.after) + u"]"_s)
            << row.what;
    }
}

TEST_F(JustifyDialogTest, IgnoreEscAndTheCloseBoxChangeNothing) {
    const QByteArray before = readAll(configFile("ZEMBA.INI"));
    useDialog([](TSetOptions*, const SetOptionsControls& dialog) {
        dialog.JL->setFocus();
        QTest::keyClick(dialog.JL, Qt::Key_1);
        dialog.CancelBtn->click();
    });
    useDialog([](TSetOptions* d, const SetOptionsControls& dialog) {
        dialog.JL->setFocus();
        QTest::keyClick(dialog.JL, Qt::Key_1);
        QTest::keyClick(dialog.JL,
                        Qt::Key_Escape); // puts "72" back, the dialog stays
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(dialog.JL->fieldText(), "72");
        QTest::keyClick(dialog.JL,
                        Qt::Key_Escape); // unchanged now: the dialog closes
        EXPECT_FALSE(d->isVisible());
    });
    useDialog([](TSetOptions* d, const SetOptionsControls& dialog) {
        dialog.JL->setFocus();
        QTest::keyClick(dialog.JL, Qt::Key_5);
        d->close();
    });
    EXPECT_EQ(c->JustLen->text(), u"72"_s);
    EXPECT_EQ(readAll(configFile("ZEMBA.INI")), before);
}
