#include "platform/text/TextFile.h"
#include "support/DiskFull.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>


using namespace text;
using testing_support::TempDir;
using testing_support::readAll;

TEST(TextFile, ReadsAndReportsMissingAndFolder) {
    TempDir dir;
    const QString path = dir.write("a.txt", "\xD0\xB0\r\n");
    const ReadResult ok = readTextFile(path);
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(ok.content.text, QStringLiteral("а\r\n"));

    for (const QString& bad : {dir.file("missing.txt"), dir.path(), QString()}) {
        const ReadResult r = readTextFile(bad);
        EXPECT_FALSE(r.ok) << bad.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
    }
}

TEST(TextFile, WriteKeepsTheReadEncodingWhenItFits) {
    TempDir dir;
    const QString path = dir.file("d.dic");
    WriteResult w = writeTextFile(path, QStringLiteral("Я\r\n"), Encoding::Windows1251);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("\xDF\r\n"));
    const ReadResult back = readTextFile(path);
    EXPECT_EQ(back.content.encoding, Encoding::Windows1251);
    EXPECT_EQ(back.content.text, QStringLiteral("Я\r\n"));
}

TEST(TextFile, FailedWriteIsReportedAndLeavesOldFileWhole) {
    TempDir dir;
    // A folder that does not exist.
    WriteResult missingFolder = writeTextFile(dir.file("no/such/folder/x.txt"), QStringLiteral("x"));
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_FALSE(missingFolder.error.isEmpty());

    // A disk that fills up during the write: the file size limit makes the write fail the
    // same way, also for root. Small texts too, which a write buffer would hold until commit.
    const QString path = dir.write("doc.txt", "old contents");
    for (const qsizetype size : {qsizetype(2000), qsizetype(100000)}) {
        SCOPED_TRACE(size);
        const WriteResult full = [&] {
            const DiskFull disk(100);
            return writeTextFile(path, QString(size, u'x'));
        }();

        EXPECT_FALSE(full.ok);
        EXPECT_FALSE(full.error.isEmpty());
        EXPECT_EQ(readAll(path), QByteArray("old contents"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.txt"}) << "no temporary file left";
    }
}
