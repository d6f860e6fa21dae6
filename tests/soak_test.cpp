// SPDX-License-Identifier: GPL-3.0-or-later
// A long run of random keys, clicks and commands into the real main window and Mini-edit
// (offscreen), checking as it goes that carets, selections and labels agree with the texts they
// belong to and that the Mini-edit's incrementally kept model equals one built afresh.
//
// ZEMBA_SOAK_EVENTS sets the number of events (50,000 unless set), ZEMBA_SOAK_SEED the seed.
// A failed check prints the event number, the seed and the last events, and exits 1.
#include "Unit2.h"
#include "clipboard.h"
#include "controls.h"
#include "core/inifile.h"
#include "core/miniedit.h"
#include "core/phrasefile.h"
#include "core/webhebrew.h"
#include "errorreport.h"
#include "miniedit/Expand.h"
#include "platform.h"
#include "tests/miniedit_check.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace zemba;
using namespace zemba::testing;

namespace {

constexpr qsizetype kMainLineLimit = 5000;    // the main line is cleared beyond this
// Both limits are tested after an event has run, so one long paste may carry a text past its limit
// before it is cleared.
constexpr std::size_t kMiniEditLimit = 30000; // and the Mini-edit beyond this
// Passing this limit trims the list to half of it, 25 / 2 = 12, so that trimming does not start
// again with the next phrase added.
constexpr int kFavouritesLimit = 25;
constexpr long kExpensiveEvery = 256;

// Messages that reached the user while a window-system event was being handled.
long reportsInsideEvents = 0;

// Thrown by require() and caught in main. The checks run from the Soak methods after an event has
// been delivered, not inside a Qt handler, because Qt does not support exceptions that pass
// through its event dispatch.
struct Failure {
    std::string what;
};

// The caller builds the message before the test is made, so its text must be valid to compute even
// when the check holds.
void require(bool ok, const std::string& what) {
    if (!ok) throw Failure{what};
}

std::string str(const QString& s) {
    return s.toStdString();
}

struct Key {
    Qt::Key key = Qt::Key_unknown;
    QString text;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

// Qt names letter keys by their capitals, so 'a' becomes Key_A with the text "a", and 'A' the same
// key with Shift. Anything outside printable ASCII keeps Key_unknown, and a handler can then go
// only by the text.
Key charKey(char16_t u) {
    Key k;
    k.text = QString(QChar(u));
    if (u >= 'a' && u <= 'z') {
        k.key = Qt::Key(u - 'a' + 'A');
    } else if (u >= 'A' && u <= 'Z') {
        k.key = Qt::Key(u);
        k.mods = Qt::ShiftModifier;
    } else if (u >= 0x20 && u < 0x7F) {
        k.key = Qt::Key(u);
    }
    return k;
}

// Gives "A U+0061" for a small a and "Shift+A U+0041" for a capital. Control characters such as
// the \r of Return are left out, as the key's name already tells them. Only the first UTF-16 unit
// is shown, so the emoji appears as its high surrogate, U+D83D.
std::string describe(const Key& k) {
    std::string s = QKeySequence(k.key | k.mods).toString().toStdString();
    if (!k.text.isEmpty() && k.text.at(0).unicode() >= 0x20) {
        char buf[16];
        std::snprintf(buf, sizeof buf, " U+%04X", unsigned(k.text.at(0).unicode()));
        s += buf;
    }
    return s;
}

class Soak {
public:
    // Keeps references to the windows and to the message counts, all of which must outlive this
    // object. The commands built here capture this and pointers to widgets, so the object must
    // stay where it was built and the widgets must live as long as it does.
    Soak(THMain& w, Ttwind& m, quint64 seed, long events,
         const std::map<std::string, long>& messages)
        : w_(w), m_(m), c_(&w), mc_(&m), rng_(seed), seed_(seed), events_(events),
          messages_(messages) {
        // A character is taken once even if it stands in several tables, so that it is not typed
        // more often than the others.
        for (std::string_view table : {kHc1, kHc2, kHc3})
            for (char c : table)
                if (phonetic_.find(c) == std::string::npos) phonetic_ += c;
        buildCommands();
    }

    // Events are numbered from 1. The texts are trimmed before the checks, so these see the state
    // that the next event starts from, including what a Clear made by keepBounded() left behind.
    void run() {
        const long progressEvery = std::max(1L, events_ / 10);
        for (event_ = 1; event_ <= events_; ++event_) {
            step();
            keepBounded();
            checkCheap();
            if (event_ % kExpensiveEvery == 0) checkExpensive();
            if (events_ >= 100000 && event_ % progressEvery == 0 && event_ < events_) {
                std::printf("soak: %ld events\n", event_);
                std::fflush(stdout);
            }
        }
        // The loop leaves the counter one past the last event. Stepping back makes the notes and a
        // failure in the final checks carry the number of an event that did run.
        --event_;
        note("final checks");
        checkExpensive();
        // grab() paints a window into a pixmap at once, even if no repaint is pending. The cheap
        // checks come again after it because painting might have shown a message.
        w_.grab();
        m_.grab();
        checkCheap();
    }

    long event() const { return event_; }
    void printStatistics() const {
        std::printf("soak: longest main line %lld bytes, longest Mini-edit text %zu bytes "
                    "(%zu lines); bounds reached: main line %ld, Mini-edit %ld, favourites %ld\n",
                    static_cast<long long>(longestLine_), longestMini_, mostLines_, boundMain_,
                    boundMini_, boundFavourites_);
    }
    quint64 seed() const { return seed_; }
    void printRecent() const {
        // Once the ring is full, recentNext_ is the slot of the oldest note, so starting there
        // prints oldest first. Before that, the slots from there on are still empty and are
        // skipped.
        for (std::size_t i = 0; i < recent_.size(); ++i) {
            const std::string& s = recent_[(recentNext_ + i) % recent_.size()];
            if (!s.empty()) std::printf("    %s\n", s.c_str());
        }
    }

private:
    // ------------------------------------------------------------ randomness
    int below(int n) { return static_cast<int>(rng_() % static_cast<quint64>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    // One event may leave several notes, as a resize does with its command name and its size, so
    // the 16 slots can cover fewer than 16 events.
    void note(std::string what) {
        recent_[recentNext_] = std::to_string(event_) + ": " + std::move(what);
        recentNext_ = (recentNext_ + 1) % recent_.size();
    }

    // Adds up the counts, because a text shown a second time raises its count but not the size of
    // the map. Callers compare the sum before and after a command to learn whether it showed a
    // message.
    long messageCount() const {
        long n = 0;
        for (const auto& [text, count] : messages_) n += count;
        return n;
    }

    // ------------------------------------------------------------ keys
    Key randomKey(bool inView) {
        const auto shift = [this] { return chance(30) ? Qt::ShiftModifier : Qt::NoModifier; };
        // One draw is split by rising bounds, so the share of a kind is the gap between its bound
        // and the one before. With r = 58 the test for 57 fails and the one for 61 holds, which
        // gives Delete, a share of 4 in 100.
        const int r = below(100);
        // The cast keeps a byte above 0x7F in the range up to U+00FF. Where char is signed, 0xE0
        // would otherwise be widened to U+FFE0.
        if (r < 28) return charKey(static_cast<unsigned char>(phonetic_[below(phonetic_.size())]));
        if (r < 38) return charKey(static_cast<unsigned char>(kHebkeb[below(kHebkeb.size())]));
        if (r < 43) return charKey(u'0' + below(10));
        if (r < 50) return charKey(u' ');
        if (r < 57) return {Qt::Key_Backspace, QStringLiteral("\b")};
        if (r < 61) return {Qt::Key_Delete, QStringLiteral("\x7f")};
        if (r < 70) {
            // Left and Right must stay first: the main line draws from the first two entries only,
            // the Mini-edit from all four.
            static const Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            return {arrows[below(inView ? 4 : 2)], {}, shift()};
        }
        if (r < 75) {
            Qt::KeyboardModifiers mods = shift();
            if (inView && chance(30)) mods |= Qt::ControlModifier;
            return {chance(50) ? Qt::Key_Home : Qt::Key_End, {}, mods};
        }
        if (r < 80) return {Qt::Key_Return, QStringLiteral("\r")};
        if (r < 86) return charKey(char16_t(0x05D0 + below(27))); // a Hebrew layout's letters
        if (r < 89) {
            // Characters with no 8-bit form: a point, a euro sign, Cyrillic, CJK, an emoji.
            static const char16_t none[] = {0x05B8, 0x20AC, 0x0410, 0x4E2D, 0x2019};
            // The emoji takes two UTF-16 units, which charKey() cannot carry, so this key is built
            // by hand.
            if (chance(20)) return {Qt::Key_unknown, QString::fromUtf8("\xF0\x9F\x98\x80")};
            return charKey(none[below(5)]);
        }
        if (r < 92) return charKey(char16_t(0xA0 + below(0x60))); // Latin-1
        if (r < 94)
            return {Qt::Key_Insert, {}, chance(50) ? Qt::ControlModifier : Qt::ShiftModifier};
        if (r < 96) {
            // The modifiers from charKey() are replaced and the text stays the plain letter. Such
            // a chord can match a menu shortcut, which keyStroke() reports to its caller.
            Key k = charKey(u'a' + below(26));
            k.mods = chance(50) ? Qt::ControlModifier : (Qt::ControlModifier | Qt::AltModifier);
            return k;
        }
        // The draws left are 96 to 99. In the Mini-edit two of them page and two copy; in the main
        // line all four are Escape.
        if (inView && r < 98) return {chance(50) ? Qt::Key_PageUp : Qt::Key_PageDown, {}, shift()};
        if (inView) return {Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier};
        return {Qt::Key_Escape, QStringLiteral("\x1b")};
    }

    // sendEvent() returns only after the handlers have run, so the caller can check labels and
    // carets straight away. It does not take ownership, which allows an event on the stack.
    static void sendKey(QWidget* to, QEvent::Type type, const Key& k, bool autoRepeat) {
        QKeyEvent e(type, k.key, k.mods, k.text, autoRepeat);
        QCoreApplication::sendEvent(to, &e);
    }

    // True when the key is one of the main menu's shortcuts, which work in both windows: the
    // menu takes its press, so its release reaches no key-up handler.
    bool menuShortcut(const Key& k) const {
        // Key and modifiers are joined into a sequence, so that an action matches only with the
        // same modifiers. Actions without a shortcut are passed over.
        const QKeySequence pressed(k.key | k.mods);
        for (const QAction* a : w_.findChildren<QAction*>())
            if (!a->shortcut().isEmpty() && a->shortcut() == pressed) return true;
        return false;
    }

    // A press and its release, or a key held down: repeated presses, then one release. True
    // when the key went to the main menu.
    bool keyStroke(QWidget* to, const char* where, bool inView) {
        const Key k = randomKey(inView);
        int repeats = 0;
        bool x11 = false;
        // Four strokes in a hundred are held, with 2 to 26 repeats after the first press.
        if (chance(4)) {
            repeats = 2 + below(25);
            x11 = chance(40); // auto-repeat as release/press pairs
        }
        note(std::string(where) + " key " + describe(k) +
             (repeats ? " held x" + std::to_string(repeats) + (x11 ? " (pairs)" : "") : ""));
        sendKey(to, QEvent::KeyPress, k, false);
        // With two repeats as pairs the widget gets press, release, press, release, press,
        // release, where the four in the middle carry the auto-repeat flag. Without pairs it gets
        // three presses and one release.
        for (int i = 0; i < repeats; ++i) {
            if (x11) sendKey(to, QEvent::KeyRelease, k, true);
            sendKey(to, QEvent::KeyPress, k, true);
        }
        sendKey(to, QEvent::KeyRelease, k, false);
        return menuShortcut(k);
    }

    // ------------------------------------------------------------ mouse
    static void sendMouse(QWidget* to, QEvent::Type type, QPointF at, Qt::MouseButton button,
                          Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
        // Qt wants the button that caused the event and, apart from it, the buttons held
        // afterwards. A release therefore passes no held button, and a move during a drag passes
        // no cause but the left button as held.
        QMouseEvent e(type, at, to->mapToGlobal(at), button, buttons, mods);
        QCoreApplication::sendEvent(to, &e);
    }

    // The point may lie outside the widget, as when a drag leaves it: x runs from -20 to just
    // under width + 20 and y from -10 to height + 9. The added margins also keep the argument of
    // below() above zero for a widget of no size.
    QPointF pointIn(QWidget* to) {
        return QPointF(below(to->width() + 40) - 20 + below(100) / 100.0,
                       below(to->height() + 20) - 10);
    }

    // A click, a drag, a shift-click, a double click or a right click. True when the left
    // button was used.
    bool mouseGesture(QWidget* to, const char* where) {
        // Draws 0 to 2 drag, 6 clicks with Shift, 8 double-clicks, 9 right-clicks, and the other
        // four are plain clicks.
        const int kind = below(10);
        QPointF at = pointIn(to);
        const Qt::KeyboardModifiers mods = kind == 6 ? Qt::ShiftModifier : Qt::NoModifier;
        if (kind == 9) {
            note(std::string(where) + " right click");
            sendMouse(to, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
            sendMouse(to, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
            return false;
        }
        note(std::string(where) +
             (kind < 3    ? " drag"
              : kind == 8 ? " double click"
                          : " click") +
             " at " + std::to_string(int(at.x())) + "," + std::to_string(int(at.y())));
        sendMouse(to, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
        if (kind < 3) {
            // The number of moves, 1 to 5, is drawn once in the initializer; drawn in the
            // condition it would change with every pass.
            for (int i = 0, n = 1 + below(5); i < n; ++i) {
                at = pointIn(to);
                sendMouse(to, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            }
        }
        sendMouse(to, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, mods);
        // A double click reaches a widget as press, release, double click, release. The first two
        // were sent above, so only the second half follows.
        if (kind == 8) {
            sendMouse(to, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
            sendMouse(to, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        }
        return true;
    }

    void wheel(QWidget* to) {
        // Gives -4 to 4 notches, zero included. Qt counts 120 units of angle to one notch of a
        // usual wheel.
        const int steps = below(9) - 4;
        note("Mini-edit wheel " + std::to_string(steps));
        const QPointF at = pointIn(to);
        QWheelEvent e(at, to->mapToGlobal(at), {}, QPoint(0, steps * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(to, &e);
    }

    // ------------------------------------------------------------ the clipboard
    QByteArray randomBytes(int maxLength) {
        // The length runs from 0 to maxLength with both ends possible. The bytes are left unset
        // here because the loop below writes each one.
        QByteArray b(below(maxLength + 1), Qt::Uninitialized);
        for (char& c : b) {
            // Four bytes in ten fall in 0xE0 to 0xFA, three in 0x20 to 0x7E, one is CR, LF, a
            // space or NUL, and two are any value at all.
            const int r = below(10);
            c = static_cast<char>(r < 4   ? 0xE0 + below(27)
                                  : r < 7 ? 0x20 + below(0x5F)
                                  : r < 8 ? "\r\n \0"[below(4)]
                                          : below(256));
        }
        return b;
    }

    void fillClipboard() {
        // One filling in twenty may be up to 3000 long, so that pastes also drive the texts
        // towards their limits.
        const int maxLength = chance(5) ? 3000 : 80;
        auto* data = new QMimeData;
        switch (below(6)) {
        case 0:
            note("clipboard: raw bytes");
            data->setData(QString::fromLatin1(kRawMimeType), randomBytes(maxLength));
            break;
        case 1:
            note("clipboard: bytes as Latin-1 text");
            // bytesToMimeData() returns an object of its own, so the empty one made above has to
            // be freed first.
            delete data;
            data = bytesToMimeData(randomBytes(maxLength));
            break;
        case 2:
        case 3: {
            note("clipboard: text with Unicode Hebrew");
            QString text;
            for (int i = 0, n = below(maxLength + 1); i < n; ++i)
                text +=
                    QChar(chance(50) ? char16_t(0x05D0 + below(27)) : char16_t(0x20 + below(0xE0)));
            data->setText(text);
            break;
        }
        case 4:
            note("clipboard: text with a character of no 8-bit form");
            // The euro sign is always present, whatever the random bytes are, so this text cannot
            // be turned wholly into Latin-1.
            data->setText(QStringLiteral("abc ") + QChar(char16_t(0x20AC)) +
                          QString::fromLatin1(randomBytes(20)));
            break;
        default:
            note("clipboard: no text");
            data->setData(QStringLiteral("application/octet-stream"), randomBytes(20));
            break;
        }
        // The clipboard takes ownership of the data, so it must not be deleted or used here
        // afterwards.
        QGuiApplication::clipboard()->setMimeData(data);
    }

    // ------------------------------------------------------------ commands
    struct Command {
        // The chance of a command is its weight divided by commandWeights_, the sum over the whole
        // table.
        int weight;
        // More than a label for the notes: command() tests it for the prefix "Mini-edit" and for
        // the exact name "Mini-edit button PasteFav". Changing such a name changes what runs while
        // the Mini-edit is hidden and whether its caret is checked.
        std::string name;
        std::function<void()> run;
    };

    void buildCommands() {
        const auto action = [this](int weight, QAction* a) {
            commands_.push_back({weight, "menu " + str(a->objectName()), [a] { a->trigger(); }});
        };
        const auto button = [this](int weight, const char* where, QAbstractButton* b) {
            // The second half of the name is the button's object name, so the comparison with
            // "Mini-edit button PasteFav" in command() depends on that object name too.
            commands_.push_back(
                {weight, std::string(where) + " " + str(b->objectName()), [b] { b->click(); }});
        };
        for (QAction* a : {c_.English1, c_.Hebrew1, c_.English2, c_.Hebrew2, c_.Autocorrect1,
                           c_.Copy1, c_.CopyUnicode1, c_.Paste1, c_.Cut1, c_.SelectAll1,
                           c_.AddtoFavourites1, c_.DeleteFavourite1})
            action(4, a);
        // Listed under "menu", not "Mini-edit", so command() does not hold it back while the
        // Mini-edit is hidden.
        action(2, mc_.CopyUnicode);
        for (QAction* a : {c_.AutosaveOption1, c_.AutosaveFavourites1, c_.SaveWindowSettings1})
            action(1, a);
        for (QAbstractButton* b :
             {c_.CopyAll, c_.CopySel, c_.CopyRev, c_.Justify, c_.Clear, c_.PasteFav})
            button(4, "button", b);
        for (QAbstractButton* b : {mc_.PasteFav, mc_.CopyAll, mc_.CopyRev})
            button(5, "Mini-edit button", b);
        // Clear has an entry of its own because it must also set the two flags. Without them the
        // next checks would compare the emptied text with the caret and line table of the former
        // one.
        commands_.push_back({2, "Mini-edit button Clear", [this] {
                                 mc_.Clear->click();
                                 cleared_ = true;
                                 mapped_ = false;
                             }});
        // The file is checked only after a save that showed no message. While the configuration
        // folder is broken a save cannot succeed, and the message is then the expected outcome.
        commands_.push_back({2, "menu Save1", [this] {
                                 const long before = messageCount();
                                 c_.Save1->trigger();
                                 if (messageCount() == before) checkOptionsFile();
                             }});
        commands_.push_back({2, "menu SaveFavourites1", [this] {
                                 const long before = messageCount();
                                 c_.SaveFavourites1->trigger();
                                 if (messageCount() == before) checkFavouritesFile();
                             }});
        commands_.push_back({3, "pick a favourite", [this] {
                                 // Gives -1 to count - 1, where -1 means that nothing is chosen.
                                 // An empty list works as well, since below(1) - 1 is -1.
                                 const int i = below(c_.Favorites->count() + 1) - 1;
                                 c_.Favorites->setCurrentIndex(i);
                                 // Setting the index from code does not emit activated(), which Qt
                                 // keeps for a choice made by the user, so it is emitted by hand.
                                 emit c_.Favorites->activated(i);
                             }});
        commands_.push_back({1, "pick a font size", [this] {
                                 const int i = below(c_.FontSize->count());
                                 c_.FontSize->setCurrentIndex(i);
                                 emit c_.FontSize->activated(i);
                             }});
        commands_.push_back({1, "Expand", [this] { c_.CheckBox1->click(); }});
        // Resizes of the main window, down to no client area at all, run the layout and the
        // autosave inside the window system's events; with the folder broken (below) every
        // one of them fails and reports.
        commands_.push_back({3, "resize the main window", [this] {
                                 // One resize in five leaves 0 to 9 pixels below the menu bar, the
                                 // others 0 to 399.
                                 const int menu = w_.menuBar()->height();
                                 const QSize size(200 + below(500), chance(20) ? menu + below(10)
                                                                               : menu + below(400));
                                 note("resize to " + std::to_string(size.width()) + "x" +
                                      std::to_string(size.height()));
                                 w_.resize(size);
                                 // Handles the pending events now, so that what the resize sets
                                 // off belongs to this event and is covered by its checks.
                                 QCoreApplication::processEvents();
                             }});
        commands_.push_back({1, "break or mend the configuration folder", [this] {
                                 const QString folder = QFileInfo(c_.IniFile->text()).path();
                                 const QString aside = folder + QStringLiteral(".aside");
                                 if (!folderBroken_) {
                                     // The folder may not exist before the first save, and a
                                     // rename needs something to move.
                                     QDir().mkpath(folder);
                                     require(QDir().rename(folder, aside),
                                             "cannot move the configuration folder aside");
                                     // Opening for writing creates an empty file under the
                                     // folder's name. With that in the way, the folder can neither
                                     // be used nor made again until it is mended.
                                     QFile plain(folder);
                                     require(plain.open(QIODevice::WriteOnly),
                                             "cannot put a file in its place");
                                 } else {
                                     // The plain file has to go first, since the folder can return
                                     // only to a free name.
                                     require(QFile::remove(folder) && QDir().rename(aside, folder),
                                             "cannot put the configuration folder back");
                                 }
                                 folderBroken_ = !folderBroken_;
                                 note(folderBroken_ ? "(folder broken)" : "(folder mended)");
                             }});
        commands_.push_back({1, "Mini-edit close box", [this] { m_.close(); }});
        for (const Command& c : commands_) commandWeights_ += c.weight;
    }

    void command() {
        // The draw is lowered by one weight after another until it falls below zero. With r = 9
        // and the first three weights at 4 it goes 5, 1, -3, which picks the third command. As r
        // is less than the sum, some command is always reached.
        int r = below(commandWeights_);
        for (const Command& c : commands_) {
            if ((r -= c.weight) >= 0) continue;
            // A hidden Mini-edit's buttons cannot be reached; it is shown instead, which also
            // brings it back soon after it was closed: lines are to collect in it.
            if (!m_.isVisible() && (c.name.rfind("Mini-edit", 0) == 0 || chance(20))) {
                note("Expand (to show the Mini-edit)");
                c_.CheckBox1->click();
                return;
            }
            note(c.name);
            // Read before the command runs, because a message during the run is the sign that a
            // paste was refused.
            const long before = messageCount();
            c.run();
            // Paste Rev maps the caret again, unless the clipboard's text was refused.
            if (c.name == "Mini-edit button PasteFav" && messageCount() == before) caretMapped();
            return;
        }
    }

    // ------------------------------------------------------------ one event
    void step() {
        const bool miniShown = m_.isVisible();
        // Of 100 events 45 are keys for the main line, 25 keys for the Mini-edit, 8 and 7 mouse
        // gestures, 4 clipboard fillings and 11 commands. While the Mini-edit is hidden, its keys
        // and gestures go to the main line.
        const int r = below(100);
        if (r < 45 || (!miniShown && r < 70)) {
            // The labels are left unchecked after a menu shortcut: no key release reached the
            // line, so they need not be up to date yet.
            if (!keyStroke(c_.Edit1, "main", false)) checkLabels();
        } else if (r < 70) {
            keyStroke(mc_.HebMemo, "Mini-edit", true);
            caretMapped();
        } else if (r < 78) {
            mouseGesture(c_.Edit1, "main");
            checkLabels();
        } else if (r < 85) {
            if (!miniShown) {
                mouseGesture(c_.Edit1, "main");
                checkLabels();
            } else if (chance(15)) {
                wheel(mc_.HebMemo);
            } else if (mouseGesture(mc_.HebMemo, "Mini-edit")) {
                caretMapped(); // a left click maps the caret
            }
        } else if (r < 89) {
            fillClipboard();
        } else {
            command();
        }
    }

    void keepBounded() {
        // The peaks are taken before anything is cleared, so the statistics show how far the texts
        // really grew.
        longestLine_ = std::max(longestLine_, c_.Edit1->text().size());
        longestMini_ = std::max(longestMini_, m_.model().logical().size());
        mostLines_ = std::max(mostLines_, m_.model().lineCount());
        if (c_.Edit1->text().size() > kMainLineLimit) {
            ++boundMain_;
            note("(bound) Clear");
            c_.Clear->click();
        }
        if (m_.model().logical().size() > kMiniEditLimit) {
            ++boundMini_;
            note("(bound) Mini-edit Clear");
            mc_.Clear->click();
            // This click does not pass through the command table, so the flags that its Clear
            // entry sets have to be set here as well.
            cleared_ = true;
            mapped_ = false;
        }
        if (c_.Favorites->count() > kFavouritesLimit) {
            ++boundFavourites_;
            note("(bound) delete favourites");
            while (c_.Favorites->count() > kFavouritesLimit / 2) {
                const int before = c_.Favorites->count();
                c_.Favorites->setCurrentIndex(below(before)); // none chosen deletes nothing
                c_.DeleteFavourite1->trigger();
                // Besides checking the command, this ends the loop if a deletion has no effect;
                // the count would otherwise never fall.
                require(c_.Favorites->count() == before - 1, "Delete Favourite removed nothing");
            }
        }
        // Once there is text again, emptying it with Backspace is an ordinary edit, and its empty
        // table must be checked. Leaving the flag set would make stale() skip that.
        if (!m_.model().logical().empty()) cleared_ = false;
    }

    // ------------------------------------------------------------ checks
    // After every key release and mouse release in the main line.
    void checkLabels() {
        // With Hebrew2 checked the position counts from the other end of the line: with 10 bytes
        // and the selection starting at 3, the label must show 7.
        const auto n = c_.Edit1->text().size();
        const int c = c_.Edit1->selStart();
        const auto pos = c_.Hebrew2->isChecked() ? n - c : c;
        require(c_.Xlen->text() == QString::number(n), "Length shows " + str(c_.Xlen->text()) +
                                                           ", the line has " + std::to_string(n) +
                                                           " bytes");
        require(c_.Xpos->text() == QString::number(pos),
                "Position shows " + str(c_.Xpos->text()) + ", expected " + std::to_string(pos));
    }

    // After every event that maps the Mini-edit's caret afresh. Its line is checked only
    // against a table that describes the text: just after Clear it is the former text's.
    void caretMapped() {
        // From here on checkCheap() also tests the logical caret, until the next Clear.
        mapped_ = true;
        const auto caret = m_.caret();
        const MiniEditModel& model = m_.model();
        require(stale() ||
                    (caret.line >= 0 && caret.line <= static_cast<std::int64_t>(model.lineCount())),
                "Mini-edit caret on line " + std::to_string(caret.line) + " of " +
                    std::to_string(model.lineCount()));
        // Holds even just after a Clear, since it only compares the labels with the caret and not
        // the caret with the text.
        require(mc_.xstart->text() == QString::number(caret.offset) &&
                    mc_.ystart->text() == QString::number(caret.line),
                "Mini-edit caret labels " + str(mc_.xstart->text()) + "," +
                    str(mc_.ystart->text()) + " differ from the caret " +
                    std::to_string(caret.offset) + "," + std::to_string(caret.line));
    }

    void checkCheap() {
        // The counter is raised by the message sink in main and not reset, so a single such
        // message ends the run at the check after it.
        require(reportsInsideEvents == 0,
                "a message was shown inside a window-system event (a resize, a show, a paint)");
        const auto n = c_.Edit1->text().size();
        const int s = c_.Edit1->selStart(), l = c_.Edit1->selLength();
        const int c = c_.Edit1->cursorPosition();
        require(s >= 0 && l >= 0 && s + l <= n && c >= 0 && c <= n,
                "main line: caret " + std::to_string(c) + ", selection " + std::to_string(s) + "+" +
                    std::to_string(l) + " outside its " + std::to_string(n) + " bytes");

        // The Mini-edit has two texts with offsets of their own. The widget's caret and selection
        // are held to the size of the view, the caret of the window further down to the size of
        // the logical text.
        const MiniEditModel& model = m_.model();
        const auto viewSize = static_cast<std::int64_t>(model.view().size());
        const auto vc = mc_.HebMemo->caret();
        const auto vs = mc_.HebMemo->selectionStart(), vl = mc_.HebMemo->selectionLength();
        require(vc >= 0 && vc <= viewSize && vs >= 0 && vs + vl <= viewSize,
                "Mini-edit view: caret " + std::to_string(vc) + ", selection " +
                    std::to_string(vs) + "+" + std::to_string(vl) + " outside its " +
                    std::to_string(viewSize) + " bytes");
        if (mapped_) {
            const auto offset = m_.caret().offset;
            require(offset >= 0 && offset <= static_cast<std::int64_t>(model.logical().size()),
                    "Mini-edit logical caret " + std::to_string(offset) + " outside the text of " +
                        std::to_string(model.logical().size()) + " bytes");
        }
        if (!stale())
            require(mc_.totl->text() == QString::number(model.lineCount()),
                    "Mini-edit line count shows " + str(mc_.totl->text()) + ", the model has " +
                        std::to_string(model.lineCount()));
    }

    // Just after Clear the Mini-edit's table still describes the former text.
    bool stale() const { return cleared_ && m_.model().logical().empty(); }

    void checkExpensive() {
        QCoreApplication::processEvents(); // lets the windows paint
        // Painting whole windows is slow, so it is done at every sixteenth of these checks, that
        // is every 4096 events.
        if (event_ % (kExpensiveEvery * 16) == 0) {
            w_.grab();
            m_.grab();
        }
        const MiniEditModel& model = m_.model();
        require(mc_.HebMemo->firstVisibleLine() >= 0 &&
                    mc_.HebMemo->firstVisibleLine() <= static_cast<int>(model.lineCount()),
                "Mini-edit scrolled to line " + std::to_string(mc_.HebMemo->firstVisibleLine()));
        // Just after a Clear the table does not belong to the text, and comparing it with a fresh
        // model would fail without a fault in the editing.
        if (stale()) return;
        // The model kept up edit by edit holds together and equals one built from its text.
        const std::string fault = miniEditInconsistency(
            model, [this](unsigned char b) { return mc_.HebMemo->advance(b); });
        // An empty string means that no difference was found. The byte widths come from the live
        // widget, so both models are measured with the font now in use.
        require(fault.empty(), "Mini-edit: " + fault);
    }

    // Must follow a save directly: the file is compared with the check marks as they are now, and
    // a command in between could change them.
    void checkOptionsFile() {
        QFile f(c_.IniFile->text());
        require(f.open(QIODevice::ReadOnly), "Save Options wrote no file");
        const IniText ini(f.readAll().toStdString());
        const auto value = [&](const char* key) {
            // A missing key yields a word that none of the expected values equals, so it fails the
            // check like a wrong value.
            return ini.read("Editor", key).value_or("(missing)");
        };
        require(value("Keyboard") == (c_.Hebrew1->isChecked() ? "Hebrew" : "English") &&
                    value("Language") == (c_.Hebrew2->isChecked() ? "Hebrew" : "English") &&
                    value("Autocorrect") == (c_.Autocorrect1->isChecked() ? "1" : "0"),
                "the saved options differ from the menu's check marks");
    }

    void checkFavouritesFile() {
        QFile f(c_.fhand->text());
        require(f.open(QIODevice::ReadOnly), "Save Favourites wrote no file");
        // The expected file is built from the list now shown and compared byte for byte, so a
        // changed order fails as well as a lost phrase. Phrases are added with their length, which
        // keeps a NUL inside them.
        PhraseRun phrases;
        for (const QByteArray& p : c_.Favorites->phrases())
            phrases.append(std::string_view(p.constData(), static_cast<std::size_t>(p.size())));
        require(f.readAll().toStdString() == writePhrases(phrases),
                "the saved favourites differ from the list");
    }

    THMain& w_;
    Ttwind& m_;
    MainControls c_;
    MiniControls mc_;
    // Drawn from directly and not through a standard distribution, whose results may differ
    // between libraries. The raw sequence for a given seed is fixed by the C++ standard.
    std::mt19937_64 rng_;
    quint64 seed_;
    long events_;
    long event_ = 0;
    // Owned by main and filled by its message sink while events run, so the counts can change
    // during any call into the program.
    const std::map<std::string, long>& messages_;
    std::string phonetic_;
    std::vector<Command> commands_;
    int commandWeights_ = 0;
    bool folderBroken_ = false; // a plain file stands where the configuration folder was
    bool mapped_ = true;        // the Mini-edit's caret was mapped since it was last cleared
    bool cleared_ = false;      // Clear was the Mini-edit's last change
    // A ring: note() overwrites the oldest entry once 16 have been written.
    std::array<std::string, 16> recent_;
    qsizetype longestLine_ = 0;
    std::size_t longestMini_ = 0, mostLines_ = 0;
    long boundMain_ = 0, boundMini_ = 0, boundFavourites_ = 0;
    std::size_t recentNext_ = 0;
};

// The offscreen platform's notices about window management it lacks, once per Expand.
QtMessageHandler previousHandler = nullptr;

// Drops only texts with this beginning and hands the others to the handler that main replaced.
// Without one they go to stderr, so no other notice is lost.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

long eventsWanted() {
    bool ok = false;
    const long n = qEnvironmentVariable("ZEMBA_SOAK_EVENTS").toLong(&ok);
    // Zero, a negative number or anything that is not a number counts as unset.
    return ok && n > 0 ? n : 50000;
}

quint64 seedWanted() {
    bool ok = false;
    // Base 0 goes by the prefix, so 0x10 is 16 and 010 is 8. Zero is a valid seed; only an unset
    // or unreadable value gives the default.
    const quint64 s = qEnvironmentVariable("ZEMBA_SOAK_SEED").toULongLong(&ok, 0);
    return ok ? s : 20240611;
}

} // namespace

int main(int argc, char** argv) {
    // Saves go to a folder of the run's own, in memory where the system has one.
    const QString shm = QStringLiteral("/dev/shm");
    const QFileInfo shmInfo(shm);
    // Declared before the application and the windows, so it is destroyed after them. Its
    // destructor deletes the folder with its contents, also after a failed run.
    QTemporaryDir config(shmInfo.isDir() && shmInfo.isWritable()
                             ? shm + QStringLiteral("/zemba-soak-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/zemba-soak-XXXXXX"));
    if (!config.isValid()) {
        std::fprintf(stderr, "soak: cannot make a temporary folder\n");
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // Qt picks its platform when the application object is built, so this must come first. A value
    // that is already set is kept, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    std::map<std::string, long> messages; // outlives the application and its windows
    previousHandler = qInstallMessageHandler(quietHandler);
    Application app(argc, argv);
    addFontsFrom(QStringLiteral(ZEMBA_TEST_FONT_DIR));
    installFontSubstitutes();
    // Like the message box it stands in for, the sink runs an event loop of its own while the
    // message is "shown": a report from inside a window-system event would nest it there.
    setMessageSink([&](MessageKind, const QString& text) {
        // Asked before the nested loop starts, while the state in which the message arrived still
        // holds.
        if (reportsWait()) ++reportsInsideEvents;
        ++messages[text.toStdString()];
        QEventLoop box;
        // The timer fires on the first pass of the loop, so the box closes by itself once that
        // pass has handled what was waiting.
        QTimer::singleShot(0, &box, &QEventLoop::quit);
        box.exec();
    });

    const long events = eventsWanted();
    const quint64 seed = seedWanted();
    int result = 0;
    {
        // The windows live in this block so that they are gone before the totals are printed; a
        // message shown while they are destroyed is then counted too.
        THMain w;
        w.show();
        const MainControls c(&w);
        c.CheckBox1->click(); // Expand: the Mini-edit opens, and lines collect in it
        QCoreApplication::processEvents();
        auto* m = w.findChild<Ttwind*>(QStringLiteral("twind"));
        // The Mini-edit is looked up by object name and only after the click on Expand, since Soak
        // needs a reference to an existing window.
        if (!m) {
            std::printf("soak: FAILED: Expand made no Mini-edit\n");
            return 1;
        }
        c.Edit1->setFocus();
        messages.clear(); // start-up notices (a missing font)

        Soak soak(w, *m, seed, events, messages);
        try {
            soak.run();
            soak.printStatistics();
        } catch (const Failure& f) {
            // The event count in the hint is the number of the failing event, so a second run with
            // it stops where this one did.
            std::printf("soak: FAILED at event %ld, seed %llu: %s\n"
                        "  (again with ZEMBA_SOAK_SEED=%llu ZEMBA_SOAK_EVENTS=%ld)\n"
                        "  the last events:\n",
                        soak.event(), static_cast<unsigned long long>(seed), f.what.c_str(),
                        static_cast<unsigned long long>(seed), soak.event());
            soak.printRecent();
            result = 1;
        }
    }
    if (result != 0) return result;

    long total = 0;
    for (const auto& [text, count] : messages) total += count;
    // The first number counts every showing, the second the different texts: one text shown five
    // times gives 5 and 1.
    std::printf("soak: %ld messages shown (%zu different)\n", total, messages.size());
    for (const auto& [text, count] : messages)
        std::printf("    %ld x %.120s\n", count, text.c_str());
    std::printf("soak: %ld events, all invariants held\n", events);
    return 0;
}
