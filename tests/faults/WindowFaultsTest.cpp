// The real main window meeting files that are no ordinary text, a full disk, and a damaged
// settings file or component registry.
#include "platform/ui/pane/TextPane.h"
#include "support/DiskFull.h"
#include "dictionaries/DictionaryEditor.h"
#include "font/FontDialog.h"
#include "support/Fifo.h"
#include "support/MainWindowFixture.h"
#include "platform/com/Registry.h"
#include "platform/settings/SettingsStore.h"
#include "platform/text/FileAccess.h"
#include "platform/text/TextCodec.h"
#include "documents/RecoveryStore.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <csignal>
#include <sys/file.h>

using testing_support::readAll;
using ui::MsgIcon;

namespace {

// Every byte but CR and LF whose character the conversion pass, which upper-cases the panes,
// leaves as it is; in lines of 32 bytes.
QByteArray everyByteThePassKeeps() {
    // A full line is 32 bytes plus CR LF, 34 in all, so the size modulo 34 is 32 exactly when a
    // line is full: at 32, then at 66, and so on. The letter "a" is left out because its upper
    // case differs, while "A" and the digits stay. Without this choice the saved file would differ
    // from the opened one through the upper-casing alone.
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        const QString character = text::decodeWindows1251(one);
        if (b == '\r' || b == '\n' || character.toUpper() != character) continue;
        bytes += one;
        if (bytes.size() % 34 == 32) bytes += "\r\n";
    }
    return bytes + "\r\n";
}

// Replaces a file for the length of a test and puts the old one back afterwards.
class Replaced {
public:
    // The old content is read in the initializer list, before the body truncates the file. It is
    // read through path_ because the parameter has already been moved from.
    Replaced(QString path, const QByteArray& bytes) : path_(std::move(path)), old_(readAll(path_)) {
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    ~Replaced() {
        QFile file(path_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(old_);
    }
    // A copy would put the old bytes back when it went out of scope, while the test still needs
    // the damaged file.
    Replaced(const Replaced&) = delete;
    Replaced& operator=(const Replaced&) = delete;

private:
    // path_ must stay declared before old_: members are initialized in the order of declaration,
    // and old_ is read from path_.
    QString path_;
    QByteArray old_;
};

// The same bytes on every run, so a failure can be repeated. They begin 11, 48, 85, and as 37 is
// odd all 256 values occur before the sequence starts again, NUL and line ends among them.
QByteArray garbage(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 37 + 11) % 256);
    return bytes;
}

}  // namespace

TEST_F(MainWindowTest, DocumentsOfAnyBytesOpenAndSaveBackUnchanged) {
    struct Case {
        const char* name;
        QByteArray bytes;  // CR LF line ends, the last line too
    };
    // The first case gives its length, 8, because a plain C string would end at the first NUL and
    // leave only "A". In the third, the bytes other than 0x98 are capital letters in Windows-1251,
    // so upper-casing does not change them.
    const Case cases[] = {
        {"NUL bytes", QByteArray("A\0B\r\n\0\r\n", 8)},
        {"binary garbage", everyByteThePassKeeps()},
        // 0x98 is the one byte without a character in Windows-1251.
        {"neither UTF-8 nor Windows-1251", "\x98\xC0\xDF\r\n\xD0\r\n"},
        {"40,000 lines", QByteArray("E .\r\n").repeated(40000)},
    };
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.write("doc.txt", c.bytes);
        scripted.fileDialogs->setNextFileName(path);
        action("mnuFileOpen")->trigger();
        EXPECT_EQ(messages(), QStringList{});
        EXPECT_EQ(win().documentName(), path);
        action("mnuFileSave")->trigger();
        EXPECT_EQ(messages(), QStringList{});
        // Compared as hex text, so that a failure prints the differing bytes even where they are
        // not printable.
        EXPECT_EQ(readAll(path).toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString()) << "opened and saved again";
    }
}

TEST_F(MainWindowTest, AFolderIsNotOpenedAsADocument) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    // A saved document is needed first, to show that the refused folder replaces neither its name
    // nor its text. The typed "a" is held as "A", as the pane upper-cases it.
    typeInto(top(), "a");
    saveAs(folder.file("a.txt"));
    scripted.fileDialogs->setNextFileName(folder.path());
    action("mnuFileOpen")->trigger();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(folder.path()));
    EXPECT_EQ(win().documentName(), folder.file("a.txt")) << "the open document stays";
    EXPECT_EQ(top()->toPlainText(), "A");
}

TEST_F(MainWindowTest, DictionaryEditorOnAFullDiskKeepsTheOldFileAndSaysWhichFile) {
    const QByteArray old = QByteArray("a\r\n.-\r\n").repeated(100);
    const QString file = writeDictionary("mine.dic", old);
    storeList({{file, "Mine"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    DictionaryEditor editor(win());
    editor.forListEntry = true;
    editor.dicID = 1;
    ASSERT_TRUE(editor.load());
    editor.show();
    {
        DiskFull full(16);
        QTest::mouseClick(editor.cmdSave, Qt::LeftButton);
    }
    EXPECT_EQ(readAll(file), old);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages()[0].contains(file)) << messages()[0].toStdString();
}

TEST_F(MainWindowTest, SettingsThatCannotBeSavedAreReported) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const QString settingsFile = win().settings().fileName();
    const QByteArray before = readAll(settingsFile);
    // Opened while there is still room, so that only the change itself meets the full disk.
    FontDialog fontDialog(win());
    fontDialog.show();

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The changes are kept as functions so that they run inside the full-disk block of the loop
    // and not when the table is built. Setting the text of the speed box is enough to make it
    // save; the font is saved by a click on cmdMain.
    const Case cases[] = {
        {"speed", [&] { widget<QLineEdit>("txtWPM")->setText("18"); }},
        {"font", [&] { QTest::mouseClick(fontDialog.cmdMain, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted.messages->shown.clear();
        {
            DiskFull full(16);
            c.change();
        }
        ASSERT_FALSE(messages().isEmpty());
        // The number of messages is left open, but each one shown must name the settings file and
        // carry the critical icon.
        for (const ui::MessageRequest& shown : scripted.messages->shown) {
            EXPECT_TRUE(shown.text.contains(settingsFile)) << shown.text.toStdString();
            EXPECT_EQ(shown.icon, MsgIcon::Critical);
        }
        EXPECT_EQ(readAll(settingsFile), before);
    }
}

TEST_F(MainWindowTest, ASpeedThatCannotBeSavedStopsTheArrowsRepeatWithOneMessage) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    QScrollBar* bar = widget<QScrollBar>("sbWPM");
    QLineEdit* box = widget<QLineEdit>("txtWPM");
    ASSERT_EQ(box->text(), "5");
    const QString settingsFile = win().settings().fileName();
    const QByteArray before = readAll(settingsFile);
    // Two pixels below the top edge in the middle of the bar, which lies on the upper arrow. One
    // step of it raises the speed from 5 to 6.
    const QPoint upperArrow(bar->width() / 2, 2);
    {
        DiskFull full(16);
        // A message box takes the release of the mouse button, so the arrow stays pressed for
        // the scroll bar, which would go on repeating.
        QTest::mousePress(bar, Qt::LeftButton, {}, upperArrow);
        QTest::qWait(1000);  // the repeat starts after half a second
    }
    EXPECT_EQ(messages().size(), 1) << messages().join('|').toStdString();
    EXPECT_EQ(box->text(), "6") << "the one step the user asked for";
    // The button is still down while the disk has room again. A repeat that was still running
    // would now save without a message and move the box past 6, which the checks after the release
    // would show.
    QTest::qWait(300);  // with room again
    QTest::mouseRelease(bar, Qt::LeftButton, {}, upperArrow);
    EXPECT_EQ(box->text(), "6");
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(readAll(settingsFile), before) << "nothing the user did not choose is saved";
}

TEST_F(MainWindowTest, DamagedSettingsFileStartsWithWhatCanBeReadOrEndsWithTheListMessage) {
    // The dictionary list, then the options ("[dics]" sorts before "[options]").
    const QString settingsFile = SettingsStore().fileName();
    // Removed first so that the file holds only what is stored next. That fixes its last line,
    // which the cut below depends on and the ASSERT makes sure of.
    QFile::remove(settingsFile);
    storeList({{writeDictionary("a.dic", "a\r\n.-\r\n"), "Letter A"}});
    SettingsStore().write("options", "FontN", "Arial");
    const QByteArray stored = readAll(settingsFile);
    ASSERT_TRUE(stored.endsWith("fontn=Arial\n")) << stored.toStdString();

    struct Case {
        const char* name;
        QByteArray bytes;
        QString dictionary;  // the first in the selector; empty: start-up ends with the list message
        QString fontFamily;
    };
    // The cuts are measured from the stored text. Dropping the last 4 bytes of "Arial" and its
    // line end leaves "Ar", which is taken as the font name. Cutting 3 bytes into "Letter A"
    // leaves "Let" and nothing after it, and then start-up fails instead of going on with half a
    // list.
    const Case cases[] = {
        // Nothing can be read, so it is a first start: the default list.
        {"binary garbage", garbage(4096), "International Morse (Latin)", "courier new cyr"},
        {"cut inside the last line", stored.left(stored.size() - 4), "Letter A", "Ar"},
        {"cut inside the dictionary list", stored.left(stored.indexOf("Letter A") + 3), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Replaced damaged(settingsFile, c.bytes);
        scripted.messages->shown.clear();
        const MainWindow::StartOutcome outcome = start();
        if (c.dictionary.isEmpty()) {
            EXPECT_EQ(outcome, MainWindow::StartOutcome::Failed);
            // The window object is still there after a failed start and gives the expected text.
            // In this text "$" stands for a line break.
            EXPECT_EQ(messages(), QStringList{ui::textOrEmpty(win(), "CantLoadDicList", "frmMain").replace('$', '\n')});
        } else {
            ASSERT_EQ(outcome, MainWindow::StartOutcome::Show);
            EXPECT_EQ(messages(), QStringList{});
            EXPECT_EQ(widget<QComboBox>("cmbDic")->itemText(0), c.dictionary);
            EXPECT_EQ(top()->font().family(), c.fontFamily) << "what was left of the font name";
        }
        // The window goes before damaged puts the good settings file back at the end of the round,
        // so each case starts a new window on its own bytes.
        window.reset();
    }
}

TEST_F(MainWindowTest, DamagedComponentRegistryEndsWithTheRegistrationMessage) {
    const QString registry = com::registryFilePath();
    const QByteArray registered = readAll(registry);
    // The damaged registry in the second case ends after "libI", inside the library's path. The
    // ASSERT stops the test if the path is not found, as the index would then be -1 and the cut
    // would fall somewhere else.
    const qsizetype pathAt = registered.indexOf("libIni.so");
    ASSERT_GT(pathAt, 0);
    const QByteArray cases[] = {garbage(4096), registered.left(pathAt + 4), QByteArray()};
    for (const QByteArray& bytes : cases) {
        // These cases have no names, so the first 80 bytes tell them apart in a failure; the empty
        // registry gives an empty trace.
        SCOPED_TRACE(bytes.left(80).toStdString());
        const Replaced damaged(registry, bytes);
        scripted.messages->shown.clear();
        EXPECT_EQ(start(), MainWindow::StartOutcome::Failed);
        ASSERT_EQ(scripted.messages->shown.size(), 1);
        EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Critical);
        EXPECT_TRUE(scripted.messages->shown[0].text.contains("tappograph-regsvr"));
        window.reset();
    }
}

// Each where the program expects a file: start-up goes on or ends with its message at once.
TEST_F(MainWindowTest, PipesWhereFilesBelongAreRefusedWithoutWaiting) {
    const QString registry = com::registryFilePath();
    const QString settingsFile = SettingsStore().fileName();
    SettingsStore().write("Settings", "UIlanguage", "en");  // else a missing language file stores Russian
    struct Case {
        const char* name;
        QString path;
        QString commandLine;
        MainWindow::StartOutcome outcome;
        QString told;  // a part of the first message
    };
    // Only the last two cases let the program start: a document that is a pipe is reported, while
    // a dictionary that is a pipe brings no message. An empty told stands for that silence.
    const Case cases[] = {
        {"component registry", registry, {}, MainWindow::StartOutcome::Failed,
         "The component registry cannot be read: " + registry + " is not an ordinary file"},
        {"settings", settingsFile, {}, MainWindow::StartOutcome::Failed, settingsFile + " is not an ordinary file"},
        {"language file", folder.file("en.ini"), {}, MainWindow::StartOutcome::Failed, "did not found a usable user interface file"},
        {"document", folder.file("doc.txt"), folder.file("doc.txt"), MainWindow::StartOutcome::Show,
         folder.file("doc.txt") + " is not an ordinary file"},
        {"dictionary", folder.file("a.dic"), {}, MainWindow::StartOutcome::Show, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray old = readAll(c.path);
        // A pipe cannot be made where a file exists, so the old content is kept in memory and the
        // file removed first.
        QFile::remove(c.path);
        {
            const Fifo pipe(c.path);
            ASSERT_TRUE(pipe.made());
            scripted.messages->shown.clear();
            EXPECT_EQ(start(c.commandLine), c.outcome);
            if (c.told.isEmpty()) {
                EXPECT_EQ(messages(), QStringList{});
            } else {
                ASSERT_FALSE(messages().isEmpty());
                EXPECT_TRUE(messages()[0].contains(c.told)) << messages()[0].toStdString();
            }
            // Opening a pipe for reading normally blocks until someone writes to it. It is
            // therefore not enough that the start came back: the program must not have opened the
            // pipe at all.
            EXPECT_FALSE(pipe.readerWasLetGo()) << "the pipe was opened for reading";
            window.reset();
        }
        if (!old.isEmpty()) folder.write(QFileInfo(c.path).fileName(), old);
        // folder.write() is given only the file name, so these two are written back by their full
        // path. The cases after the first need the registry again to get as far as their own
        // fault.
        if (c.path == registry || c.path == settingsFile) {
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
    }
}

TEST_F(MainWindowTest, AHundredMegabyteDocumentOpens) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    // 49 times "A " and CR LF make 100 bytes, and 1,048,576 such lines make 104,857,600 bytes,
    // which is 100 MB.
    const QByteArray line = QByteArray("A ").repeated(49) + "\r\n";
    const int lines = 1024 * 1024;
    const QString path = folder.write("huge.txt", line.repeated(lines));
    scripted.fileDialogs->setNextFileName(path);
    action("mnuFileOpen")->trigger();
    EXPECT_EQ(messages(), QStringList{});
    // The CR LF after the last line opens one more, empty block, hence lines + 1 in both panes.
    EXPECT_EQ(top()->document()->blockCount(), lines + 1);
    EXPECT_EQ(bottom()->document()->blockCount(), lines + 1);
}

// A recovery copy's write killed half-way, and what killed writes left beside the settings and
// a listed dictionary: the next start removes them all, but the temporary file of a write that
// is still running.
TEST_F(MainWindowTest, TheNextStartRemovesWhatKilledWritesLeft) {
    const QString recoveryFolder = documents::RecoveryStore::userFolder();
    ASSERT_TRUE(QDir().mkpath(recoveryFolder));
    const QString copy = QDir(recoveryFolder).filePath("0123456789abcdef.recovery");
    constexpr qsizetype kSize = 20 * 1024 * 1024;
    const auto leftIn = [](const QString& place) {
        return QDir(place).entryList({"*.tappograph-save-*"}, QDir::Files | QDir::Hidden);
    };
    for (int attempt = 0; attempt < 20 && leftIn(recoveryFolder).isEmpty(); ++attempt) {
        QProcess saver;
        saver.start(QStringLiteral(ATOMIC_WRITER), {copy, QString::number(kSize)});
        ASSERT_TRUE(saver.waitForReadyRead(10000));
        QElapsedTimer waited;
        waited.start();
        while (leftIn(recoveryFolder).isEmpty() && waited.elapsed() < 10000) {
        }
        ::kill(pid_t(saver.processId()), SIGKILL);
        ASSERT_TRUE(saver.waitForFinished(10000));
    }
    ASSERT_EQ(leftIn(recoveryFolder).size(), 1) << "the killed write left its temporary file";
    QFile::remove(copy);  // no copy to offer: only what the write left

    const QString settingsFolder = QFileInfo(SettingsStore().fileName()).absolutePath();
    const QString dictionaryFolder = QFileInfo(writeDictionary("a.dic", "a\r\n.-\r\n")).absolutePath();
    const QString staleSettings = QDir(settingsFolder).filePath(text::temporaryPrefixFor("Tappograph.conf") + "a1B2c3");
    const QString staleDictionary = QDir(dictionaryFolder).filePath(text::temporaryPrefixFor("a.dic") + "x9Y8z7");
    const QString running = QDir(dictionaryFolder).filePath(text::temporaryPrefixFor("other.dic") + "Zz9Zz9");
    for (const QString& path : {staleSettings, staleDictionary, running}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half of a file");
    }
    QFile held(running);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);  // as the write that made it holds it

    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_EQ(leftIn(recoveryFolder), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(staleSettings));
    EXPECT_FALSE(QFileInfo::exists(staleDictionary));
    EXPECT_TRUE(QFileInfo::exists(running)) << "a write that is still running keeps its file";
}
