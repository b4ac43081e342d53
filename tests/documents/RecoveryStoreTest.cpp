#include "documents/RecoveryStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

using documents::LineEnd;
using documents::RecoveryCopy;
using documents::readRecoveryBytes;
using documents::recoveryBytes;
using documents::RecoveryStore;
using testing_support::TempDir;

namespace {

RecoveryCopy copyOf(const QString& top, const QString& bottom = QStringLiteral(".-")) {
    return {QStringLiteral("/home/user/письмо.txt"), text::Encoding::Windows1251, LineEnd::CrLf, true, top, bottom, {}, {}, false};
}

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

}  // namespace

TEST(RecoveryCopy, EveryTextReadsBackExactly) {
    const QString loneSurrogate = QString(QChar(0xD800)) + u'x';
    const RecoveryCopy copies[] = {
        {},
        copyOf(QStringLiteral("ПРИВЕТ\nA\u00A0B\u2028C\tD\r\n\n"), QStringLiteral("\n\n")),
        copyOf(QString(QChar(0xFEFF)) + u'a', QString(QChar(0)) + u'\n'),
        copyOf(loneSurrogate, QString(5000, u'.')),
        {loneSurrogate, text::Encoding::Utf8WithBom, LineEnd::Cr, false, QStringLiteral("\U0001F600"), {}, {}, {}, false},
        {{}, text::Encoding::Utf8, LineEnd::Lf, false, "A", ".-", "/usr/share/tappograph/Morse, Latin.dic",
         QStringLiteral("Международная азбука"), true},
    };
    for (const RecoveryCopy& copy : copies) {
        SCOPED_TRACE(copy.topText.toStdString());
        EXPECT_EQ(readRecoveryBytes(recoveryBytes(copy)), copy);
    }
    EXPECT_TRUE(recoveryBytes(copyOf("AB")).startsWith("TAPPOGRAPH RECOVERY 1\ndocument 27\n/home/user/"));
}

// A copy left by a version that kept no dictionary and no direction is restored with neither.
TEST(RecoveryCopy, ACopyOfAnEarlierVersionIsStillRead) {
    const QByteArray earlier = "TAPPOGRAPH RECOVERY 1\ndocument 0\n\nencoding 5\nutf-8\nline-end 2\nlf\n"
                               "typed-in 3\ntop\ntop 2\nAB\nbottom 7\n.- -...\n";
    const RecoveryCopy expected{{}, text::Encoding::Utf8, LineEnd::Lf, false, "AB", ".- -...", {}, {}, false};
    EXPECT_EQ(readRecoveryBytes(earlier), expected);
}

TEST(RecoveryCopy, BytesThatAreNotExactlyACopyReadAsNothing) {
    const QByteArray good = recoveryBytes(copyOf("AB"));
    ASSERT_TRUE(readRecoveryBytes(good));
    QByteArray withUnknownField = good;
    withUnknownField.insert(good.indexOf("top "), "later 3\nabc\n");
    EXPECT_TRUE(readRecoveryBytes(withUnknownField)) << "a field of a later version is passed over";

    const QByteArray bad[] = {
        {},
        good.left(good.size() - 1),
        good + "x",
        good + good.mid(good.indexOf("top ")),  // two top panes
        QByteArray(good).replace("TAPPOGRAPH RECOVERY 1", "TAPPOGRAPH RECOVERY 2"),
        QByteArray(good).replace("top 2\n", "top 3\n"),
        QByteArray(good).replace("top 2\n", "top 02\n"),
        QByteArray(good).replace("top 2\n", "top -2\n"),
        QByteArray(good).replace("top 2\n", "top 99999999999999999999\n"),
        QByteArray(good).replace("typed-in 6\nbottom", "typed-in 6\nmiddle"),
        QByteArray(good).replace("encoding 12\nwindows-1251", "encoding 12\nwindows-1252"),
        QByteArray(good).replace("top 2\nAB", "top 2\n\xC0\xAF"),
        QByteArray(good).replace("top 2\nAB", "top-utf16 3\nABC"),
        QByteArray(good).replace("line-end", "lineend"),
        QByteArray(good).replace("direction 6\nnormal", "direction 2\nup"),
        QByteArray(good).replace("dictionary-name", "dictionary-title"),  // a file without its name
    };
    for (const QByteArray& bytes : bad) EXPECT_FALSE(readRecoveryBytes(bytes)) << bytes.toStdString();
}

TEST(RecoveryStore, KeepsAndDropsItsOwnCopy) {
    TempDir dir;
    const QString folder = dir.file("data/recovery");
    RecoveryStore store(folder);
    store.drop();  // nothing yet
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing is made before there is something to keep";
    ASSERT_TRUE(store.keep(copyOf("A")));
    ASSERT_TRUE(store.keep(copyOf("AB")));
    // keep() returns before the file is written, so the file is polled every 10 ms for up to about
    // 5 seconds. The older copy "A" may be seen meanwhile.
    for (int waited = 0; readRecoveryBytes(testing_support::readAll(store.ownFile())) != copyOf("AB") && waited < 5000;
         waited += 10) {
        QThread::msleep(10);
    }
    EXPECT_EQ(readRecoveryBytes(testing_support::readAll(store.ownFile())), copyOf("AB")) << "the newer copy";
    // The result reads the other way round from keep(): false goes with success here, and the file
    // is checked at once without waiting.
    ASSERT_FALSE(store.keepNow(copyOf("ABC")));
    EXPECT_EQ(readRecoveryBytes(testing_support::readAll(store.ownFile())), copyOf("ABC"));
    EXPECT_EQ(filesIn(folder).size(), 2) << "the copy and its lock";
    EXPECT_FALSE(RecoveryStore(folder).claimLeftOver()) << "the copy of an instance that runs is not offered";
    // Twenty million characters make it likely that the write is still under way when drop() is
    // called. The copy must not turn up after the drop, and the lock goes as well.
    store.keep(copyOf(QString(20'000'000, u'A')));  // still being written, or waiting
    store.drop();
    EXPECT_EQ(filesIn(folder), QStringList{}) << "the copy written meanwhile goes too";
}

TEST(RecoveryStore, OffersWhatAnInstanceThatIsGoneLeftNewestFirstEachOnce) {
    TempDir dir;
    const QString folder = dir.path();
    dir.write("older.recovery", recoveryBytes(copyOf("OLDER")));
    // Sets the file times apart, so that newest first has one answer.
    QThread::msleep(20);
    dir.write("newer.recovery", recoveryBytes(copyOf("NEWER")));
    // The lock of a killed instance: no process has that number.
    dir.write("newer.lock", "4194304\ntappograph\n" + QSysInfo::machineHostName().toLocal8Bit() + '\n');
    dir.write("damaged.recovery", "TAPPOGRAPH RECOVERY 1\ntop 9999\n");
    dir.write("running.recovery", recoveryBytes(copyOf("RUNNING")));
    // This lock is held by a live process, the test itself, so running.recovery must be left alone
    // throughout.
    QLockFile running(dir.file("running.lock"));
    ASSERT_TRUE(running.tryLock(0));

    RecoveryStore first(folder);
    RecoveryStore second(folder);
    const std::optional<RecoveryCopy> newer = first.claimLeftOver();
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer->topText, "NEWER");
    // The first store still holds "NEWER", so the second gets the next one.
    const std::optional<RecoveryCopy> older = second.claimLeftOver();
    ASSERT_TRUE(older) << "another instance starting now is offered the next one";
    EXPECT_EQ(older->topText, "OLDER");
    second.discardClaimed();
    EXPECT_FALSE(second.claimLeftOver()) << "the one the first instance holds, the damaged one, the running one";
    EXPECT_FALSE(QFileInfo::exists(dir.file("damaged.recovery"))) << "a damaged copy is removed";
    first.discardClaimed();
    // Discarding a claimed copy removes it along with its lock, the stale newer.lock included.
    EXPECT_EQ(filesIn(folder), (QStringList{"running.lock", "running.recovery"}));
}
