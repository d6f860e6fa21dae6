// SPDX-License-Identifier: GPL-3.0-or-later
// A main window made afresh for each test, as the program starts it, with the messages it shows
// collected instead; and the helpers that drive its controls as a user does.
#pragma once

#include "Unit2.h"
#include "controls.h"
#include "errorreport.h"
#include "platform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace zemba::testing {

// Windows has no XDG configuration folder (the program's own folder is emptied before each
// test instead), and its native scan code is the key's own (X11's is 8 more).
#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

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
        if (kWindows) QDir(folder()).removeRecursively();
        if (!options_.isNull()) {
            ASSERT_TRUE(QDir().mkpath(folder()));
            QFile f(configFile("ZEMBA.INI"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(options_);
        }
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

    // Starts the window again, as the program starts it, with this options file in place.
    void restartWith(const QByteArray& options) {
        TearDown();
        options_ = options;
        SetUp();
    }

    // Files a test puts in place before the window starts.
    virtual void writeConfiguration() {}
    QString configFile(const char* name) const {
        return folder() + QLatin1Char('/') + QLatin1String(name);
    }
    // Where the window keeps its files: the test's own XDG configuration folder.
    QString folder() const {
        return kWindows ? configFolder().path : config.path() + QStringLiteral("/zemba");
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
    QByteArray options_; // null: no options file, as on a first run
    MessageSink previousSink_;
};

// Chooses item `index` of a list box as a user does with the mouse: a click on the box's arrow
// opens the list, the pointer moves onto the item and a click picks it.
inline void chooseByMouse(QComboBox* box, int index) {
    ASSERT_GE(index, 0);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }))
        << "the list of " << box->objectName().toStdString() << " did not open";
    const QModelIndex item = list->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(item);
    // The part of the item that shows (a menu-like list draws items wider than itself).
    const QPoint at = list->visualRect(item).intersected(list->viewport()->rect()).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }))
        << "the list of " << box->objectName().toStdString() << " stayed open";
}

// Columns of an image that hold ink (a pixel darker than light grey) between rows top and
// bottom (inclusive).
inline std::vector<bool> inkColumns(const QImage& image, int top, int bottom) {
    std::vector<bool> ink(static_cast<std::size_t>(image.width()), false);
    for (int x = 0; x < image.width(); ++x)
        for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y)
            if (qGray(image.pixel(x, y)) < 160) ink[static_cast<std::size_t>(x)] = true;
    return ink;
}

inline bool anyInk(const std::vector<bool>& ink, int from, int to) {
    for (int x = std::max(0, from); x < std::min<int>(to, static_cast<int>(ink.size())); ++x)
        if (ink[static_cast<std::size_t>(x)]) return true;
    return false;
}

// A key pressed and released as the system delivers it: with the key's native scan code (an
// X11 key code: the US key's scan code plus 8) and the text the system layout gave it.
inline void clickNativeKey(QWidget* to, quint32 scanCode, const QString& text,
                           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (kWindows) scanCode = scanCode >= 8 ? scanCode - 8 : 0;
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, Qt::Key_unknown, mods, scanCode, 0, 0, text);
        QCoreApplication::sendEvent(to, &e);
    }
}

} // namespace zemba::testing
