// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "dialogframe.h"
#include "formmetrics.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace zemba {

// Builds a fixed-size about box from its form, fills in the caller's texts and centres it on the
// screen. setupUi comes first because it creates the widgets the other steps use. The OK button
// closes the box and has it deleted, so it must be created with new.
TAboutBox::TAboutBox(const AboutTexts& texts, QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::TAboutBox>()) {
    ui_->setupUi(this);
    makeFixedDialog(this);
    applyFormMetrics(this);
    ui_->ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    ui_->OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(ui_->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
    ui_->OKButton->setFocus();

    FormCreate(texts);

    centreOnScreen(this);
}

// Defined here, where ui_Unit1.h makes the form's type complete, as unique_ptr needs to delete it.
TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate(const AboutTexts& texts) {
    const auto copy = [](QLabel* to, const QString& text) {
        to->setText(text);
        to->adjustSize();
    };
    copy(ui_->Product, texts.product);
    copy(ui_->Copyright, texts.copyright);
    copy(ui_->Author, texts.author);
    copy(ui_->Date, texts.date);
    copy(ui_->email, texts.email);
    copy(ui_->Version, texts.version);
}

void TAboutBox::OKButtonClick() {
    close();
    // Deletion waits for the event loop, since the button's click is still being handled.
    deleteLater();
}

} // namespace zemba
