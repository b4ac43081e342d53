#include "practice/KeyedTiming.h"

#include <QRegularExpression>
#include <QStringList>

namespace practice {

namespace {

double us(keyer::KeyTime t) { return static_cast<double>(t.count()); }

QString number(double value, int decimals) { return QString::number(value, 'f', decimals); }

QList<TimedStretch> idealOf(const CharacterTiming& c, double dot) {
    QList<TimedStretch> ideal;
    double at = 0;
    for (qsizetype i = 0; i < c.notation.size(); ++i) {
        if (i > 0) {
            ideal.append({at, dot, false});
            at += dot;
        }
        const double mark = c.notation[i] == u'-' ? 3 * dot : dot;
        ideal.append({at, mark, true});
        at += mark;
    }
    if (c.hasGapAfter) ideal.append({at, (c.endsWord ? 7 : 3) * dot, false});
    return ideal;
}

}  // namespace

QString lettersOf(const QString& notation, const Reading& reading) {
    QStringList words;
    static const QRegularExpression wordGap(QStringLiteral(" {7,}|[\\r\\n]+"));
    static const QRegularExpression letterGap(QStringLiteral(" {3,}"));
    for (const QString& word : notation.split(wordGap, Qt::SkipEmptyParts)) {
        QString letters;
        for (const QString& code : word.split(letterGap, Qt::SkipEmptyParts)) {
            const QString trimmed = code.trimmed();
            if (trimmed.isEmpty()) continue;
            const QString letter = reading ? reading(QString(trimmed).remove(u' ')) : QString();
            letters += letter.isEmpty() ? QStringLiteral("*") : letter;
        }
        if (!letters.isEmpty()) words << letters;
    }
    return words.join(u' ');
}

QList<CharacterTiming> characterTimings(const MarksAndGaps& run, const TimingFigures& figures, double idealDot,
                                        const Reading& reading) {
    QList<CharacterTiming> timings;
    const qsizetype marks = run.marks.size();
    for (qsizetype k = 0; k < figures.characters.size(); ++k) {
        const KeyedCharacter& keyed = figures.characters[k];
        const qsizetype first = keyed.firstMark;
        const qsizetype end = k + 1 < figures.characters.size() ? figures.characters[k + 1].firstMark : marks;
        CharacterTiming c;
        c.notation = keyed.notation;
        c.ambiguous = keyed.ambiguous;
        c.endsWord = keyed.endsWord;
        if (reading) c.letter = reading(keyed.notation);
        double at = 0;
        for (qsizetype j = first; j < end && j < marks; ++j) {
            c.keyed.append({at, us(run.marks[j]), true});
            at += us(run.marks[j]);
            if (j >= run.gaps.size()) break;
            c.keyed.append({at, us(run.gaps[j]), false});
            at += us(run.gaps[j]);
            if (j + 1 == end) c.hasGapAfter = true;
        }
        c.ideal = idealOf(c, idealDot);
        timings.append(c);
    }
    return timings;
}

QString timingCsv(const QList<CharacterTiming>& characters, const TimingFigures& figures, double idealDot) {
    QStringList lines{QStringLiteral("character,letter,notation,kind,keyed ms,ideal ms,keyed dots")};
    auto quoted = [](const QString& text) {
        QString escaped = text;
        escaped.replace(u'"', QStringLiteral("\"\""));
        return u'"' + escaped + u'"';
    };
    for (qsizetype k = 0; k < characters.size(); ++k) {
        const CharacterTiming& c = characters[k];
        for (qsizetype i = 0; i < c.keyed.size(); ++i) {
            const TimedStretch& keyed = c.keyed[i];
            const bool after = !keyed.mark && i + 1 == c.keyed.size();
            const QString kind = keyed.mark ? QString(c.notation[i / 2] == u'-' ? QStringLiteral("dash") : QStringLiteral("dot"))
                                 : !after    ? QStringLiteral("element gap")
                                 : c.endsWord ? QStringLiteral("word gap")
                                              : QStringLiteral("letter gap");
            const double ideal = i < c.ideal.size() ? c.ideal[i].length : 0;
            lines << QStringList{QString::number(k + 1), quoted(c.letter), quoted(c.notation), kind,
                                 number(keyed.length / 1000, 1), number(ideal / 1000, 1),
                                 idealDot > 0 ? number(keyed.length / idealDot, 2) : QString()}
                         .join(u',');
        }
    }
    lines << QString() << QStringLiteral("figure,value,coefficient of variation");
    auto figure = [&](const char* name, double value, int decimals, const Spread* spread = nullptr) {
        lines << QStringList{QString::fromLatin1(name), number(value, decimals),
                             spread ? number(spread->variation, 3) : QString()}
                     .join(u',');
    };
    figure("speed wpm", figures.wpm, 1);
    figure("dot ms", figures.dots.mean / 1000, 1, &figures.dots);
    figure("dash ms", figures.dashes.mean / 1000, 1, &figures.dashes);
    figure("weight", figures.weight, 2);
    figure("element gap dots", figures.elementGaps.mean, 2, &figures.elementGaps);
    figure("letter gap dots", figures.letterGaps.mean, 2, &figures.letterGaps);
    figure("word gap dots", figures.wordGaps.mean, 2, &figures.wordGaps);
    figure("ambiguous characters", double(figures.ambiguousCharacters().size()), 0);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void KeyingRecord::add(const keyer::KeyTransition& transition, double dot) {
    // A word starts with a down; a repeated down or up changes nothing.
    if (transitions_.isEmpty() ? !transition.down : transition.down == transitions_.last().down) return;
    if (transition.down) {
        const bool rested = transitions_.isEmpty() || us(transition.at - transitions_.last().at) >= 5 * dot;
        if (rested) wordStarts_.append(transitions_.size());
    }
    transitions_.append(transition);
    dot_ = dot;
    if (wordStarts_.size() <= words_) return;
    const qsizetype drop = wordStarts_[1];
    transitions_.remove(0, drop);
    wordStarts_.removeFirst();
    for (qsizetype& start : wordStarts_) start -= drop;
}

void KeyingRecord::clear() {
    transitions_.clear();
    wordStarts_.clear();
}

}  // namespace practice
