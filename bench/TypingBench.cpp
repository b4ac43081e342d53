// One keystroke at the end of the active pane of a real main window on the offscreen platform,
// default dictionary, prosigns on: typing prose into the upper pane (mode 1) and Morse code
// into the lower pane (mode 2), with active panes of 100 thousand and 1 million characters.
// A keystroke is timed until both panes hold their new text and the events it caused (layout,
// painting) are processed.
#include "BenchTexts.h"
#include "platform/settings/SettingsKeys.h"
#include "mainwin/MainWindow.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/test/ScriptedServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

MainWindow* window = nullptr;

void fail(const char* what) {
    std::fprintf(stderr, "typing_bench: %s\n", what);
    std::exit(1);
}

// The pane's text, `length` characters long, as a document would hold it: prose for the upper
// pane, its Morse code (cut after a whole code) for the lower one.
QString paneText(bool upperPane, qsizetype length) {
    if (upperPane) return bench::latinText(length, true);
    DictionaryEngine engine;
    engine.clear();
    if (engine.load(QDir(bench::programFolder()).filePath(QStringLiteral("RuEnT.dic")))) fail("no RuEnT.dic");
    QString coded = engine.convert(bench::latinText(length, true), 1).left(length);
    coded.truncate(coded.lastIndexOf(QStringLiteral("   ")) + 3);
    return coded;
}

void keystroke(benchmark::State& state, bool upperPane, qsizetype length) {
    auto* pane = window->findChild<QPlainTextEdit*>(upperPane ? QStringLiteral("txtTop") : QStringLiteral("txtBottom"));
    auto* passive = window->findChild<QPlainTextEdit*>(upperPane ? QStringLiteral("txtBottom") : QStringLiteral("txtTop"));
    pane->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    pane->setPlainText(paneText(upperPane, length));
    pane->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    const Qt::Key key = upperPane ? Qt::Key_E : Qt::Key_Period;
    for (auto _ : state) {
        QTest::keyClick(pane, key);
        QApplication::processEvents();
        state.PauseTiming();
        QTest::keyClick(pane, Qt::Key_Backspace);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["active_chars"] = double(pane->document()->characterCount() - 1);
    state.counters["passive_chars"] = double(passive->document()->characterCount() - 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;  // the settings and the component registry of this run only
    if (!config.isValid()) fail("no temporary folder");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);

    const QDir bin(bench::programFolder());
    if (QProcess::execute(bin.filePath("tappograph-regsvr"), {bin.filePath("libIni.so")}) != 0) fail("regsvr failed");
    {
        SettingsStore store;
        store.write(keys::section::Dics, keys::DCount, QStringLiteral("1"));
        store.write(keys::section::Dics, keys::DicFileKey(1), bin.filePath("RuEnT.dic"));
        store.write(keys::section::Dics, keys::DicNameKey(1), QStringLiteral("RuEnT"));
    }
    ui::test::ScriptedServices services;
    auto main = std::make_unique<MainWindow>(bin.path(), services.services());
    if (main->start(QString()) != MainWindow::StartOutcome::Show) fail("start-up failed");
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get())) fail("window not shown");
    window = main.get();

    for (bool upperPane : {true, false}) {
        for (qsizetype length : {qsizetype(100'000), qsizetype(1'000'000)}) {
            const std::string name =
                std::string("typing/") + (upperPane ? "text-to-morse/" : "morse-to-text/") + std::to_string(length);
            benchmark::RegisterBenchmark(name.c_str(), keystroke, upperPane, length)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(length > 100'000 ? 9 : 25)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!services.messages->shown.isEmpty()) {
        std::fprintf(stderr, "typing_bench: unexpected message: %s\n", qPrintable(services.messages->texts().join('|')));
    }
    main->hide();
    return 0;
}
