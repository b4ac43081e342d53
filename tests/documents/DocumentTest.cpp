#include "documents/Document.h"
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

// The hook keeps a pointer to this log, so the log must stay in place for as long as the hook can
// be called.
struct BusyLog {
    std::vector<bool> calls;
    BusyHook hook() {
        return [this](bool busy) { calls.push_back(busy); };
    }
};

// Exactly one switch to busy and one back. Failed saves and reads are held to the same sequence,
// or the busy state would stay on after an error.
const std::vector<bool> kBusyThenIdle{true, false};

QByteArray utf8(const QString& text) { return text.toUtf8(); }

}  // namespace

// A document is opened (from the command line or File > Open, which both open a Document) or
// started with File > New, then opened and saved again and again, as the main window does.
TEST(DocumentSaving, GivesTheBytesAUserExpects) {
    enum class Start { Opened, NewAfterOpening };
    using enum Start;
    struct Case {
        const char* name;
        Start start;
        const char* fileName;
        QByteArray bytes;  // the file opened first
        QString text;      // what the pane shows: as opened, or typed into the new document
        QByteArray saved;  // the file after each of three saves
    };
    const QByteArray privet1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";  // "Привет" in Windows-1251
    const Case cases[] = {
        {"Windows-1251 stays Windows-1251", Opened, "doc.txt", privet1251 + "\r\nB", QStringLiteral("Привет\nB"),
         privet1251 + "\r\nB"},
        {"New after a Windows-1251 document is UTF-8 with LF", NewAfterOpening, "doc.txt", privet1251 + "\r\nB",
         QStringLiteral("Привет\nB"), utf8(QStringLiteral("Привет\nB"))},
        {"LF stays LF", Opened, "doc.txt", "A\nB\n", "A\nB\n", "A\nB\n"},
        {"CR LF stays CR LF", Opened, "doc.txt", "A\r\nB\r\n", "A\nB\n", "A\r\nB\r\n"},
        {"a lone CR stays a lone CR", Opened, "doc.txt", "A\rB\r", "A\nB\n", "A\rB\r"},
        {"mixed: the line end of most lines", Opened, "doc.txt", "A\r\nB\nC\r\nD\rE", "A\nB\nC\nD\nE",
         "A\r\nB\r\nC\r\nD\r\nE"},
        {"mixed, as many of each: the first one", Opened, "doc.txt", "A\nB\r\nC", "A\nB\nC", "A\nB\nC"},
        {"last line without a line end", Opened, "doc.txt", "A\r\nB", "A\nB", "A\r\nB"},
        {"empty lines at the end", Opened, "doc.txt", "A\r\n\r\n\r\n", "A\n\n\n", "A\r\n\r\n\r\n"},
        {"empty", Opened, "doc.txt", "", "", ""},
        {"UTF-8 with a byte-order mark", Opened, "doc.txt", "\xEF\xBB\xBF\xD0\x81\r\n", QStringLiteral("Ё\n"),
         "\xEF\xBB\xBF\xD0\x81\r\n"},
        {"on/off .mrc, CR LF", Opened, "keyed.mrc", "1 111000111\r\n1\r\n", ". -   -\n.\n", "1 111000111\r\n1\r\n"},
        {"on/off .mrc, LF", Opened, "KEYED.MRC", "1 111\n\n", ". -\n\n", "1 111\n\n"},
        {"on/off .mrb, saved as plain Morse", Opened, "keyed.mrb", "1 111\r\n", ". -\n", ". -\r\n"},
        {"plain text under an on/off name", Opened, "old.mrc", "ROOM 101 IN 2010\n", "ROOM 101 IN 2010\n",
         "ROOM 101 IN 2010\n"},
        {"UTF-16LE", Opened, "doc.txt", QByteArray("\xFF\xFE\x21\x04\r\0\n\0", 8), QStringLiteral("С\n"),
         QByteArray("\xFF\xFE\x21\x04\r\0\n\0", 8)},
        {"UTF-16BE", Opened, "doc.txt", QByteArray("\xFE\xFF\x04\x21\0\n", 6), QStringLiteral("С\n"),
         QByteArray("\xFE\xFF\x04\x21\0\n", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        QString path = dir.write(c.fileName, c.bytes);
        OpenResult opened = Document::open(path);
        ASSERT_EQ(opened.status, ReadStatus::Read) << opened.error.toStdString();
        Document document = opened.document;  // the main window's document
        if (c.start == NewAfterOpening) {
            document = Document();
            path = dir.file("new.txt");
            ASSERT_TRUE(document.saveAs(path, c.text).ok);
            EXPECT_EQ(readAll(path), c.saved) << "saved as new.txt";
        }
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            opened = Document::open(path);
            ASSERT_EQ(opened.status, ReadStatus::Read);
            EXPECT_EQ(opened.text, c.text);
            document = opened.document;
            ASSERT_TRUE(document.save(opened.text).ok);
            EXPECT_EQ(readAll(path), c.saved);
        }
    }
}

// A text that the code page cannot hold is written in UTF-8 only when the caller allows it; then
// the document stays UTF-8.
TEST(DocumentSaving, ATextThatDoesNotFitTheCodePageGoesOutInUtf8OnlyWhenAllowed) {
    TempDir dir;
    const QString path = dir.write("doc.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n");
    Document document = Document::open(path).document;
    document.setChanged();

    const SaveResult refused = document.save(QStringLiteral("Привет 中\n"));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.needsEncodingChange);
    EXPECT_EQ(readAll(path), "\xCF\xF0\xE8\xE2\xE5\xF2\r\n") << "nothing written";
    EXPECT_EQ(document.encoding(), text::Encoding::Windows1251);
    EXPECT_TRUE(document.isChanged());

    ASSERT_TRUE(document.save(QStringLiteral("Привет 中\n"), {}, engine::morse::Layout::Spaced, EncodingChange::ToUtf8).ok);
    EXPECT_EQ(readAll(path), utf8(QStringLiteral("Привет 中\r\n")));
    EXPECT_EQ(document.encoding(), text::Encoding::Utf8);

    ASSERT_TRUE(document.save(QStringLiteral("Привет\n")).ok);
    EXPECT_EQ(readAll(path), utf8(QStringLiteral("Привет\r\n"))) << "the file is UTF-8 now";
}

TEST(DocumentSaving, LineBreaksOfEveryKindBecomeTheDocumentsLineEnd) {
    TempDir dir;
    Document document = Document::open(dir.write("doc.txt", "A\r\n")).document;
    // The three breaks are LF, CR LF and a lone CR. The CR LF pair counts as one break; taken as
    // two, it would leave an empty line between 2 and 3.
    ASSERT_TRUE(document.save("1\n2\r\n3\r4").ok);
    EXPECT_EQ(readAll(document.path()), "1\r\n2\r\n3\r\n4");
}

TEST(DocumentSaving, SuccessLeavesItUnchangedUnderItsNewName) {
    TempDir dir;
    Document document = Document::open(dir.write("old.txt", "A\r\n")).document;
    // Set first, so that the unchanged state expected after the save must come from the save.
    document.setChanged();
    BusyLog log;
    const SaveResult saved = document.saveAs(dir.file("new.txt"), "B\n", log.hook());
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(log.calls, kBusyThenIdle);
    EXPECT_FALSE(document.isChanged());
    EXPECT_EQ(document.path(), dir.file("new.txt"));
    EXPECT_EQ(readAll(dir.file("new.txt")), "B\r\n") << "Save As keeps the line ends";
    EXPECT_EQ(readAll(dir.file("old.txt")), "A\r\n");
}

TEST(DocumentSaving, FailureChangesNothingAndLeavesTheOldFileWhole) {
    TempDir dir;
    const QString path = dir.write("doc.txt", "old contents");
    Document document = Document::open(path).document;
    // A failed save must leave this flag set, or the user could close the window and lose the
    // text.
    document.setChanged();

    BusyLog log;
    // Missing folders are not created on the way; the save fails and still reports idle at the
    // end.
    const SaveResult noFolder = document.saveAs(dir.file("no/such/folder/doc.txt"), "x", log.hook());
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.error.isEmpty());
    EXPECT_EQ(log.calls, kBusyThenIdle);

    // The lambda bounds the life of the DiskFull object: the save runs under its limit of 1024
    // with 100000 characters to write, and the limit is gone again before the expectations read
    // the file.
    const SaveResult full = [&] {
        const DiskFull disk(1024);
        return document.save(QString(100000, u'x'));
    }();
    EXPECT_FALSE(full.ok);
    EXPECT_FALSE(full.error.isEmpty());
    EXPECT_EQ(readAll(path), "old contents");
    EXPECT_EQ(document.path(), path);
    EXPECT_TRUE(document.isChanged());

    Document untitled;
    // A document that has never had a path cannot be saved by save(), which reports an error and
    // leaves it untitled.
    const SaveResult nowhere = untitled.save("x");
    EXPECT_FALSE(nowhere.ok);
    EXPECT_FALSE(nowhere.error.isEmpty());
    EXPECT_TRUE(untitled.isUntitled());
}

TEST(DocumentOpening, TellsMissingFromUnreadableAndOpensAnyFile) {
    TempDir dir;
    BusyLog missingLog;
    const OpenResult missing = Document::open(dir.file("missing.txt"), missingLog.hook());
    EXPECT_EQ(missing.status, ReadStatus::Missing);
    EXPECT_TRUE(missing.error.contains(dir.file("missing.txt")));
    EXPECT_TRUE(missing.document.isUntitled());
    EXPECT_TRUE(missingLog.calls.empty()) << "no busy cursor for a file that is not there";

    QDir(dir.path()).mkdir("folder");
    // A folder exists, so the answer is Unreadable and not Missing.
    const OpenResult folder = Document::open(dir.file("folder"));
    EXPECT_EQ(folder.status, ReadStatus::Unreadable);
    EXPECT_TRUE(folder.error.contains(dir.file("folder")));

    // A file that is there but cannot be read, whoever runs the test: no file handles left.
    const QString path = dir.write(".hidden.txt", "A\n");
    // Declared ahead, so that the result outlives the stretch with lowered limits and is checked
    // after they are restored.
    OpenResult unreadable;
    BusyLog unreadableLog;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Lowering just the soft limit makes any new open fail, even for root, whom file permissions
    // would not stop. The hard limit stays, which allows the old value to be set again.
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    unreadable = Document::open(path, unreadableLog.hook());
    // Restored before any expectation, since the rest of the test run needs to open files.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(unreadable.status, ReadStatus::Unreadable);
    EXPECT_FALSE(unreadable.error.isEmpty());
    EXPECT_EQ(unreadableLog.calls, kBusyThenIdle);

    BusyLog readLog;
    // The same path opens now, which shows that the failure above came from the handle limit and
    // not from the file.
    const OpenResult read = Document::open(path, readLog.hook());
    EXPECT_EQ(read.status, ReadStatus::Read) << "a hidden file the user picked opens too";
    EXPECT_EQ(read.text, "A\n");
    EXPECT_EQ(read.document.path(), path);
    EXPECT_FALSE(read.document.isChanged());
    EXPECT_EQ(readLog.calls, kBusyThenIdle);
}
