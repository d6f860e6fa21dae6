// SPDX-License-Identifier: GPL-3.0-or-later
// The line field's own bookkeeping, without the main window: edits anywhere in the line read
// back as from a plain byte array, and the field draws the same pixels as a field given the
// whole line at once.
#include "byteedit.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zemba;

namespace {

QByteArray randomBytes(QRandomGenerator& random, int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        // Letters with spaces between them, and Hebrew letters.
        const int r = int(random.bounded(8));
        out += r == 0  ? ' '
               : r < 4 ? char('a' + random.bounded(26))
                       : char(0xE0 + random.bounded(27));
    }
    return out;
}

// Dark pixels inside the field's border.
int inkPixels(const QImage& image) {
    int n = 0;
    for (int y = 4; y < image.height() - 4; ++y)
        for (int x = 4; x < image.width() - 4; ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// Every way of reading the field agrees with the byte array it should hold.
void expectHolds(const ByteEdit& e, const QByteArray& model, QRandomGenerator& random) {
    const int n = int(model.size());
    ASSERT_EQ(e.textSize(), n);
    ASSERT_EQ(e.text(), model);
    if (n > 0) {
        for (int i : {0, n / 2, n - 1, int(random.bounded(n))}) ASSERT_EQ(e.byteAt(i), model[i]);
    }
    const int from = int(random.bounded(n + 1));
    const int length = int(random.bounded(n - from + 1));
    ASSERT_EQ(e.midText(from, length), model.mid(from, length));
    ASSERT_EQ(e.midText(-5, n + 10), model); // clamped
    ASSERT_EQ(e.selectedBytes(), model.mid(e.selStart(), e.selLength()));
}

// Writes, whole texts and replaced selections at random places, now and then far longer
// than the room left for them.
TEST(ByteEditText, EditsAnywhereReadBackAsAPlainByteArray) {
    ByteEdit e;
    QByteArray model;
    QRandomGenerator random(7);
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        const int n = int(model.size());
        const int start = int(random.bounded(n + 1));
        const int removed = int(random.bounded(std::min(n - start, 6) + 1));
        const QByteArray bytes =
            randomBytes(random, int(random.bounded(random.bounded(20) == 0 ? 400 : 4)));
        switch (random.bounded(4)) {
        case 0: // a whole new text that keeps some of the old one at either end
            model = model.left(start) + bytes + model.mid(start + removed);
            e.setText(model);
            break;
        case 1:
            if (model.mid(start, removed) != bytes) {
                e.writeText(start, removed, bytes);
                EXPECT_EQ(e.lastChange().start, start);
                EXPECT_EQ(e.lastChange().removed, removed);
                EXPECT_EQ(e.lastChange().inserted, bytes.size());
            }
            model.replace(start, removed, bytes);
            break;
        case 2:
            e.setSelection(start, removed);
            e.setSelText(bytes);
            model.replace(start, removed, bytes);
            break;
        default: // a selection only
            e.setSelection(start, removed);
            break;
        }
        expectHolds(e, model, random);
    }
}

// A field edited within the part of the line it shows draws what a field given the finished
// line draws: the bytes the edits moved are read where they now stand, also after a paint
// moved them, with and without a selection reaching across the place of the last edit.
TEST(ByteEditText, DrawsWhatAFreshFieldDraws) {
    QRandomGenerator random(11);
    QFont font(QStringLiteral("Web Hebrew Monospace")); // the program's own, loaded for the tests
    font.setPixelSize(15);
    ByteEdit edited, fresh;
    for (ByteEdit* e : {&edited, &fresh}) {
        e->setFont(font);
        e->resize(260, e->sizeHint().height());
        e->show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edited));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    edited.setText(randomBytes(random, 300));
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        const int at = 3 + int(random.bounded(30)); // within the view
        edited.writeText(at, int(random.bounded(3)), randomBytes(random, int(random.bounded(4))));
        if (step % 4 == 0) { // the field draws once with the gap inside the view
            edited.repaint();
            edited.writeText(at + 2, 0, "q");
        }
        fresh.setText(edited.text());
        const QImage expected = fresh.grab().toImage();
        ASSERT_GT(inkPixels(expected), 200); // letters were drawn
        ASSERT_EQ(edited.grab().toImage(), expected);
        edited.setSelection(at - 2, 5);
        fresh.setSelection(at - 2, 5);
        ASSERT_EQ(edited.grab().toImage(), fresh.grab().toImage());
    }
}

// The places of the byte boundaries after edits anywhere in a long line, in a proportional
// font (in a fixed one every stale place would still be right): what a field given the whole
// line at once has, also far right of the edit and across the blocks the field keeps them by.
TEST(ByteEditText, BoundariesAfterEditsAreThoseOfAFreshField) {
    QRandomGenerator random(29);
    QFont font(QStringLiteral("Web Hebrew Sans"));
    font.setPixelSize(15);
    ByteEdit edited;
    edited.setFont(font);
    edited.setText(randomBytes(random, 1200));
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const int n = edited.textSize();
        const int at = int(random.bounded(n + 1));
        const int removed = int(random.bounded(std::min(n - at, 300) + 1));
        edited.writeText(at, removed, randomBytes(random, int(random.bounded(300))));
        ByteEdit fresh;
        fresh.setFont(font);
        fresh.setText(edited.text());
        const qreal left = edited.xOfIndex(0), freshLeft = fresh.xOfIndex(0);
        for (int i = 0; i <= edited.textSize(); i += 1 + int(random.bounded(9))) {
            ASSERT_DOUBLE_EQ(edited.xOfIndex(i) - left, fresh.xOfIndex(i) - freshLeft)
                << "byte " << i << " of " << edited.textSize() << ", edit at " << at;
            ASSERT_EQ(edited.indexAt(edited.xOfIndex(i) + 0.4), i);
        }
    }
}

// What keys draw: after every key the window shows exactly what the field draws afresh, in
// a proportional font and a fixed one, with the line shorter and longer than the field.
TEST(ByteEdit, WhatAKeyDrawsIsWhatTheFieldDrawsAfresh) {
    QRandomGenerator random(23);
    for (const char* family : {"Web Hebrew Sans", "Web Hebrew Monospace"}) {
        SCOPED_TRACE(family);
        ByteEdit edit;
        QFont font(QString::fromLatin1(family));
        font.setPixelSize(17);
        edit.setFont(font);
        edit.resize(260, edit.sizeHint().height());
        edit.show();
        edit.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
        edit.setText(randomBytes(random, 12));
        edit.setSelStart(4);
        const int keys[] = {Qt::Key_A,         Qt::Key_W,      Qt::Key_Space, Qt::Key_I,
                            Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,  Qt::Key_Right,
                            Qt::Key_Home,      Qt::Key_End};
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE(step);
            const int key = keys[random.bounded(int(std::size(keys)))];
            QTest::keyClick(&edit, Qt::Key(key));
            QCoreApplication::processEvents();
            const QImage shown = edit.screen()
                                     ->grabWindow(edit.winId())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            const QImage fresh = edit.grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(shown, fresh)
                << edit.text().toHex().constData() << " caret " << edit.cursorPosition();
        }
        EXPECT_GT(edit.textSize(), 20); // the line grew past the field's width
    }
}

} // namespace
