// window_memory MEGABYTES: the peak memory of a real main window (offscreen, default dictionary,
// prosigns on) that is given MEGABYTES million characters of prose by a paste into its upper
// pane. Prints "peak_bytes upper_chars lower_chars bytes_per_char", the last over both panes
// together, and the peak before the paste beside it.
#include "BenchTexts.h"
#include "mainwin/MainWindow.h"
#include "platform/ui/pane/TextPane.h"
#include "support/ScriptedServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "window_memory: %s\n", what);
    std::exit(1);
}

// The peak resident memory of this process so far, from /proc.
long long peakBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const qsizetype millions = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    QTemporaryDir config;  // the settings, the component registry and the recovery copies of this run only
    if (!config.isValid()) fail("no temporary folder");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QDir bin(bench::programFolder());
    if (QProcess::execute(bin.filePath("tappograph-regsvr"), {bin.filePath("libIni.so")}) != 0) fail("regsvr failed");

    ui::test::ScriptedServices services;
    auto window = std::make_unique<MainWindow>(bin.path(), services.services());
    if (window->start(QString()) != MainWindow::StartOutcome::Show) fail("start-up failed");
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) fail("window not shown");
    auto* upper = window->findChild<ui::TextPane*>(QStringLiteral("txtTop"));
    auto* lower = window->findChild<ui::TextPane*>(QStringLiteral("txtBottom"));
    if (!upper || !lower) fail("no panes");

    QApplication::clipboard()->setText(bench::latinText(millions * 1'000'000, true));
    QApplication::processEvents();
    const long long before = peakBytes();
    upper->setFocus(Qt::OtherFocusReason);
    upper->paste();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QApplication::clipboard()->clear();
    const qsizetype upperChars = upper->document()->characterCount() - 1;
    const qsizetype lowerChars = lower->document()->characterCount() - 1;
    if (lowerChars <= 0) fail("the paste did not reach the other pane");
    const long long peak = peakBytes();
    std::printf("%lld %lld %lld %.1f %lld\n", peak, (long long)upperChars, (long long)lowerChars,
                double(peak) / double(upperChars + lowerChars), before);
    if (!services.messages->shown.isEmpty()) {
        std::fprintf(stderr, "window_memory: unexpected message: %s\n", qPrintable(services.messages->texts().join('|')));
    }
    window->hide();
    return 0;
}
