#pragma once

#include "platform/text/FileAccess.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <optional>

// The callsign drill: calls are played one at a time, the user types each; the speed rises
// after every call copied right and falls after every miss, and the calls copied right score by
// their length and the speed they were copied at.
namespace practice {

struct DrillOptions {
    int startWpm = 20;
    int calls = 25;        // in a drill
    int stepWpm = 2;       // up after a call copied right, down after a miss
    quint32 seed = 1;
    static constexpr int MinWpm = 5, MaxWpm = 99;
};

class CallsignDrill {
public:
    explicit CallsignDrill(const DrillOptions& options);

    // The call to play now, at speed(); empty once the drill is over.
    const QString& call() const { return call_; }
    int speed() const { return speed_; }
    // 1 .. calls(): the call being copied.
    int number() const { return answered_ + 1; }
    int calls() const { return options_.calls; }
    bool finished() const { return answered_ >= options_.calls; }

    struct Answer {
        QString sent, typed;
        bool right = false;
        int points = 0;
        int speed = 0;  // the call's
    };
    // Checks what was typed against the call (letter case and blanks around it do not count)
    // and goes on to the next call at the speed that follows. Nothing once the drill is over.
    std::optional<Answer> answer(const QString& typed);

    int score() const { return score_; }
    int right() const { return right_; }
    int topSpeed() const { return topSpeed_; }
    const QList<Answer>& answers() const { return answers_; }

    // A call copied right scores its characters times the speed it was sent at.
    static int pointsFor(const QString& call, int wpm) { return int(call.size()) * wpm; }

private:
    void nextCall();

    DrillOptions options_;
    QRandomGenerator random_;
    QString call_;
    int speed_;
    int answered_ = 0;
    int right_ = 0;
    int score_ = 0;
    int topSpeed_ = 0;
    QList<Answer> answers_;
};

struct DrillScore {
    QDateTime when;  // in UTC
    int score = 0;
    int right = 0;
    int calls = 0;
    int startWpm = 0;
    int topWpm = 0;
    friend bool operator==(const DrillScore&, const DrillScore&) = default;
};

// The drill's score list, the best first, kept beside the practice progress in a file of its
// own, written whole and atomically after every drill.
class DrillScores {
public:
    enum class Problem {
        None,
        CannotRead,   // it exists and could not be read (see fileProblem)
        Damaged,      // it is no score list: kept aside under a new name at the next write
        CannotWrite,  // the score is kept for this session, not on the disk (see fileProblem)
    };
    static constexpr int KeptScores = 100;

    explicit DrillScores(QString path = defaultPath());
    // Tappograph/callsign-drill.json in the user's data folder, beside practice.json.
    static QString defaultPath();

    Problem load();
    const QList<DrillScore>& scores() const { return scores_; }
    // Puts the score in its place (the best first, an equal score after the older) and writes
    // the list; the place, 0 for the best, or -1 when it is not among the kept ones.
    int add(const DrillScore& score, Problem& problem);

    const QString& path() const { return path_; }
    const text::FileProblem& fileProblem() const { return fileProblem_; }
    const QString& keptAside() const { return keptAside_; }

private:
    Problem save();

    QString path_;
    QList<DrillScore> scores_;
    bool damaged_ = false;
    text::FileProblem fileProblem_;
    QString keptAside_;
};

}  // namespace practice
