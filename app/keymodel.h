// One key as the editors see it: a key-down code, the character it yields (if any), and a
// key-up code when it is released. The only place that maps Qt's key events onto that model.
#pragma once

#include <QBasicTimer>
#include <QKeyEvent>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

namespace zemba {

// Virtual-key codes that the editors look at.
namespace vk {
inline constexpr int Back = 8;
inline constexpr int Return = 13;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
} // namespace vk

struct KeyStroke {
    int virtualKey = 0;        // 0 for keys without a code of their own
    bool hasChar = false;      // the key yields a character step
    unsigned char ch = 0;      // the character as one byte
    bool hebrewLetter = false; // the key delivered a Unicode Hebrew letter (an OS Hebrew layout)
    bool refused = false;      // the key yielded a character that has no 8-bit form
};

int virtualKey(int qtKey);
KeyStroke translateKey(const QKeyEvent& event);

// Identifies a physical key, so that held keys are recognised when they repeat.
quint32 physicalKey(const QKeyEvent& event);

// Turns key releases into one key-up per physical release. X11 auto-repeat may send a held
// key as release/press pairs that are not always marked as repeats; there a release is held
// back for a moment, and a press of the same key in that moment shows it was a repeat.
class KeyReleases : public QObject {
public:
    using KeyUp = std::function<void(int virtualKey, Qt::KeyboardModifiers)>;
    explicit KeyReleases(KeyUp keyUp, QObject* parent = nullptr);

    void pressed(const QKeyEvent& event);
    void released(const QKeyEvent& event);
    void flush(); // delivers a held-back release now (the focus is leaving)
    void forget() { held_.clear(); }

protected:
    void timerEvent(QTimerEvent*) override;

private:
    struct Pending {
        quint32 key;
        int virtualKey;
        Qt::KeyboardModifiers modifiers;
    };
    KeyUp keyUp_;
    bool confirm_;
    QSet<quint32> held_;
    std::optional<Pending> pending_;
    QBasicTimer timer_;
};

} // namespace zemba
