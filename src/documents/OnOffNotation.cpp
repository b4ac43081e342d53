#include "documents/OnOffNotation.h"

#include <algorithm>
#include <utility>

namespace documents {
namespace {

using Replacement = std::pair<QString, QString>;

// Each replacement runs over the whole text, left to right, without overlapping matches and
// without searching what it has just inserted; the order matters.
QString replaceInOrder(QString text, std::initializer_list<Replacement> replacements) {
    for (const auto& [search, replacement] : replacements) text.replace(search, replacement);
    return text;
}

const QString kSevenSpaces(7, u' ');
const QString kThreeSpaces(3, u' ');
const QString kFourteenSpaces(14, u' ');

}  // namespace

QString encodeOnOff(const QString& morse) {
    return replaceInOrder(morse,
                          {{"-", "111"}, {".", "1"}, {kSevenSpaces, "0000000"}, {kThreeSpaces, "000"}});
}

bool isOnOffNotation(const QString& text) {
    // Characters the notation does not make: letters and digits but its own "0" and "1".
    const auto isText = [](QChar c) { return c.isLetterOrNumber() && c != u'0' && c != u'1'; };
    bool anyText = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isText(text[i])) continue;
        // Morse keeps gaps between the characters it did not convert; words are text.
        if (i > 0 && isText(text[i - 1])) return false;
        anyText = true;
    }
    return !anyText || encodeOnOff(decodeOnOff(text)) == text;
}

QString decodeOnOff(const QString& onOff) {
    return replaceInOrder(onOff, {{"111", "-"},
                                  {"1", "."},
                                  {"0000000", kSevenSpaces},
                                  {"000", kThreeSpaces},
                                  {"0", ""},
                                  {kFourteenSpaces, kSevenSpaces}});
}

QString encodeOnOff(const QString& morse, engine::morse::Layout layout) {
    return encodeOnOff(layout == engine::morse::Layout::Compact ? engine::morse::spacedForm(morse, engine::morse::Layout::Compact) : morse);
}

QString decodeOnOff(const QString& onOff, engine::morse::Layout layout) {
    const QString spaced = decodeOnOff(onOff);
    return layout == engine::morse::Layout::Compact ? engine::morse::compactForm(spaced) : spaced;
}

}  // namespace documents
