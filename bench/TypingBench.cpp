// One keystroke in the active pane of a real main window on the offscreen platform, default
// dictionary, prosigns on: typing prose into the upper pane (mode 1) and Morse code into the
// lower pane (mode 2), at the end and at the start of active panes of 100 thousand, 1 million
// and 10 million characters, and in documents that are one line of 10 million characters. A
// keystroke is timed until both panes hold their new text and the events it caused (layout,
// painting) are processed.
//
// typing/text-to-digits/... does the same with a dictionary that writes each letter's code in
// digits (1 a dot, 2 a dash), which the live conversion follows a few thousand characters at a
// time: what remains is mostly the window's own work.
//
// Beside each, typing-engine/... times the same edit of the live conversion alone
// (IncrementalConversion on the same text), so that what the window adds to it (the edit of
// the documents, their layout, the upper-casing, the splice) is the difference.
#include "BenchTexts.h"
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/IncrementalConversion.h"
#include "mainwin/MainWindow.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/PaneText.h"
#include "platform/ui/pane/TextPane.h"
#include "support/ScriptedServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

MainWindow* window = nullptr;
QString digitFile;  // the digit dictionary, written for the run

void fail(const char* what) {
    std::fprintf(stderr, "typing_bench: %s\n", what);
    std::exit(1);
}

engine::DictionaryEngine loaded(const char* name) {
    engine::DictionaryEngine engine;
    engine.clear();
    if (engine.load(QDir(bench::programFolder()).filePath(QString::fromLatin1(name)))) fail("a dictionary is missing");
    return engine;
}

const engine::DictionaryEngine& dictionary() {
    static const engine::DictionaryEngine engine = loaded("RuEnT.dic");
    return engine;
}

const engine::DictionaryEngine& prosigns() {
    static const engine::DictionaryEngine engine = loaded("pros.dic");
    return engine;
}

// Each letter's Morse code in digits, followed by a 0.
QByteArray digitDictionary() {
    const char* codes[] = {".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
                           ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
                           "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};
    QByteArray lines;
    for (int letter = 0; letter < 26; ++letter) {
        QByteArray code(codes[letter]);
        code.replace('.', '1').replace('-', '2');
        lines += char('A' + letter) + QByteArray("\r\n") + code + "0\r\n";
    }
    return lines;
}

struct PaneSetup {
    bool upperPane = true;  // prose typed into the upper pane; else Morse into the lower one
    qsizetype length = 0;
    bool oneLine = false;
    bool digits = false;  // the digit dictionary, else the default one
    friend bool operator==(const PaneSetup&, const PaneSetup&) = default;
};

// The pane's text, `length` characters long, as a document would hold it: prose for the upper
// pane, its Morse code (cut after a whole code) for the lower one; with `oneLine`, no line breaks.
QString paneText(const PaneSetup& setup) {
    QString prose = bench::latinText(setup.upperPane ? setup.length : setup.length / 5 + 1000, true);
    if (setup.oneLine) prose.replace(u'\n', u' ');
    if (setup.upperPane) return prose;
    QString coded = engine::ConversionPass(dictionary(), &prosigns(), engine::PairDirection::LeftToRight).run(prose).left(setup.length);
    coded.truncate(coded.lastIndexOf(QStringLiteral("   ")) + 3);
    return coded;
}

ui::TextPane* activePane(const PaneSetup& setup) {
    return window->findChild<ui::TextPane*>(setup.upperPane ? QStringLiteral("txtTop") : QStringLiteral("txtBottom"));
}

// The pane filled once for the benchmarks that type into it one after the other.
void fill(const PaneSetup& setup) {
    static PaneSetup filled;
    if (filled == setup) return;
    auto* selector = window->findChild<QComboBox*>(QStringLiteral("cmbDic"));
    selector->setCurrentIndex(setup.digits ? 1 : 0);
    Q_EMIT selector->activated(selector->currentIndex());
    for (const char* name : {"txtTop", "txtBottom"}) {
        window->findChild<ui::TextPane*>(QString::fromLatin1(name))->setPlainText(QString());
    }
    ui::TextPane* pane = activePane(setup);
    pane->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    pane->setPlainText(paneText(setup));
    QApplication::processEvents();
    filled = setup;
}

// Where in the pane a keystroke goes. In the middle of Morse a dot typed next to an element joins
// the two, which makes the whole line read in the compact form (the whole text pane changes);
// one typed in the middle of the word gap nearest the middle is a letter of its own.
enum class At { Start, Middle, MiddleOfWordGap, End };

qsizetype positionIn(const QString& text, At at) {
    switch (at) {
    case At::Start: return 0;
    case At::Middle: return text.size() / 2;
    case At::MiddleOfWordGap: {
        const qsizetype gap = text.indexOf(QStringLiteral("       "), text.size() / 2);
        return gap < 0 ? text.size() / 2 : gap + 3;
    }
    case At::End: break;
    }
    return text.size();
}

void keystroke(benchmark::State& state, PaneSetup setup, At at) {
    fill(setup);
    ui::TextPane* pane = activePane(setup);
    auto* passive = window->findChild<ui::TextPane*>(setup.upperPane ? QStringLiteral("txtBottom") : QStringLiteral("txtTop"));
    QTextCursor caret(pane->document());
    caret.setPosition(int(positionIn(pane::plainText(pane), at)));
    pane->setTextCursor(caret);
    QApplication::processEvents();
    const Qt::Key key = setup.upperPane ? Qt::Key_E : Qt::Key_Period;
    for (auto _ : state) {
        QTest::keyClick(pane, key);
        QApplication::processEvents();
        state.PauseTiming();
        QTest::keyClick(pane, Qt::Key_Backspace);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // The keystroke reached the other pane.
    const QString before = pane::plainText(passive);
    QTest::keyClick(pane, key);
    QApplication::processEvents();
    if (pane::plainText(passive) == before) fail("the keystroke did not change the other pane");
    QTest::keyClick(pane, Qt::Key_Backspace);
    QApplication::processEvents();
    state.counters["active_chars"] = double(pane->document()->characterCount() - 1);
    state.counters["passive_chars"] = double(passive->document()->characterCount() - 1);
}

// The same edit of the live conversion alone, on the text the window converts.
void engineEdit(benchmark::State& state, PaneSetup setup, At where) {
    static const engine::DictionaryEngine digits = [] {
        engine::DictionaryEngine engine;
        engine.clear();
        if (engine.load(digitFile)) fail("cannot load digits.dic");
        return engine;
    }();
    engine::ConversionPass pass(setup.digits ? digits : dictionary(), &prosigns(),
                        setup.upperPane ? engine::PairDirection::LeftToRight : engine::PairDirection::RightToLeft);
    pass.setReadBackBetweenPasses(pane::readBack);  // as the window's pass
    engine::IncrementalConversion live(pass);
    live.reset(paneText(setup));
    const qsizetype at = positionIn(live.input(), where);
    const QString typed = setup.upperPane ? QStringLiteral("E") : QStringLiteral(".");
    // The first edit after a whole conversion also moves each step's output into a string with
    // room to grow (a copy of each); the window's pane has had its edits already.
    live.apply({at, 0, typed});
    live.apply({at, 1, QString()});
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        live.apply({at, 0, typed});
        const auto ended = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
        live.apply({at, 1, QString()});
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;  // the settings, the component registry and the recovery copies of this run only
    if (!config.isValid()) fail("no temporary folder");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);

    const QDir bin(bench::programFolder());
    if (QProcess::execute(bin.filePath("tappograph-regsvr"), {bin.filePath("libIni.so")}) != 0) fail("regsvr failed");
    digitFile = QDir(config.path()).filePath(QStringLiteral("digits.dic"));
    {
        QFile file(digitFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(digitDictionary()) < 0) fail("cannot write digits.dic");
    }
    {
        SettingsStore store;
        store.write(keys::section::Dics, keys::DCount, QStringLiteral("2"));
        store.write(keys::section::Dics, keys::dicFileKey(1), bin.filePath("RuEnT.dic"));
        store.write(keys::section::Dics, keys::dicNameKey(1), QStringLiteral("RuEnT"));
        store.write(keys::section::Dics, keys::dicFileKey(2), digitFile);
        store.write(keys::section::Dics, keys::dicNameKey(2), QStringLiteral("Digits"));
    }
    ui::test::ScriptedServices services;
    auto main = std::make_unique<MainWindow>(bin.path(), services.services());
    if (main->start(QString()) != MainWindow::StartOutcome::Show) fail("start-up failed");
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get())) fail("window not shown");
    window = main.get();

    auto add = [](const std::string& name, PaneSetup setup, At atEnd) {
        const int repetitions = setup.length > 1'000'000 ? 3 : setup.length > 100'000 ? 9 : 25;
        benchmark::RegisterBenchmark(("typing/" + name).c_str(), keystroke, setup, atEnd)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("typing-engine/" + name).c_str(), engineEdit, setup, atEnd)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true);
    };
    for (bool upperPane : {true, false}) {
        const std::string direction = upperPane ? "text-to-morse/" : "morse-to-text/";
        for (qsizetype length : {qsizetype(100'000), qsizetype(1'000'000), qsizetype(10'000'000)}) {
            for (bool atEnd : {true, false}) {
                add(direction + (atEnd ? "end/" : "start/") + std::to_string(length), {upperPane, length, false},
                    atEnd ? At::End : At::Start);
            }
        }
        add(direction + "one-line/end/10000000", {upperPane, 10'000'000, true}, At::End);
        add(direction + "one-line/middle/10000000", {upperPane, 10'000'000, true}, At::Middle);
        if (!upperPane) add(direction + "one-line/middle-of-word-gap/10000000", {upperPane, 10'000'000, true}, At::MiddleOfWordGap);
    }
    for (qsizetype length : {qsizetype(1'000'000), qsizetype(10'000'000)}) {
        for (bool atEnd : {true, false}) {
            add(std::string("text-to-digits/") + (atEnd ? "end/" : "start/") + std::to_string(length),
                {true, length, false, true}, atEnd ? At::End : At::Start);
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
