#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A dictionary prepared for fast conversion in one direction. The result is always exactly
// that of convertLiterally (one replace-all per pair, in table order), but consecutive pairs
// that cannot disturb each other are applied together in one left-to-right scan.
//
// Pairs i < j may share a scan when
//   (a) an occurrence of the search side of j cannot take in any character of the replacement
//       of i: the search side does not lie inside the replacement, does not hold it, and
//       neither of them ends with what the other begins with (so j never matches text that i
//       has inserted: no chains inside a scan),
//   (b) the replacement of i is not empty (a deletion would join text that j could then
//       match across),
//   (c) the search side of i cannot begin strictly inside an occurrence of the search side
//       of j (neither contained in it at an offset above 0 nor overlapping its end).
// Under (a) and (b) the occurrences that pair j finds are exactly its occurrences in the scan's
// input that no earlier pair of the scan has taken. The scan, at each position, takes the
// earliest pair whose search side starts there and goes on behind it. It takes what the pairs
// one by one take: an occurrence it takes cannot be cut into by an occurrence of an earlier
// pair that starts inside it (c), nor by one that starts at or before it (the scan would have
// reached or taken that one first); and an occurrence it passes over lies inside one it took.
//
// A scan walks a trie of its search sides (a table of moves when they use few characters) and,
// where its shortest search side is two characters or more, passes over positions that cannot
// start one by Horspool's rule. The trie keeps nodes only where sides branch or end, and reads
// its characters from the tables' own strings, so a plan costs little memory beyond the tables
// whatever the length of the sides.
//
// A search side longer than 256 characters gets a scan of its own, which finds it in one pass
// with its prefix table; so no scan reads more than 256 characters ahead of a place to decide
// it, and a conversion takes time about linear in the text whatever the dictionary. Deciding
// which steps share a scan costs at most a fixed budget of character comparisons per plan;
// past it each further step gets a scan of its own, so a plan is built in about linear time
// and a pathological dictionary only converts more slowly.
//
// Scans run one after another, each on the output of the one before; they are streamed in
// pieces, so a long text passes all of them while it is in the processor's cache, and a scan
// needs to look ahead only as far as its longest search side. A scan none of whose search
// sides can occur in its input (one of their characters cannot be there) is skipped.
class ConversionPlan {
public:
    // Steps i = 0 .. min(count, from.size() - 1, to.size() - 1), as convertLiterally visits
    // them: the search side from[i] becomes to[i]. Empty search sides do nothing, and neither
    // do steps whose two sides are the same: both are left out.
    ConversionPlan(const QStringList& from, const QStringList& to, int16_t count);
    ~ConversionPlan();
    ConversionPlan(const ConversionPlan&) = delete;
    ConversionPlan& operator=(const ConversionPlan&) = delete;

    // A dictionary whose replacements keep feeding each other can make a text grow without end.
    // A conversion gives up with std::length_error past LongestText characters, or past
    // LongestGrowth times its input when that is more (Morse takes up to about 14 characters
    // for one letter), before it reserves anything for them.
    static constexpr qsizetype LongestText = qsizetype(1) << 27;
    static constexpr qsizetype LongestGrowth = 32;
    // The longest result allowed for an input of `inputLength` characters.
    static qsizetype longestResult(qsizetype inputLength);

    QString convert(const QString& text) const;

    // How many scans the steps were merged into.
    std::size_t scanCount() const;

    // The scans, in order (defined in ConversionScan.h, for the engine's own machinery).
    struct Scan;
    const std::vector<std::unique_ptr<Scan>>& scans() const { return scans_; }

private:
    QStringList from_, to_;  // share the tables' strings, which the scans read
    std::vector<std::unique_ptr<Scan>> scans_;
};

// Streams a text through one plan or several plans in a row (the output of each is the input
// of the next), handing the result to `sink` piece by piece, in order. The whole result is
// that of converting with each plan in turn.
class ConversionStream {
public:
    using Sink = std::function<void(QStringView)>;
    // Puts the next piece of the input into `piece` and tells whether more pieces come.
    using Source = std::function<bool(QString& piece)>;
    // Whether the input can hold a character: false only for characters that are not in it.
    using Holds = std::function<bool(char16_t)>;

    // `input` is the whole text to convert: the stream reads which characters it holds to
    // skip scans that cannot match, then converts it. With `threads` above 1 the scans run in
    // up to that many threads at once, each passing its output on to the next (the result is
    // the same); `sink` is then called on one of them.
    static void run(const std::vector<const ConversionPlan*>& plans, QStringView input, const Sink& sink,
                    std::size_t threads = 1);

    // The same for an input that comes piece by piece from `source` and need never be whole.
    static void run(const std::vector<const ConversionPlan*>& plans, const Holds& holds, const Source& source,
                    const Sink& sink, std::size_t threads = 1);

    // The same with no text between the scans ever longer than `limit` characters (the limit
    // of the pieces above is LongestText): past it, std::length_error.
    static void runWithLimit(const std::vector<const ConversionPlan*>& plans, const Holds& holds,
                             const Source& source, const Sink& sink, std::size_t threads, qsizetype limit);
};

}  // namespace engine
