// SPDX-License-Identifier: GPL-3.0-or-later
// The status panel's numbers are drawn from kept glyphs; they must look exactly as the plain
// label they stand in for would draw them.
#include "numberlabel.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zemba;

namespace {

// Takes a QLabel reference so that the plain label and the NumberLabel go through the same calls;
// grab() renders the widget without it being shown.
QImage drawn(QLabel& label, const QFont& font, const QString& text, Qt::Alignment alignment,
             QSize size) {
    label.setFont(font);
    label.setAlignment(alignment);
    label.setText(text);
    label.resize(size);
    // The ink count needs an opaque background: qGray ignores alpha, so a fully transparent pixel,
    // stored as 0, would pass for dark.
    label.setAutoFillBackground(true);
    return label.grab().toImage();
}

} // namespace

TEST(NumberLabel, DrawsAsAPlainLabel) {
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPixelSize(11);
    bold.setBold(true);
    QFont mono(QStringLiteral("Web Hebrew Monospace"));
    mono.setPointSize(12);
    struct Case {
        QFont font;
        const char* text;
        Qt::Alignment alignment;
        QSize size;
    };
    const Case cases[] = {
        {bold, "0", Qt::AlignCenter, {25, 16}},
        {bold, "7", Qt::AlignCenter, {25, 16}},
        {bold, "12", Qt::AlignCenter, {25, 16}},
        {bold, "4096", Qt::AlignCenter, {25, 16}},
        {bold, "123", Qt::AlignLeft | Qt::AlignTop, {40, 20}},
        {bold, "123", Qt::AlignRight | Qt::AlignBottom, {40, 21}},
        {mono, "31", Qt::AlignCenter, {33, 19}},
    };
    for (const Case& c : cases) {
        QLabel plain;
        NumberLabel kept;
        const QString text = QString::fromLatin1(c.text);
        const QImage expected = drawn(plain, c.font, text, c.alignment, c.size);
        const QImage actual = drawn(kept, c.font, text, c.alignment, c.size);
        ASSERT_EQ(actual.size(), expected.size());
        int differ = 0, ink = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                differ += actual.pixel(x, y) != expected.pixel(x, y);
                ink += qGray(expected.pixel(x, y)) < 128;
            }
        EXPECT_GT(ink, 0) << c.text;
        EXPECT_EQ(differ, 0) << c.text << " at " << c.size.width() << "x" << c.size.height();
    }
}

// A number wider than the label (a line of 123,456 bytes) is drawn whole, narrower: its ink stays
// clear of both edges, and it is as many digits wide as the label, not cut at its ends.
TEST(NumberLabel, ANumberWiderThanTheLabelIsDrawnWhole) {
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPixelSize(11);
    bold.setBold(true);
    for (const char* number : {"12345", "123456", "1000123", "12345678"}) {
        NumberLabel label;
        const QImage image =
            drawn(label, bold, QString::fromLatin1(number), Qt::AlignCenter, {25, 16});
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GE(left, 1) << number;
        EXPECT_LE(right, image.width() - 2) << number;
        EXPECT_GE(right - left, image.width() - 8) << number; // the whole width is used
    }
}
