#include "support/MainWindowFixture.h"

#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QTest>

namespace {

// Into the test's own component registry: every test starts from an empty configuration folder.
void registerIniLibrary() {
    const QString bin = testing_support::binDir();
    // Runs the tool as a separate process and waits for it; a tool that cannot be started gives a
    // negative status and fails the check too.
    const int status = QProcess::execute(QDir(bin).filePath("tappograph-regsvr"), {QDir(bin).filePath("libIni.so")});
    ASSERT_EQ(status, 0) << "tappograph-regsvr failed";
}

}  // namespace

void MainWindowTest::SetUp() {
    registerIniLibrary();
    const QString data = QDir(testing_support::sourceDir()).filePath("data");
    ASSERT_TRUE(QFile::copy(QDir(data).filePath("en.ini"), folder.file("en.ini")));
    folder.write("pros.dic", "Q\r\n<K>\r\n");
    storeList({{writeDictionary("a.dic", "a\r\n.-\r\n"), "Letter A"}});
}

void MainWindowTest::TearDown() {
    if (window) window->hide();
    window.reset();
}

QString MainWindowTest::writeDictionary(const QString& name, const QByteArray& lines) {
    return folder.write(name, lines);
}

void MainWindowTest::storeList(const QList<std::pair<QString, QString>>& entries) {
    SettingsStore store;
    store.write(keys::section::Dics, keys::DCount, QString::number(entries.size()));
    for (int n = 1; n <= entries.size(); ++n) {
        store.write(keys::section::Dics, keys::dicFileKey(n), entries[n - 1].first);
        store.write(keys::section::Dics, keys::dicNameKey(n), entries[n - 1].second);
    }
}

MainWindow::StartOutcome MainWindowTest::start(const QString& commandLine) {
    ui::Services services = scripted.services();
    if (realMessageBoxes) services.messages = std::make_shared<ui::QtMessageService>();
    window = std::make_unique<MainWindow>(folder.path(), services, audioOutputs, keyClock, inputs.factory());
    const MainWindow::StartOutcome outcome = window->start(commandLine);
    if (outcome == MainWindow::StartOutcome::Show) {
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    return outcome;
}

void MainWindowTest::openFile(const QString& path) {
    // The answer must be in place first, because trigger runs the menu action before it returns.
    scripted.fileDialogs->setNextFileName(path);
    action("mnuFileOpen")->trigger();
}

void MainWindowTest::saveAs(const QString& path) {
    scripted.fileDialogs->setNextFileName(path);
    action("mnuFileSaveAs")->trigger();
}

void typeInto(QWidget* pane, const QString& text) {
    pane->setFocus(Qt::OtherFocusReason);
    // Lets pending focus events be handled before the first key arrives.
    QApplication::processEvents();
    QTest::keyClicks(pane, text);
}

void pressEnterOn(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(widget, Qt::Key_Return);
}

::testing::AssertionResult evenMorseWidths(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal dot = metrics.horizontalAdvance(u'.');
    const qreal dash = metrics.horizontalAdvance(u'-');
    const qreal space = metrics.horizontalAdvance(u' ');
    if (dot > 0 && dot == dash && dot == space) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QFontInfo(font).family().toStdString() << ": '.' " << dot << ", '-' " << dash
                                         << ", ' ' " << space;
}
