#pragma once

// The scans of a ConversionPlan, shared by the plan, the chain of plans and its automaton. Not
// part of the engine's interface.

#include "engine/ConversionPlan.h"

#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {


inline constexpr int32_t kNoNode = -1;
// "No step": larger than every step number, so the earliest step is the smallest number.
inline constexpr int32_t kNoStep = std::numeric_limits<int32_t>::max();
// Characters fed into the scans per round: small enough to stay in the cache while every scan
// works on them, large enough that the rounds cost nothing.
inline constexpr qsizetype kPieceLength = qsizetype(1) << 15;

[[noreturn]] inline void throwTooLong() { throw std::length_error("conversion result too long"); }

// A growing run of characters without the zero-filling of std::vector. It never holds more
// than its limit: growing past it throws std::length_error before anything is reserved.
class CharBuffer {
public:
    explicit CharBuffer(qsizetype limit = ConversionPlan::LongestText) : limit_(limit) {}
    CharBuffer(CharBuffer&& other) noexcept
        : data_(std::move(other.data_)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)),
          limit_(other.limit_) {}
    CharBuffer& operator=(CharBuffer&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        limit_ = other.limit_;
        return *this;
    }

    const char16_t* data() const { return data_.get(); }
    qsizetype size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    QStringView view() const { return QStringView(data_.get(), size_); }
    void setLimit(qsizetype limit) { limit_ = limit; }

    [[gnu::always_inline]] void append(const char16_t* from, qsizetype count) {
        if (count > capacity_ - size_) grow(count);
        char16_t* to = data_.get() + size_;
        size_ += count;
        // Replacements are mostly a few characters: a plain loop beats a call of memcpy.
        if (count <= 16) {
            for (qsizetype i = 0; i < count; ++i) to[i] = from[i];
        } else {
            std::memcpy(to, from, std::size_t(count) * sizeof(char16_t));
        }
    }
    void append(QStringView text) { append(text.utf16(), text.size()); }
    // Drops the first `count` characters.
    void dropFront(qsizetype count) {
        if (count == 0) return;
        std::memmove(data_.get(), data_.get() + count, std::size_t(size_ - count) * sizeof(char16_t));
        size_ -= count;
    }

private:
    [[gnu::noinline]] void grow(qsizetype more) {
        if (more > limit_ - size_) throwTooLong();
        const qsizetype needed = size_ + more;
        const qsizetype capacity = std::min(std::max({needed, capacity_ * 2, qsizetype(256)}), limit_);
        auto bigger = std::make_unique_for_overwrite<char16_t[]>(std::size_t(capacity));
        if (size_) std::memcpy(bigger.get(), data_.get(), std::size_t(size_) * sizeof(char16_t));
        data_ = std::move(bigger);
        capacity_ = capacity;
    }

    std::unique_ptr<char16_t[]> data_;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
    qsizetype limit_;
};


// One scan: a trie of the search sides of its steps, with the earliest step ending at each node.
//
// The trie keeps a node only where sides branch or end; between two nodes lies a run of
// characters of one search side (an edge), so a long side costs no memory per character.
// Every place in the trie, a node or a place inside an edge, has a number (a position): node i
// is position i, and the places inside the edges come after the nodes. Position 0, the root,
// is where nothing has been read.
//
// A scan reads its text left to right and decides at each place p: the earliest step whose
// search side starts at p takes it, or p is copied. It decides as soon as the text read decides
// it, so where the text read so far ends, the scan waits at one position of its trie: the one
// its undecided characters lead to. That position is the scan's whole state.
struct ConversionPlan::Scan {
    struct Node {
        int32_t firstEdge = 0;
        int32_t edgeCount = 0;
        int32_t step = kNoStep;       // the earliest step whose search side ends here
        int32_t bestBelow = kNoStep;  // the earliest step ending at a node below this one
        int32_t parentEdge = kNoNode;
        // For a walk that goes on from here: the earliest step ending on the way from the root
        // (this node included), the length of its side, and this node's depth.
        int32_t bestOnPath = kNoStep;
        int32_t bestLength = 0;
        int32_t depth = 0;
    };
    struct Edge {
        const char16_t* label = nullptr;  // the characters of the edge, in a search side
        int32_t length = 0;               // at least 1
        int32_t node = 0;                 // the node the edge leads to
        int32_t parent = 0;
        int32_t subtreeBest = kNoStep;  // the earliest step at or below `node`
        uint32_t firstPosition = 0;  // the position after label[0]; the next length - 2 follow it
    };
    struct Step {
        const char16_t* replacement = nullptr;
        int32_t replacementLength = 0;
        // The distinct characters of the search side and of the replacement, in stepChars.
        int32_t charsFrom = 0;
        int32_t searchCharCount = 0;
        int32_t replacementCharCount = 0;
    };
    // The dense form of a position: its step and the earliest step below it.
    struct DenseEntry {
        int32_t step;
        int32_t bestBelow;
    };
    enum class Outcome { Copy, Match, Waiting };
    struct Decision {
        Outcome outcome;
        int32_t step;
        qsizetype length;
        uint32_t position;  // where the scan waits
    };

    std::vector<Node> nodes;  // node 0 is the root
    std::vector<Edge> edges;  // each node's edges together, sorted by first character
    std::vector<int32_t> rootTable;  // the root's edge for lowChar + i, or kNoNode
    char16_t lowChar = 0;
    bool singleFirstChar = false;  // every search side begins with the root's one edge
    std::vector<Step> steps;       // in table order; a step's number is its index here
    std::vector<char16_t> stepChars;
    qsizetype longestSearch = 0;
    qsizetype shortestSearch = 0;
    uint32_t positionCount = 1;

    // The dense form, when the trie is small: each character from classLow on has a class (0:
    // in no search side), and the position reached from position p by a character is
    // moves[p * classCount + class]. Empty moves: the nodes and edges are walked.
    std::vector<uint8_t> classOf;
    char16_t classLow = 0;
    std::size_t classCount = 0;
    std::vector<int32_t> moves;
    std::vector<DenseEntry> dense;
    // With the dense form and search sides of two characters or more: how far ahead of a
    // place p the next one that can start a search side lies, by the class of the character
    // at p + shortestSearch - 1 (0: p itself may start one).
    std::vector<uint8_t> shift;
    // A scan of one long search side: for each length i + 1 of its start, the length of the
    // longest proper start of the side that also ends it (Knuth, Morris and Pratt), so that it
    // is found in one pass whatever the text.
    std::vector<int32_t> prefixTable;

    QStringView searchCharsOf(const Step& step) const {
        return QStringView(stepChars.data() + step.charsFrom, step.searchCharCount);
    }
    QStringView replacementCharsOf(const Step& step) const {
        return QStringView(stepChars.data() + step.charsFrom + step.searchCharCount, step.replacementCharCount);
    }

    std::size_t classAt(char16_t ch) const {
        const uint32_t offset = uint32_t(ch) - uint32_t(classLow);
        return offset < classOf.size() ? classOf[offset] : 0;
    }

    int32_t rootEdge(char16_t ch) const {
        if (!rootTable.empty()) {
            const uint32_t offset = uint32_t(ch) - uint32_t(lowChar);
            return offset < rootTable.size() ? rootTable[offset] : kNoNode;
        }
        return childEdge(0, ch);
    }

    int32_t childEdge(int32_t node, char16_t ch) const {
        const Node& n = nodes[std::size_t(node)];
        const Edge* first = edges.data() + n.firstEdge;
        const Edge* last = first + n.edgeCount;
        if (n.edgeCount <= 8) {
            for (const Edge* e = first; e != last; ++e) {
                if (e->label[0] == ch) return int32_t(e - edges.data());
            }
            return kNoNode;
        }
        const Edge* e =
            std::lower_bound(first, last, ch, [](const Edge& edge, char16_t c) { return edge.label[0] < c; });
        return (e != last && e->label[0] == ch) ? int32_t(e - edges.data()) : kNoNode;
    }

    int32_t move(uint32_t position, char16_t ch) const { return moves[position * classCount + classAt(ch)]; }

    // Where a walk that has read its way to `position` stands.
    struct Resume {
        int32_t edge;        // the edge it is on (or that leads to the node it is at)
        int32_t done;        // characters of that edge read
        int32_t best;        // the earliest step passed
        qsizetype bestLength;
        qsizetype depth;     // characters read
    };
    Resume resumeAt(uint32_t position) const {
        if (position < nodes.size()) {
            const Node& node = nodes[position];
            return {node.parentEdge, edges[std::size_t(node.parentEdge)].length, node.bestOnPath, node.bestLength,
                    node.depth};
        }
        const int32_t e = edgeInside(position);
        const Edge& edge = edges[std::size_t(e)];
        const Node& parent = nodes[std::size_t(edge.parent)];
        const auto done = int32_t(position - edge.firstPosition) + 1;
        return {e, done, parent.bestOnPath, parent.bestLength, qsizetype(parent.depth) + done};
    }

    // What the scan does at text[p] with text[p, n) read (and nothing more to come when atEnd).
    // With `from` not 0 the characters from p on lead to position `from`, which the walk starts
    // at instead of reading them again.
    Decision decideDense(const char16_t* text, qsizetype p, qsizetype n, bool atEnd, uint32_t from = 0) const {
        int32_t at = 0;
        int32_t best = kNoStep;
        qsizetype bestLength = 1;
        qsizetype q = p + 1;
        if (from != 0) {
            const Resume r = resumeAt(from);
            at = int32_t(from);
            best = r.best;
            bestLength = r.bestLength;
            q = p + r.depth;
        } else {
            at = move(0, text[p]);
            if (at == kNoNode) return {Outcome::Copy, 0, 1, 0};
            best = dense[std::size_t(at)].step;
        }
        while (dense[std::size_t(at)].bestBelow < best) {
            if (q == n) {
                if (atEnd) break;
                return {Outcome::Waiting, 0, 0, uint32_t(at)};
            }
            const int32_t next = move(uint32_t(at), text[q]);
            if (next == kNoNode) break;
            at = next;
            ++q;
            if (dense[std::size_t(at)].step < best) {
                best = dense[std::size_t(at)].step;
                bestLength = q - p;
            }
        }
        if (best == kNoStep) return {Outcome::Copy, 0, 1, 0};
        return {Outcome::Match, best, bestLength, 0};
    }

    Decision decideSparse(const char16_t* text, qsizetype p, qsizetype n, bool atEnd, uint32_t from = 0) const {
        int32_t e = kNoNode;
        int32_t best = kNoStep;
        qsizetype bestLength = 1;
        qsizetype q = p + 1;
        int32_t done = 1;  // characters of edge e read
        if (from != 0) {
            const Resume r = resumeAt(from);
            e = r.edge;
            done = r.done;
            best = r.best;
            bestLength = r.bestLength;
            q = p + r.depth;
        } else {
            e = rootEdge(text[p]);
            if (e == kNoNode) return {Outcome::Copy, 0, 1, 0};
        }
        for (;;) {
            const Edge& edge = edges[std::size_t(e)];
            if (done == edge.length) {
                const Node& node = nodes[std::size_t(edge.node)];
                if (node.step < best) {
                    best = node.step;
                    bestLength = q - p;
                }
                if (node.bestBelow >= best) break;
                if (q == n) {
                    if (atEnd) break;
                    return {Outcome::Waiting, 0, 0, uint32_t(edge.node)};
                }
                e = childEdge(edge.node, text[q]);
                if (e == kNoNode) break;
                ++q;
                done = 1;
                continue;
            }
            if (edge.subtreeBest >= best) break;
            if (q == n) {
                if (atEnd) break;
                return {Outcome::Waiting, 0, 0, edge.firstPosition + uint32_t(done - 1)};
            }
            if (text[q] != edge.label[done]) break;
            ++q;
            ++done;
        }
        if (best == kNoStep) return {Outcome::Copy, 0, 1, 0};
        return {Outcome::Match, best, bestLength, 0};
    }

    // Converts `in` as far as the text that has arrived decides it, appends the result to
    // `out` and keeps in `in` only the undecided characters; returns the position they lead to
    // (0 when none are left). `waiting` is that position from the call before, whose
    // undecided characters begin `in`. At the end of the text (`atEnd`) everything is decided.
    uint32_t run(CharBuffer& in, uint32_t waiting, bool atEnd, CharBuffer& out) const {
        if (!prefixTable.empty()) return runOneSide(in, waiting, atEnd, out);
        if (!moves.empty()) {
            return runWith([this](const char16_t* t, qsizetype p, qsizetype n, bool end,
                                  uint32_t from) { return decideDense(t, p, n, end, from); },
                           [this](char16_t ch) { return move(0, ch) != kNoNode; }, in, waiting, atEnd, out);
        }
        return runWith([this](const char16_t* t, qsizetype p, qsizetype n, bool end,
                              uint32_t from) { return decideSparse(t, p, n, end, from); },
                       [this](char16_t ch) { return rootEdge(ch) != kNoNode; }, in, waiting, atEnd, out);
    }

    template <typename Decide, typename Starts>
    uint32_t runWith(const Decide& decide, const Starts& starts, CharBuffer& in, uint32_t resume,
                     bool atEnd, CharBuffer& out) const {
        const char16_t* text = in.data();
        const qsizetype n = in.size();
        const char16_t firstChar = singleFirstChar ? edges.front().label[0] : u'\0';
        qsizetype p = 0;
        qsizetype copied = 0;
        uint32_t waiting = 0;
        while (p < n) {
            if (resume != 0) {
                // The decision at 0 was under way: it goes on where it stopped.
                const Decision d = decide(text, 0, n, atEnd, resume);
                resume = 0;
                if (d.outcome == Outcome::Copy) {
                    ++p;
                } else if (d.outcome == Outcome::Match) {
                    const Step& step = steps[std::size_t(d.step)];
                    out.append(step.replacement, step.replacementLength);
                    p = d.length;
                    copied = p;
                } else {
                    waiting = d.position;
                    break;
                }
                continue;
            }
            if (singleFirstChar) {
                const qsizetype found = QStringView(text + p, n - p).indexOf(QChar(firstChar));
                if (found < 0) {
                    p = n;
                    break;
                }
                p += found;
            } else if (!shift.empty()) {
                // Near the end of what has arrived the places are decided one by one below.
                const qsizetype last = shortestSearch - 1;
                while (p + last < n) {
                    const uint8_t ahead = shift[classAt(text[p + last])];
                    if (ahead == 0) break;
                    p += ahead;
                }
                if (p == n) break;
            } else {
                while (p < n && !starts(text[p])) ++p;
                if (p == n) break;
            }
            const Decision d = decide(text, p, n, atEnd, 0);
            if (d.outcome == Outcome::Copy) {
                ++p;
            } else if (d.outcome == Outcome::Match) {
                out.append(text + copied, p - copied);
                const Step& step = steps[std::size_t(d.step)];
                out.append(step.replacement, step.replacementLength);
                p += d.length;
                copied = p;
            } else {
                waiting = d.position;
                break;
            }
        }
        out.append(text + copied, p - copied);
        in.dropFront(p);
        return waiting;
    }

    // run() for a scan of one long search side: the earliest occurrence, then the next behind
    // it, as a replace-all finds them; the characters that wait are the longest start of the
    // side that ends what has arrived.
    uint32_t runOneSide(CharBuffer& in, uint32_t waiting, bool atEnd, CharBuffer& out) const {
        const Edge& edge = edges.front();
        const char16_t* side = edge.label;
        const int32_t length = edge.length;
        const char16_t* text = in.data();
        const qsizetype n = in.size();
        int32_t matched = waiting == 0 ? 0 : int32_t(resumeAt(waiting).depth);
        qsizetype copied = 0;
        for (qsizetype i = matched; i < n; ++i) {
            const char16_t c = text[i];
            while (matched > 0 && side[matched] != c) matched = prefixTable[std::size_t(matched - 1)];
            if (side[matched] == c) ++matched;
            if (matched == length) {
                const qsizetype start = i + 1 - length;
                out.append(text + copied, start - copied);
                const Step& step = steps.front();
                out.append(step.replacement, step.replacementLength);
                copied = i + 1;
                matched = 0;
            }
        }
        if (atEnd) matched = 0;
        const qsizetype decided = n - matched;
        out.append(text + copied, decided - copied);
        in.dropFront(decided);
        return matched == 0 ? 0 : edge.firstPosition + uint32_t(matched - 1);
    }

    // Appends the characters that lead from the root to `position`.
    void appendPath(uint32_t position, CharBuffer& to) const {
        if (position == 0) return;
        std::vector<std::pair<const char16_t*, int32_t>> pieces;
        int32_t e = kNoNode;
        int32_t done = 0;
        if (position < nodes.size()) {
            e = nodes[position].parentEdge;
            done = edges[std::size_t(e)].length;
        } else {
            e = edgeInside(position);
            done = int32_t(position - edges[std::size_t(e)].firstPosition) + 1;
        }
        while (e != kNoNode) {
            pieces.emplace_back(edges[std::size_t(e)].label, done);
            e = nodes[std::size_t(edges[std::size_t(e)].parent)].parentEdge;
            if (e != kNoNode) done = edges[std::size_t(e)].length;
        }
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) to.append(piece->first, piece->second);
    }

    // How many characters lead to `position`.
    qsizetype depthOf(uint32_t position) const {
        CharBuffer path(std::numeric_limits<qsizetype>::max());
        appendPath(position, path);
        return path.size();
    }

    // The edge that holds a position inside an edge.
    int32_t edgeInside(uint32_t position) const {
        const auto after = std::upper_bound(edges.begin(), edges.end(), position,
                                            [](uint32_t p, const Edge& e) { return p < e.firstPosition; });
        return int32_t(after - edges.begin()) - 1;
    }
};

}  // namespace engine
