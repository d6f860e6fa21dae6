// SPDX-License-Identifier: GPL-3.0-or-later
#include "Expand.h"

#include "clipboard.h"
#include "core/readingorder.h"
#include "core/webhebrew.h"
#include "errorreport.h"
#include "formmetrics.h"
#include "miniedithost.h"
#include "ui_Expand.h"
#include "wait.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <atomic>

namespace zemba {

Ttwind::Ttwind(MiniEditHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      ui_(std::make_unique<Ui::Ttwind>()),
      EngMemo([this](unsigned char b) { return HebMemo ? HebMemo->advance(b) : 0.0; }, 539),
      host_(host) {
    ui_->setupUi(this);
    applyFormMetrics(this);
    HebMemo = ui_->HebMemo;
    HebMemo->setModel(EngMemo);
    placeNumbers();
    HebMemo->setFocus();

    HebMemo->onKeyPress = [this](unsigned char& key, bool hebrew) { HebMemoKeyPress(key, hebrew); };
    HebMemo->onKeyUp = [this] { HebMemoKeyUp(); };
    HebMemo->onClick = [this] { HebMemoClick(); };
    HebMemo->onPaste = [this] { PasteClick(); };
    HebMemo->keysByPosition = [this] { return host_.readsKeysByPosition(); };
    connectHandler(ui_->PasteFav, &QPushButton::clicked, this, &Ttwind::PasteClick);
    connectHandler(ui_->CopyAll, &QPushButton::clicked, this, &Ttwind::CopyAllClick);
    connectHandler(ui_->CopyRev, &QPushButton::clicked, this, &Ttwind::CopyRevClick);
    connectHandler(ui_->Clear, &QPushButton::clicked, this, &Ttwind::ClearClick);
    // No button: the command is reached by its shortcut.
    connectHandler(ui_->CopyUnicode, &QAction::triggered, this, &Ttwind::CopyUnicodeClick);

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
    for (QLabel* label : {ui_->xstart, ui_->ystart, ui_->totl}) {
        label->setGeometry(x, 120, w, h);
        x += w + 6;
    }
}

Ttwind::~Ttwind() = default;

void Ttwind::FormCreate() {
    // The field's font, and a place just below the main window.
    HebMemo->setFont(host_.lineFont());
    EngMemo.setViewWidth(HebMemo->textWidth());
    if (const QWidget* owner = parentWidget()) {
        const QRect outer = owner->frameGeometry();
        ownerPlace_ = outer.topLeft();
        ownerClientHeight_ = owner->height();
        move(outer.left(), outer.top() + outer.height() + 1);
    }
}

void Ttwind::setVisible(bool visible) {
    // Placed again, once, when it first shows: by then a window manager has framed the main
    // window, and its outer height counts the title bar and borders the manager gave it.
    if (visible && !placedBelowFrame_ && parentWidget()) {
        placedBelowFrame_ = true;
        const QWidget* owner = parentWidget();
        const QRect frame = owner->frameGeometry(), client = owner->geometry();
        const int outerHeight =
            ownerClientHeight_ + (client.top() - frame.top()) + (frame.bottom() - client.bottom());
        move(ownerPlace_.x(), ownerPlace_.y() + outerHeight + 1);
    }
    QWidget::setVisible(visible);
}

void Ttwind::EngMemoChange() {
    ui_->totl->setText(QString::number(EngMemo.lineCount()));
    HebMemo->textChanged();
    // The logical caret is used unchanged as an offset into the view.
    placeCaret(caret_.offset);
}

void Ttwind::placeCaret(std::int64_t viewOffset) {
    HebMemo->setCaret(viewOffset);
    placed_ = HebMemo->caret();
}

void Ttwind::showCaret() {
    ui_->xstart->setText(QString::number(caret_.offset));
    ui_->ystart->setText(QString::number(caret_.line));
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
        r = letterPosition(Key); // a letter from the system's Hebrew layout
    } else if (host_.hebrewLanguage() && Key != kBackspace) {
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
    auto pasted = pasteFromClipboard(PasteField::MiniEdit);
    if (pasted && !pasted->bytes.empty()) {
        EngMemo.insertTaken(caret_.offset, std::move(pasted->bytes));
        EngMemoChange();
        HebMemo->showNote(pasteNote(*pasted));
    }
    HebMemoClick();
}

namespace {

// The view text as bytes to hand over, built in pieces: never held twice.
// A text this long, or longer, is read for Copy Unicode on a thread of its own while the window
// waits: lines with numbers or Latin words take the full reading (some tens of microseconds a
// line on one core), and the window is not to stand still for more than a moment.
constexpr std::size_t kReadWhileWaiting = std::size_t{256} << 10;

QByteArray shownBytes(const MiniEditModel& model) {
    QByteArray shown(static_cast<qsizetype>(model.viewSize()), Qt::Uninitialized);
    model.view(0, model.viewSize(), shown.data());
    return shown;
}

} // namespace

void Ttwind::CopyAllClick() {
    putBytesOnClipboard(shownBytes(EngMemo));
}

void Ttwind::CopyRevClick() {
    const std::string_view logical = EngMemo.logicalInPlace();
    putBytesOnClipboard(QByteArray(logical.data(), static_cast<qsizetype>(logical.size())));
}

void Ttwind::CopyUnicodeClick() {
    // The reading built straight into the bytes handed over, from the logical text where it
    // is kept: a large Hebrew text is held about three times over (its UTF-8 takes two bytes
    // a letter), the text, its UTF-8 and then the view's copy.
    QByteArray utf8;
    {
        const std::string_view logical = EngMemo.logicalInPlace();
        // Hebrew takes two bytes a letter; the room not written to costs no memory.
        utf8.reserve(static_cast<qsizetype>(logical.size() * 2 + 64));
        std::atomic<bool> cancelled{false};
        const auto read = [&] {
            struct Cancelled {};
            try {
                reversedLinesToUnicode(logical, kUnicodeLineEnd, [&](std::string_view piece) {
                    if (cancelled) throw Cancelled{};
                    utf8.append(piece.data(), static_cast<qsizetype>(piece.size()));
                });
            } catch (const Cancelled&) {
            }
        };
        // A long text is read while the window waits, Escape cancelling the copy; nothing can
        // change the text meanwhile.
        if (logical.size() < kReadWhileWaiting)
            read();
        else if (!waitFor(read, [&cancelled] { cancelled = true; }))
            return;
    }
    // 8-bit programs get what Copy All gives: the lines as shown.
    putUnicodeOnClipboard(shownBytes(EngMemo), utf8);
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
