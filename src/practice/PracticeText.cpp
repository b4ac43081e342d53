#include "practice/PracticeText.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace practice {

namespace {

// Draws characters by their weights, one cumulative table searched per draw.
class WeightedDraw {
public:
    WeightedDraw(const QString& characters, const QHash<QChar, double>& weights, quint32 seed)
        : characters_(characters), random_(seed) {
        double sum = 0;
        for (QChar c : characters) {
            const double w = weights.value(c, 1.0);
            sum += (w > 0 && std::isfinite(w)) ? w : 1.0;
            cumulative_.push_back(sum);
        }
    }
    QChar next() {
        const double at = random_.generateDouble() * cumulative_.back();
        const auto found = std::upper_bound(cumulative_.begin(), cumulative_.end(), at);
        const auto index = std::min<qsizetype>(found - cumulative_.begin(), characters_.size() - 1);
        return characters_[index];
    }

private:
    QString characters_;
    std::vector<double> cumulative_;
    QRandomGenerator random_;
};

}  // namespace

int charactersIn(const RunLength& length, double overallWpm) {
    const double count = length.unit == RunLength::Unit::Characters ? length.amount : length.amount * overallWpm * 5;
    if (!std::isfinite(count) || count < 1) return 1;
    return count > 1e6 ? 1'000'000 : static_cast<int>(std::lround(count));
}

QString randomGroups(const GroupOptions& options) {
    if (options.characters.isEmpty()) return {};
    const int groupLength = std::max(options.groupLength, 1);
    QStringList groups;
    int left = std::max(options.characterCount, 0);
    for (QChar c : options.introduced) {
        if (left <= 0) break;
        const int size = std::min(groupLength, left);
        groups << QString(size, c);
        left -= size;
    }
    WeightedDraw draw(options.characters, options.weights, options.seed);
    while (left > 0) {
        const int size = std::min(groupLength, left);
        QString group;
        for (int i = 0; i < size; ++i) group += draw.next();
        groups << group;
        left -= size;
    }
    return groups.join(u' ');
}

}  // namespace practice
