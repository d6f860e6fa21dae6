#include "Expand.h"

#include "clipboard.h"
#include "core/readingorder.h"
#include "errorreport.h"
#include "miniedithost.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace zemba {

Ttwind* twind = nullptr;

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    return b;
}

QLabel* number(QWidget* parent, const char* name) {
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

Ttwind::Ttwind(MiniEditHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      EngMemo([this](unsigned char b) { return HebMemo ? HebMemo->advance(b) : 0.0; }, 539),
      host_(host) {
    twind = this;
    setObjectName("twind");
    setWindowTitle("Zemba Mini-edit");
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    setFixedSize(539, 152);

    HebMemo = new MirrorView(EngMemo, this);
    HebMemo->setObjectName("HebMemo");
    HebMemo->setGeometry(0, 0, 539, 105);
    PasteFav = button(this, "PasteFav", "Paste Re&v", {48, 112, 53, 25});
    CopyAll = button(this, "CopyAll", "Cop&y All", {120, 112, 53, 25});
    CopyRev = button(this, "CopyRev", "Copy &Rev", {188, 112, 53, 25});
    Clear = button(this, "Clear", "Clear", {312, 112, 49, 25});
    xstart = number(this, "xstart");
    ystart = number(this, "ystart");
    totl = number(this, "totl");
    placeNumbers();
    setTabOrder(HebMemo, PasteFav);
    setTabOrder(PasteFav, CopyAll);
    setTabOrder(CopyAll, CopyRev);
    setTabOrder(CopyRev, Clear);
    HebMemo->setFocus();

    HebMemo->onKeyPress = [this](unsigned char& key, bool hebrew) { HebMemoKeyPress(key, hebrew); };
    HebMemo->onKeyUp = [this] { HebMemoKeyUp(); };
    HebMemo->onClick = [this] { HebMemoClick(); };
    HebMemo->keysByPosition = [this] { return host_.readsKeysByPosition(); };
    connectHandler(PasteFav, &QPushButton::clicked, this, &Ttwind::PasteClick);
    connectHandler(CopyAll, &QPushButton::clicked, this, &Ttwind::CopyAllClick);
    connectHandler(CopyRev, &QPushButton::clicked, this, &Ttwind::CopyRevClick);
    connectHandler(Clear, &QPushButton::clicked, this, &Ttwind::ClearClick);
    CopyUnicode = new QAction(this);
    CopyUnicode->setObjectName("CopyUnicode");
    CopyUnicode->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addAction(CopyUnicode);
    connectHandler(CopyUnicode, &QAction::triggered, this, &Ttwind::CopyUnicodeClick);

    // The main menu's shortcuts work here as in the main window, except those this window
    // has a command of its own for (Ctrl+Shift+C copies the Mini-edit's text, not the line).
    const QList<QAction*> own = actions();
    const auto ownShortcut = [&own](const QKeySequence& k) {
        return std::any_of(own.begin(), own.end(), [&k](QAction* a) { return a->shortcut() == k; });
    };
    for (QAction* action : host.shortcutActions())
        if (!action->shortcut().isEmpty() && !ownShortcut(action->shortcut())) addAction(action);

    FormCreate();
}

void Ttwind::placeNumbers() {
    // Room for six digits in each, right of the Clear button.
    const int w = std::max(30, fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 4);
    const int h = std::max(14, fontMetrics().height());
    int x = 372;
    for (QLabel* label : {xstart, ystart, totl}) {
        label->setGeometry(x, 120, w, h);
        x += w + 6;
    }
}

Ttwind::~Ttwind() {
    if (twind == this) twind = nullptr;
}

void Ttwind::FormCreate() {
    // The field's font, and a place just below the main window.
    HebMemo->setFont(host_.lineFont());
    EngMemo.setViewWidth(HebMemo->textWidth());
    if (const QWidget* owner = parentWidget()) {
        const QRect outer = owner->frameGeometry();
        move(outer.left(), outer.top() + outer.height() + 1);
    }
}

void Ttwind::EngMemoChange() {
    totl->setText(QString::number(EngMemo.lineCount()));
    HebMemo->textChanged();
    // The logical caret is used unchanged as an offset into the view.
    placeCaret(caret_.offset);
}

void Ttwind::placeCaret(std::int64_t viewOffset) {
    HebMemo->setCaret(viewOffset);
    placed_ = HebMemo->caret();
}

void Ttwind::showCaret() {
    xstart->setText(QString::number(caret_.offset));
    ystart->setText(QString::number(caret_.line));
}

void Ttwind::HebMemoClick() {
    caret_ = EngMemo.mapViewCaret(HebMemo->caret());
    placed_ = HebMemo->caret();
    showCaret();
}

void Ttwind::HebMemoKeyUp() {
    HebMemoClick();
}

void Ttwind::HebMemoKeyPress(unsigned char& Key, bool hebrewLetter) {
    // A caret moved in the view while another key is still down (its release maps it) counts
    // from where it stands now.
    if (HebMemo->caret() != placed_) caret_ = EngMemo.mapViewCaret(HebMemo->caret());
    int r = 0;
    if (hebrewLetter) {
        r = Key - 0xDF; // a letter from the system's Hebrew layout
    } else if (host_.hebrewLanguage() && Key != 8) {
        // Backspace edits with either keyboard: it is not handed to the conversion, which
        // would discard it for the Hebrew keyboard.
        r = host_.convertKey(Key);
    }
    // Typing only inserts or removes, so the text changed exactly when its size did.
    const std::size_t before = EngMemo.logicalSize();
    const auto typed = EngMemo.type(caret_, Key, r, host_.lastKeyHebrew());
    Key = typed.key;
    if (EngMemo.logicalSize() != before) EngMemoChange();
    // The next key acts here, also the repeats of a held key, which have no release between
    // them; the labels wait for the release.
    caret_ = typed.caret;
    placeCaret(typed.viewCaret);
}

void Ttwind::PasteClick() {
    const auto bytes = bytesFromClipboard();
    if (bytes && !bytes->isEmpty()) {
        EngMemo.insertAt(caret_.offset, bytes->toStdString());
        EngMemoChange();
    }
    HebMemoClick();
}

void Ttwind::CopyAllClick() {
    putBytesOnClipboard(QByteArray::fromStdString(EngMemo.view()));
}

void Ttwind::CopyRevClick() {
    putBytesOnClipboard(QByteArray::fromStdString(EngMemo.logical()));
}

void Ttwind::CopyUnicodeClick() {
    putUnicodeOnClipboard(
        QByteArray::fromStdString(reversedLinesToLogical(EngMemo.logical(), kUnicodeLineEnd)));
}

void Ttwind::ClearClick() {
    // Not a change that rebuilds: the line count and the caret numbers keep their values.
    EngMemo.clear();
    HebMemo->textChanged();
    placeCaret(0);
}

void Ttwind::setLogicalText(const std::string& logical) {
    EngMemo.setLogical(logical);
    EngMemoChange();
}

void Ttwind::feed(const QByteArray& visualLine) {
    const std::size_t before = EngMemo.logicalSize();
    EngMemo.feed(visualLine.toStdString());
    if (EngMemo.logicalSize() != before) EngMemoChange();
}

} // namespace zemba
