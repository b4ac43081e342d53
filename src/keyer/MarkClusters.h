#pragma once

#include <deque>
#include <optional>

// The speed of a hand found from its own marks: the latest marks fall into two clusters, the
// dots and the dashes three times as long, and the dot length follows from both; the gaps
// between them then tell the hand's own gap length.
namespace keyer {

// The latest marks and rests of a hand, in microseconds, oldest first.
class RecentKeying {
public:
    void addMark(double length) { keep(marks_, length); }
    void addRest(double length) { keep(rests_, length); }
    void clear() {
        marks_.clear();
        rests_.clear();
    }

    struct Lengths {
        double markDot;
        double gapDot;
        std::size_t marks;  // in the run
    };
    // The lengths the latest marks show: the longest run of them, ending with the latest, that
    // parts cleanly into dots and dashes (each cluster no wider than a hand's scatter, the dashes
    // two to five times the dots) gives the dot length; the rests between them the gap dot (a
    // rest shorter than two dots is one gap dot, one shorter than five a letter gap of three; the
    // dot length when there is no such rest). Nothing while no such run of three marks or more
    // exists.
    std::optional<Lengths> lengthsFromMarks() const;

private:
    double gapDotFromRests(std::size_t latest, double dot) const;

    static constexpr std::size_t Kept = 12;
    static void keep(std::deque<double>& lengths, double length) {
        lengths.push_back(length);
        if (lengths.size() > Kept) lengths.pop_front();
    }

    std::deque<double> marks_;
    std::deque<double> rests_;
};

}  // namespace keyer
