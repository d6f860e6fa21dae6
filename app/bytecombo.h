// A pick-only drop-down list of byte phrases, drawn with the byte display rules (each phrase
// strictly left to right, Hebrew letters in their stored visual order).
#pragma once

#include "bytetext.h"

#include <QComboBox>

#include <cmath>

namespace zemba {

class ByteComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ByteComboBox(QWidget* parent = nullptr);

    void addPhrase(const QByteArray& phrase);
    void setPhrases(const QList<QByteArray>& phrases);
    QByteArray phrase(int index) const; // empty for -1 or out of range
    QList<QByteArray> phrases() const;

    // The height of a phrase's line in the box's font.
    int phraseHeight() const { return static_cast<int>(std::ceil(glyphs_.lineHeight())) + 2; }

    // Draws `bytes` in the box's font into `rect`, vertically centred.
    void drawPhrase(QPainter& painter, const QRect& rect, const QByteArray& bytes);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    ByteGlyphs glyphs_;
};

} // namespace zemba
