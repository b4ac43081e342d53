// How the dictionaries work. The engine applies the pairs one after the other, each as a
// replace-all over the whole text: mode 1 turns left sides into right sides, mode 2 right sides
// into left sides, both in file order. The conversion pass runs the selected dictionary in
// mode 1 (text to Morse) or 2 (Morse to text), then always the prosign dictionary in mode 1.
//
// A main dictionary, in file order:
//  1. "." and "-" become their written forms "<·–·–·–>" and "<–····–>" (mode 1 only: nothing
//     in Morse looks like a written form). Their own characters are Morse elements, so they
//     must leave the text before any code is sent, and cannot be what mode 2 reads back.
//  2. Each element followed by a character gap becomes the element and the gap marker
//     (mode 2 only: a text holds no marker). This keeps the gap from the next step.
//  3. A text space becomes four spaces; in mode 2 every run of four spaces becomes one space.
//     It comes before every code because the codes hold spaces of their own.
//  4. The gap markers become character gaps again (mode 2 only: in mode 1 no element is left
//     in the text at this point).
//  5. The codes, longest first, so that a code that ends another is read only after it: a
//     character, or the written form of a prosign's code or of "." and "-". Each is sent with
//     the character gap behind it, which keeps it from the beginning of the next code.
//  6. The characters that are only sent: their code reads back as another character.
//
// The prosign dictionary, in file order:
//  1. "<SK>" becomes the run-together code, for dictionaries that do not hold the letters.
//  2. The written forms that the main dictionaries read back become the prosigns, "." and "-".
//  3. "<" and the letters' codes and ">" become the run-together code.
// In a Morse pane there is no written form and no "<SK>" left by a dictionary that holds the
// letters, and in a text pane there is no Morse between brackets, so each step finds only its
// own pane's signs.
#include "dicgen/DictionaryBuilder.h"

#include "dicgen/MorseNotation.h"
#include "engine/DictionaryEngine.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace dicgen {
namespace {

using namespace notation;

const QStringList kElements{QStringLiteral("."), QStringLiteral("-")};

// Characters that the notation or the dictionaries use for themselves.
const QString kReservedCharacters = QStringLiteral(" \t<>") + kGapMarker + kDotGlyph + kDashGlyph;

constexpr int kMaxPairs = 16383;

bool isElement(const QString& text) { return kElements.contains(text); }

QString bracketed(const QString& name) { return u'<' + name + u'>'; }

// What a character of the table is in the text when its code is sent.
QString leftSideOf(const TableEntry& entry) {
    return isElement(entry.text) ? writtenForm(entry.code) : entry.text;
}

void checkCharacter(const TableEntry& entry) {
    if (entry.text.size() != 1) {
        throw TableError(entry.line, QStringLiteral("%1 is not one character").arg(entry.text));
    }
    if (kReservedCharacters.contains(entry.text)) {
        throw TableError(
            entry.line,
            QStringLiteral("%1 is used by the notation and cannot be a character").arg(entry.text));
    }
    if (entry.text.toUpper() != entry.text) {
        throw TableError(entry.line, QStringLiteral("%1 must be written in upper case").arg(entry.text));
    }
}

const TableEntry* findCharacter(const MorseTable& table, const QString& text) {
    for (const Group& group : table.groups) {
        for (const TableEntry& entry : group.entries) {
            if (entry.text == text) return &entry;
        }
    }
    return nullptr;
}

// The prosigns, checked: unique names and codes, names whose letters make the code.
QHash<QString, QString> prosignNamesByCode(const MorseTable& table) {
    QHash<QString, QString> names;
    QSet<QString> seen;
    for (const TableEntry& prosign : table.prosigns) {
        if (seen.contains(prosign.text)) {
            throw TableError(prosign.line, QStringLiteral("the prosign %1 is there twice").arg(prosign.text));
        }
        if (names.contains(prosign.code)) {
            throw TableError(prosign.line,
                             QStringLiteral("%1 has the code of %2").arg(prosign.text, names[prosign.code]));
        }
        QString lettersCode;
        for (QChar letter : prosign.text) {
            const TableEntry* entry = findCharacter(table, QString(letter));
            if (!entry) {
                throw TableError(prosign.line,
                                 QStringLiteral("%1 of %2 is not in the table").arg(letter).arg(prosign.text));
            }
            lettersCode += entry->code;
        }
        if (lettersCode != prosign.code) {
            throw TableError(prosign.line, QStringLiteral("the letters of %1 make %2, not %3")
                                               .arg(prosign.text, lettersCode, prosign.code));
        }
        seen.insert(prosign.text);
        names.insert(prosign.code, bracketed(prosign.text));
    }
    return names;
}

struct Code {
    QString left;
    QString code;
};

// One main dictionary, and for the check what each of its characters reads back as.
struct MainDictionary {
    Dictionary dictionary;
    std::vector<std::pair<TableEntry, QString>> readings;
};

class MainDictionaryBuilder {
public:
    MainDictionaryBuilder(const MorseTable& table, const DictionaryRecipe& recipe)
        : table_(table), recipe_(recipe), prosignNames_(prosignNamesByCode(table)) {}

    MainDictionary build() {
        for (const TableEntry& prosign : table_.prosigns) {
            readCodes_.push_back({writtenForm(prosign.code), prosign.code});
            readingOfCode_.insert(prosign.code, bracketed(prosign.text));
        }
        for (const QString& name : recipe_.groups) addGroup(groupNamed(name));
        checkMarkedReadings();
        return {{recipe_.fileName, pairs()}, readings()};
    }

private:
    const Group& groupNamed(const QString& name) const {
        if (name == kProsignsGroup) {
            throw TableError(recipe_.line, QStringLiteral("prosigns make a dictionary of their own"));
        }
        const Group* group = table_.group(name);
        if (!group) throw TableError(recipe_.line, QStringLiteral("there is no group [%1]").arg(name));
        return *group;
    }

    void addGroup(const Group& group) {
        QHash<QString, QString> unmarkedByCode;
        for (const TableEntry& entry : group.entries) {
            checkCharacter(entry);
            if (characters_.contains(entry.text)) {
                throw TableError(entry.line,
                                 QStringLiteral("%1 is in %2 twice").arg(entry.text, recipe_.fileName));
            }
            characters_.insert(entry.text);
            entries_.push_back(entry);

            if (!entry.readsAs.isEmpty()) {
                sentOnly_.push_back(entry);
                continue;
            }
            if (prosignNames_.contains(entry.code)) {
                throw TableError(entry.line,
                                 QStringLiteral("%1 has the code of the prosign %2; write %2 behind its code")
                                     .arg(entry.text, prosignNames_[entry.code]));
            }
            if (unmarkedByCode.contains(entry.code)) {
                throw TableError(
                    entry.line,
                    QStringLiteral(
                        "%1 and %2 share the code %3; write behind one of them what it reads back as")
                        .arg(unmarkedByCode[entry.code], entry.text, entry.code));
            }
            unmarkedByCode.insert(entry.code, entry.text);
            if (readingOfCode_.contains(entry.code)) {
                sentOnly_.push_back(entry);  // a group named earlier has this code
                continue;
            }
            readCodes_.push_back({leftSideOf(entry), entry.code});
            readingOfCode_.insert(entry.code, entry.text);
        }
    }

    void checkMarkedReadings() const {
        for (const TableEntry& entry : sentOnly_) {
            if (entry.readsAs.isEmpty() || readingOfCode_.value(entry.code) == entry.readsAs) continue;
            throw TableError(
                entry.line, QStringLiteral("%1 is to read back as %2, but in %3 its code %4 reads back as %5")
                                .arg(entry.text, entry.readsAs, recipe_.fileName, entry.code,
                                     readingOfCode_.value(entry.code, QStringLiteral("nothing"))));
        }
    }

    std::vector<Pair> pairs() const {
        std::vector<Pair> pairs;
        for (const TableEntry& entry : entries_) {
            if (isElement(entry.text)) pairs.push_back({entry.text, writtenForm(entry.code)});
        }
        for (const QString& element : kElements)
            pairs.push_back({element + kGapMarker, element + kCharacterGap});
        pairs.push_back({QStringLiteral(" "), kTextSpace});
        for (const QString& element : kElements)
            pairs.push_back({element + kCharacterGap, element + kGapMarker});

        std::vector<Code> longestFirst = readCodes_;
        std::stable_sort(longestFirst.begin(), longestFirst.end(),
                         [](const Code& a, const Code& b) { return a.code.size() > b.code.size(); });
        for (const Code& code : longestFirst) pairs.push_back({code.left, sent(code.code)});
        for (const TableEntry& entry : sentOnly_) pairs.push_back({leftSideOf(entry), sent(entry.code)});
        return pairs;
    }

    std::vector<std::pair<TableEntry, QString>> readings() const {
        std::vector<std::pair<TableEntry, QString>> readings;
        for (const TableEntry& entry : entries_) {
            const QString reading = isElement(entry.text) ? entry.text : readingOfCode_.value(entry.code);
            readings.push_back({entry, reading});
        }
        for (TableEntry prosign : table_.prosigns) {
            prosign.text = bracketed(prosign.text);  // as typed in a text
            readings.push_back({prosign, prosign.text});
        }
        return readings;
    }

    const MorseTable& table_;
    const DictionaryRecipe& recipe_;
    const QHash<QString, QString> prosignNames_;
    QSet<QString> characters_;
    std::vector<TableEntry> entries_;
    std::vector<TableEntry> sentOnly_;
    std::vector<Code> readCodes_;
    QHash<QString, QString> readingOfCode_;
};

Dictionary buildProsignDictionary(const MorseTable& table, const DictionaryRecipe& recipe) {
    prosignNamesByCode(table);  // refuses prosigns that cannot work
    Dictionary dictionary{recipe.fileName, {}};
    auto& pairs = dictionary.pairs;
    for (const TableEntry& prosign : table.prosigns)
        pairs.push_back({bracketed(prosign.text), sent(prosign.code)});
    for (const TableEntry& prosign : table.prosigns)
        pairs.push_back({writtenForm(prosign.code), bracketed(prosign.text)});
    QSet<QString> writtenElements;
    for (const Group& group : table.groups) {
        for (const TableEntry& entry : group.entries) {
            if (!isElement(entry.text) || writtenElements.contains(writtenForm(entry.code))) continue;
            writtenElements.insert(writtenForm(entry.code));
            pairs.push_back({writtenForm(entry.code), entry.text});
        }
    }
    for (const TableEntry& prosign : table.prosigns) {
        QString letters;
        for (QChar letter : prosign.text) letters += sent(findCharacter(table, QString(letter))->code);
        pairs.push_back({bracketed(letters), sent(prosign.code)});
    }
    return dictionary;
}

bool isProsignDictionary(const DictionaryRecipe& recipe) {
    return recipe.groups == QStringList{kProsignsGroup};
}

// The conversion pass of the main window, with the tables filled directly.
class ConversionPass {
public:
    ConversionPass(const Dictionary& main, const Dictionary& prosigns)
        : main_(engineWith(main)), prosigns_(engineWith(prosigns)) {}

    QString toMorse(const QString& text) const {
        return prosigns_.convert(main_.convert(text, engine::PairDirection::LeftToRight), engine::PairDirection::LeftToRight);
    }
    QString toText(const QString& morse) const {
        return prosigns_.convert(main_.convert(morse, engine::PairDirection::RightToLeft), engine::PairDirection::LeftToRight);
    }

private:
    static engine::DictionaryEngine engineWith(const Dictionary& dictionary) {
        engine::DictionaryEngine engine;
        engine.clear();
        engine.leftSides = QStringList{QString()};
        engine.rightSides = QStringList{QString()};
        for (const Pair& pair : dictionary.pairs) {
            engine.leftSides.append(pair.left);
            engine.rightSides.append(pair.right);
        }
        engine.pairCount = int16_t(dictionary.pairs.size());
        return engine;
    }

    engine::DictionaryEngine main_;
    engine::DictionaryEngine prosigns_;
};

void checkSentAndReadBack(const MainDictionary& main, const Dictionary& prosigns) {
    const ConversionPass pass(main.dictionary, prosigns);
    for (const auto& [entry, reading] : main.readings) {
        const QString morse = pass.toMorse(entry.text);
        const QString back = pass.toText(morse);
        if (morse != sent(entry.code) || back != reading) {
            throw TableError(entry.line, QStringLiteral("in %1, %2 is sent as \"%3\" and reads back as %4")
                                             .arg(main.dictionary.fileName, entry.text, morse, back));
        }
    }
}

void checkPairCount(const Dictionary& dictionary, int line) {
    if (dictionary.pairs.size() > kMaxPairs) {
        throw TableError(
            line, QStringLiteral("%1 would have more than %2 pairs").arg(dictionary.fileName).arg(kMaxPairs));
    }
}

}  // namespace

std::vector<Dictionary> generateDictionaries(const MorseTable& table) {
    const auto prosignRecipe =
        std::find_if(table.dictionaries.begin(), table.dictionaries.end(), isProsignDictionary);
    if (prosignRecipe == table.dictionaries.end()) {
        throw TableError(0, QStringLiteral("[dictionaries] names no prosign dictionary"));
    }
    const Dictionary prosigns = buildProsignDictionary(table, *prosignRecipe);

    std::vector<Dictionary> dictionaries;
    for (const DictionaryRecipe& recipe : table.dictionaries) {
        if (isProsignDictionary(recipe)) {
            dictionaries.push_back(prosigns);
        } else {
            const MainDictionary main = MainDictionaryBuilder(table, recipe).build();
            checkSentAndReadBack(main, prosigns);
            dictionaries.push_back(main.dictionary);
        }
        checkPairCount(dictionaries.back(), recipe.line);
    }
    return dictionaries;
}

QByteArray dictionaryFileBytes(const Dictionary& dictionary) {
    QString text;
    for (const Pair& pair : dictionary.pairs)
        text += pair.left + QStringLiteral("\r\n") + pair.right + QStringLiteral("\r\n");
    return text.toUtf8();
}

}  // namespace dicgen
