#pragma once

#include "engine/DictionaryEngine.h"
#include "keyer/KeyTime.h"
#include "support/TestSupport.h"

#include <QString>

#include <cstdint>
#include <ostream>
#include <vector>

namespace keyer {
// Readable transitions in failure messages.
inline void PrintTo(const KeyTransition& t, std::ostream* os) {
    *os << (t.down ? "down at " : "up at ") << t.at.count() << " µs";
}
}  // namespace keyer

// What the keyer tests and the recording tests key and check with: the rhythm of a text as the
// shipped dictionaries send it, a human hand keying that rhythm, and the conversion back.
namespace keying_test {

// One mark (key down) or gap (key up) of a rhythm.
struct Stretch {
    bool mark;
    double dots;  // ideal length in dot lengths
};

// The marks and gaps of spaced Morse notation: "." one dot, "-" three, and after a mark one
// space a one-dot gap, three spaces three dots, seven spaces seven dots. The rhythm ends with
// its last mark.
std::vector<Stretch> rhythmOf(const QString& notation);

// A hand keying a rhythm: the speed goes evenly (by the rhythm's dot count) from `startWpm` to
// `endWpm`, and every mark and gap is off its ideal length by a random error drawn evenly from
// -jitter .. +jitter (0.2 for ±20 %).
struct Hand {
    double startWpm = 20;
    double endWpm = 20;
    double jitter = 0;
    std::uint32_t seed = 1;
};

struct TimedStretch {
    bool mark;
    keyer::KeyTime length;
};

std::vector<TimedStretch> keyedBy(const std::vector<Stretch>& rhythm, const Hand& hand);

// The program's conversion pass with a shipped dictionary of data/ and pros.dic.
class ShippedMorse {
public:
    explicit ShippedMorse(const QString& dictionaryFile);
    QString toMorse(const QString& text) const;
    QString toText(const QString& morse) const;

private:
    engine::DictionaryEngine dictionary_;
    engine::DictionaryEngine prosigns_;
};

// The sentences the tests key.
QString latinSentence();           // "PARIS PARIS"
QString russianSentence();         // a pangram with a comma, without Ё
// Characters right in `decoded` against `expected`, both taken without spaces: 1 - edit
// distance / length of `expected`.
double lettersRight(const QString& decoded, const QString& expected);

}  // namespace keying_test
