// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing Web Hebrew bytes: which character stands for each byte on the screen, and the
// glyphs that draw them one by one in a given font.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <array>
#include <vector>

class QPainter;

namespace zemba {

// A font of the Web Hebrew family carries the Hebrew glyphs at the Latin-1 positions. The
// family that is really used decides, not the one asked for (a missing font is replaced).
bool isWebHebrewFont(const QFont& font);

// The character that shows byte b: the letters 0xE0..0xFA as the Unicode Hebrew letters
// unless the font is of the Web Hebrew family, control bytes as visible symbols, every other
// byte as its Latin-1 character. One character per byte, so indexes stay the same.
QChar displayChar(unsigned char b, bool webHebrewFont);

// The glyph of every byte value in one font (with the platform's fallback fonts where the
// font lacks a glyph). Nothing is looked up until it is first asked for; then which of the
// 256 values the font itself has is read at once (a table lookup each), while a glyph's
// advance, which the font engine gets by loading the glyph, is taken only when that byte is
// first asked for, and a value the font lacks is looked up in the fallback fonts by itself. Drawing
// a line glyph by glyph at the summed advances keeps every byte, and the caret between bytes,
// exactly where the advances say.
class ByteGlyphs {
public:
    void setFont(const QFont& font);

    struct Glyph {
        int rawFont = -1; // index into rawFonts(), -1: nothing to draw
        quint32 index = 0;
        qreal advance = 0;
    };
    const Glyph& glyph(unsigned char b) {
        if (!known_[b]) lookUp(b);
        return glyphs_[b];
    }
    qreal advance(unsigned char b) { return glyph(b).advance; }
    // How far the ink of the glyphs looked up so far reaches beyond their advances, left or
    // right, in pixels.
    qreal overhang() const { return overhang_; }
    const QRawFont& rawFont(int i) const { return rawFonts_[static_cast<std::size_t>(i)]; }

    // Places `count` bytes one after another from x = 0: xs[i] is the left of byte i and
    // xs[count] the width of them all, which is returned. xs holds count + 1 values.
    qreal place(const unsigned char* bytes, std::size_t count, qreal* xs);
    // The width of `count` bytes one after another.
    qreal width(const unsigned char* bytes, std::size_t count);

    qreal ascent() const {
        if (!measured_) measure();
        return ascent_;
    }
    qreal lineHeight() const {
        if (!measured_) measure();
        return lineHeight_;
    }

private:
    bool webHebrew() const {
        if (!measured_) measure();
        return webHebrew_;
    }
    void measure() const;
    void lookUp(unsigned char b);
    void noteInk(const QRectF& ink, qreal advance);
    void takeFontGlyphs();

    // The font's own glyph indexes of the 256 values (0: not in the font), read at once.
    std::array<quint32, 256> fontIndexes_{};
    int fontRawFont_ = -1; // the font's own raw font in rawFonts_, once taken

    QFont font_;
    QFont ownGlyphsFont_; // the font for its own glyphs and metrics
    mutable bool measured_ = false;
    mutable bool webHebrew_ = false;
    mutable qreal ascent_ = 0;
    mutable qreal lineHeight_ = 0;
    bool fontGlyphsTaken_ = false;
    std::array<bool, 256> known_{};
    qreal overhang_ = 0;
    std::array<Glyph, 256> glyphs_{};
    std::vector<QRawFont> rawFonts_;
};

// Draws `count` bytes in the painter's pen colour, byte i at x = origin.x() + xs[i] on the
// baseline at origin.y(). Consecutive bytes of one raw font go out as one glyph run.
void drawBytes(QPainter& painter, ByteGlyphs& glyphs, const unsigned char* bytes, int count,
               const qreal* xs, QPointF origin);

} // namespace zemba
