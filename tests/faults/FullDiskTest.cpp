// Every writer of the program on a full disk: a 200 KB tmpfs mounted for the helper alone in
// a mount namespace of its own (unshare), or where the machine allows no such mount, a file
// size limit, which fails the writes with "File too large" instead.
#include "platform/text/FileAccess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

using testing_support::TempDir;

namespace {

bool canMountATmpfs() {
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()) return false;
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {"-rm", "sh", "-c", "mount -t tmpfs -o size=200k tappograph-full /tmp"});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

}  // namespace

TEST(FullDisk, EveryWriterFailsWithTheSystemsReasonAndKeepsTheOldFileWhole) {
    TempDir dir;
    const bool tmpfs = canMountATmpfs();
    const QString reason = text::systemReason(tmpfs ? ENOSPC : EFBIG);
    const QStringList helper = {QStringLiteral(FULL_DISK_WRITER), dir.path(), QStringLiteral(CONVERTER), reason};
    QProcess writer;
    writer.setProcessChannelMode(QProcess::MergedChannels);
    if (tmpfs) {
        writer.start(QStringLiteral("unshare"),
                     QStringList{"-rm", "sh", "-c", "mount -t tmpfs -o size=200k tappograph-full \"$1\" && exec \"$0\" \"$@\""} +
                         helper);
    } else {
        writer.start(helper[0], helper.mid(1));
    }
    ASSERT_TRUE(writer.waitForFinished(300000));
    const QString told = QString::fromLocal8Bit(writer.readAll());
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit) << told.toStdString();
    EXPECT_EQ(writer.exitCode(), 0) << told.toStdString();
    EXPECT_GE(told.count(": ok"), 10) << told.toStdString();
    if (!tmpfs) std::printf("no tmpfs could be mounted: the file size limit stood in for a full disk\n");
}
