// SPDX-License-Identifier: GPL-3.0-or-later
// A label for a short one-line text of Latin-1 characters that changes often (the Position and
// Length numbers). It draws as a plain-text QLabel of the same font and alignment does, but from
// glyphs it keeps between paints, without laying the text out again at every change. A number
// wider than the label is drawn narrower to fit, never cut.
#pragma once

#include "bytetext.h"

#include <QLabel>

namespace zemba {

class NumberLabel : public QLabel {
    Q_OBJECT
public:
    explicit NumberLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    ByteGlyphs glyphs_;
};

} // namespace zemba
