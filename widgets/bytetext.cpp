// SPDX-License-Identifier: GPL-3.0-or-later
#include "bytetext.h"

#include "core/webhebrew.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace zemba {

bool isWebHebrewFont(const QFont& font) {
    return QFontInfo(font).family().startsWith(QLatin1String("Web Hebrew"));
}

QChar displayChar(unsigned char b, bool webHebrewFont) {
    // The control pictures follow the order of the codes, so 0x0A becomes U+240A; 0x7F stands
    // apart and needs its own case.
    if (b < 0x20) return QChar(0x2400 + b); // control pictures
    if (b == 0x7F) return QChar(0x2421);
    if (b >= 0x80 && b < 0xA0) return QChar(0xFFFD);
    if (isHebrewLetter(b) && !webHebrewFont)
        return QChar(static_cast<char16_t>(unicodeOfLetter(b)));
    return QChar::fromLatin1(static_cast<char>(b));
}

void ByteGlyphs::setFont(const QFont& font) {
    font_ = font;
    // The program's own Web Hebrew fonts are drawn in by the byte widgets alone. Loaded with
    // fallback fonts, such a font would have the toolkit sort out its fallbacks at once (its
    // stand-ins make it do so), though the font has the glyphs of nearly every byte: its own
    // glyphs and metrics come from the font loaded by itself, and a value it lacks is looked up
    // with the fallbacks when it is first needed.
    ownGlyphsFont_ = font;
    if (font.family().startsWith(QLatin1String("Web Hebrew"), Qt::CaseInsensitive))
        ownGlyphsFont_.setStyleStrategy(
            QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    measured_ = false;
    fontGlyphsTaken_ = false;
    fontRawFont_ = -1;
    known_.fill(false);
    overhang_ = 0;
    rawFonts_.clear();
}

void ByteGlyphs::measure() const {
    webHebrew_ = isWebHebrewFont(ownGlyphsFont_);
    const QFontMetricsF metrics(ownGlyphsFont_);
    ascent_ = metrics.ascent();
    lineHeight_ = metrics.height();
    measured_ = true;
}

// Which glyph the font itself has for each of the 256 characters, in one pass.
void ByteGlyphs::takeFontGlyphs() {
    fontGlyphsTaken_ = true;
    fontIndexes_.fill(0);
    const QRawFont raw = QRawFont::fromFont(ownGlyphsFont_);
    if (!raw.isValid()) return;
    QString chars(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        chars[b] = displayChar(static_cast<unsigned char>(b), webHebrew());
    const QList<quint32> indexes = raw.glyphIndexesForString(chars);
    if (indexes.size() != 256) return;
    std::copy(indexes.begin(), indexes.end(), fontIndexes_.begin());
    fontRawFont_ = static_cast<int>(rawFonts_.size());
    rawFonts_.push_back(raw);
}

void ByteGlyphs::lookUp(unsigned char b) {
    if (!fontGlyphsTaken_) takeFontGlyphs();
    Glyph g;
    // A nonzero index implies that fontRawFont_ is set, because the two are filled in together.
    if (const quint32 index = fontIndexes_[b]) { // the font's own glyph
        QPointF advance;
        rawFonts_[static_cast<std::size_t>(fontRawFont_)].advancesForGlyphIndexes(&index, &advance,
                                                                                  1);
        const QRawFont& raw = rawFonts_[static_cast<std::size_t>(fontRawFont_)];
        glyphs_[b] = {fontRawFont_, index, advance.x()};
        known_[b] = true;
        noteInk(raw.boundingRect(index), advance.x());
        return;
    }
    // Not in the font: the fallback fonts are asked.
    QTextLayout layout(QString(displayChar(b, webHebrew())), font_);
    // The layout yields glyph runs only for lines that were created, so one line is made although
    // nothing is drawn from it.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    // If no glyph comes back, g keeps its defaults: the byte draws nothing, takes no width, and is
    // still marked known so it is not looked up again.
    if (!runs.isEmpty() && !runs.first().glyphIndexes().isEmpty()) {
        const QGlyphRun& run = runs.first();
        const QRawFont raw = run.rawFont();
        g.index = run.glyphIndexes().first();
        g.advance = raw.advancesForGlyphIndexes({g.index}).value(0).x();
        // Equal raw fonts share one index, which lets neighbouring bytes from the same fallback
        // font go out in one run.
        std::size_t i = 0;
        while (i < rawFonts_.size() && !(rawFonts_[i] == raw)) ++i;
        if (i == rawFonts_.size()) rawFonts_.push_back(raw);
        g.rawFont = static_cast<int>(i);
        noteInk(raw.boundingRect(g.index), g.advance);
    }
    glyphs_[b] = g;
    known_[b] = true;
}

void ByteGlyphs::noteInk(const QRectF& ink, qreal advance) {
    if (ink.isEmpty()) return;
    // Ink from -1.5 to 8.5 with an advance of 8 reaches out 1.5 on the left and 0.5 on the right,
    // so the overhang becomes at least 1.5. It only grows until the font is set again.
    overhang_ = std::max({overhang_, -ink.left(), ink.right() - advance});
}

qreal ByteGlyphs::place(const unsigned char* bytes, std::size_t count, qreal* xs) {
    qreal x = 0;
    // Advances 7 and 9 give xs = 0, 7, 16.
    for (std::size_t i = 0; i < count; ++i) {
        xs[i] = x;
        x += advance(bytes[i]);
    }
    xs[count] = x;
    return x;
}

qreal ByteGlyphs::width(const unsigned char* bytes, std::size_t count) {
    qreal x = 0;
    for (std::size_t i = 0; i < count; ++i) x += advance(bytes[i]);
    return x;
}

void drawBytes(QPainter& painter, ByteGlyphs& glyphs, const unsigned char* bytes, int count,
               const qreal* xs, QPointF origin) {
    // The glyph run is given the arrays themselves: nothing is copied or allocated a paint.
    static thread_local std::vector<quint32> indexes;
    static thread_local std::vector<QPointF> positions;
    int i = 0;
    while (i < count) {
        const int rawFont = glyphs.glyph(bytes[i]).rawFont;
        const qreal runX = xs[i];
        indexes.clear();
        positions.clear();
        int j = i;
        for (; j < count; ++j) {
            const auto& g = glyphs.glyph(bytes[j]);
            if (g.rawFont != rawFont) break;
            indexes.push_back(g.index);
            // Relative to the run's start, because the run is drawn at origin.x() + runX: a byte
            // at 23 in a run that begins at 16 gets 7.
            positions.emplace_back(xs[j] - runX, 0);
        }
        // Bytes without a glyph form a run of their own, which is skipped.
        if (rawFont >= 0) {
            QGlyphRun run;
            run.setRawFont(glyphs.rawFont(rawFont));
            // The run only points into the two vectors, so they must stay untouched until it is
            // drawn; the next pass clears them.
            run.setRawData(indexes.data(), positions.data(), static_cast<int>(indexes.size()));
            painter.drawGlyphRun(QPointF(origin.x() + runX, origin.y()), run);
        }
        i = j;
    }
}

} // namespace zemba
