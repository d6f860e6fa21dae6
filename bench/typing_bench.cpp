// SPDX-License-Identifier: GPL-3.0-or-later
// A letter typed into the main line editor, handled (conversion, placement, final letters,
// position labels) and repainted, with lines of several lengths; the same in the Mini-edit.
// Every benchmark waits until its window is exposed and counts the paints of the field it
// types into: one that paints nothing reports an error instead of a time.
#include "Unit2.h"
#include "byteedit.h"
#include "errorreport.h"
#include "miniedit/Expand.h"
#include "miniedit/mirrorview.h"
#include "platform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) : w_(w) { w->installEventFilter(this); }
    ~PaintCounter() override { w_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
    long paints = 0;

private:
    QWidget* w_;
};

// Reports paints per key, or fails the benchmark when the field was never painted.
void reportPaints(benchmark::State& state, const PaintCounter& counter) {
    if (counter.paints == 0) {
        state.SkipWithError("the field was never painted (window not exposed?)");
        return;
    }
    state.counters["paints_per_key"] =
        double(counter.paints) / double(std::max<std::int64_t>(state.iterations(), 1));
}

// A control of the program's windows, found by its object name.
template <class T> T* named(const QObject* root, const char* name) {
    T* found = root->findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control named %s", name);
    return found;
}

zemba::THMain* window() {
    static zemba::THMain* w = [] {
        zemba::setMessageSink([](zemba::MessageKind, const QString&) {});
        auto* main = new zemba::THMain;
        main->show();
        main->activateWindow();
        if (!QTest::qWaitForWindowExposed(main)) qFatal("the main window was not exposed");
        named<QAction>(main, "English1")->trigger();
        named<QWidget>(main, "Edit1")->setFocus();
        return main;
    }();
    return w;
}

// A line of Hebrew words in visual order, `length` bytes long.
QByteArray hebrewLine(int length) {
    static const char word[] = "\xED\xE5\xEC\xF9 ";
    QByteArray line;
    while (line.size() < length) line += word;
    line.truncate(length);
    return line;
}

// Letters typed into a line of state.range(0) bytes, the caret at `caret` (a share of the
// line's length from the left end). The line is set back every 256 letters.
void typeLetters(benchmark::State& state, double caret) {
    auto* edit = named<zemba::ByteEdit>(window(), "Edit1");
    const QByteArray base = hebrewLine(int(state.range(0)));
    PaintCounter paints(edit);
    int i = 0;
    for (auto _ : state) {
        if (i++ % 256 == 0) {
            state.PauseTiming();
            edit->setText(base);
            edit->setSelStart(int(double(base.size()) * caret));
            state.ResumeTiming();
        }
        QTest::keyClick(edit, Qt::Key_M, Qt::NoModifier);
        edit->repaint();
    }
    state.SetItemsProcessed(state.iterations());
    reportPaints(state, paints);
}

void TypedLetter(benchmark::State& state) {
    typeLetters(state, 0.5);
}
BENCHMARK(TypedLetter)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

// At the left end the field shows the same bytes and the caret in the same place at every
// length, so the sizes differ only in the line's length (and the digits of the labels); in
// the middle the view holds other letters at each length.
void TypedLetterAtTheLeftEnd(benchmark::State& state) {
    typeLetters(state, 0);
}
BENCHMARK(TypedLetterAtTheLeftEnd)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

// The Mini-edit holding `lines` lines of about 60 bytes of Hebrew words.
zemba::Ttwind* miniEdit(int lines) {
    static zemba::Ttwind* m = nullptr;
    zemba::THMain* w = window();
    if (!m) {
        // Expand, as the user checks it: the Mini-edit is made and shown.
        QTest::mouseClick(named<QCheckBox>(w, "CheckBox1"), Qt::LeftButton);
        m = named<zemba::Ttwind>(w, "twind");
        if (!QTest::qWaitForWindowExposed(m)) qFatal("the Mini-edit was not exposed");
    }
    std::string text;
    const QByteArray line = hebrewLine(60);
    for (int i = 0; i < lines; ++i)
        text.append(line.constData(), size_t(line.size())).append("\r\n");
    m->setLogicalText(text);
    return m;
}

void MiniEditTypedLetter(benchmark::State& state) {
    zemba::Ttwind* m = miniEdit(int(state.range(0)));
    const std::int64_t middle = m->model().lineStart(m->model().lineCount() / 2) + 10;
    auto* view = named<zemba::MirrorView>(m, "HebMemo");
    PaintCounter paints(view);
    int i = 0;
    for (auto _ : state) {
        if (i++ % 64 == 0) {
            state.PauseTiming();
            // The caret put there with a click, which maps it.
            view->setCaret(middle);
            const QPointF at = view->caretPoint();
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(qRound(at.x()), int(at.y()) + 2));
            state.ResumeTiming();
        }
        QTest::keyClick(view, Qt::Key_M, Qt::NoModifier);
        view->repaint();
    }
    reportPaints(state, paints);
}
BENCHMARK(MiniEditTypedLetter)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

void MiniEditFeed(benchmark::State& state) {
    zemba::Ttwind* m = miniEdit(int(state.range(0)));
    auto* edit = named<zemba::ByteEdit>(window(), "Edit1");
    auto* view = named<zemba::MirrorView>(m, "HebMemo");
    const QByteArray line = hebrewLine(60);
    PaintCounter paints(view);
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(line);
        state.ResumeTiming();
        QTest::keyClick(edit, Qt::Key_Return);
        view->repaint();
    }
    state.counters["bytes"] = double(m->model().logical().size());
    reportPaints(state, paints);
}
BENCHMARK(MiniEditFeed)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zemba::Application app(argc, argv);
    // The program's own fonts, registered at start as the program does.
    zemba::addFontsFrom(QStringLiteral(ZEMBA_BENCH_FONT_DIR));
    zemba::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
