// The settings store when its file cannot be written, and with two program instances writing
// at once.
#include "support/DiskFull.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "platform/text/FileAccess.h"
#include "support/Fifo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <cerrno>

#include <unistd.h>

using testing_support::readAll;
using testing_support::TempDir;

namespace {

// Starts the helper program with `arguments`, its settings under `configHome` (this
// process's own when empty), as the user "nobody" when asked.
QProcess* startWriter(const QStringList& arguments, const QString& configHome = {}, bool asNobody = false) {
    // The caller owns the returned process, which is still starting or running. The tests hold it
    // in a unique_ptr and wait for it before they look at its exit code or output.
    auto* process = new QProcess;
    if (asNobody) {
        // This runs in the child after the fork and before the helper program is loaded. The group
        // has to change first, because once the user is no longer root, setgid would be refused.
        // _exit leaves without running the exit handlers copied from the test process, and code 3
        // stays distinct from the 1 that the tests expect of a refused write.
        process->setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        });
    }
    // Without a folder of its own the child inherits this process's environment, so both work on
    // the same settings file.
    if (!configHome.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", configHome);
        process->setProcessEnvironment(environment);
    }
    process->start(QStringLiteral(SETTINGS_WRITER), arguments);
    return process;
}

}  // namespace

TEST(SettingsFaults, FullDiskKeepsTheOldFileAndSaysWhichFileFailed) {
    SettingsStore store;
    ASSERT_TRUE(store.write(keys::section::Options, keys::WPM, "18"));
    const QByteArray before = readAll(store.fileName());
    ASSERT_FALSE(before.isEmpty());
    {
        DiskFull full(1024);  // room for the lock file, not for the new value
        EXPECT_FALSE(store.write(keys::section::Options, keys::FontN, QString(4000, u'x')));
    }
    EXPECT_TRUE(store.error().contains(store.fileName())) << store.error().toStdString();
    EXPECT_TRUE(store.error().endsWith(text::systemReason(EFBIG))) << store.error().toStdString();
    EXPECT_EQ(readAll(store.fileName()), before);
    EXPECT_EQ(QFileInfo(store.fileName()).dir().entryList(QDir::Files), QStringList{"Tappograph.conf"})
        << "no temporary or lock file left behind";

    // With room again, the next write goes through.
    ASSERT_TRUE(store.write(keys::section::Options, keys::WPM, "20"));
    EXPECT_EQ(SettingsStore().read(keys::section::Options, keys::WPM, ""), "20");
}

TEST(SettingsFaults, PlaceThatCannotHoldTheSettingsFileIsReported) {
    TempDir dir;
    // Two different obstacles: in the first path a parent is a plain file, so no folder can be
    // made beneath it; in the second the folders are fine, but a folder already has the settings
    // file's own name.
    const QString underAFile = dir.write("plain-file", "x") + "/config";
    const QString fileIsAFolder = dir.file("config");
    ASSERT_TRUE(QDir().mkpath(fileIsAFolder + "/Tappograph/Tappograph.conf"));
    for (const QString& configHome : {underAFile, fileIsAFolder}) {
        SCOPED_TRACE(configHome.toStdString());
        std::unique_ptr<QProcess> writer(startWriter({"WPM", "", "1"}, configHome));
        ASSERT_TRUE(writer->waitForFinished(30000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 1);
        EXPECT_TRUE(writer->readAllStandardError().contains("cannot be written"));
    }
}

TEST(SettingsFaults, APipeWhereTheSettingsFileBelongsIsNeverOpened) {
    const QString path = SettingsStore().fileName();
    // The pipe takes the settings file's exact path, so the folder around it has to exist first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    const Fifo pipe(path);
    ASSERT_TRUE(pipe.made());
    SettingsStore store;
    // Opening a pipe may block until its other end is opened, so the store must recognise the file
    // type beforehand. Reading then falls back to the default, and writing fails with the reason.
    EXPECT_EQ(store.read(keys::section::Options, keys::WPM, "default"), "default");
    EXPECT_FALSE(store.write(keys::section::Options, keys::WPM, "18"));
    EXPECT_EQ(store.error(), "The settings file " + path + " cannot be written: " + path + " is not an ordinary file");
    EXPECT_FALSE(pipe.readerWasLetGo()) << "the pipe was opened";
    EXPECT_FALSE(QFileInfo(path).isFile()) << "and left as it was";
}

TEST(SettingsFaults, AnUnreadableSettingsFileIsToldAsUnreadable) {
    TempDir config;
    const QString file = config.file("Tappograph/Tappograph.conf");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    config.write("Tappograph/Tappograph.conf", "[options]\nwpm=12\n");
    // Nobody but its owner may read it; the writer runs as another user when this test runs as
    // root, whom no permission stops.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::WriteOwner));
    // Each hex digit 7 grants read, write and search to one class of users. With both folders open
    // to everybody, the file's own mode is what stops the writer.
    for (const QString& folder : {config.path(), QFileInfo(file).absolutePath()}) {
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::Permissions(0x7777)));
    }
    // Run as root, the writer becomes another user, who has no rights to the file. Otherwise it
    // stays the owner, who may write but not read, so reading fails with EACCES either way.
    std::unique_ptr<QProcess> writer(startWriter({"WPM", "", "1"}, config.path(), ::geteuid() == 0));
    ASSERT_TRUE(writer->waitForFinished(30000));
    EXPECT_EQ(writer->exitCode(), 1);
    const QString said = QString::fromLocal8Bit(writer->readAllStandardError()).trimmed();
    EXPECT_EQ(said, "The settings file " + file + " cannot be read: " + text::systemReason(EACCES));
    // Reading is allowed again so that this process can check the content: settings that could not
    // be read must not have been replaced.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(readAll(file), "[options]\nwpm=12\n");
}

TEST(SettingsFaults, TwoInstancesWritingAtOnceKeepAReadableFileWithBothValues) {
    constexpr int kWrites = 300;
    const QString count = QString::number(kWrites);
    // Both writers are started before either is waited for, so their writes can overlap. They
    // change different keys in one file: a writer that saved a stale copy of the whole file would
    // undo the other's latest value.
    std::unique_ptr<QProcess> speed(startWriter({"WPM", "", count}));
    std::unique_ptr<QProcess> font(startWriter({"FontN", "Font ", count}));
    for (QProcess* instance : {speed.get(), font.get()}) {
        ASSERT_TRUE(instance->waitForFinished(120000));
        EXPECT_EQ(instance->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(instance->exitCode(), 0) << instance->readAllStandardError().toStdString();
    }
    SettingsStore store;
    // QSettings parses the file independently of the store, so a torn or mixed-up file would show
    // here as a format error.
    EXPECT_EQ(QSettings(store.fileName(), QSettings::IniFormat).status(), QSettings::NoError);
    // Each writer's last value must survive, here "300" and "Font 300".
    EXPECT_EQ(store.read(keys::section::Options, keys::WPM, ""), count);
    EXPECT_EQ(store.read(keys::section::Options, keys::FontN, ""), "Font " + count);
}
