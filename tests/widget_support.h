// A main window made afresh for each test, with the messages it shows collected instead.
#pragma once

#include "Unit2.h"
#include "errorreport.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zemba::testing {

struct Message {
    MessageKind kind;
    QString text;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A configuration folder of the test's own: what one test saves, no other reads.
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        writeConfiguration();
        previousSink_ = setMessageSink([this](MessageKind kind, const QString& text) {
            messages.push_back({kind, text});
        });
        w = std::make_unique<THMain>();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->Edit1->setFocus();
        messagesAtStartup = messages;
        messages.clear();
    }
    void TearDown() override {
        w.reset();
        setMessageSink(previousSink_);
    }

    // Files a test puts in place before the window starts.
    virtual void writeConfiguration() {}
    QString configFile(const char* name) const {
        return config.path() + QStringLiteral("/zemba/") + QLatin1String(name);
    }

    ByteEdit* edit() const { return w->Edit1; }
    QByteArray line() const { return w->Edit1->text(); }
    void setLine(const QByteArray& bytes, int caret) {
        w->Edit1->setText(bytes);
        w->Edit1->setSelStart(caret);
    }
    // Types printable characters into the field, each pressed and released.
    void type(const char* keys) { QTest::keyClicks(w->Edit1, QString::fromLatin1(keys)); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w->Edit1, k, m);
    }
    void useEnglishKeyboard() { w->English1->trigger(); }
    void useHebrewKeyboard() { w->Hebrew1->trigger(); }
    void useEnglishLanguage() { w->English2->trigger(); }
    void useHebrewLanguage() { w->Hebrew2->trigger(); }
    QString pos() const { return w->Xpos->text(); }
    QString len() const { return w->Xlen->text(); }

    QTemporaryDir config;
    std::unique_ptr<THMain> w;
    std::vector<Message> messages;
    std::vector<Message> messagesAtStartup;

private:
    MessageSink previousSink_;
};

// A key pressed and released as the system delivers it: with the key's native scan code (an
// X11 key code: the US key's scan code plus 8) and the text the system layout gave it.
inline void clickNativeKey(QWidget* to, quint32 scanCode, const QString& text,
                           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, Qt::Key_unknown, mods, scanCode, 0, 0, text);
        QCoreApplication::sendEvent(to, &e);
    }
}

} // namespace zemba::testing
