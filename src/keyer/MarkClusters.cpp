#include "keyer/MarkClusters.h"

#include <algorithm>
#include <vector>

namespace keyer {
namespace {

// A hand within ±20 % keys a cluster at most 1.5 times as wide as its shortest; the clusters
// then lie at least twice apart. A run of marks wider than this within a cluster mixes two
// speeds.
constexpr double WidestCluster = 1.6;
constexpr double LeastSeparation = 1.7;
constexpr double ShortestDash = 2;  // in dots, between the clusters' means
constexpr double LongestDash = 5;   // beyond: a key held down, not a dash
constexpr std::size_t LeastRun = 3;

// The dot length of marks that part cleanly into a short and a long cluster; nothing otherwise.
std::optional<double> dotOfTwoClusters(std::vector<double> marks) {
    std::sort(marks.begin(), marks.end());
    std::size_t split = 0;  // the first of the long cluster
    for (std::size_t i = 1; i < marks.size(); ++i) {
        if (marks[i] >= LeastSeparation * marks[i - 1]) {
            if (split != 0) return std::nullopt;  // three clusters
            split = i;
        }
    }
    if (split == 0) return std::nullopt;
    if (marks[split - 1] > WidestCluster * marks.front() || marks.back() > WidestCluster * marks[split]) {
        return std::nullopt;
    }
    double dots = 0, dashes = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) (i < split ? dots : dashes) += marks[i];
    const double dot = dots / double(split);
    const double dash = dashes / double(marks.size() - split);
    if (dash < ShortestDash * dot || dash > LongestDash * dot) return std::nullopt;
    // Every mark counts alike, a dash as three dots.
    return (dots + dashes / 3) / double(marks.size());
}

}  // namespace

std::optional<RecentKeying::Lengths> RecentKeying::lengthsFromMarks() const {
    for (std::size_t run = marks_.size(); run >= LeastRun; --run) {
        if (const std::optional<double> dot = dotOfTwoClusters({marks_.end() - std::ptrdiff_t(run), marks_.end()})) {
            return Lengths{*dot, gapDotFromRests(run - 1, *dot), run};
        }
    }
    return std::nullopt;
}

// From the `latest` rests, those between the marks of the run.
double RecentKeying::gapDotFromRests(std::size_t latest, double dot) const {
    double sum = 0;
    int count = 0;
    const std::size_t from = rests_.size() - std::min(latest, rests_.size());
    for (std::size_t i = from; i < rests_.size(); ++i) {
        const double rest = rests_[i];
        if (rest < 2 * dot) {
            sum += rest;
            ++count;
        } else if (rest < 5 * dot) {
            sum += rest / 3;
            ++count;
        }
    }
    return count == 0 ? dot : sum / count;
}

}  // namespace keyer
