/*
 * Turns a key press into a numeric code plus at most one byte of text, and decides when a release
 * counts as a key-up. The translation keeps no state; the release side remembers the keys that are
 * down and at most one release waiting for its timer. It must be told of presses as well, since a
 * release without a recorded press is dropped.
 */
#include "keymodel.h"

#include <QGuiApplication>
#include <QTimerEvent>

namespace zemba {

int virtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, so both give the same code.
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
    // F1 gives 112 and F24 gives 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

KeyStroke translateKey(const QKeyEvent& event) {
    KeyStroke k;
    k.virtualKey = virtualKey(event.key());
    switch (event.key()) {
    // Backspace and Return are settled before the modifiers are looked at, so they yield their
    // character even with Ctrl or Alt held.
    case Qt::Key_Backspace:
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
    } else if (u >= 0x05D0 && u <= 0x05EA) {
        k.hasChar = true;
        k.hebrewLetter = true;
        // The 27 letters keep their order: U+05D0 becomes 0xE0 and U+05EA becomes 0xFA.
        k.ch = static_cast<unsigned char>(0xE0 + (u - 0x05D0));
    } else {
        k.refused = true;
    }
    return k;
}

quint32 physicalKey(const QKeyEvent& event) {
    if (event.nativeScanCode() != 0) return event.nativeScanCode();
    // Without a scan code, as in events made by a program, the Qt key stands in; the top bit keeps
    // it apart from ordinary scan codes.
    return 0x80000000u | static_cast<quint32>(event.key());
}

namespace {
// Long enough for the press that follows a repeat's release, far shorter than a keystroke.
constexpr int kRepeatWindowMs = 20;
} // namespace

KeyReleases::KeyReleases(KeyUp keyUp, QObject* parent)
    : QObject(parent), keyUp_(std::move(keyUp)),
      confirm_(QGuiApplication::platformName() == QLatin1String("xcb")) {}

void KeyReleases::pressed(const QKeyEvent& event) {
    const quint32 key = physicalKey(event);
    if (pending_ && pending_->key == key) {
        // The release just before was auto-repeat: the key never went up.
        pending_.reset();
        timer_.stop();
    } else {
        // A different key ends the wait, so the earlier key-up is delivered before this press is
        // recorded.
        flush();
    }
    held_.insert(key); // a press of a key already down is a repeat
}

void KeyReleases::released(const QKeyEvent& event) {
    if (event.isAutoRepeat()) return;
    const quint32 key = physicalKey(event);
    if (!held_.remove(key)) return; // not pressed here, or already released
    const Pending release{key, virtualKey(event.key()), event.modifiers()};
    if (!confirm_) {
        keyUp_(release.virtualKey, release.modifiers);
        return;
    }
    // There is room for one waiting release, so an older one goes out first and key-ups keep their
    // order.
    flush();
    pending_ = release;
    timer_.start(kRepeatWindowMs, this);
}

// The timer would repeat until stopped; stopping it here makes each wait end once.
void KeyReleases::flush() {
    timer_.stop();
    if (!pending_) return;
    const Pending release = *pending_;
    // Cleared before the callback runs, so a callback that leads back here cannot deliver the same
    // release twice.
    pending_.reset();
    keyUp_(release.virtualKey, release.modifiers);
}

void KeyReleases::timerEvent(QTimerEvent* e) {
    if (e->timerId() == timer_.timerId()) flush();
}

} // namespace zemba
