#include "support/ShippedPass.h"
#include "dicgen/MorseTable.h"
#include "documents/Document.h"
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "platform/text/TextCodec.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>

#include <string>

using testing_support::readAll;
using testing_support::sourceDir;
using testing_support::TempDir;

namespace {

QString dataFile(const QString& name) { return shippedDataFile(name); }

// Parsed on the first call and kept until the process ends, so callers may hold references into
// the table across tests.
const dicgen::MorseTable& morseTable() {
    static const dicgen::MorseTable table = dicgen::parseMorseTable(
        QString::fromUtf8(readAll(QDir(sourceDir()).filePath("tools/dicgen/morse-table.txt"))));
    return table;
}

// The notation, written out here on its own: elements one space apart, and the character gap
// of three spaces behind every character.
QString morseOf(const QString& code) {
    QStringList elements;
    for (QChar element : code) elements.append(QString(element));
    // The join leaves nothing behind the last element, so the three spaces are the whole gap: ".-"
    // becomes ". -" plus three spaces.
    return elements.join(" ") + "   ";
}

// One parameter of the suite. The readings hold exceptions only; a character without an entry is
// expected back unchanged.
struct ShippedDictionary {
    const char* fileName;
    // What a character reads back as where that is not the character itself.
    QHash<QString, QString> readings;
    // A text of the dictionary's own characters.
    QString sample;
};

// These characters have the same code as a prosign, and the reader settles for the prosign: "=" is
// sent as -...- and comes back as <BT>.
QHash<QString, QString> sharedWithProsigns() {
    return {{"(", "<KN>"}, {"=", "<BT>"}, {"+", "<AR>"}, {"&", "<AS>"}};
}

// Takes the map by value and returns it, so the helpers can be nested, each adding its exceptions
// to what the inner one gave.
QHash<QString, QString> withRussianReadings(QHash<QString, QString> readings) {
    readings.insert("Ё", "Е");
    return readings;
}

// Á and Å share a code, which reads back as Á.
QHash<QString, QString> withNationalReadings(QHash<QString, QString> readings) {
    readings.insert("Å", "Á");
    return readings;
}

// Where the Latin and Russian letters share a code, RuEnT.dic reads back the Russian letter.
QHash<QString, QString> withLatinReadAsRussian(QHash<QString, QString> readings) {
    const QString latin = "ABCDEFGHIJKLMNOPQRSTUVWXYZÉÄÖÜÑ";
    const QString russian = "АБЦДЕФГХИЙКЛМНОПЩРСТУЖВЬЫЗЭЯЧЮЪ";
    for (qsizetype i = 0; i < latin.size(); ++i) readings.insert(latin.mid(i, 1), russian.mid(i, 1));
    return readings;
}

// GoogleTest finds this by argument-dependent lookup and so shows the file name for a parameter.
void PrintTo(const ShippedDictionary& dictionary, std::ostream* os) { *os << dictionary.fileName; }

const ShippedDictionary kShipped[] = {
    {"International.dic", withNationalReadings(sharedWithProsigns()),
     "cq cq de ru3abc: <BT> hello, world. it's 5/9 - \"ok\"? <SK> Café, Bär, mañana, Öl, Über, Ángel"},
    {"Russian.dic", withRussianReadings(sharedWithProsigns()),
     "Съешь же еще этих мягких булок; да выпей чаю! Код 1234-567890. <AR>"},
    {"RuEnT.dic", withLatinReadAsRussian(withNationalReadings(withRussianReadings(sharedWithProsigns()))),
     "Широкая электрификация южных губерний даст мощный толчок подъему сельского хозяйства. <SOS>"},
};

class ShippedDictionaryTest : public ::testing::TestWithParam<ShippedDictionary> {
protected:
    // Collects the entries of the groups that the dictionary's recipe names, in recipe order. A
    // file name without a recipe gives an empty list.
    std::vector<dicgen::TableEntry> characters() const {
        std::vector<dicgen::TableEntry> entries;
        for (const dicgen::DictionaryRecipe& recipe : morseTable().dictionaries) {
            if (recipe.fileName != GetParam().fileName) continue;
            for (const QString& group : recipe.groups) {
                const auto& groupEntries = morseTable().group(group)->entries;
                entries.insert(entries.end(), groupEntries.begin(), groupEntries.end());
            }
        }
        return entries;
    }

    QString readingOf(const QString& character) const {
        return GetParam().readings.value(character, character);
    }

    // Every character that reads back as itself, once apart and once run together.
    QStringList textsOfAllCharacters() const {
        // This local hides the member function of the same name, hence the explicit this-> in the
        // loop.
        QStringList characters;
        for (const dicgen::TableEntry& entry : this->characters()) {
            if (readingOf(entry.text) == entry.text) characters.append(entry.text);
        }
        // Joined with spaces, each character is a word of its own; joined with nothing, only
        // character gaps separate them.
        return {characters.join(" "), characters.join("")};
    }
};

}  // namespace

TEST_P(ShippedDictionaryTest, EveryCharacterAndProsignIsSentAsItsCodeAndReadBack) {
    ShippedPass pass(GetParam().fileName);
    std::vector<dicgen::TableEntry> signs = characters();
    // The prosigns are added below, so without this check a dictionary with no characters would
    // still pass.
    ASSERT_FALSE(signs.empty());
    // A copy, because the text gets its angle brackets here while the shared table keeps the bare
    // name.
    for (dicgen::TableEntry prosign : morseTable().prosigns) {
        prosign.text = "<" + prosign.text + ">";
        signs.push_back(prosign);
    }
    for (const dicgen::TableEntry& sign : signs) {
        const QString morse = pass.toMorse(sign.text);
        EXPECT_EQ(morse, morseOf(sign.code)) << sign.text.toStdString();
        // The Morse ends in a character gap, which must not come back as a trailing space.
        EXPECT_EQ(pass.toText(morse), readingOf(sign.text)) << sign.text.toStdString();
    }
}

TEST_P(ShippedDictionaryTest, TextsComeBackUpperCased) {
    const QString sample = GetParam().sample;
    QString doubleSpaced = sample;
    // Each of the two spaces has to survive, so a word gap may not swallow its neighbour.
    doubleSpaced.replace(" ", "  ");
    QStringList texts{
        sample,
        "   " + sample + "  ",  // leading and trailing spaces
        doubleSpaced,
        sample + "\r\n\r\n" + sample + "\r\n",  // line breaks, an empty line
        "\r\n  \r\n" + sample.left(5) + "\r\n ",
        sample.left(3) + "<SK><SK>" + sample.left(3),  // prosigns right beside letters
    };
    texts += textsOfAllCharacters();

    ShippedPass pass(GetParam().fileName);
    for (const QString& text : texts) {
        const QString morse = pass.toMorse(text);
        EXPECT_EQ(pass.toText(morse), text.toUpper()) << text.toStdString() << "\nsent as\n"
                                                      << morse.toStdString();
    }
}

TEST_P(ShippedDictionaryTest, OnOffDocumentKeepsTheMorse) {
    TempDir dir;
    const QString path = dir.file("message.mrc");
    ShippedPass pass(GetParam().fileName);
    // Both texts end in line breaks, and the second also has leading and trailing spaces and an
    // empty line, all of which the file has to keep.
    for (const QString& text : {GetParam().sample + "\n", "  " + GetParam().sample + "\n\nEND  \n"}) {
        const QString morse = pass.toMorse(text);
        // Both rounds write to the same path; stopping here keeps a failed save from being
        // compared with the file of the round before.
        ASSERT_TRUE(documents::Document().saveAs(path, morse).ok);
        EXPECT_EQ(documents::Document::open(path).text, morse) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedDictionaries, ShippedDictionaryTest, ::testing::ValuesIn(kShipped),
                         [](const auto& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "International.dic" is cut to "International".
                             return QString(param.param.fileName).section('.', 0, 0).toStdString();
                         });

TEST(ShippedDictionaries, SendTheNotation) {
    ShippedPass pass("International.dic");
    // A space is sent as four spaces. Behind a character they join its gap of three to make seven;
    // at the start of a line, as in the next check, the four stand alone.
    EXPECT_EQ(pass.toMorse("hi there"), ". . . .   . .       -   . . . .   .   . - .   .   ");
    EXPECT_EQ(pass.toMorse("a\r\n b"), ". -   \r\n    - . . .   ");
    EXPECT_EQ(pass.toMorse("<sk>"), ". . . - . -   ");
}

TEST(ShippedDictionaries, EveryFileLoadsWithinTheLineLimits) {
    for (const char* name : {"International.dic", "Russian.dic", "RuEnT.dic", "pros.dic"}) {
        const QByteArray bytes = readAll(dataFile(name));
        EXPECT_EQ(text::decode(bytes).encoding, text::Encoding::Utf8) << name;
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << name << ": CR LF line ends only";

        engine::DictionaryEngine engine;
        engine.clear();
        const std::optional<ErrorInfo> error = engine.load(dataFile(name));
        EXPECT_FALSE(error.has_value()) << name << ": " << error->description.toStdString();
        EXPECT_EQ(engine.fileLines.size() % 2, 0) << name;
        EXPECT_GE(engine.fileLines.size(), 2) << name;
        EXPECT_LE(engine.fileLines.size(), 32766) << name;
    }
}

namespace {

// The manual key at an even rhythm: one tick per dot length. A press released within two
// ticks types "." at the release; a press held for three ticks types "-" at the third. Every
// tick with the key up types a space.
class EvenKeyer {
public:
    // Keys a message written as codes, characters apart by one space, words by " / ".
    void key(const QString& message) {
        // For ".-" this types a dot, one space, a dash and three spaces, the same text that
        // morseOf gives.
        for (const QString& token : message.split(' ')) {
            if (token == "/") {
                rest(4);  // with the character gap, the seven-tick word gap
                continue;
            }
            for (QChar element : token) {
                press(element == u'.' ? 1 : 3);
                rest(1);
            }
            rest(2);  // with the element's gap, the three-tick character gap
        }
    }

    void rest(int ticks) {
        for (int i = 0; i < ticks; ++i) tick();
    }

    const QString& typed() const { return typed_; }

private:
    // The count starts afresh at each press. One tick leaves it at 1, so the release types the
    // dot; with three ticks the dash is already typed and the release adds nothing.
    void press(int ticks) {
        down_ = true;
        keyTicks_ = 0;
        for (int i = 0; i < ticks; ++i) tick();
        down_ = false;
        if (keyTicks_ <= 2) typed_ += '.';
    }

    void tick() {
        // Counts with the key up as well, which has no effect because press resets it first.
        ++keyTicks_;
        if (!down_) {
            typed_ += ' ';
        } else if (keyTicks_ >= 3) {
            typed_ += '-';
        }
    }

    QString typed_;
    bool down_ = false;
    int keyTicks_ = 0;
};

}  // namespace

TEST(ShippedDictionaries, KeyedAtAnEvenRhythmIsRead) {
    struct Case {
        const char* dictionary;
        const char* codes;
        QString text;
    };
    // The last case keys SOS twice: with character gaps it is three letters, without them one
    // prosign.
    const Case cases[] = {
        {"International.dic", "-.-. --.- / -.. . / .-. ..- ...-- .- -... -.-. / -.- ...-.-",
         "CQ DE RU3ABC K<SK>"},
        {"Russian.dic", ".-- ... . / --. --- - --- .-- --- .-.-.- ...-.-", "ВСЕ ГОТОВО.<SK>"},
        {"RuEnT.dic", "... --- ... / ...---...", "СОС <SOS>"},
    };
    for (const Case& c : cases) {
        EvenKeyer keyer;
        keyer.key(c.codes);
        EXPECT_EQ(ShippedPass(c.dictionary).toText(keyer.typed()), c.text) << c.codes;
    }
}

TEST(ShippedDictionaries, KeyedCharacterStaysReadWhileTheKeyRests) {
    EvenKeyer keyer;
    keyer.key("-.-");
    ShippedPass pass("International.dic");
    // key has already left three ticks of rest, so the count starts there. Only the start of the
    // reading is compared, as a longer rest may add a space behind the K.
    for (int tick = 3; tick <= 12; ++tick) {
        EXPECT_TRUE(pass.toText(keyer.typed()).startsWith("K")) << tick << " ticks of rest";
        keyer.rest(1);
    }
}

TEST(ShippedDictionaries, WithoutTheProsignPassCodesReadBackInTheirWrittenForm) {
    ShippedPass withProsigns("International.dic");
    ShippedPass mainOnly("International.dic", false);
    const QString morse = withProsigns.toMorse("end. <sk>");
    // The codes of the full stop and of <SK> come back in angle brackets, with middle dots and en
    // dashes for their elements. The next check sends that text again and must get the same Morse,
    // so nothing is lost on the way.
    const QString written = mainOnly.toText(morse);
    EXPECT_EQ(written, "END<·–·–·–> <···–·–>");
    EXPECT_EQ(mainOnly.toMorse(written), morse) << "the written forms are sent as their codes again";
}
