// SPDX-License-Identifier: GPL-3.0-or-later
#include "keymodel.h"

#include "core/webhebrew.h"

#include <QtGlobal>

#include <string>

namespace zemba {

// Returns 0 for a key that has no code here; callers get no other sign of it.
int virtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    default: break;
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey; // '0'..'9' = 48..57
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey; // 'A'..'Z' = 65..90
    // The function keys are consecutive in both numberings, so F1 gives 112 and F24 gives 112 + 23
    // = 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

// Gives the character a US keyboard has at the pressed position, whatever the active layout, or 0
// when the position is outside the table.
unsigned char usKeyAt(const QKeyEvent& event) {
#if defined(Q_OS_MACOS)
    Q_UNUSED(event);
    return 0;
#else
    // The main block of a US keyboard by scan code (X11 and Wayland key codes are these plus
    // 8), without and with Shift.
    struct Row {
        quint32 first;
        const char* plain;
        const char* shifted;
    };
    // A key's character is found at its scan code minus the row's first: 0x12 in the row from 0x10
    // is index 2, "e" or "E". Both strings of a row must have the same length, because only the
    // plain one is measured.
    static constexpr Row kRows[] = {
        {0x02, "1234567890-=", "!@#$%^&*()_+"},
        {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
        {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
        {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
        {0x39, " ", " "},
    };
#ifdef Q_OS_WIN
    const quint32 code = event.nativeScanCode();
#else
    // Codes below 8 become 0 instead of wrapping round to a huge unsigned number; 0 lies before
    // every row and so matches nothing.
    const quint32 code = event.nativeScanCode() >= 8 ? event.nativeScanCode() - 8 : 0;
#endif
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    for (const Row& row : kRows) {
        const auto length = static_cast<quint32>(std::char_traits<char>::length(row.plain));
        if (code >= row.first && code < row.first + length)
            return static_cast<unsigned char>((shift ? row.shifted : row.plain)[code - row.first]);
    }
    return 0;
#endif
}

// The virtual key is filled in for every event, while a character is added only where the key
// types one. A caller must therefore test hasChar before using ch.
KeyStroke translateKey(const QKeyEvent& event, bool byPosition) {
    KeyStroke k;
    k.virtualKey = virtualKey(event.key());
    switch (event.key()) {
    case Qt::Key_Backspace:
        // Backspace and Enter get fixed codes before the text is looked at, so modifiers held with
        // them change nothing.
        k.hasChar = true;
        k.ch = 8;
        return k;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        k.hasChar = true;
        k.ch = 13;
        return k;
    case Qt::Key_Delete:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return k;
    default: break;
    }
    const QString text = event.text();
    if (text.isEmpty()) return k;
    // Ctrl or Alt alone make a command, not a character; both together are AltGr.
    const auto mods = event.modifiers();
    const bool ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier;
    if ((ctrl != alt) || (mods & Qt::MetaModifier)) return k;
    const char16_t u = text.at(0).unicode();
    if (u < 0x20 || (u >= 0x7F && u < 0xA0)) return k; // control characters
    if (u <= 0xFF) {
        k.hasChar = true;
        k.ch = static_cast<unsigned char>(u);
    } else if (isUnicodeHebrewLetter(u)) {
        k.hasChar = true;
        k.hebrewLetter = true;
        k.ch = letterOfUnicode(u);
    } else {
        // The layout typed a character that has no byte; the lookup by position below can still
        // replace it and clear this mark.
        k.refused = true;
    }
    // Control can only be down here together with Alt, so this test leaves AltGr characters as the
    // layout gave them. Hebrew letters are kept too. On a Cyrillic layout the key at 0x1E is first
    // refused and then becomes "a".
    if (byPosition && !k.hebrewLetter && !ctrl) {
        const unsigned char us = usKeyAt(event);
        // Caps Lock is the system's: a letter the layout gave keeps its case.
        const bool sameLetter = u < 0x80 && QChar(u).isLetter() &&
                                QChar(u).toLower() == QChar(static_cast<char16_t>(us)).toLower();
        if (us != 0 && !sameLetter) {
            k.hasChar = true;
            k.refused = false;
            k.ch = us;
        }
    }
    return k;
}

// The scan code stays the same when Shift or the layout changes between press and release, though
// key() may not. Without one, the Qt key stands in, with the top bit set to keep it apart from
// scan codes.
quint32 physicalKey(const QKeyEvent& event) {
    if (event.nativeScanCode() != 0) return event.nativeScanCode();
    return 0x80000000u | static_cast<quint32>(event.key());
}

void KeyReleases::pressed(const QKeyEvent& event) {
    held_.insert(physicalKey(event)); // a press of a key already down is a repeat
}

void KeyReleases::released(const QKeyEvent& event) {
    // Releases made by auto-repeat come while the key is still down, so it must stay in the held
    // set until the real one.
    if (event.isAutoRepeat()) return;
    if (!held_.remove(physicalKey(event))) return; // not pressed here, or already released
    // The key is already out of the held set when the handler runs, so one press leads to at most
    // one call.
    keyUp_(virtualKey(event.key()), event.modifiers());
}

} // namespace zemba
