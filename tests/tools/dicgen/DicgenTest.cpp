/*
 * Checks the dictionary generator at three levels: the committed files against the real table,
 * refusals of small spoiled tables, and the command-line tool run as a separate process. The last
 * two share one small valid table with a slot for extra lines in each section.
 */
#include "dicgen/DictionaryBuilder.h"
#include "dicgen/MorseTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include <set>

using namespace dicgen;
using testing_support::readAll;
using testing_support::sourceDir;
using testing_support::TempDir;

namespace {

QString tablePath() { return QDir(sourceDir()).filePath("tools/dicgen/morse-table.txt"); }

// A small table that works; the cases below spoil one line of it.
QString smallTable(const QString& extraCharacters = {}, const QString& extraProsigns = {},
                   const QString& extraDictionaries = {}) {
    return QStringLiteral(
               "[latin]\nE .\nT -\nS ...\nK -.-\n%1\n"
               "[prosigns]\nSK ...-.-\n%2\n"
               "[dictionaries]\nTest.dic latin\npros.dic prosigns\n%3\n")
        .arg(extraCharacters, extraProsigns, extraDictionaries);
}

}  // namespace

TEST(Dicgen, CommittedDictionariesAreWhatTheTableMakes) {
    const QByteArray table = readAll(tablePath());
    // A missing table reads as empty bytes, so stop here before parsing nothing.
    ASSERT_FALSE(table.isEmpty());
    const QDir data(QDir(sourceDir()).filePath("data"));

    std::set<QString> generated;
    for (const Dictionary& dictionary : generateDictionaries(parseMorseTable(QString::fromUtf8(table)))) {
        // Whole files are compared, so pair order and line ends count too. A mismatch does not
        // stop the loop, and every outdated dictionary is reported in one run.
        EXPECT_EQ(readAll(data.filePath(dictionary.fileName)), dictionaryFileBytes(dictionary))
            << dictionary.fileName.toStdString() << " is not what the table makes now";
        generated.insert(dictionary.fileName);
    }
    const QStringList committed = data.entryList({"*.dic"}, QDir::Files);
    // Equality works both ways: a .dic file that the table no longer names fails the test as well.
    EXPECT_EQ(std::set<QString>(committed.begin(), committed.end()), generated);
}

TEST(Dicgen, RefusesATableThatCannotWork) {
    struct Case {
        QString table;
        int line;
        const char* message;
    };
    // Each line number is where the error must point. In "I ..\nH .." the second entry is at
    // fault, hence 7, not 6. For "ST ...--", S gives ... and T gives -, which make ...- instead.
    const Case cases[] = {
        {smallTable("A .-x"), 6, "dots and dashes"},
        {smallTable("< .-.."), 6, "used by the notation"},
        {smallTable("a .-"), 6, "upper case"},
        {smallTable("I ..\nH .."), 7, "share the code"},
        {smallTable("Ё . T"), 6, "its code . reads back as E"},
        {smallTable("= ...-.-"), 6, "code of the prosign <SK>"},
        {smallTable("", "KS ...-.-"), 9, "has the code of <SK>"},
        {smallTable("", "ST ...--"), 9, "make ...-, not ...--"},
        {smallTable("", "", "Other.dic latin cyrillic"), 13, "no group [cyrillic]"},
    };
    for (const Case& c : cases) {
        try {
            generateDictionaries(parseMorseTable(c.table));
            ADD_FAILURE() << "accepted: " << c.table.toStdString();
        } catch (const TableError& error) {
            EXPECT_EQ(error.line(), c.line) << error.what();
            // Only a fragment is matched, so the wording around it can change freely.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(Dicgen, ToolWritesEveryFileOrNone) {
    TempDir dir;
    const QString good = dir.write("good.txt", smallTable().toUtf8());
    const QString bad = dir.write("bad.txt", smallTable("I ..\nH ..").toUtf8());
    const QString out = dir.file("out");
    ASSERT_TRUE(QDir().mkdir(out));

    QProcess refused;
    refused.start(DICGEN_PATH, {bad, out});
    // This is also false when the tool cannot start, so the exit code below belongs to a real run.
    ASSERT_TRUE(refused.waitForFinished());
    EXPECT_NE(refused.exitCode(), 0);
    EXPECT_TRUE(refused.readAllStandardError().contains("line 7"));
    // A refused table must leave no partial output behind.
    EXPECT_TRUE(QDir(out).isEmpty());

    QProcess made;
    made.start(DICGEN_PATH, {good, out});
    ASSERT_TRUE(made.waitForFinished());
    EXPECT_EQ(made.exitCode(), 0) << made.readAllStandardError().toStdString();
    // Sorting by name puts upper case before lower case, so Test.dic comes first.
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), (QStringList{"Test.dic", "pros.dic"}));
}
