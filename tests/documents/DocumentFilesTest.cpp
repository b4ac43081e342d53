#include "documents/DocumentFiles.h"
#include "support/DiskFull.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/resource.h>
#include <vector>

using namespace documents;
using testing_support::readAll;
using testing_support::TempDir;

namespace {

// Records what the busy hook was told.
struct BusyLog {
    std::vector<bool> calls;
    BusyHook hook() {
        return [this](bool busy) { calls.push_back(busy); };
    }
};

const std::vector<bool> kBusyThenIdle{true, false};

// Runs `action` while the process may not open a file, so that a file that is there cannot
// be read, whoever runs the test.
template <typename Action>
void withoutFileHandles(Action action) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    action();
    setrlimit(RLIMIT_NOFILE, &saved);
}

}  // namespace

TEST(DocumentsIsFile, ExactNameOfANormalFileOnly) {
    TempDir dir;
    dir.write("ab.txt", "x");
    dir.write("a?.txt", "x");
    dir.write(".hidden.txt", "x");
    QDir(dir.path()).mkdir("folder");

    EXPECT_TRUE(IsFile(dir.file("ab.txt")));
    EXPECT_TRUE(IsFile(dir.file("a?.txt")));
    EXPECT_FALSE(IsFile(dir.file("a*.txt"))) << "no wildcard search";
    EXPECT_FALSE(IsFile(dir.file("missing.txt")));
    EXPECT_FALSE(IsFile(dir.file(".hidden.txt")));
    EXPECT_FALSE(IsFile(dir.file("folder")));
    EXPECT_FALSE(IsFile(""));
}

TEST(DocumentsREtest, MatchesSomewhereCaseSensitiveAndInvalidPatternsMatchNothing) {
    struct Case {
        const char* text;
        const char* mask;
        bool matches;
    };
    const Case cases[] = {
        {"a.mrc", "\\.mrc$", true}, {"a.mrcx", "\\.mrc$", false}, {"A.MRC", "\\.mrc$", false},
        {"xaby", "ab", true},       {"abc", "a(", false},         {"abc", "*", false},
    };
    for (const Case& c : cases) EXPECT_EQ(REtest(c.text, c.mask), c.matches) << c.text << " " << c.mask;
}

TEST(DocumentsReadFile, EndsEveryLineWithCrLf) {
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"A\r\nB", "A\r\nB\r\n"}, {"A\r\nB\r\n", "A\r\nB\r\n"},
        {"A\rB", "A\r\nB\r\n"},   {"A\nB", "A\nB\r\n"},  // a lone LF stays inside the line
        {"\r\n\r\n", "\r\n\r\n"}, {"", ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const QString path = dir.write("doc.txt", c.bytes);
        EXPECT_EQ(ReadFile(path), c.text) << c.bytes.toStdString();
    }
}

TEST(DocumentsReadFile, TellsMissingFromUnreadable) {
    TempDir dir;
    BusyLog missingLog;
    const DocumentRead missing = ReadFileChecked(dir.file("missing.txt"), missingLog.hook());
    EXPECT_EQ(missing.status, ReadStatus::Missing);
    EXPECT_EQ(missing.text, "");
    EXPECT_TRUE(missingLog.calls.empty()) << "no hourglass for a file that is not there";

    const QString path = dir.write("doc.txt", "A\r\n");
    BusyLog unreadableLog;
    DocumentRead unreadable;
    QString simple = "not read";
    withoutFileHandles([&] {
        unreadable = ReadFileChecked(path, unreadableLog.hook());
        simple = ReadFile(path);
    });
    EXPECT_EQ(unreadable.status, ReadStatus::Unreadable);
    EXPECT_EQ(unreadable.text, "");
    EXPECT_FALSE(unreadable.error.isEmpty());
    EXPECT_EQ(unreadableLog.calls, kBusyThenIdle);
    EXPECT_EQ(simple, "");

    BusyLog readLog;
    const DocumentRead read = ReadFileChecked(path, readLog.hook());
    EXPECT_EQ(read.status, ReadStatus::Read);
    EXPECT_EQ(read.text, "A\r\n");
    EXPECT_EQ(readLog.calls, kBusyThenIdle);
}

TEST(DocumentsSaveFile, OpeningAndSavingAgainKeepsTheDocumentAndItsEncoding) {
    TempDir dir;
    // Made by the Windows program: Windows-1251, last line without a line break.
    const QString path = dir.write("doc.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\r\nB");
    const QByteArray savedOnce = "\xCF\xF0\xE8\xE2\xE5\xF2\r\nB\r\n";
    for (int round = 0; round < 3; ++round) {
        const DocumentRead read = ReadFileChecked(path);
        ASSERT_EQ(read.status, ReadStatus::Read);
        EXPECT_EQ(read.text, QStringLiteral("Привет\r\nB\r\n"));
        BusyLog log;
        const SaveResult saved = SaveFile(path, read.text, read.encoding, log.hook());
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        EXPECT_EQ(log.calls, kBusyThenIdle);
        EXPECT_EQ(readAll(path), savedOnce) << "round " << round;
    }
}

TEST(DocumentsSaveFile, FailureIsReportedAndLeavesTheOldFileWhole) {
    TempDir dir;
    BusyLog log;
    const SaveResult noFolder =
        SaveFile(dir.file("no/such/folder/doc.txt"), "x", text::Encoding::Utf8, log.hook());
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.error.isEmpty());
    EXPECT_EQ(log.calls, kBusyThenIdle);

    // A disk that fills up during the write.
    const QString path = dir.write("doc.txt", "old contents");
    const SaveResult full = [&] {
        const DiskFull disk(1024);
        return SaveFile(path, QString(100000, u'x'));
    }();

    EXPECT_FALSE(full.ok);
    EXPECT_FALSE(full.error.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("old contents"));
}

TEST(DocumentsForm, ChosenByTheEndOfTheName) {
    struct Case {
        const char* name;
        DocumentForm saved;
        DocumentForm opened;
    };
    using enum DocumentForm;
    const Case cases[] = {
        {"a.txt", Plain, Plain}, {"A.TXT", Plain, Plain},     {"a.mrs", Plain, Plain},
        {"a.MRC", OnOff, OnOff}, {"amrc", OnOff, Plain},      {"a.mrb", Plain, OnOff},
        {"a.MRB", Plain, OnOff}, {"a.mrc.txt", Plain, Plain}, {"a", Plain, Plain},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formForSaving(c.name), c.saved) << c.name;
        EXPECT_EQ(formForOpening(c.name), c.opened) << c.name;
    }
}

TEST(DocumentsOnOffFile, MorseSavedOnOffUnderMrcAndPlainUnderMrb) {
    TempDir dir;
    const QString morse = ". -   -\r\n";

    const QString mrc = dir.file("doc.mrc");
    ASSERT_TRUE(SaveDocumentFile(mrc, morse).ok);
    EXPECT_EQ(readAll(mrc), QByteArray("1 111000111\r\n"));
    EXPECT_EQ(OpenDocumentFile(mrc).text, morse);

    const QString mrb = dir.file("doc.mrb");
    ASSERT_TRUE(SaveDocumentFile(mrb, morse).ok);
    EXPECT_EQ(readAll(mrb), morse.toUtf8());
    dir.write("doc.mrb", "1 111000111\r\n");
    EXPECT_EQ(OpenDocumentFile(mrb).text, morse);
}
