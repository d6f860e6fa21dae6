// SPDX-License-Identifier: GPL-3.0-or-later
// The justify-width dialog: one two-position digit field, confirmed with Change or left with
// Ignore.
#pragma once

#include <QDialog>
#include <QLineEdit>

#include <memory>

namespace Ui {
class TSetOptions;
}

namespace zemba {

// A field of two positions, each a digit or a blank. Digits replace the character at the
// caret; Backspace and Delete make a position blank, or every selected one; anything else is
// refused with a beep.
// It hands its text back as exactly two characters.
class TwoDigitField : public QLineEdit {
    Q_OBJECT
public:
    explicit TwoDigitField(QWidget* parent = nullptr);
    // Takes the first two characters of `text` as they are, blanks for what is missing.
    void setFieldText(const QByteArray& text);
    QByteArray fieldText() const; // always two characters

protected:
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;

private:
    void setPosition(int index, char c);
    void blankSelection(); // the caret goes to where the selection began
    QByteArray atFocus_;   // the text when the field got the focus, for Esc
};

class TSetOptions : public QDialog {
    Q_OBJECT
public:
    // Opens on `width`, the justify width as the options hold it.
    TSetOptions(const QByteArray& width, QWidget* owner);
    ~TSetOptions() override;

    // True once Change was pressed; then width() is the new width, two characters.
    bool confirmed() const;
    QByteArray width() const;

private:
    void OKBtnClick();
    void CancelBtnClick();

    std::unique_ptr<Ui::TSetOptions> ui_; // the form, as Unit3.ui describes it
};

} // namespace zemba
