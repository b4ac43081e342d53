// Test helper: the program's main window with unsaved text, as a user leaves it just before
// the program is killed. Arguments: PROGRAM_FOLDER TEXT. Starts the window as the program
// does, types TEXT into the upper pane (a line break as the Return key), waits until the window has kept its recovery copy,
// then prints the two panes' texts (UTF-8 in hexadecimal, one line each) and runs on until it
// is killed.
#include "mainwin/MainWindow.h"
#include "platform/ui/pane/TextPane.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>

#include <cstdio>

namespace {

QByteArray shown(const ui::TextPane* pane) {
    return pane->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n').toUtf8().toHex();
}

bool copyKept() {
    const QDir recovery(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                        QStringLiteral("/Tappograph/recovery"));
    return !recovery.entryList({QStringLiteral("*.recovery")}, QDir::Files).isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tappograph"));
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER TEXT\n", argv[0]);
        return 2;
    }
    MainWindow window(QString::fromLocal8Bit(argv[1]), ui::Services::real());
    if (window.start({}) != MainWindow::StartOutcome::Show) return 1;
    window.show();
    auto* top = window.findChild<ui::TextPane*>(QStringLiteral("txtTop"));
    top->setFocus();
    const QStringList lines = QString::fromUtf8(argv[2]).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(top, Qt::Key_Return);
        QTest::keyClicks(top, lines[i]);
    }
    for (int waited = 0; !copyKept(); waited += 50) {
        if (waited > 20000) return 1;
        QTest::qWait(50);
    }
    std::printf("%s\n%s\n", shown(top).constData(),
                shown(window.findChild<ui::TextPane*>(QStringLiteral("txtBottom"))).constData());
    std::fflush(stdout);
    return app.exec();
}
