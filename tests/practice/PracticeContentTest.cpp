#include "practice/CallsignPractice.h"
#include "practice/QsoPractice.h"
#include "practice/WordPractice.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>

using practice::Alphabet;

namespace {

qsizetype withoutBlanks(const QString& text) {
    qsizetype n = 0;
    for (QChar c : text) n += !c.isSpace();
    return n;
}

}  // namespace

// The shipped lists hold a few hundred words each, every word once, in letters of its alphabet.
TEST(WordPracticeTest, TheShippedListsHoldAFewHundredWordsOfTheirAlphabet) {
    const struct {
        Alphabet alphabet;
        const char* letters;
        const char* commonest;
    } lists[] = {{Alphabet::Latin, "^[A-Z]+$", "THE"}, {Alphabet::Russian, "^[А-ЯЁ]+$", "И"}};
    for (const auto& l : lists) {
        const QString file = QDir(testing_support::binDir()).filePath(practice::wordListFileFor(l.alphabet));
        SCOPED_TRACE(file.toStdString());
        const practice::WordList list = practice::readWordList(file);
        ASSERT_TRUE(list.ok()) << list.error.toStdString();
        EXPECT_GE(list.words.size(), 300);
        EXPECT_EQ(list.words.first(), l.commonest) << "the commonest first";
        const QRegularExpression letters(QString::fromUtf8(l.letters));
        for (const QString& word : list.words) EXPECT_TRUE(letters.match(word).hasMatch()) << word.toStdString();
    }
}

TEST(WordPracticeTest, AListIsReadInUpperCaseWithoutCommentsBlanksOrRepeatsAndItsErrorsAreTold) {
    const testing_support::TempDir folder;
    const practice::WordList list =
        practice::readWordList(folder.write("w.txt", "# a comment\r\nthe\r\n\r\n  of \nThe\nand"));
    EXPECT_TRUE(list.ok());
    EXPECT_EQ(list.words, QStringList({"THE", "OF", "AND"}));

    EXPECT_TRUE(practice::readWordList(folder.write("empty.txt", "# nothing\n\n")).error.contains("holds no word"));
    EXPECT_TRUE(practice::readWordList(folder.file("missing.txt")).error.contains("missing.txt"));
}

TEST(WordPracticeTest, WordsAreDrawnFromTheCommonestUpToTheLengthAndReproducibleFromTheSeed) {
    const QStringList words = {"THE", "OF", "AND", "TO", "IN", "IS", "IT", "YOU"};
    practice::WordOptions options{words, 3, 60, 11};
    const QString text = practice::randomWords(options);
    EXPECT_EQ(text, practice::randomWords(options));
    const QStringList drawn = text.split(u' ');
    QSet<QString> used(drawn.begin(), drawn.end());
    EXPECT_EQ(used, QSet<QString>({"THE", "OF", "AND"})) << "only the three commonest, all of them";
    for (qsizetype i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]) << "never twice running";
    const qsizetype characters = withoutBlanks(text);
    EXPECT_GE(characters, 60);
    EXPECT_LT(characters - drawn.last().size(), 60) << "it stops at the word that reaches the length";

    options.seed = 12;
    EXPECT_NE(practice::randomWords(options), text);
    options.commonest = 0;
    const QStringList all = practice::randomWords({words, 0, 400, 3}).split(u' ');
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), words.size()) << "no limit: the whole list";
    EXPECT_EQ(practice::randomWords({{"ONE"}, 0, 7, 1}), "ONE ONE ONE") << "a list of one repeats it";
    EXPECT_EQ(practice::randomWords({{}, 0, 7, 1}), "");
}

// Calls are a prefix, one digit and a suffix of one to three letters, in the shapes of real
// calls, from the prefixes of real countries.
TEST(CallsignPracticeTest, CallsHaveTheShapesOfRealCallsAndAreReproducible) {
    const QString text = practice::randomCallsigns(2000, 5);
    EXPECT_EQ(text, practice::randomCallsigns(2000, 5));
    EXPECT_NE(text, practice::randomCallsigns(2000, 6));
    const QRegularExpression call(QStringLiteral("^([A-Z]{1,2}|[0-9][A-Z]|[A-Z][0-9])([0-9])([A-Z]{1,3})(/P)?$"));
    QSet<QString> shapes;
    QSet<QString> prefixes;
    int portable = 0;
    const QStringList calls = text.split(u' ');
    ASSERT_EQ(calls.size(), 2000);
    for (const QString& c : calls) {
        const QRegularExpressionMatch m = call.match(c);
        ASSERT_TRUE(m.hasMatch()) << c.toStdString();
        shapes.insert(QStringLiteral("%1x%2").arg(m.capturedLength(1)).arg(m.capturedLength(3)));
        prefixes.insert(m.captured(1));
        portable += m.capturedLength(4) > 0;
        EXPECT_FALSE(c.startsWith(u'Q')) << "Q is no country's prefix: " << c.toStdString();
    }
    for (const char* shape : {"1x1", "1x2", "1x3", "2x2", "2x3"}) EXPECT_TRUE(shapes.contains(shape)) << shape;
    for (const char* prefix : {"K", "W", "DL", "UA", "JA", "G", "9A", "2E", "S5"}) {
        EXPECT_TRUE(prefixes.contains(prefix)) << prefix;
    }
    EXPECT_GT(portable, 40);
    EXPECT_LT(portable, 200) << "about one in twenty is portable";

    const QString run = practice::callsignsFor(50, 9);
    EXPECT_GE(withoutBlanks(run), 50);
    EXPECT_LT(withoutBlanks(run) - run.split(u' ').last().size(), 50);
}

// Contacts: the CQ, the answer, the reports with RST, name and QTH, the station and weather,
// and the 73, between the same two stations, each exchange a line.
TEST(QsoPracticeTest, ContactsGoAsOnTheAirBetweenTwoStationsAndAreReproducible) {
    const QString text = practice::qsoText(2000, 21);
    EXPECT_EQ(text, practice::qsoText(2000, 21));
    EXPECT_NE(text, practice::qsoText(2000, 22));
    const QStringList lines = text.split(u'\n');
    ASSERT_GE(lines.size(), 6);
    const QRegularExpression cq(QStringLiteral("^CQ (?:CQ |DX )*DE (\\S+) "));
    const QRegularExpressionMatch first = cq.match(lines[0]);
    ASSERT_TRUE(first.hasMatch()) << lines[0].toStdString();
    const QString a = first.captured(1);
    ASSERT_TRUE(lines[1].startsWith(a + " DE ")) << lines[1].toStdString();
    const QString b = lines[1].section(u' ', 2, 2);
    EXPECT_NE(a, b);
    EXPECT_TRUE(lines[2].startsWith(b + " DE " + a + " = ")) << lines[2].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral(" (?:RST )?(5[0-9N][9N]|449) ")).match(lines[2]).hasMatch())
        << lines[2].toStdString();
    for (const char* part : {"NAME ", "QTH ", "RIG ", "WX ", "73"}) EXPECT_TRUE(text.contains(part)) << part;
    EXPECT_FALSE(text.contains(u'{')) << "every slot filled";
    int contacts = 0;
    for (const QString& line : lines) contacts += line.startsWith("CQ ");
    EXPECT_GT(contacts, 3);

    const QString shortRun = practice::qsoText(30, 4);
    EXPECT_GE(withoutBlanks(shortRun), 30);
    EXPECT_LE(shortRun.count(u'\n'), 2) << "it ends at the exchange that reaches the length";
}
