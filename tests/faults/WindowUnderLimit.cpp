// window_under_limit CASE MEGABYTES PROGRAM_FOLDER FILE: the main window (with scripted message
// boxes and file dialogs) meets FILE with its address space limited to what it uses at the
// start plus MEGABYTES. CASE "open" opens FILE as a document, "recording" reads it as a
// recording, "paste" pastes its text after "typed" was typed. Tells on standard output each
// message shown and the panes' lengths; exit 0 when the window lived on and either took the
// whole file or said why not, with the typed text kept; a failed allocation that escapes ends
// the process instead.
#include "mainwin/MainWindow.h"
#include "platform/ui/pane/TextPane.h"
#include "support/ScriptedServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long virtualMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const long pages = statm.readAll().split(' ').value(0).toLong();
    return pages * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

void limitTo(long megabytes) {
    const rlim_t bytes = rlim_t(virtualMegabytes() + megabytes) << 20;
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tappograph"));
    if (argc != 5) {
        std::fputs("usage: window_under_limit CASE MEGABYTES PROGRAM_FOLDER FILE\n", stderr);
        return 2;
    }
    alarm(300);
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[4]);
    ui::test::ScriptedServices scripted;
    MainWindow window(QString::fromLocal8Bit(argv[3]), scripted.services());
    if (window.start({}) != MainWindow::StartOutcome::Show) return 2;
    window.show();
    auto* top = window.findChild<ui::TextPane*>(QStringLiteral("txtTop"));
    auto* bottom = window.findChild<ui::TextPane*>(QStringLiteral("txtBottom"));
    const auto trigger = [&](const char* name) { window.findChild<QAction*>(QString::fromLatin1(name))->trigger(); };

    QString typed;
    if (which == QStringLiteral("paste")) {
        top->setFocus();
        QTest::keyClicks(top, QStringLiteral("typed"));
        typed = top->toPlainText();
        QFile text(file);
        if (!text.open(QIODevice::ReadOnly)) return 2;
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text.readAll()));
        limitTo(std::atol(argv[2]));
        trigger("mnuPaste");
    } else {
        scripted.fileDialogs->setNextFileName(file);
        limitTo(std::atol(argv[2]));
        trigger(which == QStringLiteral("recording") ? "mnuFileOpenRecording" : "mnuFileOpen");
    }
    QApplication::processEvents();

    for (const QString& message : scripted.messages->texts()) std::printf("message: %s\n", qPrintable(message));
    std::printf("panes: %lld %lld\n", (long long)top->document()->characterCount(),
                (long long)bottom->document()->characterCount());
    std::fflush(stdout);
    if (!typed.isEmpty() && !top->toPlainText().startsWith(typed)) return 1;  // the typed text is gone
    const bool told = !scripted.messages->texts().isEmpty();
    const bool whole = top->document()->characterCount() > 1 && bottom->document()->characterCount() > 1;
    return told || whole ? 0 : 1;
}
