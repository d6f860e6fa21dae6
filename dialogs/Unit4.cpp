// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit4.h"

#include "dialogframe.h"
#include "ui_Unit4.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QTabBar>

namespace zemba {

THelpscreens::THelpscreens(QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::THelpscreens>()) {
    ui_->setupUi(this);
    makeFixedDialog(this);
    move(188, 175);
    ui_->OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(ui_->OKBtn, &QPushButton::clicked, this, &THelpscreens::OKBtnClick);
    QFont tabs(QStringLiteral("MS Sans Serif"));
    tabs.setPointSize(8);
    ui_->Helpnotes->tabBar()->setFont(tabs);
    // Tab stops every eight average characters, as in a plain text control.
    for (QPlainTextEdit* page : {ui_->Memo1, ui_->Memo3, ui_->Memo2})
        page->setTabStopDistance(QFontMetricsF(page->font()).averageCharWidth() * 8);
    ui_->OKBtn->setFocus();
}

THelpscreens::~THelpscreens() = default;

void THelpscreens::OKBtnClick() {
    close();
    deleteLater(); // freed once the click has been handled
}

} // namespace zemba
