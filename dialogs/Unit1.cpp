#include "Unit1.h"

#include "dialogframe.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace zemba {

namespace {

QLabel* text(QWidget* parent, const char* name, const char* caption, int x, int y) {
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->move(x, y);
    l->adjustSize();
    return l;
}

} // namespace

TAboutBox::TAboutBox(const AboutTexts& texts, QWidget* owner) : QDialog(owner) {
    setObjectName("AboutBox");
    setWindowTitle("About");
    makeFixedDialog(this, 298, 213);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(11);
    setFont(font);

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setGeometry(8, 8, 281, 157);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(1);
    QFont panelFont(QStringLiteral("Arial"));
    panelFont.setPointSize(10);
    panel->setFont(panelFont);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setGeometry(24, 20, 32, 32);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));

    text(panel, "Label1", "Product:", 88, 16);
    Product = text(panel, "Product", "", 184, 16);
    text(panel, "Label2", "Version:", 88, 32);
    Version = text(panel, "Version", "", 184, 32);
    text(panel, "Label3", "Date:", 88, 48);
    Date = text(panel, "Date", "", 184, 48);
    text(panel, "Label4", "Author:", 88, 64);
    Author = text(panel, "Author", "", 184, 64);
    text(panel, "Label5", "Copyright:", 88, 80);
    Copyright = text(panel, "Copyright", "", 184, 80);
    text(panel, "Label6", "email:", 24, 112)->setWordWrap(true);
    email = text(panel, "email", "", 88, 112);

    OKButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(111, 178, 77, 27);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSize(8);
    bold.setBold(true);
    OKButton->setFont(bold);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
    OKButton->setFocus();

    FormCreate(texts);

    centreOnScreen(this);
}

void TAboutBox::FormCreate(const AboutTexts& texts) {
    const auto copy = [](QLabel* to, const QString& text) {
        to->setText(text);
        to->adjustSize();
    };
    copy(Product, texts.product);
    copy(Copyright, texts.copyright);
    copy(Author, texts.author);
    copy(Date, texts.date);
    copy(email, texts.email);
    copy(Version, texts.version);
}

void TAboutBox::OKButtonClick() {
    close();
    deleteLater();
}

} // namespace zemba
