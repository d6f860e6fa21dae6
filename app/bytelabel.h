// A label over bytes: the text is drawn strictly left to right in each line, aligned and
// wrapped at blanks like a word-wrapping label, with the same byte-to-glyph rules as the
// edit field.
#pragma once

#include <QByteArray>
#include <QWidget>

namespace zemba {

class ByteLabel : public QWidget {
    Q_OBJECT
public:
    explicit ByteLabel(QWidget* parent = nullptr);

    const QByteArray& bytes() const { return bytes_; }
    void setBytes(const QByteArray& bytes);
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool on);

    // The lines as shown: after line breaks and wrapping, without the blanks at a wrap.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    template <class F> void layoutLines(F&& eachLine) const;

    QByteArray bytes_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap_ = false;
};

} // namespace zemba
