#include "engine/ConversionPlan.h"

#include "engine/ConversionScan.h"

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
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

namespace engine {


namespace {

// The root of a scan looks its characters up in a table when they lie this close together.
constexpr std::size_t kMaxRootTable = 4096;
// A scan whose trie has at most this many positions, over at most 255 characters lying close
// together, gets a table of moves (while the table stays below kMaxMoves entries), as long as
// the tables of the plan's scans take no more than kDenseBytes in all: so a plan costs a
// bounded amount of memory beyond its dictionary's characters, whatever their number.
constexpr std::size_t kMaxDensePositions = std::size_t(1) << 16;
constexpr std::size_t kMaxClasses = 255;
constexpr std::size_t kMaxClassSpan = 4096;
constexpr std::size_t kMaxMoves = std::size_t(1) << 18;
constexpr std::size_t kDenseBytes = std::size_t(1) << 20;
constexpr std::size_t kCharCount = 0x10000;
// A search side longer than this gets a scan of its own, found in one pass by its prefix table;
// the other scans read at most this many characters ahead of each place.
constexpr qsizetype kLongSide = 256;
// Character comparisons a plan may spend on deciding which steps share a scan: enough for
// dictionaries of thousands of pairs and for sides of millions of characters. Past it every
// step gets a scan of its own: the conversion stays exact, only slower.
constexpr qsizetype kPlanBudget = qsizetype(1) << 26;

int32_t checkedLength(qsizetype length) {
    if (length > std::numeric_limits<int32_t>::max()) throwTooLong();
    return int32_t(length);
}

}  // namespace

qsizetype ConversionPlan::longestResult(qsizetype inputLength) {
    if (inputLength > std::numeric_limits<qsizetype>::max() / LongestGrowth) {
        return std::numeric_limits<qsizetype>::max();
    }
    return std::max(LongestText, inputLength * LongestGrowth);
}

// Collects consecutive steps into scans as long as conditions (a) to (c) hold, building the
// scan's trie as it goes.
class ConversionPlanBuilder {
public:
    ConversionPlanBuilder(qsizetype& budget, std::size_t& denseBytes)
        : rootIndex_(kCharCount, kNoNode),
          replacementMark_(kCharCount, 0),
          charMark_(kCharCount, 0),
          budget_(budget),
          denseBytes_(denseBytes) {
        reset();
    }

    bool empty() const { return scan_->steps.empty(); }

    bool fits(QStringView search) {
        if (closed_ || search.size() > kLongSide) return false;  // (b), and long sides stay alone
        if (sharesReplacementChar(search) && meetsReplacement(search)) return false;  // (a)
        // (c): no search side of the scan may start at an offset d > 0 of `search`, whether it
        // ends inside it or runs past its end.
        for (qsizetype d = 1; d < search.size(); ++d) {
            if (!clearAt(search, d)) return false;
        }
        return true;
    }

    void add(QStringView search, QStringView replacement) {
        const int32_t node = insert(search);
        const auto stepNumber = int32_t(scan_->steps.size());
        // Of two equal search sides the earlier takes every occurrence.
        if (nodes_[std::size_t(node)].step == kNoStep) nodes_[std::size_t(node)].step = stepNumber;

        ConversionPlan::Scan::Step step;
        step.replacement = replacement.utf16();
        step.replacementLength = checkedLength(replacement.size());
        step.charsFrom = checkedLength(qsizetype(scan_->stepChars.size()));
        step.searchCharCount = appendDistinct(search);
        step.replacementCharCount = appendDistinct(replacement);
        scan_->steps.push_back(step);
        for (const QChar c : replacement) replacementMark_[c.unicode()] = generation_;
        if (replacement.isEmpty() || search.size() > kLongSide) closed_ = true;  // (b), and long sides stay alone
        scan_->longestSearch = std::max(scan_->longestSearch, search.size());
        scan_->shortestSearch =
            scan_->shortestSearch == 0 ? search.size() : std::min(scan_->shortestSearch, search.size());
    }

    std::unique_ptr<ConversionPlan::Scan> finish() {
        ConversionPlan::Scan& scan = *scan_;
        layOut(scan);
        makeRootTable(scan);
        if (scan.longestSearch > kLongSide) makePrefixTable(scan);
        else makeDense(scan, denseBytes_);
        std::unique_ptr<ConversionPlan::Scan> done = std::move(scan_);
        reset();
        return done;
    }

private:
    struct BuildNode {
        int32_t parentEdge = kNoNode;
        int32_t step = kNoStep;
    };
    struct BuildEdge {
        const char16_t* label;
        int32_t length;
        int32_t parent;
        int32_t child;
    };

    int32_t child(int32_t node, char16_t ch) const {
        if (node == 0) return rootIndex_[ch];
        const auto found = children_.find(key(node, ch));
        return found == children_.end() ? kNoNode : found->second;
    }

    static uint64_t key(int32_t node, char16_t ch) { return (uint64_t(uint32_t(node)) << 16) | ch; }

    int32_t addNode() {
        nodes_.push_back({});
        return checkedLength(qsizetype(nodes_.size()) - 1);
    }

    int32_t addEdge(int32_t parent, int32_t childNode, const char16_t* label, int32_t length) {
        const int32_t e = checkedLength(qsizetype(edges_.size()));
        edges_.push_back({label, length, parent, childNode});
        nodes_[std::size_t(childNode)].parentEdge = e;
        if (parent == 0) {
            rootIndex_[label[0]] = e;
            rootChars_.push_back(label[0]);
        } else {
            children_[key(parent, label[0])] = e;
        }
        return e;
    }

    // Cuts edge e after its first `at` characters; returns the node made there.
    int32_t split(int32_t e, int32_t at) {
        const int32_t middle = addNode();
        const BuildEdge whole = edges_[std::size_t(e)];
        addEdge(middle, whole.child, whole.label + at, whole.length - at);
        edges_[std::size_t(e)].length = at;
        edges_[std::size_t(e)].child = middle;
        nodes_[std::size_t(middle)].parentEdge = e;
        return middle;
    }

    // The node of `search`, made when it is not there yet.
    int32_t insert(QStringView search) {
        const char16_t* s = search.utf16();
        const qsizetype length = search.size();
        int32_t node = 0;
        qsizetype q = 0;
        while (q < length) {
            const int32_t e = child(node, s[q]);
            if (e == kNoNode) {
                const int32_t leaf = addNode();
                addEdge(node, leaf, s + q, checkedLength(length - q));
                return leaf;
            }
            const BuildEdge edge = edges_[std::size_t(e)];
            int32_t same = 1;
            while (same < edge.length && q + same < length && edge.label[same] == s[q + same]) ++same;
            q += same;
            node = same < edge.length ? split(e, same) : edge.child;
        }
        return node;
    }

    // (c) at offset d: false when a search side of the scan starts at search[d] and ends inside
    // `search` or runs past its end. Past the work budget, false.
    bool clearAt(QStringView search, qsizetype d) {
        const char16_t* s = search.utf16();
        const qsizetype length = search.size();
        int32_t node = 0;
        qsizetype q = d;
        while (q < length) {
            if (--budget_ < 0) return false;
            const int32_t e = child(node, s[q]);
            if (e == kNoNode) return true;
            const BuildEdge& edge = edges_[std::size_t(e)];
            ++q;
            for (int32_t k = 1; k < edge.length; ++k, ++q) {
                if (q == length) return false;  // search[d..] ends inside the trie
                if (--budget_ < 0) return false;
                if (edge.label[k] != s[q]) return true;
            }
            node = edge.child;
            if (nodes_[std::size_t(node)].step != kNoStep) return false;
        }
        return false;  // search[d..] leads to a node of the trie
    }

    bool sharesReplacementChar(QStringView search) const {
        return std::any_of(search.begin(), search.end(),
                           [this](QChar c) { return replacementMark_[c.unicode()] == generation_; });
    }

    // True when an occurrence of `search` could take in a character of a replacement of the
    // scan: when the search side lies inside the replacement, holds it, or one of them ends
    // with what the other begins with. Past the work budget, assumed true.
    bool meetsReplacement(QStringView search) {
        for (const auto& step : scan_->steps) {
            const QStringView r(step.replacement, step.replacementLength);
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

    // Appends the distinct characters of `s` to the scan's step characters; returns how many.
    int32_t appendDistinct(QStringView s) {
        if (++charGeneration_ == 0) {
            std::fill(charMark_.begin(), charMark_.end(), 0);
            charGeneration_ = 1;
        }
        int32_t count = 0;
        for (const QChar c : s) {
            uint32_t& mark = charMark_[c.unicode()];
            if (mark == charGeneration_) continue;
            mark = charGeneration_;
            scan_->stepChars.push_back(c.unicode());
            ++count;
        }
        return count;
    }

    // The nodes in breadth-first order with each node's edges together, sorted by their first
    // character; the positions inside the edges; the earliest step below each node.
    void layOut(ConversionPlan::Scan& scan) {
        std::vector<int32_t> edgesFrom(nodes_.size() + 1, 0);  // build edges grouped by parent
        for (const BuildEdge& e : edges_) ++edgesFrom[std::size_t(e.parent) + 1];
        for (std::size_t i = 1; i < edgesFrom.size(); ++i) edgesFrom[i] += edgesFrom[i - 1];
        std::vector<int32_t> grouped(edges_.size());
        {
            std::vector<int32_t> at(edgesFrom.begin(), edgesFrom.end() - 1);
            for (std::size_t e = 0; e < edges_.size(); ++e) {
                grouped[std::size_t(at[std::size_t(edges_[e].parent)]++)] = int32_t(e);
            }
        }
        std::vector<int32_t> newIndex(nodes_.size(), kNoNode);
        std::vector<int32_t> order{0};
        newIndex[0] = 0;
        scan.nodes.assign(nodes_.size(), {});
        scan.edges.clear();
        scan.edges.reserve(edges_.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const int32_t old = order[i];
            auto first = grouped.begin() + edgesFrom[std::size_t(old)];
            auto last = grouped.begin() + edgesFrom[std::size_t(old) + 1];
            std::sort(first, last, [this](int32_t a, int32_t b) {
                return edges_[std::size_t(a)].label[0] < edges_[std::size_t(b)].label[0];
            });
            ConversionPlan::Scan::Node& node = scan.nodes[i];
            node.step = nodes_[std::size_t(old)].step;
            node.firstEdge = int32_t(scan.edges.size());
            node.edgeCount = int32_t(last - first);
            for (auto e = first; e != last; ++e) {
                const BuildEdge& edge = edges_[std::size_t(*e)];
                const auto childIndex = int32_t(order.size());
                newIndex[std::size_t(edge.child)] = childIndex;
                order.push_back(edge.child);
                ConversionPlan::Scan::Edge laid;
                laid.label = edge.label;
                laid.length = edge.length;
                laid.parent = int32_t(i);
                laid.node = childIndex;
                scan.edges.push_back(laid);
            }
        }
        uint64_t next = scan.nodes.size();
        scan.nodes.front().bestOnPath = scan.nodes.front().step;
        // Edges come grouped by their parents in breadth-first order, so a parent is done
        // before its children.
        for (std::size_t e = 0; e < scan.edges.size(); ++e) {
            auto& edge = scan.edges[e];
            const auto& parent = scan.nodes[std::size_t(edge.parent)];
            auto& child = scan.nodes[std::size_t(edge.node)];
            child.parentEdge = int32_t(e);
            child.depth = checkedLength(qsizetype(parent.depth) + edge.length);
            child.bestOnPath = std::min(parent.bestOnPath, child.step);
            child.bestLength = child.step < parent.bestOnPath ? child.depth : parent.bestLength;
            edge.firstPosition = uint32_t(next);
            next += uint64_t(edge.length - 1);
            if (next > std::numeric_limits<uint32_t>::max()) throwTooLong();
        }
        scan.positionCount = uint32_t(next);
        // Children come after their parents, so one backward sweep fills bestBelow.
        for (std::size_t i = scan.nodes.size(); i-- > 0;) {
            auto& node = scan.nodes[i];
            for (int32_t e = node.firstEdge; e < node.firstEdge + node.edgeCount; ++e) {
                auto& edge = scan.edges[std::size_t(e)];
                const auto& below = scan.nodes[std::size_t(edge.node)];
                edge.subtreeBest = std::min(below.step, below.bestBelow);
                node.bestBelow = std::min(node.bestBelow, edge.subtreeBest);
            }
        }
        nodes_.clear();
        edges_.clear();
    }

    static void makeRootTable(ConversionPlan::Scan& scan) {
        const auto& root = scan.nodes.front();
        scan.singleFirstChar = root.edgeCount == 1;
        if (root.edgeCount == 0) return;
        const char16_t low = scan.edges[std::size_t(root.firstEdge)].label[0];
        const char16_t high = scan.edges[std::size_t(root.firstEdge + root.edgeCount - 1)].label[0];
        const std::size_t span = std::size_t(high - low) + 1;
        if (span > kMaxRootTable) return;
        scan.lowChar = low;
        scan.rootTable.assign(span, kNoNode);
        for (int32_t e = root.firstEdge; e < root.firstEdge + root.edgeCount; ++e) {
            scan.rootTable[std::size_t(scan.edges[std::size_t(e)].label[0] - low)] = e;
        }
    }

    static void makePrefixTable(ConversionPlan::Scan& scan) {
        const auto& edge = scan.edges.front();
        scan.prefixTable.assign(std::size_t(edge.length), 0);
        for (int32_t i = 1, k = 0; i < edge.length; ++i) {
            while (k > 0 && edge.label[i] != edge.label[k]) k = scan.prefixTable[std::size_t(k - 1)];
            if (edge.label[i] == edge.label[k]) ++k;
            scan.prefixTable[std::size_t(i)] = k;
        }
    }

    // The table of moves over all positions, for a small trie over few characters, while the
    // plan's tables stay within `denseBytes`.
    static void makeDense(ConversionPlan::Scan& scan, std::size_t& denseBytes) {
        if (scan.positionCount > kMaxDensePositions) return;
        std::vector<char16_t> chars;
        for (const auto& edge : scan.edges) chars.insert(chars.end(), edge.label, edge.label + edge.length);
        std::sort(chars.begin(), chars.end());
        chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
        if (chars.empty() || chars.size() > kMaxClasses) return;
        const std::size_t span = std::size_t(chars.back() - chars.front()) + 1;
        const std::size_t classCount = chars.size() + 1;
        const std::size_t moves = std::size_t(scan.positionCount) * classCount;
        const std::size_t bytes =
            moves * sizeof(int32_t) + scan.positionCount * sizeof(ConversionPlan::Scan::DenseEntry) + span;
        if (span > kMaxClassSpan || moves > kMaxMoves || bytes > denseBytes) return;
        denseBytes -= bytes;
        scan.classLow = chars.front();
        scan.classCount = classCount;
        scan.classOf.assign(span, 0);
        for (std::size_t i = 0; i < chars.size(); ++i) {
            scan.classOf[std::size_t(chars[i] - chars.front())] = uint8_t(i + 1);
        }
        scan.moves.assign(std::size_t(scan.positionCount) * classCount, kNoNode);
        scan.dense.assign(scan.positionCount, {kNoStep, kNoStep});
        for (std::size_t node = 0; node < scan.nodes.size(); ++node) {
            scan.dense[node] = {scan.nodes[node].step, scan.nodes[node].bestBelow};
        }
        for (const auto& edge : scan.edges) {
            uint32_t from = uint32_t(edge.parent);
            for (int32_t k = 0; k < edge.length; ++k) {
                const uint32_t to = k + 1 == edge.length ? uint32_t(edge.node) : edge.firstPosition + uint32_t(k);
                if (k + 1 < edge.length) scan.dense[to] = {kNoStep, edge.subtreeBest};
                scan.moves[std::size_t(from) * classCount + scan.classAt(edge.label[k])] = int32_t(to);
                from = to;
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
        std::vector<qsizetype> depth(scan.nodes.size(), 0);
        std::vector<qsizetype> lastIndex(scan.classCount, -1);
        std::vector<bool> ends(scan.classCount, false);
        for (const auto& edge : scan.edges) {
            const qsizetype start = depth[std::size_t(edge.parent)];
            depth[std::size_t(edge.node)] = start + edge.length;
            for (int32_t k = 0; k < edge.length && start + k <= m - 1; ++k) {
                const std::size_t cls = scan.classAt(edge.label[k]);
                if (start + k < m - 1) lastIndex[cls] = std::max<qsizetype>(lastIndex[cls], start + k);
                else ends[cls] = true;
            }
        }
        scan.shift.resize(scan.classCount);
        for (std::size_t cls = 0; cls < scan.classCount; ++cls) {
            scan.shift[cls] = ends[cls] ? 0 : uint8_t(m - 1 - lastIndex[cls]);
        }
    }

    void reset() {
        for (char16_t c : rootChars_) rootIndex_[c] = kNoNode;
        rootChars_.clear();
        // A big table of buckets is dropped, not cleared, so that many small scans after a big
        // one cost nothing extra.
        if (children_.bucket_count() > 1024) children_ = {};
        else children_.clear();
        nodes_.assign(1, BuildNode{});
        edges_.clear();
        scan_ = std::make_unique<ConversionPlan::Scan>();
        closed_ = false;
        ++generation_;
    }

    std::unique_ptr<ConversionPlan::Scan> scan_;
    std::vector<BuildNode> nodes_;
    std::vector<BuildEdge> edges_;
    std::vector<int32_t> rootIndex_;   // the root's edges, by first character
    std::vector<char16_t> rootChars_;  // which entries of rootIndex_ are set
    std::unordered_map<uint64_t, int32_t> children_;  // the other nodes' edges, by node and first character
    std::vector<uint32_t> replacementMark_;  // == generation_: in a replacement of this scan
    uint32_t generation_ = 0;
    std::vector<uint32_t> charMark_;  // == charGeneration_: seen in the side being added
    uint32_t charGeneration_ = 0;
    bool closed_ = false;
    qsizetype& budget_;
    std::size_t& denseBytes_;
};

ConversionPlan::ConversionPlan(const QStringList& from, const QStringList& to, int16_t count) : from_(from), to_(to) {
    const qsizetype last = std::min({qsizetype(count), from_.size() - 1, to_.size() - 1});
    qsizetype budget = kPlanBudget;
    std::size_t denseBytes = kDenseBytes;
    ConversionPlanBuilder builder(budget, denseBytes);
    for (qsizetype i = 0; i <= last; ++i) {
        const QString& search = from_[i];
        // An empty search side does nothing, and so does a step that puts back what it takes.
        if (search.isEmpty() || search == to_[i]) continue;
        if (!builder.empty() && !builder.fits(search)) scans_.push_back(builder.finish());
        builder.add(search, to_[i]);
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
    const auto present = [&](QChar c) { return added[c.unicode()] != 0 || holds(c.unicode()); };
    Scans kept;
    std::vector<const ConversionPlan::Scan::Step*> possible;
    for (const auto* scans : plans) {
        for (const auto& scan : *scans) {
            possible.clear();
            for (const auto& step : scan->steps) {
                const QStringView chars = scan->searchCharsOf(step);
                if (std::all_of(chars.begin(), chars.end(), present)) possible.push_back(&step);
            }
            if (possible.empty()) continue;
            kept.push_back(scan.get());
            for (const auto* step : possible) {
                for (const QChar c : scan->replacementCharsOf(*step)) added[c.unicode()] = 1;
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

std::vector<CharBuffer> buffersWithLimit(std::size_t count, qsizetype limit) {
    std::vector<CharBuffer> buffers;
    buffers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) buffers.emplace_back(limit);
    return buffers;
}

// Runs the scans one after another on each piece as it comes; `sink` gets each piece of output.
template <typename Sink>
void streamThrough(const Scans& scans, const PieceSource& source, const Sink& sink, qsizetype limit) {
    // buffers[k] is the input of scan k; the last one collects the output.
    std::vector<CharBuffer> buffers = buffersWithLimit(scans.size() + 1, limit);
    std::vector<uint32_t> waiting(scans.size(), 0);
    for (bool more = true; more;) {
        more = source(buffers.front());
        for (std::size_t k = 0; k < scans.size(); ++k) {
            waiting[k] = scans[k]->run(buffers[k], waiting[k], !more, buffers[k + 1]);
        }
        if (!buffers.back().empty()) sink(buffers.back().view());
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
void streamInThreads(const Scans& scans, const PieceSource& source, const Sink& sink, std::size_t threads,
                     qsizetype limit) {
    const std::size_t count = std::min(threads, scans.size());
    std::vector<Scans> parts(count);
    for (std::size_t k = 0; k < scans.size(); ++k) parts[std::min(k, count - 1)].push_back(scans[k]);
    std::vector<Channel> channels(count + 1);  // channel k carries the input of part k
    std::vector<std::thread> workers;
    workers.reserve(count);
    // The first failure of any thread, raised again in the calling thread once all have ended. A
    // thread that failed goes on taking its input and handing on empty pieces, so that no other
    // thread waits for it for ever.
    std::mutex failureMutex;
    std::exception_ptr failure;
    // The workers started, once the text ends: each one ends with it.
    const auto endWorkers = [&] {
        channels.front().put(CharBuffer(), true);
        for (std::thread& worker : workers) worker.join();
    };
    try {
        for (std::size_t part = 0; part < count; ++part) {
            workers.emplace_back([&, part] {
                std::vector<CharBuffer> buffers = buffersWithLimit(parts[part].size() + 1, limit);
                std::vector<uint32_t> waiting(parts[part].size(), 0);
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
                            waiting[k] = parts[part][k]->run(buffers[k], waiting[k], last, buffers[k + 1]);
                        }
                        if (part + 1 < count) {
                            channels[part + 1].put(std::exchange(buffers.back(), CharBuffer(limit)), last);
                        } else {
                            if (!buffers.back().empty()) sink(buffers.back().view());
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
    } catch (const std::system_error&) {
        // A thread could not be started (memory ran short): the text has not been read yet, so
        // those started end on an empty text, handing nothing to the sink, and this thread runs
        // the whole pass by itself.
        endWorkers();
        streamThrough(scans, source, sink, limit);
        return;
    }
    try {
        for (bool more = true; more;) {
            CharBuffer piece(limit);
            more = source(piece);
            channels.front().put(std::move(piece), !more);
        }
    } catch (...) {
        // Reading the source failed: the workers still end before the failure goes on.
        endWorkers();
        throw;
    }
    for (std::thread& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
}

void stream(const Scans& scans, const PieceSource& source, const ConversionStream::Sink& sink, std::size_t threads,
            qsizetype limit) {
    if (threads > 1 && scans.size() > 1) streamInThreads(scans, source, sink, threads, limit);
    else streamThrough(scans, source, sink, limit);
}

std::vector<const ScanList*> scanListsOf(const std::vector<const ConversionPlan*>& plans) {
    std::vector<const ScanList*> lists;
    lists.reserve(plans.size());
    for (const ConversionPlan* plan : plans) lists.push_back(&plan->scans());
    return lists;
}

}  // namespace

QString ConversionPlan::convert(const QString& text) const {
    const Scans scans = scansThatCanMatch({&scans_}, TextHolds(text));
    if (scans.empty()) return text;
    const qsizetype longest = longestResult(text.size());
    QString result;
    result.reserve(std::min(text.size(), longest));
    qsizetype fed = 0;
    const PieceSource source = [&, pieces = piecesOf(text)](CharBuffer& piece) mutable {
        const qsizetype before = piece.size();
        const bool more = pieces(piece);
        fed += piece.size() - before;
        return more;
    };
    bool grown = false;
    streamThrough(
        scans, source,
        [&](QStringView piece) {
            if (piece.size() > longest - result.size()) throwTooLong();
            // After the first piece the output grows about as it did so far; never reserved
            // past the longest result allowed.
            if (!grown && fed < text.size()) {
                const double expected = double(piece.size()) / double(fed) * double(text.size()) * 1.05 + 64;
                result.reserve(qsizetype(std::min(expected, double(longest))));
            }
            grown = true;
            result.append(piece);
        },
        longest);
    return result;
}

void ConversionStream::run(const std::vector<const ConversionPlan*>& plans, QStringView input, const Sink& sink,
                           std::size_t threads) {
    const Scans scans = scansThatCanMatch(scanListsOf(plans), TextHolds(input));
    if (scans.empty()) {
        if (!input.isEmpty()) sink(input);
        return;
    }
    stream(scans, piecesOf(input), sink, threads, ConversionPlan::LongestText);
}

void ConversionStream::run(const std::vector<const ConversionPlan*>& plans, const Holds& holds, const Source& source,
                           const Sink& sink, std::size_t threads) {
    runWithLimit(plans, holds, source, sink, threads, ConversionPlan::LongestText);
}

void ConversionStream::runWithLimit(const std::vector<const ConversionPlan*>& plans, const Holds& holds,
                                    const Source& source, const Sink& sink, std::size_t threads, qsizetype limit) {
    const Scans scans = scansThatCanMatch(scanListsOf(plans), holds);
    const PieceSource pieces = [&](CharBuffer& piece) {
        QString text;
        const bool more = source(text);
        piece.append(QStringView(text).utf16(), text.size());
        return more;
    };
    stream(scans, pieces, sink, threads, limit);
}

}  // namespace engine
