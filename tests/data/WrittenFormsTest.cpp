// Morse as people write it, through the program's conversion pass with the shipped
// dictionaries, and the steps of MorseForms on their own.
#include "support/ShippedPass.h"
#include "engine/IncrementalStages.h"
#include "engine/LiteralConversion.h"
#include "engine/MorseForms.h"
#include "engine/TextEdit.h"
#include "support/WrittenForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using testing_support::WrittenFormCase;
using testing_support::WrittenFormResult;

namespace {

// Ties a dictionary file to the member of WrittenFormCase that holds its expected result, so that
// one table of cases serves all three dictionaries.
struct Shipped {
    const char* file;
    WrittenFormResult WrittenFormCase::*result;
};

const Shipped kShipped[] = {
    {"International.dic", &WrittenFormCase::international},
    {"Russian.dic", &WrittenFormCase::russian},
    {"RuEnT.dic", &WrittenFormCase::russianLatin},
};

engine::PairDirection modeOf(const WrittenFormCase& c) {
    return c.toMorse ? engine::PairDirection::LeftToRight : engine::PairDirection::RightToLeft;
}

}  // namespace

TEST(WrittenForms, EachFormReadsWithEachShippedDictionary) {
    for (const Shipped& dictionary : kShipped) {
        const ShippedPass shipped(dictionary.file);
        for (const WrittenFormCase& c : testing_support::writtenFormCases()) {
            SCOPED_TRACE(std::string(dictionary.file) + ", " + c.name);
            const WrittenFormResult& expected = c.*dictionary.result;
            const engine::ConversionPass pass = shipped.pass(modeOf(c));
            EXPECT_TRUE(pass.takesWrittenForms());
            EXPECT_EQ(pass.run(c.input), expected.text);
            const std::optional<engine::morse::Unknown> unknown = pass.firstUnknown(c.input);
            EXPECT_EQ(unknown ? unknown->message() : QString(), expected.unknown);
        }
    }
}

// While a character is keyed, it is read as it stands at every moment.
TEST(WrittenForms, ACharacterBeingKeyedIsReadAsItGrows) {
    const ShippedPass pass("International.dic");
    // The spaced rows show where gaps take effect. Three spaces end a character, so "- . - .   -"
    // is CT. Four spaces behind the Q still give "CQ", six already give "CQ ", and a dot after
    // seven starts the next word. In the last row, whose elements touch, a single space is enough
    // to end the character.
    const std::pair<const char*, const char*> steps[] = {
        {"-", "T"},          {"- .", "N"},          {"- . -", "K"},         {"- . - .", "C"},
        {"- . - . ", "C"},   {"- . - .  ", "C"},    {"- . - .   -", "CT"},  {"- . - .   - -", "CM"},
        {"- . - .   - - . -", "CQ"}, {"- . - .   - - . -    ", "CQ"}, {"- . - .   - - . -      ", "CQ "},
        {"- . - .   - - . -       .", "CQ E"},
        {"-.-", "K"},        {"-.-.", "C"},         {"-.-. ", "C"},         {"-.-. --", "CM"},
    };
    for (const auto& [typed, read] : steps) EXPECT_EQ(pass.toText(typed), read) << '"' << typed << '"';
}

TEST(WrittenForms, TheCompactFormWritesAndReadsTheSameMorse) {
    const ShippedPass international("International.dic");
    const QString spaced = international.toMorse("hi there");
    EXPECT_EQ(engine::morse::compactForm(spaced), ".... .. / - .... . .-. .");
    EXPECT_EQ(international.toMorse("hi there", engine::morse::Layout::Compact), ".... .. / - .... . .-. .");
    EXPECT_EQ(engine::morse::spacedForm(u".... .. / - .... . .-. ."), spaced);
    EXPECT_EQ(engine::morse::spacedForm(u"\u2584 \u2584 \u2584 \u2584   \u2584 \u2584       \u2584\u2584\u2584"),
              ". . . .   . .       -   ")
        << "the block form";
    EXPECT_EQ(engine::morse::compactForm(u"\u2584 \u2584\u2584\u2584   \u2584\u2584\u2584"), ".- -");
    EXPECT_EQ(international.toMorse(" a  b#\r\n\r\nsos ", engine::morse::Layout::Compact), "/ .- / / -... #\r\n\r\n... --- ... /");

    // Every text of the shipped dictionaries comes back from the compact form as from the spaced one.
    const std::pair<const char*, QString> texts[] = {
        {"International.dic", "  cq cq de ru3abc: <BT> hello,  world. it's 5/9 - \"ok\"?\r\n\r\n <SK> "},
        {"Russian.dic", "Съешь же еще этих мягких булок; да выпей чаю!\nКод 1234-567890. <AR>"},
        {"RuEnT.dic", "Широкая электрификация южных губерний, quick brown fox. <SOS>"},
    };
    for (const auto& [file, text] : texts) {
        SCOPED_TRACE(file);
        const ShippedPass pass(file);
        const QString compact = pass.toMorse(text, engine::morse::Layout::Compact);
        EXPECT_EQ(pass.toText(compact), pass.toText(pass.toMorse(text)));
        EXPECT_EQ(engine::morse::spacedForm(compact), pass.toMorse(text));
        EXPECT_EQ(engine::morse::compactForm(pass.toMorse(text)), compact);
    }

    // A line of one-element characters only is read spaced unless it is known to be compact.
    EXPECT_EQ(international.toText(". -"), "A");
    EXPECT_EQ(engine::morse::spacedForm(u". -", engine::morse::Layout::Compact), ".   -   ");
    EXPECT_EQ(engine::morse::spacedForm(u". - / -"), ".   -       -   ") << "a slash makes it compact";
    EXPECT_EQ(engine::morse::spacedForm(u". -   -", engine::morse::Layout::Compact), ". -   -   ") << "the gap makes it spaced";
}

namespace {

// A small generator of dictionaries and texts over characters that Morse uses.
class Generator {
public:
    // The seed fixes the sequence, so a failing round can be repeated from its number.
    explicit Generator(unsigned seed) : random_(seed) {}
    // Both ends are included.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // Draws a length from low to high and then that many characters, so a low of 0 can give an
    // empty word. A character that stands in the alphabet several times comes up more often, which
    // callers use to get more spaces.
    QString word(const QString& alphabet, int low, int high) {
        QString s;
        for (int n = number(low, high); n > 0; --n) s += alphabet[number(0, int(alphabet.size()) - 1)];
        return s;
    }

private:
    std::mt19937 random_;
};

}  // namespace

// Only dictionaries in the notation take the written forms; every other converts by its pairs
// alone, one replace-all per pair, in both directions.
TEST(WrittenForms, OtherDictionariesConvertByTheirPairsAlone) {
    const QString alphabet = QStringLiteral(".- A/·\n");
    int others = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        Generator g(seed);
        engine::DictionaryEngine engine;
        engine.leftSides = engine.rightSides = QStringList{QString()};
        const int pairs = g.number(1, 8);
        for (int i = 0; i < pairs; ++i) {
            engine.leftSides.append(g.word(alphabet, 1, 3));
            QString right = g.word(alphabet, 0, 4);
            if (g.number(0, 2) == 0) right = g.word(QStringLiteral(".-"), 1, 3).split("").join(" ").trimmed() + "   ";
            engine.rightSides.append(right);
        }
        engine.pairCount = int16_t(pairs);
        const QString text = g.word(alphabet + "   ", 0, 60);
        for (const engine::PairDirection mode : {engine::PairDirection::LeftToRight, engine::PairDirection::RightToLeft}) {
            const engine::ConversionPass pass(engine, nullptr, mode);
            const bool inNotation = engine::morse::Alphabet::of(engine.rightSides, engine.pairCount) != nullptr;
            ASSERT_EQ(pass.takesWrittenForms(), inNotation);
            if (inNotation) continue;
            ++others;
            const QStringList& from = mode == engine::PairDirection::LeftToRight ? engine.leftSides : engine.rightSides;
            const QStringList& to = mode == engine::PairDirection::LeftToRight ? engine.rightSides : engine.leftSides;
            ASSERT_EQ(pass.run(text), engine::convertLiterally(from, to, engine.pairCount, text)) << "seed " << seed;
            ASSERT_EQ(pass.firstUnknown(text), std::nullopt);
        }
    }
    EXPECT_GT(others, 1500);

    engine::DictionaryEngine compactPairs;
    compactPairs.leftSides = QStringList{QString(), "A"};
    compactPairs.rightSides = QStringList{QString(), ".-"};
    compactPairs.pairCount = 1;
    EXPECT_EQ(engine::ConversionPass(compactPairs, nullptr, engine::PairDirection::RightToLeft).run(".- .- . -"), "A A . -");
}

namespace {

// The steps of the pass as whole-text functions and as line conversions that follow edits.
struct Step {
    const char* name;
    engine::morse::LineConversion lines;
    bool splitsAtSpaces = false;  // the line may be converted in pieces cut at spaces
};

std::vector<Step> steps() {
    const ShippedPass international("International.dic");
    return {
        {"reading", international.pass(engine::PairDirection::RightToLeft).before()},
        {"writing", international.pass(engine::PairDirection::LeftToRight).after(),
         international.pass(engine::PairDirection::LeftToRight).afterSplitsAtSpaces()},
        {"writing compact", international.pass(engine::PairDirection::LeftToRight, engine::morse::Layout::Compact).after()},
        {"compact form", engine::morse::compactLines()},
        {"spaced form", engine::morse::spacedLines(engine::morse::Layout::Compact)},
    };
}

}  // namespace

TEST(WrittenForms, EditsAndPiecesGiveWhatTheWholeTextGives) {
    const QString alphabet = QStringLiteral(".-  ·–/<>#\r\nЯ▄");
    for (const Step& step : steps()) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.lines);
        engine::LineStep stage(step.lines, step.splitsAtSpaces);
        Generator g(7);
        QString input = g.word(alphabet, 0, 40);
        stage.reset(input, input.size());
        QString output = stage.output();
        for (int i = 0; i < 400; ++i) {
            const qsizetype at = g.number(0, int(input.size()));
            const qsizetype removed = std::min<qsizetype>(g.number(0, 4), input.size() - at);
            const engine::TextEdit edit{at, removed, g.word(alphabet, 0, 5)};
            const QString removedText = input.sliced(at, removed);
            edit.applyTo(input);
            stage.apply(input, edit, removedText, input.size()).applyTo(output);
            ASSERT_EQ(stage.output(), engine::morse::convertLines(input, step.lines)) << i;
            ASSERT_EQ(output, stage.output()) << i;
        }

        // The same text in pieces cut anywhere.
        const QString text = input.repeated(20);
        engine::morse::LineStream stream(step.lines);
        QString pieced;
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype length = g.number(0, 30);
            stream.add(QStringView(text).mid(at, length));
            pieced += stream.take();
            at += length;
        }
        stream.finish();
        pieced += stream.take();
        EXPECT_EQ(pieced, engine::morse::convertLines(text, step.lines));
    }
}

TEST(WrittenForms, TheFirstUnknownIsFoundOnItsLine) {
    const ShippedPass international("International.dic");
    const engine::ConversionPass reading = international.pass(engine::PairDirection::RightToLeft);
    const QString text = "... ---\r\n\r\n<SK> .-\n..-.- #\n";
    const std::optional<engine::morse::Unknown> unknown = reading.firstUnknown(text);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->kind, engine::morse::Unknown::Kind::Code);
    EXPECT_EQ(unknown->message(), "line 4: unknown code ..-.-") << "a written prosign is read";
    EXPECT_EQ(reading.firstUnknown("<SK><XY>")->message(), "line 1: unknown character \"<\" (U+003C)");
    EXPECT_EQ(international.pass(engine::PairDirection::LeftToRight).firstUnknown("sos\r\nok😀")->message(),
              "line 2: unknown character \"😀\" (U+1F600)");
    EXPECT_EQ(international.pass(engine::PairDirection::LeftToRight).firstUnknown("<sk> <ar>"), std::nullopt);
}

// Lines of plain dots, dashes and spaces take a shortcut; it reads as the general reader does.
TEST(WrittenForms, PlainLinesReadAsTheGeneralReaderReadsThem) {
    engine::DictionaryEngine engine;
    engine.clear();
    ASSERT_EQ(engine.load(shippedDataFile("International.dic")), std::nullopt);
    const engine::morse::Reading reading(engine::morse::Alphabet::of(engine.rightSides, engine.pairCount), {});
    const engine::morse::LineConversion shortcut = reading.lines();
    const engine::morse::LineConversion general = reading.generalLines();
    Generator g(11);
    for (int i = 0; i < 3000; ++i) {
        // Mostly single spaces and elements, so that both forms and long codes come up.
        const QString text = g.word(i % 2 ? QStringLiteral(".-.- .-  \n") : QStringLiteral(". - . -  \n"), 0, 40) +
                             (i % 7 == 0 ? QString(14, u'.') : QString());
        ASSERT_EQ(engine::morse::convertLines(text, shortcut), engine::morse::convertLines(text, general)) << '"' << text.toStdString() << '"';
    }
}

// The tokens of a line stand for what the reading makes of it; the lines of plain Morse people
// write, compact with separators or spaced, are read as tokens.
TEST(WrittenForms, TokensOfALineAreItsReading) {
    engine::DictionaryEngine engine;
    engine.clear();
    ASSERT_EQ(engine.load(shippedDataFile("International.dic")), std::nullopt);
    const engine::morse::Reading reading(engine::morse::Alphabet::of(engine.rightSides, engine.pairCount), {});
    const engine::morse::LineConversion lines = reading.lines();
    std::vector<uint16_t> tokens;
    const auto tokenText = [&] {
        QString text;
        for (const uint16_t token : tokens) engine::morse::Reading::appendTokenText(token, text);
        return text;
    };
    for (const QString& line : {QStringLiteral(".... .. / - .... . .-. ."), QStringLiteral(" .- | -...  -.-. "),
                               QStringLiteral(". -   - . . .       . "), QStringLiteral("      .-  ")}) {
        ASSERT_TRUE(reading.tokens(line, tokens)) << line.toStdString();
        QString read;
        lines(line, read);
        EXPECT_EQ(tokenText(), read) << line.toStdString();
    }
    for (const QString& line : {QStringLiteral(".-.-.-.-.-.-.- .-"), QStringLiteral("...---... A"), QStringLiteral("<·–>")}) {
        EXPECT_FALSE(reading.tokens(line, tokens)) << line.toStdString();  // too long, not Morse, written code
    }
    Generator g(5);
    int read = 0;
    for (int i = 0; i < 4000; ++i) {
        const QString line = g.word(i % 2 ? QStringLiteral(".-.- .-  /|") : QStringLiteral(". - . -   /"), 0, 40);
        if (!reading.tokens(line, tokens)) continue;
        ++read;
        QString expected;
        lines(line, expected);
        ASSERT_EQ(tokenText(), expected) << '"' << line.toStdString() << '"';
    }
    EXPECT_GT(read, 1000);
}

// Reading a file in pieces gives what the whole text gives, prosigns of several codes (which
// the dictionary's scans wait inside) and lines of every kind among them.
TEST(WrittenForms, AStreamedReadingGivesWhatTheWholeTextGives) {
    const ShippedPass international("International.dic");
    const engine::ConversionPass pass = international.pass(engine::PairDirection::RightToLeft);
    Generator g(3);
    QString morse;
    const QStringList words = {"... --- ...", ".-.-.", "...-.-", "-.-.-- ..--..", "<·–·–·>", "-.-. --.-", "..-.-.-.-.-.-.",
                               ". - . - .", "#", "·–", "SK"};
    for (int i = 0; i < 40000; ++i) {
        morse += words[g.number(0, int(words.size()) - 1)];
        const int gap = g.number(0, 9);
        morse += gap == 0 ? QStringLiteral(" / ") : gap == 1 ? QStringLiteral("\r\n") : gap == 2 ? QStringLiteral("\n") : QString(gap - 2, u' ');
    }
    QString streamed;
    pass.stream(morse.toUtf8(), [&](QStringView piece) { streamed += piece; });
    EXPECT_TRUE(streamed == pass.run(morse));
}

// Writing Morse, a line too long to hold whole is written in pieces between its spaces.
TEST(WrittenForms, ALongLineIsWrittenInPiecesAsTheWholeLineIs) {
    const engine::morse::Writing writing;
    QString line;
    Generator g(9);
    while (line.size() < 300000) line += g.word(QStringLiteral(".- <·–>#\u0301"), 0, 6);
    line += QString(100000, u'.');  // and a long end without a space
    engine::morse::LineStream stream(writing.lines());
    stream.setSplitsAtSpaces(true);
    QString pieced;
    for (qsizetype at = 0; at < line.size(); at += 4096) {
        stream.add(QStringView(line).mid(at, 4096));
        pieced += stream.take();
    }
    EXPECT_GT(pieced.size(), 200000) << "written before the line ended";
    stream.finish();
    pieced += stream.take();
    EXPECT_TRUE(pieced == writing.text(line));
}

// A pane that wraps at spaces wraps Morse at word gaps only, and reads the same.
TEST(WrittenForms, OnlyWordGapsStayBreakableSpaces) {
    const ShippedPass pass("International.dic");
    const QString nb(QChar(0x00A0));
    const std::pair<QString, QString> cases[] = {
        {pass.toMorse("hi there\nsos"),
         "." + nb + "." + nb + "." + nb + "." + nb.repeated(3) + "." + nb + ".       -" + nb.repeated(3) + "." + nb + "." +
             nb + "." + nb + "." + nb.repeated(3) + "." + nb.repeated(3) + "." + nb + "-" + nb + "." + nb.repeated(3) +
             "." + "   \n." + nb + "." + nb + "." + nb.repeated(3) + "-" + nb + "-" + nb + "-" + nb.repeated(3) + "." +
             nb + "." + nb + "." + "   "},
        {".... .. / - .... . .-. .", "...." + nb + ".. / -" + nb + "...." + nb + "." + nb + ".-." + nb + "."},
        {"-.-. --.-   -.. .", "-.-." + nb + "--.-   -.." + nb + "."},
    };
    for (const auto& [morse, wrappable] : cases) {
        EXPECT_EQ(engine::morse::breakAtWordGapsOnly(morse), wrappable);
        EXPECT_EQ(pass.toText(wrappable), pass.toText(morse));
        EXPECT_EQ(engine::morse::plainSpaces(wrappable), morse);
    }
}
