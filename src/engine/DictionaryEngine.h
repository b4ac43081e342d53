#pragma once

#include "engine/PairDirection.h"
#include "platform/ErrorInfo.h"
#include "platform/text/FileAccess.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class ConversionPlan;

// The dictionary engine. It holds one dictionary at a time as two parallel tables of the line
// pairs of a dictionary file, and converts a text with them in either direction.
class DictionaryEngine {
public:

    // Called with true before a dictionary file is read and with false after it, on every way
    // out; the main window shows the hourglass with it (the engine has no user interface).
    using BusyHook = std::function<void(bool busy)>;

    // Entry 0 of both tables is the empty pair; entries 1 .. pairCount are the upper-cased
    // left and right sides of the pairs in file order.
    QStringList leftSides;
    QStringList rightSides;
    // The raw lines of the file read last, as read; only the loader uses them.
    QStringList fileLines;
    int16_t pairCount = 0;

    void setBusyHook(BusyHook hook);

    // Leaves two empty entries in each table and no pairs.
    void clear();

    // Loads the pairs of a dictionary file into the tables without clearing them first. Never
    // throws: a failure is returned for the caller to report, and leaves the pair tables as
    // they were (10003 not found, 10002 invalid, 75 unreadable). The file is read at every
    // call; when its text is the same as at an earlier call, the tables made then are reused.
    std::optional<ErrorInfo> load(const QString& path);
    // Why the last load could not read its file (the 75 failure), in parts; none otherwise.
    const text::FileProblem& readProblem() const { return readProblem_; }

    // True when `path` names an existing ordinary file that is not hidden. No wildcards.
    static bool fileExists(const QString& path);

    // LeftToRight turns left sides into right sides, RightToLeft right sides into left sides. Any
    // other value throws RaisedError 10003 "Invalid translation mode"; a result that would grow without
    // end (see ConversionPlan::longestResult) or a conversion that finds no memory throws
    // RaisedError 14 "Out of string space". The result is that of one replace-all per pair in
    // table order (convertLiterally), computed by a ConversionPlan.
    QString convert(const QString& text, PairDirection mode) const;

    // The plan convert uses for `mode` with the tables as they are now. Throws like convert.
    std::shared_ptr<const ConversionPlan> plan(PairDirection mode) const;

private:
    text::FileProblem readProblem_;
    // What a dictionary file gave when it was read last.
    struct ReadFile {
        QString path;
        QString text;        // the decoded text: the key, compared in full
        QStringList lines;   // fileLines as the load leaves them
        int16_t lineCount = 0;
        qsizetype allLines = 0;  // before the counter stopped
        QStringList left, right;
    };
    // A plan for the tables it was made from. The copies share the tables' data, and any change
    // of leftSides or rightSides detaches them from it, so sharing the data means holding the same pairs.
    struct Plan {
        QStringList from, to;
        int16_t count = 0;
        std::shared_ptr<const ConversionPlan> plan;
    };

    const ReadFile& readFile(const QString& path, const QString& text);

    BusyHook busyHook_;
    std::vector<ReadFile> readFiles_;  // the last few files, latest first
    mutable std::vector<Plan> plans_;  // the last few plans, latest first
};

}  // namespace engine
