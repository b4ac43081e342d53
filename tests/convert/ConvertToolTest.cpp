// tappograph-convert, run as a separate process the way scripts run it.
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "support/DiskFull.h"
#include "support/TestSupport.h"
#include "support/WrittenForms.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

using testing_support::TempDir;

namespace {

// A status of -1 stands for a run without an exit code, either timed out or ended abnormally. It
// differs from the 0, 1 and 2 that the tests expect.
struct Outcome {
    int status = -1;
    QByteArray out, err;
};

// Runs the converter of `programFolder` (the build's by default) with its own settings folder
// (and its temporary files in `temporaryFolder` when given).
Outcome convert(const QStringList& arguments, const QByteArray& input = {}, const QString& programFolder = {},
                const QString& temporaryFolder = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
    // Without a folder of its own, the tool inherits TMPDIR from the test process.
    if (!temporaryFolder.isEmpty()) environment.insert("TMPDIR", temporaryFolder);
    process.setProcessEnvironment(environment);
    const QString folder = programFolder.isEmpty() ? testing_support::binDir() : programFolder;
    process.start(QDir(folder).filePath("tappograph-convert"), arguments);
    // The input is only queued here. Closing the channel takes effect after the queued bytes are
    // written, and waitForFinished moves input and output together, so megabytes both ways do not
    // block the two processes on full pipes.
    process.write(input);
    process.closeWriteChannel();
    // A run over 60 seconds is reported as status -1 with no output, and the destructor of
    // `process` kills it.
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// The dictionaries lie in the same folder as the built tool, so this serves for both.
QString delivered(const QString& name) { return QDir(testing_support::binDir()).filePath(name); }

// What the program's conversion pass gives: the dictionary in `mode`, then pros.dic.
QString likeThePass(const QString& text, const QString& dictionary, engine::PairDirection mode, bool prosigns) {
    engine::DictionaryEngine engine;
    engine.clear();
    EXPECT_EQ(engine.load(dictionary), std::nullopt) << dictionary.toStdString();
    engine::DictionaryEngine prosignEngine;
    prosignEngine.clear();
    EXPECT_EQ(prosignEngine.load(delivered("pros.dic")), std::nullopt);
    return engine::ConversionPass(engine, prosigns ? &prosignEngine : nullptr, mode).run(text);
}

void storeFirstDictionary(const QString& file) {
    SettingsStore store;
    store.write(keys::section::Dics, keys::DCount, "1");
    store.write(keys::section::Dics, keys::dicFileKey(1), file);
    store.write(keys::section::Dics, keys::dicNameKey(1), "First");
}

}  // namespace

TEST(ConvertTool, GivesWhatThePassGivesFromAFileOrStandardInput) {
    TempDir dir;
    QString text;
    // Over a million characters: the converter spreads a long text over threads.
    for (int i = 0; i < 26000; ++i) text += QStringLiteral("sos, the quick brown fox %1. щука <ar>\n").arg(i);
    const QString file = dir.write("in.txt", text.toUtf8());
    const QString morse = likeThePass(text, delivered("RuEnT.dic"), engine::PairDirection::LeftToRight, true);
    const QString compact = engine::morse::compactForm(morse);
    // The same text as one line, and the Morse in files: read piece by piece.
    QString oneLine = text;
    oneLine.replace(u'\n', u' ');
    const QString oneLineFile = dir.write("one-line.txt", oneLine.toUtf8());
    const QString morseFile = dir.write("in.morse", morse.toUtf8());
    const QString compactFile = dir.write("in.compact", compact.toUtf8());

    struct Case {
        const char* name;
        QStringList arguments;
        QByteArray input;
        QString expected;
    };
    const Case cases[] = {
        {"file", {file}, {}, morse},
        {"standard input", {}, text.toUtf8(), morse},
        {"\"-\" is standard input", {"-"}, text.toUtf8(), morse},
        {"Windows-1251 file", {dir.write("cp.txt", "\xF9\xF3\xEA\xE0")}, {}, likeThePass("щука", delivered("RuEnT.dic"), engine::PairDirection::LeftToRight, true)},
        {"no prosigns", {"--no-prosigns", file}, {}, likeThePass(text, delivered("RuEnT.dic"), engine::PairDirection::LeftToRight, false)},
        {"reverse", {"-r"}, morse.toUtf8(), likeThePass(morse, delivered("RuEnT.dic"), engine::PairDirection::RightToLeft, true)},
        {"reverse, compact", {"-r"}, compact.toUtf8(), likeThePass(compact, delivered("RuEnT.dic"), engine::PairDirection::RightToLeft, true)},
        {"compact", {"--compact", file}, {}, compact},
        {"one line", {oneLineFile}, {}, likeThePass(oneLine, delivered("RuEnT.dic"), engine::PairDirection::LeftToRight, true)},
        {"reverse, file", {"-r", morseFile}, {}, likeThePass(morse, delivered("RuEnT.dic"), engine::PairDirection::RightToLeft, true)},
        {"reverse, compact file", {"-r", compactFile}, {}, likeThePass(compact, delivered("RuEnT.dic"), engine::PairDirection::RightToLeft, true)},
        {"another dictionary", {"--dictionary", delivered("International.dic"), file}, {},
         likeThePass(text, delivered("International.dic"), engine::PairDirection::LeftToRight, true)},
    };
    ASSERT_EQ(likeThePass(compact, delivered("RuEnT.dic"), engine::PairDirection::RightToLeft, true), likeThePass(morse, delivered("RuEnT.dic"), engine::PairDirection::RightToLeft, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool dictionaryGiven = c.arguments.contains("--dictionary");
        const Outcome run = convert(dictionaryGiven ? c.arguments : QStringList{"-d", delivered("RuEnT.dic")} + c.arguments, c.input);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(run.out), c.expected);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

TEST(ConvertTool, DictionaryIsTheOptionElseTheFirstListedElseTheDefault) {
    TempDir dir;
    const QString listed = dir.write("listed.dic", "a\r\nL\r\n");
    const QString chosen = dir.write("chosen.dic", "a\r\nC\r\n");
    // The first of the default list: International.dic, reading Latin letters back.
    const QString defaultResult = likeThePass(".-", delivered("International.dic"), engine::PairDirection::RightToLeft, false);
    ASSERT_EQ(defaultResult, "A");

    EXPECT_EQ(convert({"-r", "--no-prosigns"}, ".-").out, defaultResult.toUtf8()) << "no list stored";
    SettingsStore().write(keys::section::Settings, keys::UIlanguage, "ru");
    EXPECT_EQ(convert({"-r", "--no-prosigns"}, ".-").out, "А") << "RuEnT.dic for a Russian interface";
    SettingsStore().remove(keys::section::Settings, keys::UIlanguage);
    storeFirstDictionary(listed);
    EXPECT_EQ(convert({"--no-prosigns"}, "a").out, "L");
    EXPECT_EQ(convert({"--no-prosigns", "-d", chosen}, "a").out, "C");
    EXPECT_EQ(convert({"--no-prosigns", "--dictionary=" + chosen}, "a").out, "C");

    SettingsStore().write(keys::section::Dics, keys::DCount, "0");
    EXPECT_EQ(convert({"-r", "--no-prosigns"}, ".-").out, defaultResult.toUtf8()) << "an empty list";
}

TEST(ConvertTool, FailuresAreToldOnStandardErrorWithNothingWritten) {
    TempDir dir;
    // One line without its replacement is half a pair, which makes the file invalid.
    const QString odd = dir.write("odd.dic", "a\r\n");
    // A program folder without pros.dic and RuEnT.dic.
    const QString lonely = dir.file("lonely");
    ASSERT_TRUE(QDir().mkpath(lonely));
    // The tool looks for its dictionaries beside its own executable, so running a copy from an
    // almost empty folder makes them missing without touching the build.
    ASSERT_TRUE(QFile::copy(delivered("tappograph-convert"), QDir(lonely).filePath("tappograph-convert")));
    QFile(QDir(lonely).filePath("tappograph-convert")).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);

    struct Case {
        const char* name;
        QStringList arguments;
        QString folder;
        int status;
        QString told;  // part of the message
    };
    // Status 1 is a failure over a file and status 2 a wrong command line. The two `lonely` cases
    // keep the causes apart: one names a complete RuEnT.dic so that only pros.dic is missing, the
    // other switches prosigns off so that only the default dictionary is.
    const Case cases[] = {
        {"dictionary missing", {"-d", dir.file("gone.dic")}, {}, 1, dir.file("gone.dic") + ": The dictionary file is not found."},
        {"dictionary invalid", {"-d", odd}, {}, 1, odd + ": The dictionary file is invalid"},
        {"input missing", {dir.file("gone.txt")}, {}, 1, dir.file("gone.txt")},
        {"no pros.dic", {"-d", delivered("RuEnT.dic")}, lonely, 1, QDir(lonely).filePath("pros.dic") + ": The dictionary file is not found."},
        {"no default dictionary", {"--no-prosigns"}, lonely, 1, QDir(lonely).filePath("International.dic") + ": The dictionary file is not found."},
        {"compact Morse read back", {"--compact", "-r"}, {}, 2, "--compact writes Morse"},
        {"unknown option", {"-x"}, {}, 2, "unknown option -x"},
        {"-d without a file", {"-d"}, {}, 2, "-d needs a file name"},
        {"two files", {"a.txt", "b.txt"}, {}, 2, "one file at a time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "sos" is supplied in every case, so an empty output cannot be blamed on an empty input.
        const Outcome run = convert(c.arguments, "sos", c.folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        // The message is decoded with the local encoding because it may quote file paths.
        EXPECT_TRUE(QString::fromLocal8Bit(run.err).contains(c.told)) << run.err.toStdString();
    }
}

TEST(ConvertTool, HelpTellsTheUsage) {
    const Outcome run = convert({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith("Usage: tappograph-convert")) << run.out.toStdString();
    EXPECT_EQ(convert({"-h"}).out, run.out);
}

TEST(ConvertTool, DictionaryThatGrowsWithoutEndStopsWithOutOfStringSpace) {
    TempDir dir;
    QByteArray doubling;
    // Each of the 30 pairs turns every A into two, so one A would grow to 2 to the power of 30, or
    // 1,073,741,824 characters, if nothing stopped it.
    for (int i = 0; i < 30; ++i) doubling += "A\r\nAA\r\n";
    const QString dictionary = dir.write("doubling.dic", doubling);
    // A short text runs in one thread; a text over a megabyte spreads the scans over several.
    for (const QByteArray& input : {QByteArray("A"), QByteArray(2 << 20, 'B') + "A"}) {
        SCOPED_TRACE(input.size());
        const Outcome outcome = convert({"--no-prosigns", "-d", dictionary}, input);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(outcome.err.contains("Out of string space")) << outcome.err.toStdString();
        // Output sent before the failure would leave a script with half a result, so even a late
        // failure must leave standard output empty.
        EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.size() << " bytes written before the failure";
    }
}

// The table of written forms, converted by the tool as the pane converts it, and with --strict
// failing on the first unknown code or character.
TEST(ConvertTool, ReadsAndWritesMorseAsPeopleWriteItAndStrictFailsOnUnknowns) {
    using testing_support::WrittenFormCase;
    using testing_support::WrittenFormResult;
    // Each dictionary is paired with a pointer to the member that holds its expected result, so
    // one loop can read the right column of the table for all three.
    const std::pair<const char*, WrittenFormResult WrittenFormCase::*> dictionaries[] = {
        {"International.dic", &WrittenFormCase::international},
        {"Russian.dic", &WrittenFormCase::russian},
        {"RuEnT.dic", &WrittenFormCase::russianLatin},
    };
    for (const auto& [file, result] : dictionaries) {
        for (const WrittenFormCase& c : testing_support::writtenFormCases()) {
            SCOPED_TRACE(std::string(file) + ", " + c.name);
            const WrittenFormResult& expected = c.*result;
            QStringList arguments{"-d", delivered(file)};
            // The table holds cases in both directions; those not written to Morse are read back
            // with -r.
            if (!c.toMorse) arguments.prepend("-r");

            const Outcome plain = convert(arguments, c.input.toUtf8());
            EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
            EXPECT_EQ(QString::fromUtf8(plain.out), expected.text);

            const Outcome strict = convert(arguments + QStringList{"--strict"}, c.input.toUtf8());
            // With nothing unknown, --strict must not change a single byte. Otherwise it must fail
            // with the expected message and write nothing, while the plain run above still
            // succeeds on the same input.
            if (expected.unknown.isEmpty()) {
                EXPECT_EQ(strict.status, 0) << strict.err.toStdString();
                EXPECT_EQ(strict.out, plain.out);
            } else {
                EXPECT_EQ(strict.status, 1);
                EXPECT_TRUE(strict.out.isEmpty()) << strict.out.toStdString();
                EXPECT_EQ(QString::fromUtf8(strict.err).trimmed(), "tappograph-convert: " + expected.unknown);
            }
        }
    }
}

// Compact Morse puts one blank between letters and " / " between words, and keeps the line break:
// "hi there" becomes ".... .. / - .... . .-. .".
TEST(ConvertTool, CompactWritesWhatThePaneShows) {
    const QString text = "hi there\ncq de ru3abc";
    const Outcome compact = convert({"--compact", "-d", delivered("International.dic")}, text.toUtf8());
    EXPECT_EQ(compact.status, 0) << compact.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(compact.out), ".... .. / - .... . .-. .\n-.-. --.- / -.. . / .-. ..- ...-- .- -... -.-.");
    // International.dic gives capitals when reading back, so the round trip is compared with the
    // upper-case text.
    EXPECT_EQ(convert({"-r", "-d", delivered("International.dic")}, compact.out).out, text.toUpper().toUtf8());
}

// A result too long to hold in memory waits in a temporary file until the conversion is done;
// when even that cannot be written, nothing is written at all.
TEST(ConvertTool, ALongResultWaitsInATemporaryFile) {
    TempDir dir;
    const QString temporary = dir.file("tmp");
    ASSERT_TRUE(QDir().mkpath(temporary));
    QByteArray text;
    while (text.size() < 10'000'000) text += "the quick brown fox jumps over the lazy dog, 1234567890.\n";
    const QString morse = likeThePass(QString::fromUtf8(text), delivered("RuEnT.dic"), engine::PairDirection::LeftToRight, true);
    ASSERT_GT(morse.size(), 64 << 20) << "more than the converter holds in memory";

    const Outcome done = convert({}, text, {}, temporary);
    EXPECT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_TRUE(done.out == morse.toUtf8()) << done.out.size() << " bytes";
    EXPECT_TRUE(QDir(temporary).isEmpty()) << "the temporary file is removed";

    Outcome failed;
    {
        const DiskFull full(16 << 20);
        failed = convert({}, text, {}, temporary);
    }
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.out.isEmpty()) << failed.out.size() << " bytes written";
    EXPECT_TRUE(failed.err.contains("cannot hold the result in a temporary file")) << failed.err.toStdString();
    EXPECT_TRUE(QDir(temporary).isEmpty());
}
