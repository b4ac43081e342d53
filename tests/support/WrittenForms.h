#pragma once

#include <QString>

#include <vector>

// Morse as people write it, and what the program makes of it with each shipped dictionary:
// one table for the conversion pass and for tappograph-convert.
namespace testing_support {

struct WrittenFormResult {
    // Left implicit so that a row can write just {"HI THERE"} for a result with nothing unknown.
    // The literals are decoded as UTF-8 because they hold Cyrillic letters and the signs · and –.
    WrittenFormResult(const char* expectedText, const char* expectedUnknown = "")
        : text(QString::fromUtf8(expectedText)), unknown(QString::fromUtf8(expectedUnknown)) {}

    // What cannot be converted stays visible here: an unread code .-.- appears as <·–·–>, and a
    // character with no code stays as a character.
    QString text;
    // What --strict says of the first code no pair reads or character with no code; empty
    // when there is none.
    QString unknown;
};

struct WrittenFormCase {
    const char* name;
    bool toMorse;  // text to Morse (left sides to right sides), else Morse to text
    // Three spaces mean different things by style. In compact Morse they part words, so "-.-. --.-
    // -.. ." is CQ DE; in spaced Morse they part letters, and seven spaces part words. One input
    // may mix both styles on different lines.
    QString input;
    WrittenFormResult international;  // International.dic
    WrittenFormResult russian;        // Russian.dic
    WrittenFormResult russianLatin;   // RuEnT.dic
};

inline const std::vector<WrittenFormCase>& writtenFormCases() {
    static const std::vector<WrittenFormCase> cases = {
        {"compact, words apart by a slash", false, ".... .. / - .... . .-. .",
         {"HI THERE"}, {"ХИ ТХЕРЕ"}, {"ХИ ТХЕРЕ"}},
        {"compact, a bar and a slash without spaces", false, "... --- ... | -.-. --.-/.-",
         {"SOS CQ A"}, {"СОС ЦЩ А"}, {"СОС ЦЩ А"}},
        {"compact, words apart by spaces", false, "-.-. --.-   -.. .",
         {"CQ DE"}, {"ЦЩ ДЕ"}, {"ЦЩ ДЕ"}},
        {"compact, other dots and dashes", false, "•••• ∙∙ / – ···· · ·–· —",
         {"HI THERT"}, {"ХИ ТХЕРТ"}, {"ХИ ТХЕРТ"}},
        {"spaced, other dots and dashes", false, "· · ·   − − −   _ · _",
         {"SOK"}, {"СОК"}, {"СОК"}},
        {"the block form, its gaps kept", false, "▄ ▄ ▄   ▄▄▄ ▄▄▄ ▄▄▄   ▄ ▄ ▄       ▄▄▄ ▄ ▄▄▄ ▄   ▄▄▄ ▄▄▄ ▄ ▄▄▄\n▄",
         {"SOS CQ\nE"}, {"СОС ЦЩ\nЕ"}, {"СОС ЦЩ\nЕ"}},
        {"spaced, no spaces after the last letter", false, ". . .   - - -   . . .",
         {"SOS"}, {"СОС"}, {"СОС"}},
        {"spaced, line ends stripped", false, "- . - .   - - . -\n- . - .   - - . -       - . .   .\n. . - - . .",
         {"CQ\nCQ DE\n?"}, {"ЦЩ\nЦЩ ДЕ\n?"}, {"ЦЩ\nЦЩ ДЕ\n?"}},
        {"mixed lines", false, "... --- ...\r\n. . .   - - -   . . .   \r\n.-.-.-",
         {"SOS\r\nSOS\r\n."}, {"СОС\r\nСОС\r\n."}, {"СОС\r\nСОС\r\n."}},
        {"a prosign keyed together", false, "...-.-\n. . . - . -",
         {"<SK>\n<SK>"}, {"<SK>\n<SK>"}, {"<SK>\n<SK>"}},
        {"a code that no pair reads", false, ".- .-.- -...\n..--.-..",
         {"AÄB\n<··––·–··>", "line 2: unknown code ..--.-.."},
         {"АЯБ\n<··––·–··>", "line 2: unknown code ..--.-.."},
         {"АЯБ\n<··––·–··>", "line 2: unknown code ..--.-.."}},
        {"a code that no pair reads, spaced", false, ". -   . . - . -   - . . .   ",
         {"A<··–·–>B", "line 1: unknown code ..-.-"}, {"А<··–·–>Б", "line 1: unknown code ..-.-"},
         {"А<··–·–>Б", "line 1: unknown code ..-.-"}},
        {"the written form of a code", false, "<·–·–> <·–·–·>",
         {"Ä<AR>"}, {"Я<AR>"}, {"Я<AR>"}},
        {"the written form of a code that no pair reads", false, "<··–·–> <·–·–·>",
         {"<··–·–><AR>", "line 1: unknown code ..-.-"}, {"<··–·–><AR>", "line 1: unknown code ..-.-"},
         {"<··–·–><AR>", "line 1: unknown code ..-.-"}},
        {"a character that is not Morse", false, ".- # -...",
         {"A#B", "line 1: unknown character \"#\" (U+0023)"},
         {"А#Б", "line 1: unknown character \"#\" (U+0023)"},
         {"А#Б", "line 1: unknown character \"#\" (U+0023)"}},
        {"a character with no code", true, "a#b\nя",
         {". -   #   - . . .   \nЯ   ", "line 1: unknown character \"#\" (U+0023)"},
         {"A   #   B   \n. - . -   ", "line 1: unknown character \"A\" (U+0041)"},
         {". -   #   - . . .   \n. - . -   ", "line 1: unknown character \"#\" (U+0023)"}},
        {"the written form of a code is sent as its code", true, "a<·–·–>b",
         {". -   . - . -   - . . .   "}, {"A   . - . -   B   ", "line 1: unknown character \"A\" (U+0041)"},
         {". -   . - . -   - . . .   "}},
    };
    return cases;
}

}  // namespace testing_support
