// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit3.h"

#include "dialogframe.h"
#include "formmetrics.h"
#include "ui_Unit3.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace zemba {

// Gives a text field of two fixed positions and the dialog that edits the justify width in it.
// Each edit takes the text as two bytes, changes them and sets the whole text again, so positions
// are blanked and never removed. The dialog loads the field when it opens; its caller then asks
// confirmed() before using width().
TwoDigitField::TwoDigitField(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(2);
    setContextMenuPolicy(Qt::NoContextMenu); // nothing is pasted past the digit rules
    // Dropped text would not pass through keyPressEvent, where the digits are checked.
    setAcceptDrops(false);
    setFieldText("  ");
}

void TwoDigitField::setFieldText(const QByteArray& text) {
    // A short text is filled on the right: "7" becomes "7 ".
    QByteArray two = text.left(2);
    while (two.size() < 2) two += ' ';
    setText(QString::fromLatin1(two));
    setCursorPosition(0);
    // A text set by the program becomes the one Esc goes back to.
    atFocus_ = two;
}

QByteArray TwoDigitField::fieldText() const {
    QByteArray two = text().toLatin1().left(2);
    while (two.size() < 2) two += ' ';
    return two;
}

void TwoDigitField::setPosition(int index, char c) {
    QByteArray two = fieldText();
    // The index must be 0 or 1. The setText below moves the caret to the end, so callers place it
    // again afterwards.
    two[index] = c;
    setText(QString::fromLatin1(two));
}

void TwoDigitField::blankSelection() {
    // Read before setText, which drops the selection.
    const int from = selectionStart();
    QByteArray two = fieldText();
    for (int i = from; i < from + selectionLength() && i < 2; ++i) two[i] = ' ';
    setText(QString::fromLatin1(two));
    setCursorPosition(from);
}

void TwoDigitField::focusInEvent(QFocusEvent* e) {
    atFocus_ = fieldText();
    QLineEdit::focusInEvent(e);
    // Reached from the keyboard, the caret stands at the first position with nothing
    // selected, so that typed digits replace from the left.
    const auto reason = e->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        deselect();
        setCursorPosition(0);
    }
}

void TwoDigitField::keyPressEvent(QKeyEvent* e) {
    const int caret = cursorPosition();
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: QLineEdit::keyPressEvent(e); return;
    case Qt::Key_Escape:
        // Esc first undoes the changes made since the field got the focus; unchanged, it
        // leaves the dialog.
        if (fieldText() != atFocus_) {
            setFieldText(atFocus_);
            e->accept();
        } else {
            // An ignored key goes on to the parent, and QDialog closes as rejected on Esc.
            e->ignore();
        }
        return;
    case Qt::Key_Backspace:
        if (hasSelectedText()) {
            blankSelection();
        } else if (caret > 0) {
            // With "12" and the caret at the end, this leaves "1 " and the caret at 1.
            setPosition(caret - 1, ' ');
            setCursorPosition(caret - 1);
        }
        return;
    case Qt::Key_Delete:
        if (hasSelectedText()) {
            blankSelection();
        } else if (caret < 2) {
            setPosition(caret, ' ');
            setCursorPosition(caret);
        }
        return;
    default: break;
    }
    const QString text = e->text();
    // isDigit() also accepts digits of other scripts; the bound keeps to ASCII, so the cast to
    // char below loses nothing. With the caret past the second position and nothing selected, a
    // digit is refused.
    if (text.size() == 1 && text[0].isDigit() && text[0].unicode() < 0x80 &&
        (caret < 2 || hasSelectedText())) {
        // A digit over a selection blanks it and goes to its first position.
        int at = caret;
        if (hasSelectedText()) {
            // Typing 5 with all of "12" selected blanks both positions, then gives "5 " with the
            // caret at 1.
            at = selectionStart();
            blankSelection();
        }
        setPosition(at, static_cast<char>(text[0].unicode()));
        setCursorPosition(at + 1);
        return;
    }
    if (!text.isEmpty() && text[0].isPrint()) QApplication::beep();
    if (text.isEmpty()) QLineEdit::keyPressEvent(e); // keys without text: copy and the like
}

TSetOptions::TSetOptions(const QByteArray& width, QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::TSetOptions>()) {
    ui_->setupUi(this);
    makeFixedDialog(this);
    applyFormMetrics(this);
    ui_->OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui_->CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Enter presses the focused button, and Change from the field.
    connect(ui_->OKBtn, &QPushButton::clicked, this, &TSetOptions::OKBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &TSetOptions::CancelBtnClick);
    ui_->JL->setFieldText(width);
    ui_->OKBtn->setFocus();

    centreOnScreen(this);
}

// Defined here because deleting the form needs its complete type from ui_Unit3.h.
TSetOptions::~TSetOptions() = default;

bool TSetOptions::confirmed() const {
    return ui_->OkFlag->isChecked();
}

QByteArray TSetOptions::width() const {
    // Reads the field as it stands, so edits show here even after Ignore; confirmed() tells
    // whether they count.
    return ui_->JL->fieldText();
}

void TSetOptions::OKBtnClick() {
    // Set before accept() ends the dialog, so that confirmed() already holds for code that runs on
    // its finishing.
    ui_->OkFlag->setChecked(true);
    accept();
}

void TSetOptions::CancelBtnClick() {
    reject();
}

} // namespace zemba
