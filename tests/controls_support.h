// The windows driven as a user drives them: controls found by their names, keys and clicks
// sent to them, and what they show read back. Nothing here reaches into a window's members.
#pragma once

#include "Unit2.h"
#include "byteedit.h"
#include "errorreport.h"
#include "miniedit/Expand.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zemba::testing {

// The control named `name` under `parent`, or null.
template <class T> T* control(const QObject* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// The main window and the Mini-edit, started as the program starts them, with a configuration
// folder of the test's own and the messages they show collected instead.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        if (!options_.isNull()) {
            const QString path = config_.path() + QStringLiteral("/zemba/ZEMBA.INI");
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(options_);
        }
        previousSink_ =
            setMessageSink([this](MessageKind, const QString& text) { messages.push_back(text); });
        main = std::make_unique<THMain>();
        main->show();
        new Ttwind(*main, main.get()); // hidden until Expand is checked; owned by the main window
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return main->isActiveWindow(); }))
            << "the main window did not become active";
        edit = control<ByteEdit>(main.get(), "Edit1");
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
    }
    void TearDown() override {
        main.reset();
        setMessageSink(previousSink_);
    }
    // Starts the windows again with this options file in place.
    void restartWith(const QByteArray& options) {
        TearDown();
        options_ = options;
        SetUp();
    }

    // A menu command, by its name.
    QAction* command(const char* name) const {
        auto* a = control<QAction>(main.get(), name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    void key(QWidget* to, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(to, k, m);
    }
    void type(QWidget* to, const char* text) { QTest::keyClicks(to, QString::fromLatin1(text)); }

    std::unique_ptr<THMain> main;
    ByteEdit* edit = nullptr;
    std::vector<QString> messages;

private:
    QTemporaryDir config_;
    QByteArray options_; // null: none, as on a first run
    MessageSink previousSink_;
};

// Chooses item `row` of a combo box as a user does with the mouse: a click on the box's arrow
// opens the list, the pointer moves onto the item and a click picks it.
inline void chooseWithMouse(QComboBox* box, int row) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }))
        << "the list of " << box->objectName().toStdString() << " did not open";
    const QModelIndex item = list->model()->index(row, box->modelColumn());
    list->scrollTo(item);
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

} // namespace zemba::testing
