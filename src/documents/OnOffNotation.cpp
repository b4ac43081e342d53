/*
 * Translates between Morse and on/off text by running ordered lists of plain text replacements,
 * one list for each direction. The overloads that take a layout wrap these: a compact pane is
 * spaced out before encoding, and decoded text is compacted afterwards.
 */
#include "documents/OnOffNotation.h"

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

// Seven spaces must go before three: the other way round they would become six zeros and a
// leftover space.
QString EncodeOnOff(const QString& morse) {
    return replaceInOrder(morse,
                          {{"-", "111"}, {".", "1"}, {kSevenSpaces, "0000000"}, {kThreeSpaces, "000"}});
}

QString DecodeOnOff(const QString& onOff) {
    // Longest runs go first, or a dash would decode as three dots. Zeros still left are dropped,
    // so "10111" gives ".-".
    return replaceInOrder(onOff, {{"111", "-"},
                                  {"1", "."},
                                  {"0000000", kSevenSpaces},
                                  {"000", kThreeSpaces},
                                  {"0", ""},
                                  {kFourteenSpaces, kSevenSpaces}});
}

QString EncodeOnOff(const QString& morse, morse::Layout layout) {
    return EncodeOnOff(layout == morse::Layout::Compact ? morse::spacedForm(morse, morse::Layout::Compact) : morse);
}

QString DecodeOnOff(const QString& onOff, morse::Layout layout) {
    const QString spaced = DecodeOnOff(onOff);
    return layout == morse::Layout::Compact ? morse::compactForm(spaced) : spaced;
}

}  // namespace documents
