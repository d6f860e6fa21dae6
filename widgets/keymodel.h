// SPDX-License-Identifier: GPL-3.0-or-later
// One key as the editors see it: a key-down code, the character it yields (if any), and a
// key-up code when it is released. The only place that maps Qt's key events onto that model.
#pragma once

#include <QKeyEvent>
#include <QSet>

#include <functional>

namespace zemba {

// Virtual-key codes that the editors look at.
namespace vk {
inline constexpr int Back = 8;
inline constexpr int Return = 13;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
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
// With byPosition, a character key is read by where it sits: the character that key gives on
// a US keyboard at the same shift level, whatever the system layout (a Unicode Hebrew letter
// from the layout stays that letter; keys off the US main block give their own character).
KeyStroke translateKey(const QKeyEvent& event, bool byPosition = false);

// The character of the key's place on a US keyboard, from its native scan code and the Shift
// key; 0 when the place is not known.
unsigned char usKeyAt(const QKeyEvent& event);

// Identifies a physical key, so that held keys are recognised when they repeat.
quint32 physicalKey(const QKeyEvent& event);

// Turns key releases into one key-up per physical release, at once: two quick presses are two
// key-ups. A held key gives one key-up: its repeats are presses of a key already down. (On X11
// the server is asked not to send the release/press pairs of auto-repeat at all; where it does,
// Qt marks a pair that carries one server time as a repeat.)
class KeyReleases {
public:
    using KeyUp = std::function<void(int virtualKey, Qt::KeyboardModifiers)>;
    explicit KeyReleases(KeyUp keyUp) : keyUp_(std::move(keyUp)) {}

    void pressed(const QKeyEvent& event);
    void released(const QKeyEvent& event);
    void forget() { held_.clear(); } // the focus left: releases elsewhere are not ours

private:
    KeyUp keyUp_;
    QSet<quint32> held_;
};

} // namespace zemba
