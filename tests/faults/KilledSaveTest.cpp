// A save killed half-way: the file is the old one or the new one, whole, and the next save of
// that file clears away what the killed one left.
#include "platform/text/TextFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <csignal>

using testing_support::readAll;
using testing_support::TempDir;

namespace {

QStringList temporaryFiles(const QString& folder, const QString& name) {
    return QDir(folder).entryList({text::temporaryPrefixFor(name) + "*"}, QDir::Files | QDir::Hidden);
}

bool isOneLetterRepeated(const QByteArray& bytes, qsizetype size) {
    return bytes.size() == size && bytes.count(bytes.front()) == size;
}

}  // namespace

TEST(KilledSave, TheFileStaysWholeAndTheNextSaveRemovesTheKilledOnesTemporaryFile) {
    TempDir dir;
    constexpr qsizetype kSize = 20 * 1024 * 1024;
    const QString path = dir.write("big.txt", QByteArray(kSize, 'o'));
    // Killed while its temporary file is there; a kill that comes just after a rename is tried
    // again.
    QStringList left;
    for (int attempt = 0; attempt < 20 && left.isEmpty(); ++attempt) {
        QProcess saver;
        saver.start(QStringLiteral(ATOMIC_WRITER), {path, QString::number(kSize)});
        ASSERT_TRUE(saver.waitForReadyRead(10000));
        QElapsedTimer waited;
        waited.start();
        while (temporaryFiles(dir.path(), "big.txt").isEmpty() && waited.elapsed() < 10000) {
        }
        ::kill(pid_t(saver.processId()), SIGKILL);
        ASSERT_TRUE(saver.waitForFinished(10000));
        EXPECT_EQ(saver.exitStatus(), QProcess::CrashExit) << saver.readAllStandardError().toStdString();
        EXPECT_TRUE(isOneLetterRepeated(readAll(path), kSize)) << "the old file or a new one, whole";
        left = temporaryFiles(dir.path(), "big.txt");
    }
    ASSERT_EQ(left.size(), 1) << "the killed save left its temporary file";

    ASSERT_TRUE(text::writeTextFile(path, QStringLiteral("saved")).ok);
    EXPECT_EQ(readAll(path), "saved");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.txt"});
}
