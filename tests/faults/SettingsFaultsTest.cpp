// The settings store when its file cannot be written, and with two program instances writing
// at once.
#include "support/DiskFull.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

using testing_support::readAll;
using testing_support::TempDir;

namespace {

// Starts the helper program with `arguments`, its settings under `configHome` (this
// process's own when empty).
QProcess* startWriter(const QStringList& arguments, const QString& configHome = {}) {
    auto* process = new QProcess;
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
    EXPECT_EQ(readAll(store.fileName()), before);
    EXPECT_EQ(QFileInfo(store.fileName()).dir().entryList(QDir::Files), QStringList{"Tappograph.conf"})
        << "no temporary or lock file left behind";

    // With room again, the next write goes through.
    ASSERT_TRUE(store.write(keys::section::Options, keys::WPM, "20"));
    EXPECT_EQ(SettingsStore().read(keys::section::Options, keys::WPM, ""), "20");
}

TEST(SettingsFaults, PlaceThatCannotHoldTheSettingsFileIsReported) {
    TempDir dir;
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

TEST(SettingsFaults, TwoInstancesWritingAtOnceKeepAReadableFileWithBothValues) {
    constexpr int kWrites = 300;
    const QString count = QString::number(kWrites);
    std::unique_ptr<QProcess> speed(startWriter({"WPM", "", count}));
    std::unique_ptr<QProcess> font(startWriter({"FontN", "Font ", count}));
    for (QProcess* instance : {speed.get(), font.get()}) {
        ASSERT_TRUE(instance->waitForFinished(120000));
        EXPECT_EQ(instance->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(instance->exitCode(), 0) << instance->readAllStandardError().toStdString();
    }
    SettingsStore store;
    EXPECT_EQ(QSettings(store.fileName(), QSettings::IniFormat).status(), QSettings::NoError);
    EXPECT_EQ(store.read(keys::section::Options, keys::WPM, ""), count);
    EXPECT_EQ(store.read(keys::section::Options, keys::FontN, ""), "Font " + count);
}
