/*
 * Checks reading and writing whole text files on a real file system: the decoded content, the kind
 * of failure with its message, and the state of the folder afterwards. A write puts a new file in
 * place of the old one, and most tests follow from that: pipes and devices must not be replaced, a
 * failure must leave the old contents, leftovers of killed writes are cleared, and permissions and
 * links survive. Pipes, a limit on file size and a held lock create the conditions.
 */
#include "platform/text/TextFile.h"
#include "support/DiskFull.h"
#include "support/Fifo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <sys/file.h>

using namespace text;
using testing_support::TempDir;
using testing_support::readAll;

TEST(TextFile, ReadsAndReportsWhatIsNoFile) {
    TempDir dir;
    const QString path = dir.write("a.txt", "\xD0\xB0\r\n");
    const ReadResult ok = readTextFile(path);
    ASSERT_TRUE(ok.ok);
    // The line end arrives as CR LF; reading decodes the bytes but does not convert line ends.
    EXPECT_EQ(ok.content.text, QStringLiteral("а\r\n"));
    EXPECT_FALSE(ok.problem);

    const Fifo pipe(dir.file("pipe.txt"));
    ASSERT_TRUE(pipe.made());
    struct Case {
        QString path;
        FileFailure failure;
        QString message;
    };
    // An empty path counts as not found, with nothing after the colon. Reading /dev/zero would
    // never reach an end, so it has to be refused by its type.
    const Case cases[] = {
        {dir.file("missing.txt"), FileFailure::NotFound, "File not found: " + dir.file("missing.txt")},
        {QString(), FileFailure::NotFound, "File not found: "},
        {dir.path(), FileFailure::IsFolder, dir.path() + " is a folder, not a file"},
        {pipe.path(), FileFailure::NotRegular, pipe.path() + " is not an ordinary file"},
        {"/dev/zero", FileFailure::NotRegular, "/dev/zero is not an ordinary file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ReadResult r = readTextFile(c.path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.problem.failure, c.failure);
        EXPECT_EQ(r.problem.path, c.path);
        EXPECT_EQ(r.error, c.message);
    }
    // Refusing is not enough: opening a pipe for reading can block or release a waiting writer, so
    // the type has to be checked before the open.
    EXPECT_FALSE(pipe.readerWasLetGo()) << "the pipe was opened for reading";
}

TEST(TextFile, PipesAndDevicesAreNotReplacedByAWrite) {
    TempDir dir;
    const Fifo pipe(dir.file("pipe.txt"));
    ASSERT_TRUE(pipe.made());
    // Renaming a new file over one of these paths would leave an ordinary file where the pipe or
    // device was.
    for (const QString& path : {pipe.path(), QStringLiteral("/dev/null")}) {
        const WriteResult w = writeTextFile(path, QStringLiteral("text"));
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.problem.failure, FileFailure::NotRegular);
        EXPECT_EQ(w.error, path + " is not an ordinary file");
    }
    // A refused result alone would not show that the pipe is still in place.
    EXPECT_FALSE(QFileInfo(pipe.path()).isFile()) << "still the pipe";
    EXPECT_EQ(writeTextFile(dir.path(), QStringLiteral("text")).problem.failure, FileFailure::IsFolder);
}

TEST(TextFile, WriteKeepsTheReadEncodingWhenItFits) {
    TempDir dir;
    const QString path = dir.file("d.dic");
    WriteResult w = writeTextFile(path, QStringLiteral("Я\r\n"), Encoding::Windows1251);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    // One byte for the letter proves the code page was used; UTF-8 would take two.
    EXPECT_EQ(readAll(path), QByteArray("\xDF\r\n"));
    const ReadResult back = readTextFile(path);
    // DF followed by CR is not valid UTF-8, so the read recognizes the code page without being
    // told.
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
        // The limit lives only inside the lambda. It has to be lifted before the checks, so that
        // they run under normal conditions. Both sizes are well above 100.
        const WriteResult full = [&] {
            const DiskFull disk(100);
            return writeTextFile(path, QString(size, u'x'));
        }();

        EXPECT_FALSE(full.ok);
        EXPECT_EQ(full.problem.failure, FileFailure::CannotWrite);
        // EFBIG is the error the system gives when a write passes the file size limit.
        EXPECT_EQ(full.problem.reason, systemReason(EFBIG)) << "the system's reason";
        EXPECT_EQ(full.error, "Cannot write " + path + ": " + systemReason(EFBIG));
        EXPECT_EQ(readAll(path), QByteArray("old contents"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.txt"}) << "no temporary file left";
    }
}

TEST(TextFile, AWriteRemovesWhatKilledWritesOfThatFileLeftAndNothingElse) {
    TempDir dir;
    const QString path = dir.write("doc.txt", "old");
    const QString prefix = temporaryPrefixFor("doc.txt");
    // The prefix is pinned as a literal because the names below are built on it.
    ASSERT_EQ(prefix, ".doc.txt.tappograph-save-");
    // A leftover is the prefix followed by exactly six letters or digits, as in a1B2c3. Nobody
    // holds a lock on this one, so it counts as abandoned.
    const QString stale = dir.write(prefix + "a1B2c3", QByteArray(1000, 'x'));
    const QString running = dir.write(prefix + "Zz9Zz9", "being written");
    // Near misses that must survive: seven characters after the prefix, five, a hyphen among six,
    // no leading dot, and the leftover of another file.
    const QStringList kept = {prefix + "abc1234", prefix + "abc12", prefix + "abc-12", "doc.txt.tappograph-save-abc123",
                              ".other.txt.tappograph-save-abc123", "notes.txt"};
    for (const QString& name : kept) dir.write(name, "a file of the user's");
    QFile held(running);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    // A flock lock belongs to the open file, so a second open of the same file conflicts with it
    // even within one process. held must therefore stay open until the write below has returned.
    ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);  // as the write that made it holds it

    ASSERT_TRUE(writeTextFile(path, QStringLiteral("new")).ok);
    EXPECT_EQ(readAll(path), "new");
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(running)) << "a write that is still running keeps its file";
    for (const QString& name : kept) EXPECT_TRUE(QFileInfo::exists(dir.file(name))) << name.toStdString();
}

TEST(TextFile, ANewFileKeepsTheOldOnesPermissionsAndALinkKeepsPointingAtIt) {
    TempDir dir;
    const QString path = dir.write("private.txt", "old");
    // Narrower than what a new file usually gets, so a replacement made with the usual permissions
    // would show.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const QString link = dir.file("link.txt");
    ASSERT_TRUE(QFile::link(path, link));
    // The write goes through the link: the file it points to gets the new text, and the link must
    // not itself be replaced by an ordinary file.
    ASSERT_TRUE(writeTextFile(link, QStringLiteral("new")).ok);
    EXPECT_EQ(readAll(path), "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Qt reports the rights of the current user beside those of the owner. The test owns the file,
    // so the two User flags are expected although only the Owner flags were set.
    EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}
