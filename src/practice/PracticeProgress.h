#pragma once

#include "platform/text/FileAccess.h"
#include "practice/CopyScore.h"
#include "practice/KochCourse.h"

#include <QChar>
#include <QJsonObject>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// The user's practice as it goes: every run with its score and how each character fared, the
// course's order and lesson for each alphabet, kept in one small file.
namespace practice {

// A practice file read: its JSON object, or why there is none. A file that is not there reads as
// an empty object; one that is not marked `formatKey` with `version` is damaged.
struct StoredObject {
    enum class Outcome { Read, CannotRead, Damaged } outcome = Outcome::Read;
    QJsonObject top;
    text::FileProblem problem;
};
StoredObject readStoredObject(const QString& path, const QString& formatKey, int version);

struct CharacterTally {
    int sent = 0;
    int errors = 0;  // sent and not copied right
    friend bool operator==(const CharacterTally&, const CharacterTally&) = default;
};

struct PracticeRun {
    QDateTime when;               // in UTC
    QString mode;                 // "copy", "paper" (copy on paper), "head" (head copy), "send"
    Alphabet alphabet = Alphabet::Latin;
    int lesson = 1;
    double fraction = 0;          // the share right, 0 .. 1
    QMap<QChar, CharacterTally> characters;
    // What was practised: "koch" (a lesson's groups), "groups" (of all the characters), "words",
    // "callsigns", "qso" or "pane" (the main window's text). Only Koch runs count for a lesson.
    QString source = QStringLiteral("koch");
    friend bool operator==(const PracticeRun&, const PracticeRun&) = default;
};

// How each sent character of a scored answer fared.
QMap<QChar, CharacterTally> talliesOf(const CopyScore& score);

struct CharacterErrorRate {
    QChar character;
    int sent = 0;
    int errors = 0;
    double rate() const { return sent == 0 ? 0 : double(errors) / sent; }
};
// Every character sent in `runs`, the worst first (then the more often sent, then in Unicode order).
QList<CharacterErrorRate> errorRates(const QList<PracticeRun>& runs);
// The runs of one alphabet, in their order.
QList<PracticeRun> runsOf(const QList<PracticeRun>& runs, Alphabet alphabet);
// The score of each run of a lesson over time: lesson by lesson, each run's time and share right,
// in the order of the runs; `mode` "" for every mode, else only runs of that mode. Koch runs only.
struct LessonScore {
    QDateTime when;
    double fraction = 0;
    friend bool operator==(const LessonScore&, const LessonScore&) = default;
};
QMap<int, QList<LessonScore>> scoresPerLesson(const QList<PracticeRun>& runs, const QString& mode = {});

// How often to draw each character of a next practice text: 1 for one never missed, up to
// 1 + MissedWeight for one always missed, so that the misses come round more often.
inline constexpr double MissedWeight = 4;
QHash<QChar, double> weightsTowardsMisses(const QList<CharacterErrorRate>& rates);

class PracticeProgress {
public:
    // What went wrong with the file.
    enum class Problem {
        None,
        CannotRead,   // it exists and could not be read (see fileProblem)
        Damaged,      // it is not a progress file: kept aside under a new name at the next write
        CannotWrite,  // the run is kept for this session, not on the disk (see fileProblem)
    };

    // The most runs the file keeps: the oldest go first.
    static constexpr int KeptRuns = 5000;

    explicit PracticeProgress(QString path = defaultPath());
    // Tappograph/practice.json in the user's data folder.
    static QString defaultPath();

    // Reads the file; a missing one is an empty progress. On failure the progress is empty
    // and the file is left as it was.
    Problem load();
    const QList<PracticeRun>& runs() const { return runs_; }
    // Stores a run (and the whole progress) at once.
    Problem addRun(const PracticeRun& run);

    // The course's order for an alphabet: the stored one, else the standard one.
    QString order(Alphabet alphabet) const;
    // A refused order (checkOrder) is not stored and gives false with nothing written.
    bool setOrder(Alphabet alphabet, const QString& order);
    int lesson(Alphabet alphabet) const;
    void setLesson(Alphabet alphabet, int lesson);
    // Writes the whole progress now.
    Problem save();

    const QString& path() const { return path_; }
    const text::FileProblem& fileProblem() const { return fileProblem_; }
    // Where a damaged file was kept, once it was.
    const QString& keptAside() const { return keptAside_; }

private:
    bool keepDamagedFileAside();

    QString path_;
    QList<PracticeRun> runs_;
    QMap<Alphabet, QString> orders_;
    QMap<Alphabet, int> lessons_;
    bool damaged_ = false;
    text::FileProblem fileProblem_;
    QString keptAside_;
};

}  // namespace practice
