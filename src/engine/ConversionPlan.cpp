#include "engine/ConversionPlan.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

constexpr int32_t kNoNode = -1;
// "No step": larger than every step number, so the earliest step is the smallest number.
constexpr int32_t kNoStep = std::numeric_limits<int32_t>::max();
// Characters fed into the scans per round: small enough to stay in the cache while every scan
// works on them, large enough that the rounds cost nothing.
constexpr qsizetype kPieceLength = qsizetype(1) << 15;
// The root of a scan looks its characters up in a table when they lie this close together.
constexpr std::size_t kMaxRootTable = 4096;
// A scan whose search sides use at most this many characters gets a table of moves (while the
// table stays below kMaxMoves entries).
constexpr std::size_t kMaxClasses = 255;
constexpr std::size_t kMaxMoves = std::size_t(1) << 22;
constexpr std::size_t kCharCount = 0x10000;

std::vector<char16_t> distinctChars(QStringView s) {
    std::vector<char16_t> chars(s.utf16(), s.utf16() + s.size());
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

// A growing run of characters without the zero-filling of std::vector.
class CharBuffer {
public:
    CharBuffer() = default;
    CharBuffer(CharBuffer&& other) noexcept
        : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0)) {}
    CharBuffer& operator=(CharBuffer&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }

    const char16_t* data() const { return data_.get(); }
    qsizetype size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }

    void append(const char16_t* from, qsizetype count) {
        if (size_ + count > capacity_) grow(size_ + count);
        char16_t* to = data_.get() + size_;
        size_ += count;
        // Replacements are mostly a few characters: a plain loop beats a call of memcpy.
        if (count <= 16) {
            for (qsizetype i = 0; i < count; ++i) to[i] = from[i];
        } else {
            std::memcpy(to, from, std::size_t(count) * sizeof(char16_t));
        }
    }
    // Drops the first `count` characters.
    void dropFront(qsizetype count) {
        if (count == 0) return;
        std::memmove(data_.get(), data_.get() + count, std::size_t(size_ - count) * sizeof(char16_t));
        size_ -= count;
    }

private:
    void grow(qsizetype needed) {
        if (needed > ConversionPlan::LongestText) throw std::length_error("conversion result too long");
        const qsizetype capacity = std::max({needed, capacity_ * 2, qsizetype(256)});
        auto bigger = std::make_unique_for_overwrite<char16_t[]>(std::size_t(capacity));
        if (size_) std::memcpy(bigger.get(), data_.get(), std::size_t(size_) * sizeof(char16_t));
        data_ = std::move(bigger);
        capacity_ = capacity;
    }

    std::unique_ptr<char16_t[]> data_;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
};

}  // namespace

// One scan: a trie of the search sides of its steps, with the earliest step ending at each node.
struct ConversionPlan::Scan {
    struct Node {
        int32_t firstEdge = 0;
        int32_t edgeCount = 0;
        int32_t step = kNoStep;       // the earliest step whose search side ends here
        int32_t bestBelow = kNoStep;  // the earliest step ending at a node below this one
    };
    struct Edge {
        char16_t ch;
        int32_t node;
    };
    struct Step {
        int32_t replacementFrom = 0;  // into replacements
        int32_t replacementLength = 0;
        std::vector<char16_t> searchChars;       // distinct, sorted
        std::vector<char16_t> replacementChars;  // distinct, sorted
    };

    std::vector<Node> nodes;  // node 0 is the root; a node's children come after it
    std::vector<Edge> edges;  // each node's edges together, sorted by character
    std::vector<int32_t> rootTable;  // the root's child for lowChar + i, or kNoNode
    char16_t lowChar = 0;
    bool singleFirstChar = false;  // every search side begins with the root's one child
    std::vector<Step> steps;       // in table order; a step's number is its index here
    std::vector<char16_t> replacements;
    qsizetype longestSearch = 0;

    // The dense form, when the search sides use few characters: each character from classLow
    // on has a class (0: in no search side), and the child of a node for a character is
    // moves[node * classCount + class]. Empty moves: the edges are used.
    std::vector<uint8_t> classOf;
    char16_t classLow = 0;
    std::size_t classCount = 0;
    std::vector<int32_t> moves;
    // With the dense form and search sides of two characters or more: how far ahead of a
    // position p the next one that can start a search side lies, by the class of the character
    // at p + shortestSearch - 1 (0: p itself may start one).
    std::vector<uint8_t> shift;
    qsizetype shortestSearch = 0;

    std::size_t classAt(char16_t ch) const {
        const uint32_t offset = uint32_t(ch) - uint32_t(classLow);
        return offset < classOf.size() ? classOf[offset] : 0;
    }

    int32_t child(int32_t node, char16_t ch) const {
        const Node& n = nodes[std::size_t(node)];
        const Edge* first = edges.data() + n.firstEdge;
        const Edge* last = first + n.edgeCount;
        if (n.edgeCount <= 8) {
            for (const Edge* e = first; e != last; ++e) {
                if (e->ch == ch) return e->node;
            }
            return kNoNode;
        }
        const Edge* e = std::lower_bound(first, last, ch, [](const Edge& edge, char16_t c) { return edge.ch < c; });
        return (e != last && e->ch == ch) ? e->node : kNoNode;
    }

    int32_t rootChild(char16_t ch) const {
        if (!rootTable.empty()) {
            const uint32_t offset = uint32_t(ch) - uint32_t(lowChar);
            return offset < rootTable.size() ? rootTable[offset] : kNoNode;
        }
        return child(0, ch);
    }

    // Converts in[0, n) as far as the text that has arrived decides it, appends the result to
    // `out` and keeps in `in` only what still waits for more text. At the end of the text
    // (`atEnd`) everything is decided.
    void run(CharBuffer& in, bool atEnd, CharBuffer& out) const {
        if (!moves.empty()) {
            runWith(
                [this](int32_t node, char16_t ch) { return moves[std::size_t(node) * classCount + classAt(ch)]; },
                in, atEnd, out);
        } else {
            runWith([this](int32_t node, char16_t ch) { return node == 0 ? rootChild(ch) : child(node, ch); }, in,
                    atEnd, out);
        }
    }

    template <typename Next>
    void runWith(const Next& next, CharBuffer& in, bool atEnd, CharBuffer& out) const;
};

template <typename Next>
void ConversionPlan::Scan::runWith(const Next& next, CharBuffer& in, bool atEnd, CharBuffer& out) const {
    const char16_t* text = in.data();
    const qsizetype n = in.size();
    // A match attempt at p may read up to p + longestSearch - 1; before the end of the text it
    // starts only where all of that has arrived.
    const qsizetype startLimit = atEnd ? n : n - (longestSearch - 1);
    const char16_t firstChar = singleFirstChar ? edges.front().ch : u'\0';
    qsizetype p = 0;
    qsizetype copied = 0;
    while (p < n) {
        int32_t node = kNoNode;
        if (singleFirstChar) {
            const qsizetype found = QStringView(text + p, n - p).indexOf(QChar(firstChar));
            if (found < 0) {
                p = n;
                break;
            }
            p += found;
            node = edges.front().node;
        } else if (!shift.empty()) {
            const qsizetype last = shortestSearch - 1;
            while (p + last < n) {
                const uint8_t ahead = shift[classAt(text[p + last])];
                if (ahead == 0) break;
                p += ahead;
            }
            if (p + last >= n) {
                if (atEnd) p = n;  // what is left is shorter than every search side
                break;
            }
            node = next(0, text[p]);
            if (node == kNoNode) {
                ++p;
                continue;
            }
        } else {
            while (p < n && (node = next(0, text[p])) == kNoNode) ++p;
            if (p == n) break;
        }
        if (p >= startLimit) break;

        int32_t best = nodes[std::size_t(node)].step;
        qsizetype bestLength = 1;
        qsizetype q = p + 1;
        while (nodes[std::size_t(node)].bestBelow < best && q < n) {
            const int32_t deeper = next(node, text[q]);
            if (deeper == kNoNode) break;
            node = deeper;
            ++q;
            if (nodes[std::size_t(node)].step < best) {
                best = nodes[std::size_t(node)].step;
                bestLength = q - p;
            }
        }
        if (best == kNoStep) {
            ++p;
            continue;
        }
        out.append(text + copied, p - copied);
        const Step& step = steps[std::size_t(best)];
        out.append(replacements.data() + step.replacementFrom, step.replacementLength);
        p += bestLength;
        copied = p;
    }
    out.append(text + copied, p - copied);
    in.dropFront(p);
}

// Collects consecutive steps into scans as long as conditions (a) to (c) hold.
class ConversionPlanBuilder {
public:
    ConversionPlanBuilder() : rootIndex_(kCharCount, kNoNode), replacementMark_(kCharCount, 0) { reset(); }

    bool empty() const { return scan_->steps.empty(); }

    bool fits(QStringView search) {
        if (closed_) return false;
        if (sharesReplacementChar(search) && meetsReplacement(search)) return false;  // (a)
        // (c): no search side of the scan may start at an offset d > 0 of `search`, whether it
        // ends inside it or runs past its end.
        const qsizetype length = search.size();
        for (qsizetype d = 1; d < length; ++d) {
            int32_t node = 0;
            qsizetype q = d;
            for (; q < length; ++q) {
                node = child(node, search[q].unicode());
                if (node == kNoNode) break;
                if (nodes_[std::size_t(node)].step != kNoStep) return false;
            }
            if (q == length) return false;  // some search side continues search[d..]
        }
        return true;
    }

    void add(QStringView search, QStringView replacement) {
        int32_t node = 0;
        for (QChar c : search) {
            int32_t next = child(node, c.unicode());
            if (next == kNoNode) {
                next = int32_t(nodes_.size());
                nodes_.push_back({});
                nodes_[std::size_t(node)].children.emplace_back(c.unicode(), next);
                if (node == 0) {
                    rootIndex_[c.unicode()] = next;
                    rootChars_.push_back(c.unicode());
                }
            }
            node = next;
        }
        const auto stepNumber = int32_t(scan_->steps.size());
        // Of two equal search sides the earlier takes every occurrence.
        if (nodes_[std::size_t(node)].step == kNoStep) nodes_[std::size_t(node)].step = stepNumber;

        ConversionPlan::Scan::Step step;
        step.replacementFrom = int32_t(scan_->replacements.size());
        step.replacementLength = int32_t(replacement.size());
        step.searchChars = distinctChars(search);
        step.replacementChars = distinctChars(replacement);
        scan_->replacements.insert(scan_->replacements.end(), replacement.utf16(),
                                   replacement.utf16() + replacement.size());
        scan_->steps.push_back(std::move(step));
        for (const QChar c : replacement) replacementMark_[c.unicode()] = generation_;
        if (replacement.isEmpty()) closed_ = true;  // (b)
        scan_->longestSearch = std::max(scan_->longestSearch, search.size());
        scan_->shortestSearch = scan_->shortestSearch == 0 ? search.size() : std::min(scan_->shortestSearch, search.size());
    }

    std::unique_ptr<ConversionPlan::Scan> finish() {
        ConversionPlan::Scan& scan = *scan_;
        scan.nodes.resize(nodes_.size());
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            auto& children = nodes_[i].children;
            std::sort(children.begin(), children.end());
            scan.nodes[i].firstEdge = int32_t(scan.edges.size());
            scan.nodes[i].edgeCount = int32_t(children.size());
            scan.nodes[i].step = nodes_[i].step;
            for (const auto& [ch, node] : children) scan.edges.push_back({ch, node});
        }
        // Children are made after their parents, so one backward sweep fills bestBelow.
        for (std::size_t i = nodes_.size(); i-- > 0;) {
            for (const auto& [ch, node] : nodes_[i].children) {
                const auto& c = scan.nodes[std::size_t(node)];
                scan.nodes[i].bestBelow = std::min({scan.nodes[i].bestBelow, c.step, c.bestBelow});
            }
        }
        const auto& rootChildren = nodes_.front().children;
        scan.singleFirstChar = rootChildren.size() == 1;
        if (!rootChildren.empty()) {
            const char16_t low = rootChildren.front().first;
            const std::size_t span = std::size_t(rootChildren.back().first - low) + 1;
            if (span <= kMaxRootTable) {
                scan.lowChar = low;
                scan.rootTable.assign(span, kNoNode);
                for (const auto& [ch, node] : rootChildren) scan.rootTable[std::size_t(ch - low)] = node;
            }
        }
        makeDense(scan);
        std::unique_ptr<ConversionPlan::Scan> done = std::move(scan_);
        reset();
        return done;
    }

private:
    static void makeDense(ConversionPlan::Scan& scan) {
        std::vector<char16_t> chars;
        for (const auto& edge : scan.edges) chars.push_back(edge.ch);
        std::sort(chars.begin(), chars.end());
        chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
        if (chars.empty() || chars.size() > kMaxClasses) return;
        const std::size_t span = std::size_t(chars.back() - chars.front()) + 1;
        const std::size_t classCount = chars.size() + 1;
        if (scan.nodes.size() * classCount > kMaxMoves) return;
        scan.classLow = chars.front();
        scan.classCount = classCount;
        scan.classOf.assign(span, 0);
        for (std::size_t i = 0; i < chars.size(); ++i) scan.classOf[std::size_t(chars[i] - chars.front())] = uint8_t(i + 1);
        scan.moves.assign(scan.nodes.size() * classCount, kNoNode);
        for (std::size_t node = 0; node < scan.nodes.size(); ++node) {
            const auto& n = scan.nodes[node];
            for (int32_t e = n.firstEdge; e < n.firstEdge + n.edgeCount; ++e) {
                const auto& edge = scan.edges[std::size_t(e)];
                scan.moves[node * classCount + scan.classOf[std::size_t(edge.ch - chars.front())]] = edge.node;
            }
        }
        makeShifts(scan);
    }

    // Horspool's rule for a set of search sides, by the character that ends the window of the
    // shortest length m: none starts at p when that character is not at index m - 1 of any of
    // them, and the next can start only where it sits at its last index below m - 1.
    static void makeShifts(ConversionPlan::Scan& scan) {
        const qsizetype m = scan.shortestSearch;
        if (m < 2 || m > 255) return;
        std::vector<int> depth(scan.nodes.size(), 0);
        std::vector<qsizetype> lastIndex(scan.classCount, -1);
        std::vector<bool> ends(scan.classCount, false);
        for (std::size_t node = 0; node < scan.nodes.size(); ++node) {
            const auto& n = scan.nodes[node];
            for (int32_t e = n.firstEdge; e < n.firstEdge + n.edgeCount; ++e) {
                const auto& edge = scan.edges[std::size_t(e)];
                depth[std::size_t(edge.node)] = depth[node] + 1;
                const std::size_t cls = scan.classAt(edge.ch);
                if (depth[node] < m - 1) lastIndex[cls] = std::max<qsizetype>(lastIndex[cls], depth[node]);
                if (depth[node] == m - 1) ends[cls] = true;
            }
        }
        scan.shift.resize(scan.classCount);
        for (std::size_t cls = 0; cls < scan.classCount; ++cls) {
            scan.shift[cls] = ends[cls] ? 0 : uint8_t(m - 1 - lastIndex[cls]);
        }
    }

    struct BuildNode {
        std::vector<std::pair<char16_t, int32_t>> children;
        int32_t step = kNoStep;
    };

    bool sharesReplacementChar(QStringView search) const {
        return std::any_of(search.begin(), search.end(),
                           [this](QChar c) { return replacementMark_[c.unicode()] == generation_; });
    }

    // True when an occurrence of `search` could take in a character of a replacement of the
    // scan: when the search side lies inside the replacement, holds it, or one of them ends
    // with what the other begins with. Past the work budget of the plan, assumed true.
    bool meetsReplacement(QStringView search) {
        for (const auto& step : scan_->steps) {
            const QStringView r(scan_->replacements.data() + step.replacementFrom, step.replacementLength);
            budget_ -= (search.size() + 1) * (r.size() + 1);
            if (budget_ < 0) return true;
            if (r.isEmpty()) continue;
            if (r.contains(search) || search.contains(r)) return true;
            const qsizetype most = std::min(search.size(), r.size());
            for (qsizetype k = 1; k < most; ++k) {
                if (r.right(k) == search.left(k) || search.right(k) == r.left(k)) return true;
            }
        }
        return false;
    }

    int32_t child(int32_t node, char16_t ch) const {
        if (node == 0) return rootIndex_[ch];
        for (const auto& [c, next] : nodes_[std::size_t(node)].children) {
            if (c == ch) return next;
        }
        return kNoNode;
    }

    void reset() {
        for (char16_t c : rootChars_) rootIndex_[c] = kNoNode;
        rootChars_.clear();
        nodes_.assign(1, BuildNode{});
        scan_ = std::make_unique<ConversionPlan::Scan>();
        closed_ = false;
        ++generation_;
    }

    std::unique_ptr<ConversionPlan::Scan> scan_;
    std::vector<BuildNode> nodes_;
    std::vector<int32_t> rootIndex_;      // the root's children, during the build
    std::vector<char16_t> rootChars_;     // which entries of rootIndex_ are set
    std::vector<uint32_t> replacementMark_;  // == generation_: in a replacement of this scan
    uint32_t generation_ = 0;
    bool closed_ = false;
    // Character comparisons left for (a) beyond the quick test by characters; enough for
    // dictionaries of thousands of pairs, and a bound on the time a pathological one costs.
    qsizetype budget_ = qsizetype(1) << 26;
};

ConversionPlan::ConversionPlan(const QStringList& from, const QStringList& to, int16_t count) {
    const qsizetype last = std::min({qsizetype(count), from.size() - 1, to.size() - 1});
    ConversionPlanBuilder builder;
    for (qsizetype i = 0; i <= last; ++i) {
        const QString& search = from[i];
        if (search.isEmpty()) continue;
        if (!builder.empty() && !builder.fits(search)) scans_.push_back(builder.finish());
        builder.add(search, to[i]);
    }
    if (!builder.empty()) scans_.push_back(builder.finish());
}

ConversionPlan::~ConversionPlan() = default;

std::size_t ConversionPlan::scanCount() const { return scans_.size(); }

namespace {

using ScanList = std::vector<std::unique_ptr<ConversionPlan::Scan>>;
using Scans = std::vector<const ConversionPlan::Scan*>;

// Which characters a text holds. A few characters are looked up with a vectorised search of the
// text; when more are asked for, the text is read once into a table.
class TextHolds {
public:
    explicit TextHolds(QStringView text) : text_(text), state_(kCharCount, kUnknown) {}

    bool operator()(char16_t c) {
        uint8_t& state = state_[c];
        if (state == kUnknown) {
            if (!tableFilled_ && ++lookups_ > kLookups) fillTable();
            if (tableFilled_) return state == kPresent;
            state = text_.indexOf(QChar(c)) >= 0 ? kPresent : kAbsent;
        }
        return state == kPresent;
    }

private:
    static constexpr uint8_t kUnknown = 0, kPresent = 1, kAbsent = 2;
    static constexpr int kLookups = 8;

    void fillTable() {
        for (const char16_t *c = text_.utf16(), *end = c + text_.size(); c != end; ++c) state_[*c] = kPresent;
        tableFilled_ = true;  // from now on kUnknown means absent
    }

    QStringView text_;
    std::vector<uint8_t> state_;
    int lookups_ = 0;
    bool tableFilled_ = false;
};

// The scans that can match anything, in order: a scan is kept when one of its search sides
// has all its characters in what the text can hold at that point (`holds` for the input, and
// the characters of the replacements of the search sides kept so far).
Scans scansThatCanMatch(const std::vector<const ScanList*>& plans, const std::function<bool(char16_t)>& holds) {
    std::vector<uint8_t> added(kCharCount, 0);
    const auto present = [&](char16_t c) { return added[c] != 0 || holds(c); };
    Scans kept;
    std::vector<const ConversionPlan::Scan::Step*> possible;
    for (const auto* scans : plans) {
        for (const auto& scan : *scans) {
            possible.clear();
            for (const auto& step : scan->steps) {
                if (std::all_of(step.searchChars.begin(), step.searchChars.end(), present)) possible.push_back(&step);
            }
            if (possible.empty()) continue;
            kept.push_back(scan.get());
            for (const auto* step : possible) {
                for (char16_t c : step->replacementChars) added[c] = 1;
            }
        }
    }
    return kept;
}

// The input of a run, piece by piece: appends the next piece and tells whether more come.
using PieceSource = std::function<bool(CharBuffer& piece)>;

PieceSource piecesOf(QStringView input) {
    return [input, fed = qsizetype(0)](CharBuffer& piece) mutable {
        const qsizetype length = std::min(kPieceLength, input.size() - fed);
        piece.append(input.utf16() + fed, length);
        fed += length;
        return fed < input.size();
    };
}

// Runs the scans one after another on each piece as it comes; `sink` gets each piece of output.
template <typename Sink>
void streamThrough(const Scans& scans, const PieceSource& source, const Sink& sink) {
    // buffers[k] is the input of scan k; the last one collects the output.
    std::vector<CharBuffer> buffers(scans.size() + 1);
    for (bool more = true; more;) {
        more = source(buffers.front());
        for (std::size_t k = 0; k < scans.size(); ++k) scans[k]->run(buffers[k], !more, buffers[k + 1]);
        if (!buffers.back().empty()) sink(QStringView(buffers.back().data(), buffers.back().size()));
        buffers.back().clear();
    }
}

// Pieces of text on their way from one thread to the next; at most a few wait.
class Channel {
public:
    void put(CharBuffer&& piece, bool last) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return pieces_.size() < kWaiting; });
        pieces_.push_back({std::move(piece), last});
        changed_.notify_all();
    }
    // The next piece; `last` tells whether it is the end of the text.
    CharBuffer take(bool& last) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pieces_.empty(); });
        Piece piece = std::move(pieces_.front());
        pieces_.pop_front();
        changed_.notify_all();
        last = piece.last;
        return std::move(piece.text);
    }

private:
    static constexpr std::size_t kWaiting = 4;
    struct Piece {
        CharBuffer text;
        bool last;
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> pieces_;
};

// The same as streamThrough, with the work spread over threads that hand the text on piece by
// piece: the calling thread reads the source, each of the first worker threads runs one scan,
// the last runs the remaining ones and calls `sink`. Every scan still sees its whole input in
// order, so the result is the same.
template <typename Sink>
void streamInThreads(const Scans& scans, const PieceSource& source, const Sink& sink, std::size_t threads) {
    const std::size_t count = std::min(threads, scans.size());
    std::vector<Scans> parts(count);
    for (std::size_t k = 0; k < scans.size(); ++k) parts[std::min(k, count - 1)].push_back(scans[k]);
    std::vector<Channel> channels(count + 1);  // channel k carries the input of part k
    std::vector<std::thread> workers;
    // The first failure of any thread, raised again in the calling thread once all have ended. A
    // thread that failed goes on taking its input and handing on empty pieces, so that no other
    // thread waits for it for ever.
    std::mutex failureMutex;
    std::exception_ptr failure;
    for (std::size_t part = 0; part < count; ++part) {
        workers.emplace_back([&, part] {
            std::vector<CharBuffer> buffers(parts[part].size() + 1);
            bool failed = false;
            for (bool last = false; !last;) {
                const CharBuffer piece = channels[part].take(last);
                try {
                    if (failed) {
                        if (part + 1 < count) channels[part + 1].put(CharBuffer(), last);
                        continue;
                    }
                    buffers.front().append(piece.data(), piece.size());
                    for (std::size_t k = 0; k < parts[part].size(); ++k) {
                        parts[part][k]->run(buffers[k], last, buffers[k + 1]);
                    }
                    if (part + 1 < count) {
                        channels[part + 1].put(std::exchange(buffers.back(), CharBuffer()), last);
                    } else {
                        if (!buffers.back().empty()) sink(QStringView(buffers.back().data(), buffers.back().size()));
                        buffers.back().clear();
                    }
                } catch (...) {
                    {
                        const std::lock_guard lock(failureMutex);
                        if (!failure) failure = std::current_exception();
                    }
                    if (!failed && part + 1 < count) channels[part + 1].put(CharBuffer(), last);
                    failed = true;
                }
            }
        });
    }
    for (bool more = true; more;) {
        CharBuffer piece;
        more = source(piece);
        channels.front().put(std::move(piece), !more);
    }
    for (std::thread& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
}

void stream(const Scans& scans, const PieceSource& source, const ConversionStream::Sink& sink, std::size_t threads) {
    if (threads > 1 && scans.size() > 1) streamInThreads(scans, source, sink, threads);
    else streamThrough(scans, source, sink);
}

}  // namespace

QString ConversionPlan::convert(const QString& text) const {
    const Scans scans = scansThatCanMatch({&scans_}, TextHolds(text));
    if (scans.empty()) return text;
    QString result;
    result.reserve(text.size());
    qsizetype fed = 0;
    const PieceSource source = [&, pieces = piecesOf(text)](CharBuffer& piece) mutable {
        const qsizetype before = piece.size();
        const bool more = pieces(piece);
        fed += piece.size() - before;
        return more;
    };
    bool grown = false;
    const qsizetype longest = std::max(LongestText, text.size() * LongestGrowth);
    streamThrough(scans, source, [&](QStringView piece) {
        // After the first piece the output grows about as it did so far.
        if (!grown && fed < text.size()) {
            result.reserve(qsizetype(double(piece.size()) / double(fed) * double(text.size()) * 1.05) + 64);
        }
        grown = true;
        if (result.size() + piece.size() > longest) throw std::length_error("conversion result too long");
        result.append(piece);
    });
    return result;
}

void ConversionStream::run(const std::vector<const ConversionPlan*>& plans, QStringView input, const Sink& sink,
                           std::size_t threads) {
    std::vector<const ScanList*> lists;
    for (const ConversionPlan* plan : plans) lists.push_back(&plan->scans_);
    const Scans scans = scansThatCanMatch(lists, TextHolds(input));
    if (scans.empty()) {
        if (!input.isEmpty()) sink(input);
        return;
    }
    stream(scans, piecesOf(input), sink, threads);
}

void ConversionStream::run(const std::vector<const ConversionPlan*>& plans, const Holds& holds, const Source& source,
                           const Sink& sink, std::size_t threads) {
    std::vector<const ScanList*> lists;
    for (const ConversionPlan* plan : plans) lists.push_back(&plan->scans_);
    const Scans scans = scansThatCanMatch(lists, holds);
    const PieceSource pieces = [&](CharBuffer& piece) {
        QString text;
        const bool more = source(text);
        piece.append(QStringView(text).utf16(), text.size());
        return more;
    };
    stream(scans, pieces, sink, threads);
}
