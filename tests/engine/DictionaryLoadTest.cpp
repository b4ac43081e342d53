#include "engine/DictionaryEngine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <ostream>
#include <vector>

using testing_support::TempDir;

// Readable failure messages for the pending errors.
void PrintTo(const ErrorInfo& e, std::ostream* os) {
    *os << e.number << " " << e.source.toStdString() << ": " << e.description.toStdString();
}

namespace {

// convert raises the same number for an invalid mode, so the description is what tells the two
// errors apart.
const ErrorInfo kNotFound{10003, "Lexiport", "The dictionary file is not found."};
const ErrorInfo kInvalid{10002, "Lexiport", "The dictionary file is invalid"};

// A copy of the engine's tables, taken before a failing load and compared member by member
// afterwards to show that nothing changed.
struct EngineState {
    QStringList left, right, lines;
    int16_t pairCount;
    friend bool operator==(const EngineState&, const EngineState&) = default;
};

EngineState stateOf(const engine::DictionaryEngine& engine) {
    return {engine.leftSides, engine.rightSides, engine.fileLines, engine.pairCount};
}

// The last line gets its line end too. That adds no further line, so the file has exactly `count`
// lines.
QByteArray linesOf(const char* line, int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) bytes += QByteArray(line) + "\r\n";
    return bytes;
}

// An engine that holds the one pair SOS / "... --- ..." loaded from a file.
void loadSos(engine::DictionaryEngine& engine, const TempDir& dir) {
    engine.clear();
    ASSERT_EQ(engine.load(dir.write("sos.dic", "sos\r\n... --- ...\r\n")), std::nullopt);
}

}  // namespace

TEST(DictionaryTables, EmptyAtStartAndTwoEmptyEntriesAfterClear) {
    engine::DictionaryEngine engine;
    EXPECT_EQ(stateOf(engine), (EngineState{{}, {}, {}, 0}));

    TempDir dir;
    loadSos(engine, dir);
    engine.clear();
    EXPECT_EQ(stateOf(engine), (EngineState{{"", ""}, {"", ""}, {"", ""}, 0}));
}

TEST(DictionaryLoad, TwoLinesGiveOnePairBehindTheEmptyEntryUpperCased) {
    TempDir dir;
    engine::DictionaryEngine engine;
    engine.clear();
    EXPECT_EQ(engine.load(dir.write("a.dic", "a\r\n.-\r\n")), std::nullopt);
    EXPECT_EQ(engine.leftSides, (QStringList{"", "A"}));
    EXPECT_EQ(engine.rightSides, (QStringList{"", ".-"}));
    EXPECT_EQ(engine.fileLines, (QStringList{"a", ".-"})) << "raw lines are kept as read";
    EXPECT_EQ(engine.pairCount, 1);

    EXPECT_EQ(engine.convert("A", engine::PairDirection::LeftToRight), ".-");
    EXPECT_EQ(engine.convert("a", engine::PairDirection::LeftToRight), "a") << "the text is not upper-cased by the engine";
}

TEST(DictionaryLoad, LineCountDecidesValidity) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int16_t pairs;  // -1: invalid
    };
    const Case cases[] = {
        {"last line without line end", "a\r\n.-\r\nb\r\n-...", 2},
        {"lone CR line ends", "a\r.-\rb\r-...\r", 2},
        {"two empty lines", "\r\n\r\n", 1},
        {"mixed CR and CR LF", "a\r.-\r\nb\r\n-...\r", 2},
        {"five lines (extra empty line)", "a\r\n.-\r\nb\r\n-...\r\n\r\n", -1},
        {"one line", "a\r\n", -1},
        {"empty file", "", -1},
        {"LF line ends", "a\n.-\nb\n-...\n", 2},
        {"LF line ends, last line without one", "a\n.-\nb\n-...", 2},
        {"mixed LF, CR LF and CR", "a\n.-\r\nb\r-...\n", 2},
        {"LF line ends, three lines", "a\n.-\nb\n", -1},
        {"32,766 lines", linesOf("E", 32766), 16383},
        {"32,767 lines", linesOf("E", 32767), -1},
        {"32,768 lines (the counter stops at 32,767)", linesOf("E", 32768), -1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::DictionaryEngine engine;
        engine.clear();
        const std::optional<ErrorInfo> error = engine.load(dir.write("d.dic", c.bytes));
        if (c.pairs < 0) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->number, kInvalid.number);
            EXPECT_TRUE(error->description.startsWith(kInvalid.description)) << error->description.toStdString();
            EXPECT_EQ(engine.pairCount, 0);
        } else {
            EXPECT_EQ(error, std::nullopt);
            EXPECT_EQ(engine.pairCount, c.pairs);
            EXPECT_EQ(engine.leftSides.size(), c.pairs + 1);
            EXPECT_EQ(engine.rightSides.size(), c.pairs + 1);
        }
    }
}

// A file past the line counter says so, and where, instead of only "invalid".
TEST(DictionaryLoad, TooManyLinesTellTheLimitAndTheLineThatPassedIt) {
    TempDir dir;
    for (const int lines : {32767, 40000}) {
        engine::DictionaryEngine engine;
        engine.clear();
        const std::optional<ErrorInfo> error = engine.load(dir.write("big.dic", linesOf("E", lines)));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number, 10002);
        EXPECT_EQ(error->description, QStringLiteral("The dictionary file is invalid: it has %1 lines, more than the "
                                                     "32766 a dictionary can hold (the limit is passed at line 32767)")
                                          .arg(lines));
    }
}

TEST(DictionaryLoad, SpacesBelongToTheEntryAndALoneLfEndsALine) {
    TempDir dir;
    engine::DictionaryEngine engine;
    engine.clear();
    ASSERT_EQ(engine.load(dir.write("d.dic", " e \r\n. \nx\n-..-\r\n")), std::nullopt);
    EXPECT_EQ(engine.leftSides, (QStringList{"", " E ", "X"}));
    EXPECT_EQ(engine.rightSides, (QStringList{"", ". ", "-..-"}));
}

TEST(DictionaryLoad, ReadsWindows1251AndUtf8WithCyrillicUpperCased) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Windows-1251", "\xE0\xE1\r\n.- -...\r\n\xB8\r\n.\r\n"},
        {"UTF-8", QStringLiteral("аб\r\n.- -...\r\nё\r\n.\r\n").toUtf8()},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::DictionaryEngine engine;
        engine.clear();
        ASSERT_EQ(engine.load(dir.write("ru.dic", c.bytes)), std::nullopt);
        EXPECT_EQ(engine.leftSides, (QStringList{"", QStringLiteral("АБ"), QStringLiteral("Ё")}));
        EXPECT_EQ(engine.fileLines.first(), QStringLiteral("аб"));
    }
}

TEST(DictionaryLoad, NotFoundChangesNothingAndShowsNoHourglass) {
    TempDir dir;
    const QString hidden = dir.write(".hidden.dic", "e\r\n.\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.dic"));
    const QString cases[] = {QString(), dir.file("missing.dic"), dir.file("folder.dic"), hidden};

    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        engine::DictionaryEngine engine;
        loadSos(engine, dir);
        const EngineState before = stateOf(engine);
        std::vector<bool> busyCalls;
        engine.setBusyHook([&](bool busy) { busyCalls.push_back(busy); });

        EXPECT_FALSE(engine::DictionaryEngine::fileExists(path));
        EXPECT_EQ(engine.load(path), kNotFound);
        EXPECT_EQ(stateOf(engine), before);
        EXPECT_TRUE(busyCalls.empty());
    }
}

TEST(DictionaryLoad, InvalidFileKeepsThePairsButReplacesTheLines) {
    TempDir dir;
    engine::DictionaryEngine engine;
    loadSos(engine, dir);
    EXPECT_EQ(engine.load(dir.write("odd.dic", "a\r\n.-\r\nb\r\n")), kInvalid);
    EXPECT_EQ(engine.leftSides, (QStringList{"", "SOS"}));
    EXPECT_EQ(engine.rightSides, (QStringList{"", "... --- ..."}));
    EXPECT_EQ(engine.pairCount, 1);
    EXPECT_EQ(engine.fileLines, (QStringList{"a", ".-", "b"}));
}

TEST(DictionaryLoad, AfterAFailedLoadBehindClearTheTextStaysUnchanged) {
    TempDir dir;
    const QString failing[] = {dir.file("missing.dic"), dir.write("empty.dic", "")};
    for (const QString& path : failing) {
        SCOPED_TRACE(path.toStdString());
        engine::DictionaryEngine engine;
        loadSos(engine, dir);
        engine.clear();
        EXPECT_NE(engine.load(path), std::nullopt);
        EXPECT_EQ(engine.pairCount, 0);
        EXPECT_EQ(engine.convert("SOS", engine::PairDirection::LeftToRight), "SOS");
        EXPECT_EQ(engine.convert("... --- ...", engine::PairDirection::RightToLeft), "... --- ...");
    }
}

#ifdef Q_OS_LINUX
TEST(DictionaryLoad, UnreadableFileIsReportedAndKeepsThePairs) {
    // An ordinary file that opens but whose first read fails (EIO), also for root.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    ASSERT_TRUE(engine::DictionaryEngine::fileExists(unreadable));

    TempDir dir;
    engine::DictionaryEngine engine;
    loadSos(engine, dir);
    const EngineState before = stateOf(engine);
    std::vector<bool> busyCalls;
    engine.setBusyHook([&](bool busy) { busyCalls.push_back(busy); });

    const std::optional<ErrorInfo> error = engine.load(unreadable);
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(error->number, 75);
    EXPECT_EQ(error->source, "Lexiport");
    EXPECT_TRUE(error->description.startsWith("The dictionary file cannot be read: ")) << error->description.toStdString();
    EXPECT_EQ(stateOf(engine), before);
    EXPECT_EQ(busyCalls, (std::vector<bool>{true, false})) << "the hourglass goes away on every way out";
}
#endif

TEST(DictionaryLoad, HourglassIsShownWhileTheFileIsRead) {
    TempDir dir;
    engine::DictionaryEngine engine;
    std::vector<bool> busyCalls;
    int pairsWhileBusy = -1;
    engine.setBusyHook([&](bool busy) {
        busyCalls.push_back(busy);
        if (busy) pairsWhileBusy = engine.pairCount;
    });
    engine.clear();
    ASSERT_EQ(engine.load(dir.write("e.dic", "e\r\n.\r\n")), std::nullopt);
    EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(pairsWhileBusy, 0) << "set before the tables are built";

    busyCalls.clear();
    EXPECT_EQ(engine.load(dir.write("odd.dic", "e\r\n")), kInvalid);
    EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
}

TEST(DictionaryLoad, EveryLoadSeesTheFileAsItIsNow) {
    TempDir dir;
    const QString path = dir.write("d.dic", "a\r\nx\r\n");
    const QString other = dir.write("other.dic", "q\r\nk\r\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    file.close();

    engine::DictionaryEngine engine;
    engine.clear();
    ASSERT_EQ(engine.load(path), std::nullopt);
    EXPECT_EQ(engine.convert("A", engine::PairDirection::LeftToRight), "X");

    // Same size, same modification time, other pairs; then an odd number of lines.
    dir.write("d.dic", "b\r\ny\r\n");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    engine.clear();
    ASSERT_EQ(engine.load(other), std::nullopt);
    engine.clear();
    ASSERT_EQ(engine.load(path), std::nullopt);
    EXPECT_EQ(engine.leftSides, (QStringList{"", "B"}));
    EXPECT_EQ(engine.convert("AB", engine::PairDirection::LeftToRight), "AY");

    dir.write("d.dic", "b\r\ny\r\nz\r\n");
    EXPECT_EQ(engine.load(path), kInvalid);
    EXPECT_EQ(engine.fileLines, (QStringList{"b", "y", "z"}));
    EXPECT_EQ(engine.convert("AB", engine::PairDirection::LeftToRight), "AY");
}
