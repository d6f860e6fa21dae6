// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: three tabbed pages of fixed text.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class THelpscreens;
}

namespace zemba {

class THelpscreens : public QDialog {
    Q_OBJECT
public:
    explicit THelpscreens(QWidget* owner);
    ~THelpscreens() override;

private:
    void OKBtnClick();

    std::unique_ptr<Ui::THelpscreens> ui_; // the form, as Unit4.ui describes it
};

} // namespace zemba
