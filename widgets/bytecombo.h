// SPDX-License-Identifier: GPL-3.0-or-later
// A pick-only drop-down list of byte phrases, drawn with the byte display rules (each phrase
// strictly left to right, Hebrew letters in their stored visual order).
#pragma once

#include "bytetext.h"
#include "core/phrasefile.h"

#include <QAbstractListModel>
#include <QComboBox>

#include <cmath>
#include <string>
#include <vector>

namespace zemba {

// The phrases, stored end to end in one array: a phrase's text for display is made only when
// the list asks for it (for the lines it shows).
class PhraseModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    // The list's search as the user types a phrase's first letters, over the bytes themselves:
    // a letter that starts no phrase costs a look at each phrase's first bytes, not a text made
    // of each. Other searches are the model's usual ones.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;

    QByteArray phrase(int row) const;
    void append(const QByteArray& phrase);
    void setPhrases(PhraseRun&& phrases); // takes the bytes and ends
    const PhraseRun& run() const { return run_; }

private:
    PhraseRun run_;
};

class ByteComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ByteComboBox(QWidget* parent = nullptr);

    void addPhrase(const QByteArray& phrase);
    void setPhrases(const QList<QByteArray>& phrases);
    void setPhrases(PhraseRun&& phrases);
    QByteArray phrase(int index) const; // empty for -1 or out of range
    QList<QByteArray> phrases() const;
    const PhraseRun& phraseRun() const { return phrases_->run(); }

    // The height of a phrase's line in the box's font.
    int phraseHeight() const { return static_cast<int>(std::ceil(glyphs_.lineHeight())) + 2; }

    // The width of a phrase drawn in the box's font.
    int phraseWidth(const QByteArray& bytes);

    // Draws `bytes` in the box's font into `rect`, vertically centred.
    void drawPhrase(QPainter& painter, const QRect& rect, const QByteArray& bytes);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    ByteGlyphs glyphs_;
    PhraseModel* phrases_;
};

} // namespace zemba
