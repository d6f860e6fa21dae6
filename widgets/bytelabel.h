// SPDX-License-Identifier: GPL-3.0-or-later
// A label over bytes: every line is drawn strictly left to right, byte by byte, aligned and
// wrapped at blanks as a word-wrapping label does, with the edit field's byte-to-glyph rules.
#pragma once

#include "bytetext.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace zemba {

// What a label shows, as a table a screen reader walks cell by cell: rows of cells of bytes, in
// the order they read, each row named. Empty for a label that reads as its text.
struct ReadingTable {
    QString caption;
    QStringList rowNames;
    QList<QList<QByteArray>> rows;

    int columnCount() const { return rows.isEmpty() ? 0 : static_cast<int>(rows[0].size()); }
    bool operator==(const ReadingTable&) const = default;
};

class ByteLabel : public QWidget {
    Q_OBJECT
public:
    explicit ByteLabel(QWidget* parent = nullptr);

    const QByteArray& bytes() const { return bytes_; }
    void setBytes(const QByteArray& bytes);
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool on);

    // The lines as shown, after line breaks and wrapping, without the blanks at a wrap.
    QList<QByteArray> shownLines();

    // The label read as a table, where its owner gives one; a change is told to assistive
    // technology, and the version counts the changes.
    void setReadingTable(ReadingTable table);
    const ReadingTable& readingTable() const { return table_; }
    std::uint64_t readingTableVersion() const { return tableVersion_; }

    // The height, in whole pixels, that shows every line of `bytes` fully at the label's
    // present width and font: the number of lines times the font's line spacing.
    int heightFor(const QByteArray& bytes);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    struct Line {
        qsizetype start, length;
    };
    std::vector<Line> layoutLines(const QByteArray& bytes);

    QByteArray bytes_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap_ = false;
    ByteGlyphs glyphs_;
    ReadingTable table_;
    std::uint64_t tableVersion_ = 0;
};

} // namespace zemba
