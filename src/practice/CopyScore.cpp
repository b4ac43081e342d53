#include "practice/CopyScore.h"

#include <algorithm>
#include <vector>

namespace practice {

namespace {

// Upper case, blanks folded to single spaces, none at either end.
QString normalized(const QString& text) { return text.toUpper().simplified(); }

// The fewest edits from `a` to `b`. The table holds the cost of every pair of endings, so that
// the path is read from the start: where edits tie, a replacement or a match is taken before a
// drop, a drop before an addition, and the earlier characters are paired first.
QList<AlignedPair> align(const QString& a, const QString& b) {
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    std::vector<int> cost(static_cast<size_t>((n + 1) * (m + 1)));
    auto at = [&](qsizetype i, qsizetype j) -> int& { return cost[static_cast<size_t>(i * (m + 1) + j)]; };
    auto replacing = [&](qsizetype i, qsizetype j) { return at(i + 1, j + 1) + (a[i] == b[j] ? 0 : 1); };
    for (qsizetype i = n; i >= 0; --i) at(i, m) = static_cast<int>(n - i);
    for (qsizetype j = m; j >= 0; --j) at(n, j) = static_cast<int>(m - j);
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j) at(i, j) = std::min({replacing(i, j), at(i + 1, j) + 1, at(i, j + 1) + 1});
    }
    QList<AlignedPair> steps;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && at(i, j) == replacing(i, j)) {
            steps.append({a[i++], b[j++]});
        } else if (i < n && at(i, j) == at(i + 1, j) + 1) {
            steps.append({a[i++], QChar()});
        } else {
            steps.append({QChar(), b[j++]});
        }
    }
    return steps;
}

void countConfusion(QList<Confusion>& confusions, QChar sent, QChar typed) {
    for (Confusion& c : confusions) {
        if (c.sent == sent && c.typed == typed) {
            ++c.count;
            return;
        }
    }
    confusions.append({sent, typed, 1});
}

bool isCharacter(QChar c) { return !c.isNull() && c != u' '; }

}  // namespace

double CopyScore::fraction() const { return sent == 0 ? 1.0 : double(right) / sent; }

CopyScore scoreCopy(const QString& sent, const QString& typed) {
    CopyScore score;
    score.alignment = align(normalized(sent), normalized(typed));
    for (const AlignedPair& step : score.alignment) {
        if (isCharacter(step.sent)) {
            ++score.sent;
            if (step.typed == step.sent) {
                ++score.right;
            } else if (isCharacter(step.typed)) {
                ++score.wrong;
                countConfusion(score.confusions, step.sent, step.typed);
            } else {
                ++score.missed;
            }
        } else if (isCharacter(step.typed)) {
            ++score.inserted;
        }
    }
    std::stable_sort(score.confusions.begin(), score.confusions.end(),
                     [](const Confusion& x, const Confusion& y) { return x.count > y.count; });
    return score;
}

QList<ResponseTime> responseTimes(const CopyScore& score, const QList<double>& sentEnds, const QList<double>& typedAt) {
    QList<ResponseTime> times;
    qsizetype sent = 0;
    qsizetype typed = 0;
    for (const AlignedPair& step : score.alignment) {
        const bool hasSent = isCharacter(step.sent);
        const bool hasTyped = isCharacter(step.typed);
        if (hasSent && hasTyped && sent < sentEnds.size() && typed < typedAt.size())
            times.append({step.sent, typedAt[typed] - sentEnds[sent]});
        sent += hasSent ? 1 : 0;
        typed += hasTyped ? 1 : 0;
    }
    return times;
}

QList<CharacterResponse> slowestFirst(const QList<ResponseTime>& times) {
    QList<CharacterResponse> each;
    for (const ResponseTime& t : times) {
        auto found = std::find_if(each.begin(), each.end(), [&](const CharacterResponse& r) { return r.character == t.sent; });
        if (found == each.end()) {
            each.append({t.sent, 1, t.ms});
            continue;
        }
        found->meanMs = (found->meanMs * found->count + t.ms) / (found->count + 1);
        ++found->count;
    }
    std::stable_sort(each.begin(), each.end(), [](const CharacterResponse& a, const CharacterResponse& b) { return a.meanMs > b.meanMs; });
    return each;
}

double paperCopyFraction(int sentCharacters, int errors) {
    if (sentCharacters <= 0) return 1.0;
    const int right = std::clamp(sentCharacters - std::max(errors, 0), 0, sentCharacters);
    return double(right) / sentCharacters;
}

int countCharacters(const QString& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); }));
}

}  // namespace practice
