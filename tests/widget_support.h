// A main window made afresh for each test, with the messages it shows collected instead.
#pragma once

#include "Unit2.h"
#include "controls.h"
#include "errorreport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
        c.emplace(w.get());
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        c->Edit1->setFocus();
        messagesAtStartup = messages;
        messages.clear();
    }
    void TearDown() override {
        c.reset();
        w.reset();
        setMessageSink(previousSink_);
    }

    // Files a test puts in place before the window starts.
    virtual void writeConfiguration() {}
    QString configFile(const char* name) const {
        return config.path() + QStringLiteral("/zemba/") + QLatin1String(name);
    }

    ByteEdit* edit() const { return c->Edit1; }
    QByteArray line() const { return w->lineBytes(); }
    void setLine(const QByteArray& bytes, int caret) {
        c->Edit1->setText(bytes);
        c->Edit1->setSelStart(caret);
    }
    // Types printable characters into the field, each pressed and released.
    void type(const char* keys) { QTest::keyClicks(c->Edit1, QString::fromLatin1(keys)); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(c->Edit1, k, m);
    }
    void useEnglishKeyboard() { c->English1->trigger(); }
    void useHebrewKeyboard() { c->Hebrew1->trigger(); }
    void useEnglishLanguage() { c->English2->trigger(); }
    void useHebrewLanguage() { c->Hebrew2->trigger(); }
    QString pos() const { return c->Xpos->text(); }
    QString len() const { return c->Xlen->text(); }

    QTemporaryDir config;
    std::unique_ptr<THMain> w;
    std::optional<MainControls> c; // its controls, by name
    std::vector<Message> messages;
    std::vector<Message> messagesAtStartup;

private:
    MessageSink previousSink_;
};

// Chooses item `index` of a list box as a user does: the list opened from the keyboard, the
// item clicked.
inline void chooseByMouse(QComboBox* box, int index) {
    ASSERT_GE(index, 0);
    QTest::keyClick(box, Qt::Key_F4);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex item = list->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(item);
    // The part of the item that shows (a menu-like list draws items wider than itself).
    const QPoint at = list->visualRect(item).intersected(list->viewport()->rect()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_FALSE(list->window()->isVisible()) << "the list stays open";
}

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
