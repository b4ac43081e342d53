#include "engine/ConversionChain.h"

#include "engine/ConversionScan.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

using Scan = ConversionPlan::Scan;

namespace {
// The input is fed to the chain in pieces of this size, so that after the automaton has had to
// leave a piece to the scans it tries again soon.
constexpr qsizetype kFeedLength = qsizetype(1) << 16;
}  // namespace


// States where a scan waits deeper than this inside its trie are left to the scans: they are
// many and each costs as much to work out as it is deep.
constexpr qsizetype kMaxDepth = 256;

namespace {

// What the automaton may grow to: states, moves (a state has one per class of characters) and
// characters of output kept for the moves. Beyond, the scans do the work.
constexpr std::size_t kMaxStates = std::size_t(1) << 16;
constexpr std::size_t kMaxMoves = std::size_t(1) << 20;
constexpr std::size_t kMaxOutput = std::size_t(1) << 22;
// The states that keep moves on tokens (each a table of ConversionChain::kTokenCount moves).
constexpr std::size_t kMaxTokenStates = 256;
// A move that gives more than this many characters is not kept.
constexpr qsizetype kMaxMoveOutput = qsizetype(1) << 14;
}  // namespace

// Runs the scans of a chain from a state: what the chain does, by definition. It holds what
// each scan has still to read, so that a scan waiting deep inside a long search side goes on
// from where it waits when more text comes.
class ScanRunner {
public:
    ScanRunner(const std::vector<const Scan*>& scans, qsizetype limit)
        : scans_(scans), buffers_(scans.size()), state_(scans.size(), 0) {
        for (CharBuffer& buffer : buffers_) buffer.setLimit(limit);
    }

    void load(const ConversionChain::State& state) {
        state_ = state;
        for (std::size_t k = 0; k < scans_.size(); ++k) {
            buffers_[k].clear();
            scans_[k]->appendPath(state[k], buffers_[k]);
        }
    }

    // Converts `piece` (the end of the input when atEnd), appending to `out`.
    void feed(QStringView piece, bool atEnd, CharBuffer& out) {
        if (scans_.empty()) {
            out.append(piece);
            return;
        }
        qsizetype fed = 0;
        do {
            const qsizetype length = std::min(kPieceLength, piece.size() - fed);
            buffers_.front().append(piece.utf16() + fed, length);
            fed += length;
            const bool last = atEnd && fed == piece.size();
            for (std::size_t k = 0; k < scans_.size(); ++k) {
                CharBuffer& to = k + 1 < scans_.size() ? buffers_[k + 1] : out;
                state_[k] = scans_[k]->run(buffers_[k], state_[k], last, to);
            }
        } while (fed < piece.size());
    }

    const ConversionChain::State& state() const { return state_; }

    // How many characters the scan that waits deepest holds.
    qsizetype deepest() const {
        qsizetype most = 0;
        for (const CharBuffer& waiting : buffers_) most = std::max(most, waiting.size());
        return most;
    }

private:
    const std::vector<const Scan*>& scans_;
    std::vector<CharBuffer> buffers_;  // buffers_[k]: what scan k has still to read
    ConversionChain::State state_;     // where each scan waits
};

// The chain as one automaton, learnt as texts go through it (see ConversionChain).
class ChainAutomaton {
public:
    explicit ChainAutomaton(const std::vector<const Scan*>& scans)
        : scans_(scans), classOf_(0x10000, 0), scratch_(std::numeric_limits<qsizetype>::max()),
          tokenOutput_(std::numeric_limits<qsizetype>::max()) {
        // One class per character of any search side; class 0 for all others, which every scan
        // passes on as they are once what waits is decided. Column 0 of a state holds its end.
        for (const Scan* scan : scans) {
            for (const auto& edge : scan->edges) {
                for (int32_t k = 0; k < edge.length; ++k) {
                    uint16_t& cls = classOf_[edge.label[k]];
                    if (cls == 0) cls = uint16_t(++classCount_);
                }
            }
        }
        ++classCount_;
        intern(ConversionChain::State(scans.size(), 0));  // state 0
    }

    // Converts `piece` from `state` as far as it can; returns how many characters it took.
    qsizetype run(ConversionChain::State& state, QStringView piece, CharBuffer& out, qsizetype limit) {
        int32_t s = intern(state);
        if (s < 0) return 0;
        const qsizetype i = runFrom(s, piece, out, limit);
        state.assign(tuple(s), tuple(s) + scans_.size());
        return i;
    }

    // The same for tokens (see ConversionChain::TokenText); returns how many it took. The move of a
    // state on a token is that of the token's text, kept for the states met between tokens.
    qsizetype runTokens(ConversionChain::State& state, const uint16_t* tokens, qsizetype count,
                        const ConversionChain::TokenText& textOf, CharBuffer& out, qsizetype limit) {
        int32_t s = intern(state);
        if (s < 0) return 0;
        qsizetype i = 0;
        for (; i < count; ++i) {
            const int32_t* moves = tokenMovesOf(s);
            int32_t move = moves ? moves[tokens[i]] : kUnknown;
            if (move == kUnknown && (move = learnToken(s, tokens[i], textOf, limit)) == kUnknown) break;
            const Move& m = tokenMoveList_[std::size_t(move)];
            out.append(output_.data() + m.from, m.length);
            s = m.next;
        }
        state.assign(tuple(s), tuple(s) + scans_.size());
        return i;
    }

    // Ends the input from `state`; false when it cannot.
    bool finish(ConversionChain::State& state, CharBuffer& out, qsizetype limit) {
        const int32_t s = intern(state);
        if (s < 0) return false;
        if (s != 0) {
            if (moves_[std::size_t(s) * classCount_].next == kUnknown && !learnEnd(s, limit)) return false;
            const Move& end = moves_[std::size_t(s) * classCount_];
            out.append(output_.data() + end.from, end.length);
        }
        std::fill(state.begin(), state.end(), 0);
        return true;
    }

    std::size_t stateCount() const { return tuples_.size() / scans_.size(); }

private:
    static constexpr int32_t kUnknown = -1;
    struct Move {
        int32_t next = kUnknown;
        uint32_t from = 0;  // the output, in output_
        uint32_t length = 0;
    };

    // Converts `piece` from state s as far as it can, moving s on; returns how many characters it took.
    qsizetype runFrom(int32_t& s, QStringView piece, CharBuffer& out, qsizetype limit) {
        const char16_t* text = piece.utf16();
        const qsizetype n = piece.size();
        qsizetype i = 0;
        while (i < n) {
            const uint16_t cls = classOf_[text[i]];
            if (cls == 0) {
                if (s != 0) {
                    if (moves_[std::size_t(s) * classCount_].next == kUnknown && !learnEnd(s, limit)) break;
                    const Move& end = moves_[std::size_t(s) * classCount_];
                    out.append(output_.data() + end.from, end.length);
                    s = 0;
                }
                qsizetype j = i + 1;
                while (j < n && classOf_[text[j]] == 0) ++j;
                out.append(text + i, j - i);
                i = j;
                continue;
            }
            const std::size_t at = std::size_t(s) * classCount_ + cls;
            if (moves_[at].next == kUnknown && !learn(s, cls, text[i], limit)) break;
            const Move& move = moves_[at];
            out.append(output_.data() + move.from, move.length);
            s = move.next;
            ++i;
        }
        return i;
    }

    const uint32_t* tuple(int32_t s) const { return tuples_.data() + std::size_t(s) * scans_.size(); }

    static std::string keyOf(const ConversionChain::State& state) {
        return std::string(reinterpret_cast<const char*>(state.data()), state.size() * sizeof(uint32_t));
    }

    // The number of a state, made when it is new and there is room; else -1.
    int32_t intern(const ConversionChain::State& state) {
        std::string key = keyOf(state);
        if (const auto found = index_.find(key); found != index_.end()) return found->second;
        const std::size_t count = tuples_.size() / scans_.size();
        if (count >= kMaxStates || (count + 1) * classCount_ > kMaxMoves) return -1;
        moves_.resize((count + 1) * classCount_);
        tuples_.insert(tuples_.end(), state.begin(), state.end());
        index_.emplace(std::move(key), int32_t(count));
        return int32_t(count);
    }

    // Works out and keeps the move of state s on character ch of class cls.
    bool learn(int32_t s, uint16_t cls, char16_t ch, qsizetype limit) {
        return keep(s, cls, QStringView(&ch, 1), false, limit);
    }
    bool learnEnd(int32_t s, qsizetype limit) { return keep(s, 0, QStringView(), true, limit); }

    bool keep(int32_t s, uint16_t cls, QStringView input, bool atEnd, qsizetype limit) {
        ScanRunner runner(scans_, limit);
        runner.load(ConversionChain::State(tuple(s), tuple(s) + scans_.size()));
        scratch_.clear();
        scratch_.setLimit(limit);
        runner.feed(input, atEnd, scratch_);
        if (runner.deepest() > kMaxDepth) return false;
        if (scratch_.size() > kMaxMoveOutput || output_.size() + std::size_t(scratch_.size()) > kMaxOutput) {
            return false;
        }
        const int32_t to = intern(runner.state());
        if (to < 0) return false;
        const auto from = uint32_t(output_.size());
        output_.insert(output_.end(), scratch_.data(), scratch_.data() + scratch_.size());
        moves_[std::size_t(s) * classCount_ + cls] = {to, from, uint32_t(scratch_.size())};
        return true;
    }

    // The token moves of state s, nullptr when it has none yet.
    const int32_t* tokenMovesOf(int32_t s) const {
        return std::size_t(s) < tokenMoves_.size() ? tokenMoves_[std::size_t(s)].get() : nullptr;
    }

    // Works out and keeps the move of state s on a token; its number in tokenMoveList_, else kUnknown.
    int32_t learnToken(int32_t s, uint16_t token, const ConversionChain::TokenText& textOf, qsizetype limit) {
        if (std::size_t(s) >= kMaxTokenStates) return kUnknown;
        tokenText_.clear();
        textOf(token, tokenText_);
        tokenOutput_.clear();
        tokenOutput_.setLimit(limit);
        int32_t to = s;
        if (runFrom(to, tokenText_, tokenOutput_, limit) != tokenText_.size()) return kUnknown;
        if (tokenOutput_.size() > kMaxMoveOutput || output_.size() + std::size_t(tokenOutput_.size()) > kMaxOutput) {
            return kUnknown;
        }
        if (tokenMoves_.size() <= std::size_t(s)) tokenMoves_.resize(std::size_t(s) + 1);
        std::unique_ptr<int32_t[]>& moves = tokenMoves_[std::size_t(s)];
        if (!moves) {
            moves = std::make_unique<int32_t[]>(ConversionChain::kTokenCount);
            std::fill_n(moves.get(), ConversionChain::kTokenCount, kUnknown);
        }
        const auto from = uint32_t(output_.size());
        output_.insert(output_.end(), tokenOutput_.data(), tokenOutput_.data() + tokenOutput_.size());
        moves[token] = int32_t(tokenMoveList_.size());
        tokenMoveList_.push_back({to, from, uint32_t(tokenOutput_.size())});
        return moves[token];
    }

    const std::vector<const Scan*>& scans_;
    std::vector<uint16_t> classOf_;
    std::size_t classCount_ = 0;
    std::vector<uint32_t> tuples_;  // the states, one after another
    std::unordered_map<std::string, int32_t> index_;
    std::vector<Move> moves_;       // classCount_ per state
    std::vector<char16_t> output_;  // what the moves give
    CharBuffer scratch_;
    // Per state, the number in tokenMoveList_ of its move on each token (kUnknown until learnt).
    std::vector<std::unique_ptr<int32_t[]>> tokenMoves_;
    std::vector<Move> tokenMoveList_;
    QString tokenText_;
    CharBuffer tokenOutput_;  // what a token gives while it is learnt (learning its characters uses scratch_)
};


namespace {

std::vector<const Scan*> scansOf(const std::vector<std::shared_ptr<const ConversionPlan>>& plans) {
    std::vector<const Scan*> scans;
    for (const auto& plan : plans) {
        for (const auto& scan : plan->scans()) scans.push_back(scan.get());
    }
    return scans;
}

}  // namespace

ConversionChain::ConversionChain(std::vector<std::shared_ptr<const ConversionPlan>> plans, Automaton automaton)
    : plans_(std::move(plans)), scans_(scansOf(plans_)), automatonUse_(automaton) {
    if (usesAutomaton()) automaton_ = std::make_unique<ChainAutomaton>(scans_);
}

ConversionChain::~ConversionChain() = default;

std::shared_ptr<ConversionChain> ConversionChain::of(std::vector<std::shared_ptr<const ConversionPlan>> plans) {
    static std::mutex mutex;
    static std::vector<std::shared_ptr<ConversionChain>> kept;  // latest first
    constexpr std::size_t kKept = 4;
    const std::lock_guard lock(mutex);
    // A chain whose plans nobody else holds any more (their engine has dropped them) is let go
    // with its memory.
    std::erase_if(kept, [](const auto& chain) {
        return std::any_of(chain->plans_.begin(), chain->plans_.end(), [&](const auto& plan) {
            return plan.use_count() == 1 && chain.use_count() == 1;
        });
    });
    const auto same = std::find_if(kept.begin(), kept.end(), [&](const auto& chain) { return chain->plans_ == plans; });
    if (same != kept.end()) {
        std::rotate(kept.begin(), same, same + 1);
        return kept.front();
    }
    kept.insert(kept.begin(), std::make_shared<ConversionChain>(std::move(plans)));
    if (kept.size() > kKept) kept.pop_back();
    return kept.front();
}

bool ConversionChain::usesAutomaton() const {
    return automatonUse_ == Automaton::Automatic && !scans_.empty() && scans_.size() <= kMaxAutomatonScans;
}

std::size_t ConversionChain::automatonStates() const {
    if (!automaton_) return 0;
    const std::lock_guard lock(automatonMutex_);
    return automaton_->stateCount();
}

ConversionChain::State ConversionChain::start() const { return State(scans_.size(), 0); }

ConversionChain::Cursor::Cursor(const ConversionChain& chain, State state, qsizetype limit)
    : chain_(chain), limit_(limit), state_(std::move(state)),
      scans_(std::make_unique<ScanRunner>(chain.scans_, limit)) {}

ConversionChain::Cursor::~Cursor() = default;

ConversionChain::State ConversionChain::Cursor::state() const { return scansHoldState_ ? scans_->state() : state_; }

void ConversionChain::Cursor::feed(QStringView piece, CharBuffer& out) {
    qsizetype done = 0;
    // The automaton takes over again unless a scan waits too deep for it.
    if (chain_.automaton_ && !(scansHoldState_ && scans_->deepest() > kMaxDepth)) {
        const std::unique_lock lock(chain_.automatonMutex_, std::try_to_lock);
        if (lock.owns_lock()) {
            if (scansHoldState_) state_ = scans_->state();
            scansHoldState_ = false;
            done = chain_.automaton_->run(state_, piece, out, limit_);
        }
    }
    if (done == piece.size()) return;
    if (!scansHoldState_) scans_->load(state_);
    scansHoldState_ = true;
    scans_->feed(piece.sliced(done), false, out);
}

void ConversionChain::Cursor::feedTokens(const uint16_t* tokens, qsizetype count, const TokenText& textOf,
                                         CharBuffer& out) {
    qsizetype done = 0;
    if (chain_.automaton_ && !(scansHoldState_ && scans_->deepest() > kMaxDepth)) {
        const std::unique_lock lock(chain_.automatonMutex_, std::try_to_lock);
        if (lock.owns_lock()) {
            if (scansHoldState_) state_ = scans_->state();
            scansHoldState_ = false;
            done = chain_.automaton_->runTokens(state_, tokens, count, textOf, out, limit_);
        }
    }
    QString text;
    for (qsizetype i = done; i < count; ++i) textOf(tokens[i], text);
    if (!text.isEmpty()) feed(text, out);
}

void ConversionChain::Cursor::finish(CharBuffer& out) {
    if (chain_.automaton_ && !scansHoldState_) {
        const std::unique_lock lock(chain_.automatonMutex_, std::try_to_lock);
        if (lock.owns_lock() && chain_.automaton_->finish(state_, out, limit_)) return;
    }
    if (!scansHoldState_) scans_->load(state_);
    scans_->feed(QStringView(), true, out);
    state_ = scans_->state();
    scansHoldState_ = false;
}

QString ConversionChain::convert(QStringView text, qsizetype limit) const {
    CharBuffer out(limit);
    Cursor cursor(*this, start(), limit);
    for (qsizetype at = 0; at < text.size(); at += kFeedLength) {
        cursor.feed(text.sliced(at, std::min(kFeedLength, text.size() - at)), out);
    }
    cursor.finish(out);
    return out.view().toString();
}

void ConversionChain::stream(const ConversionStream::Holds& holds, const ConversionStream::Source& source,
                             const ConversionStream::Sink& sink, std::size_t threads, qsizetype limit) const {
    qsizetype handed = 0;
    const ConversionStream::Sink counted = [&](QStringView piece) {
        if (piece.size() > limit - handed) throwTooLong();
        handed += piece.size();
        sink(piece);
    };
    if (!automaton_) {
        std::vector<const ConversionPlan*> plans;
        for (const auto& plan : plans_) plans.push_back(plan.get());
        ConversionStream::runWithLimit(plans, holds, source, counted, threads, limit);
        return;
    }
    Cursor cursor(*this, start(), limit);
    CharBuffer out(limit);
    QString piece;
    for (bool more = true; more;) {
        more = source(piece);
        for (qsizetype at = 0; at < piece.size(); at += kFeedLength) {
            cursor.feed(QStringView(piece).sliced(at, std::min(kFeedLength, piece.size() - at)), out);
        }
        if (!more) cursor.finish(out);
        if (!out.empty()) counted(out.view());
        out.clear();
    }
}

}  // namespace engine
