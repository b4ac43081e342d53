#include "keyer/HandKeying.h"

#include "engine/ConversionPass.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace keying_test {

std::vector<Stretch> rhythmOf(const QString& notation) {
    std::vector<Stretch> rhythm;
    qsizetype spaces = 0;
    // Runs only when a mark follows, so spaces at the end add no gap. Spaces at the start add none
    // either, but their number must still be 1, 3 or 7. "- ." gives a mark of 3, a gap of 1 and a
    // mark of 1.
    auto endGap = [&] {
        if (spaces == 0) return;
        if (spaces != 1 && spaces != 3 && spaces != 7) throw std::invalid_argument("not spaced notation");
        if (!rhythm.empty()) rhythm.push_back({false, double(spaces)});
        spaces = 0;
    };
    for (const QChar c : notation) {
        if (c == u' ') {
            ++spaces;
        } else if (c == u'.' || c == u'-') {
            endGap();
            rhythm.push_back({true, c == u'.' ? 1.0 : 3.0});
        } else {
            throw std::invalid_argument("not spaced notation");
        }
    }
    return rhythm;
}

std::vector<TimedStretch> keyedBy(const std::vector<Stretch>& rhythm, const Hand& hand) {
    double totalDots = 0;
    for (const Stretch& s : rhythm) totalDots += s.dots;
    // A fixed seed makes the errors repeatable, with one draw for each stretch.
    std::mt19937 random(hand.seed);
    std::uniform_real_distribution<double> error(-hand.jitter, hand.jitter);
    std::vector<TimedStretch> keyed;
    keyed.reserve(rhythm.size());
    double dotsSoFar = 0;
    for (const Stretch& s : rhythm) {
        // Takes the speed at the middle of the stretch. For "- ." with 5 dots in all, the
        // positions are 0.3, 0.7 and 0.9; from 20 to 30 wpm that gives 23, 27 and 29.
        const double along = totalDots > 0 ? (dotsSoFar + s.dots / 2) / totalDots : 0;
        const double wpm = hand.startWpm + (hand.endWpm - hand.startWpm) * along;
        const double length = s.dots * keyer::dotMicrosecondsAt(wpm) * (1 + error(random));
        keyed.push_back({s.mark, keyer::KeyTime(std::llround(length))});
        dotsSoFar += s.dots;
    }
    return keyed;
}

namespace {

void load(engine::DictionaryEngine& engine, const QString& file) {
    engine.clear();
    const QString path = QDir(testing_support::sourceDir()).filePath("data/" + file);
    if (const std::optional<ErrorInfo> error = engine.load(path)) {
        ADD_FAILURE() << path.toStdString() << ": " << error->description.toStdString();
    }
}

}  // namespace

ShippedMorse::ShippedMorse(const QString& dictionaryFile) {
    load(dictionary_, dictionaryFile);
    load(prosigns_, QStringLiteral("pros.dic"));
}

QString ShippedMorse::toMorse(const QString& text) const {
    return engine::ConversionPass(dictionary_, &prosigns_, engine::PairDirection::LeftToRight).run(text);
}

QString ShippedMorse::toText(const QString& morse) const {
    return engine::ConversionPass(dictionary_, &prosigns_, engine::PairDirection::RightToLeft).run(morse);
}

QString latinSentence() { return QStringLiteral("PARIS PARIS"); }

QString russianSentence() { return QStringLiteral("СЪЕШЬ ЖЕ ЕЩЕ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК, ДА ВЫПЕЙ ЧАЮ"); }

// Keeps two rows of the edit distance table. "PARIZ" against "PARIS" has distance 1 and scores
// 0.8; a decoded text much longer than the expected one can score below zero.
double lettersRight(const QString& decoded, const QString& expected) {
    QString a = decoded, b = expected;
    a.remove(u' ');
    b.remove(u' ');
    if (b.isEmpty()) return a.isEmpty() ? 1 : 0;
    std::vector<qsizetype> previous(std::size_t(a.size() + 1)), current(previous.size());
    for (qsizetype i = 0; i <= a.size(); ++i) previous[std::size_t(i)] = i;
    for (qsizetype j = 1; j <= b.size(); ++j) {
        current[0] = j;
        for (qsizetype i = 1; i <= a.size(); ++i) {
            const qsizetype substitution = previous[std::size_t(i - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[std::size_t(i)] =
                std::min({substitution, previous[std::size_t(i)] + 1, current[std::size_t(i - 1)] + 1});
        }
        // The finished row is now in previous, which is why the result is read from there.
        previous.swap(current);
    }
    return 1.0 - double(previous[std::size_t(a.size())]) / double(b.size());
}

}  // namespace keying_test
