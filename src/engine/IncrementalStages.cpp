#include "engine/IncrementalStages.h"

#include "engine/ConversionScan.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace engine {


namespace {

constexpr std::size_t kToTheEnd = std::numeric_limits<std::size_t>::max();

// The reading steps work on whole characters, so an input is cut only where no surrogate pair
// is cut.
bool isCharBoundary(const QString& text, qsizetype at) {
    if (at <= 0 || at >= text.size()) return true;
    return !(text[at - 1].isHighSurrogate() && text[at].isLowSurrogate());
}

// One step is enough, as a pair is two units long: with a pair at 9 and 10, a cut at 10 moves to
// 11.
qsizetype charBoundaryFrom(const QString& text, qsizetype at) { return isCharBoundary(text, at) ? at : at + 1; }

}  // namespace

// --- Stage -----------------------------------------------------------------------------------

void Stage::change(const TextEdit& change) {
    lastRemoved_ = output_.sliced(change.position, change.removed);
    lastChange_ = change;
    change.applyTo(output_);
}

void Stage::undoChange() {
    output_.replace(lastChange_.position, lastChange_.inserted.size(), lastRemoved_);
    lastChange_ = {};
    lastRemoved_.clear();
}

void Stage::standForInputIfSame(const QString& input) {
    source_ = sourceBeforeApply_ = nullptr;
    if (output_ == input) {
        output_ = QString();
        source_ = &input;
    }
}

void Stage::followEdit(bool same, const QString& input, const TextEdit& edit, QStringView removed) {
    sourceBeforeApply_ = source_;
    if (same) {
        // The input has taken the edit already.
        source_ = &input;
        lastRemoved_ = removed.toString();
        lastChange_ = edit;
        return;
    }
    output_ = input;
    output_.replace(edit.position, edit.inserted.size(), removed.data(), removed.size());
    source_ = nullptr;
}

void Stage::undoApplied() {
    if (source_ || sourceBeforeApply_) {
        // The output is the input again, which takes its own edit back.
        output_ = QString();
        source_ = sourceBeforeApply_;
        lastChange_ = {};
        lastRemoved_.clear();
    } else {
        undoChange();
    }
    sourceBeforeApply_ = nullptr;
}

// --- ChainStage ------------------------------------------------------------------------------

struct ChainStage::Rerun {
    CharBuffer output;        // from the restart checkpoint on
    std::vector<Checkpoint> checkpoints;  // those met after the restart checkpoint
    std::size_t metAt = kToTheEnd;        // the old checkpoint where the scans met their old state
    qsizetype converted = 0;
};

ChainStage::ChainStage(std::shared_ptr<ConversionChain> chain, Read read, Limit limit, bool sharesInput)
    : chain_(std::move(chain)), read_(std::move(read)), limit_(limit), sharesInput_(sharesInput) {
    checkpoints_.push_back({});
}

// Keeps only the entries that are not zero, as index and value: the state 0, 7, 0, 3 becomes 1, 7,
// 3, 3. unpack() writes them over chain_->start(), so the entries left out must be zero there for
// the state to come back whole.
std::vector<uint32_t> ChainStage::pack(const ConversionChain::State& state) const {
    std::vector<uint32_t> waiting;
    for (std::size_t k = 0; k < state.size(); ++k) {
        if (state[k] != 0) {
            waiting.push_back(uint32_t(k));
            waiting.push_back(state[k]);
        }
    }
    return waiting;
}

ConversionChain::State ChainStage::unpack(const std::vector<uint32_t>& waiting) const {
    ConversionChain::State state = chain_->start();
    for (std::size_t i = 0; i + 1 < waiting.size(); i += 2) state[waiting[i]] = waiting[i + 1];
    return state;
}

void ChainStage::feed(ConversionChain::Cursor& cursor, QStringView piece, CharBuffer& out) const {
    if (read_) {
        cursor.feed(read_(piece.toString()), out);
    } else {
        cursor.feed(piece, out);
    }
}

qsizetype ChainStage::readLength(QStringView text) const {
    return read_ ? read_(text.toString()).size() : text.size();
}

// The length of the read input after `edit`: that before it, with the part around the edit
// read again (from a few characters before it to a few after, cut between characters).
qsizetype ChainStage::readLengthAfter(const QString& input, const TextEdit& edit, QStringView removed) const {
    if (!read_) return input.size();
    // Two units on each side take in a surrogate pair that the edit joins or splits. With one
    // character inserted at 4 into a text of 8, the new window is 2 to 7 and the old one, rebuilt
    // from its sides and `removed`, has 4 characters; the difference of their read lengths is
    // added to readLength_.
    const qsizetype at = edit.position;
    const qsizetype insertedEnd = at + edit.inserted.size();
    qsizetype from = std::max<qsizetype>(0, at - 2);
    if (!isCharBoundary(input, from)) --from;
    const qsizetype to = charBoundaryFrom(input, std::min(input.size(), insertedEnd + 2));
    const QStringView text(input);
    QString before = text.sliced(from, at - from).toString();
    before += removed;
    before += text.sliced(insertedEnd, to - insertedEnd);
    return readLength_ + readLength(text.sliced(from, to - from)) - readLength(before);
}

// For OfText `readLength` is not used, so the callers pass 0 and spare themselves the reading.
qsizetype ChainStage::limitFor(qsizetype readLength, qsizetype textLength) const {
    switch (limit_) {
    case Limit::OfText:
        return ConversionPlan::longestResult(textLength);
    case Limit::OfInput:
        return ConversionPlan::longestResult(readLength);
    case Limit::OfBoth:
        break;
    }
    return std::min(ConversionPlan::longestResult(readLength), ConversionPlan::longestResult(textLength));
}

void ChainStage::reset(const QString& input, qsizetype textLength) {
    const qsizetype length = limit_ == Limit::OfText ? 0 : readLength(input);
    const qsizetype limit = limitFor(length, textLength);
    // The output goes into the string a piece at a time, so that it is never held twice.
    CharBuffer out(limit);
    QString output;
    const auto takeOut = [&] {
        if (out.size() > limit - output.size()) throwTooLong();
        output.append(reinterpret_cast<const QChar*>(out.data()), out.size());
        out.clear();
    };
    std::vector<Checkpoint> checkpoints{Checkpoint{}};
    ConversionChain::Cursor cursor(*chain_, chain_->start(), limit);
    for (qsizetype at = 0; at < input.size();) {
        const qsizetype stop = charBoundaryFrom(input, std::min(at + kCheckpointSpacing, input.size()));
        feed(cursor, QStringView(input).sliced(at, stop - at), out);
        takeOut();
        at = stop;
        if (at < input.size()) checkpoints.push_back({at, output.size(), pack(cursor.state())});
    }
    cursor.finish(out);
    takeOut();
    output_ = std::move(output);
    source_ = sourceBeforeApply_ = nullptr;
    if (sharesInput_) standForInputIfSame(input);
    checkpoints_ = std::move(checkpoints);
    previous_.clear();
    readLength_ = length;
    converted_ = input.size();
    lastChange_ = {};
    lastRemoved_.clear();
}

// Converts the edited input from checkpoint `restart` on until the scans are in the state of an
// old checkpoint at or after `editEnd` (old checkpoints move by `shift` in the new input), or
// to the end.
ChainStage::Rerun ChainStage::convertFrom(const QString& input, std::size_t restart, qsizetype editEnd,
                                          qsizetype shift, qsizetype limit) const {
    const Checkpoint& from = checkpoints_[restart];
    Rerun rerun{CharBuffer(limit), {}, kToTheEnd, 0};
    ConversionChain::Cursor cursor(*chain_, unpack(from.waiting), limit);
    const auto movedTo = [&](std::size_t old) { return checkpoints_[old].input + shift; };
    std::size_t next = restart + 1;
    const auto skipPassed = [&](qsizetype at) {
        while (next < checkpoints_.size() &&
               (movedTo(next) < std::max(at, editEnd) || !isCharBoundary(input, movedTo(next)))) {
            ++next;
        }
    };
    for (qsizetype at = from.input;;) {
        skipPassed(at + 1);
        qsizetype stop = std::min(at + kCheckpointSpacing, input.size());
        if (next < checkpoints_.size() && movedTo(next) <= stop) stop = movedTo(next);
        stop = charBoundaryFrom(input, stop);
        feed(cursor, QStringView(input).sliced(at, stop - at), rerun.output);
        rerun.converted += stop - at;
        at = stop;
        if (next < checkpoints_.size() && movedTo(next) == at) {
            if (cursor.state() == unpack(checkpoints_[next].waiting)) {
                rerun.metAt = next;
                return rerun;
            }
            ++next;
        }
        if (at == input.size()) {
            cursor.finish(rerun.output);
            return rerun;
        }
        rerun.checkpoints.push_back({at, from.output + rerun.output.size(), pack(cursor.state())});
    }
}

TextEdit ChainStage::apply(const QString& input, const TextEdit& edit, QStringView removed, qsizetype textLength) {
    const qsizetype length = limit_ == Limit::OfText ? 0 : readLengthAfter(input, edit, removed);
    const qsizetype limit = limitFor(length, textLength);
    // The last checkpoint before the edit: the text before it and the scans' state there are
    // unchanged (a checkpoint right at the edit could see a surrogate pair completed).
    const auto firstAtOrAfter =
        std::lower_bound(checkpoints_.begin(), checkpoints_.end(), edit.position,
                         [](const Checkpoint& c, qsizetype at) { return c.input < at; });
    const std::size_t restart = std::size_t(std::max<std::ptrdiff_t>(firstAtOrAfter - checkpoints_.begin() - 1, 0));
    const qsizetype shift = edit.inserted.size() - edit.removed;
    Rerun rerun = convertFrom(input, restart, edit.position + edit.inserted.size(), shift, limit);
    const Checkpoint& from = checkpoints_[restart];
    const qsizetype oldSize = source_ ? input.size() - shift : output_.size();
    const qsizetype oldEnd = rerun.metAt == kToTheEnd ? oldSize : checkpoints_[rerun.metAt].output;
    if (oldSize - (oldEnd - from.output) > limit - rerun.output.size()) throwTooLong();
    sourceBeforeApply_ = nullptr;
    if (source_) {
        // The output stays the input when what the rerun gives is the new input where it goes
        // (behind the rerun, the old output is the old input).
        const qsizetype rerunEnd = rerun.metAt == kToTheEnd ? input.size() : oldEnd + shift;
        const bool same = from.output + rerun.output.size() == rerunEnd &&
                          rerun.output.view() == QStringView(input).sliced(from.output, rerun.output.size());
        followEdit(same, input, edit, removed);
    }
    TextEdit out = edit;
    if (!source_) {
        out = TextEdit::between(QStringView(output_).sliced(from.output, oldEnd - from.output), rerun.output.view());
        out.position += from.output;
    }

    std::vector<Checkpoint> checkpoints(checkpoints_.begin(), checkpoints_.begin() + std::ptrdiff_t(restart) + 1);
    checkpoints.reserve(checkpoints.size() + rerun.checkpoints.size() +
                        (rerun.metAt == kToTheEnd ? 0 : checkpoints_.size() - rerun.metAt));
    for (Checkpoint& made : rerun.checkpoints) checkpoints.push_back(std::move(made));
    if (rerun.metAt != kToTheEnd) {
        const qsizetype outputShift = from.output + rerun.output.size() - oldEnd;
        for (std::size_t kept = rerun.metAt; kept < checkpoints_.size(); ++kept) {
            checkpoints.push_back(checkpoints_[kept]);
            checkpoints.back().input += shift;
            checkpoints.back().output += outputShift;
        }
    }
    if (!source_) change(out);
    previous_ = std::exchange(checkpoints_, std::move(checkpoints));
    previousReadLength_ = std::exchange(readLength_, length);
    converted_ = rerun.converted;
    return out;
}

void ChainStage::check(qsizetype textLength) const {
    if (output().size() > limitFor(readLength_, textLength)) throwTooLong();
}

void ChainStage::undo() {
    undoApplied();
    checkpoints_ = std::move(previous_);
    previous_.clear();
    readLength_ = previousReadLength_;
}

// --- LineStep --------------------------------------------------------------------------------

LineStep::LineStep(morse::LineConversion convert, bool splitsAtSpaces, bool sharesInput)
    : convert_(std::move(convert)), splitsAtSpaces_(splitsAtSpaces), sharesInput_(sharesInput) {
    pieces_.push_back({});
}

std::unique_ptr<LineStep> LineStep::readingMorse(morse::LineConversion read) {
    auto step = std::make_unique<LineStep>(std::move(read), false);
    step->splitsAtGaps_ = true;
    return step;
}

namespace {

bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

bool startsLine(const QString& input, qsizetype at) { return at == 0 || isLineBreak(input[at - 1]); }
bool endsLine(const QString& input, qsizetype at) { return at == input.size() || isLineBreak(input[at - 1]); }

}  // namespace

// Reads `line` (without its line break) into pieces. When it continues before or after (the
// region starts or ends at a cut inside it), the rest of the line reads in pieces already, and
// so must this part, still cut where it was.
bool LineStep::readLine(QStringView line, bool continuesBefore, bool continuesAfter, QString& out,
                        std::vector<Piece>& pieces) const {
    const bool inPieces = morse::Reading::readsInPieces(line);
    if (continuesBefore || continuesAfter) {
        if (!inPieces || line.size() < 2) return false;
        if (continuesBefore && line.front() == u' ') return false;
        if (continuesAfter && !line.endsWith(u"  ")) return false;
    }
    qsizetype start = 0;
    const auto readPiece = [&](qsizetype end) {
        const qsizetype before = out.size();
        convert_(line.sliced(start, end - start), out);
        pieces.push_back({end - start, out.size() - before});
        start = end;
    };
    if (inPieces) {
        for (qsizetype i = kPieceLength; i < line.size(); ++i) {
            if (i - start >= kPieceLength && morse::Reading::isPieceStart(line, i)) readPiece(i);
        }
    }
    readPiece(line.size());
    return true;
}

std::optional<QString> LineStep::readRegion(const QString& input, qsizetype from, qsizetype to,
                                            std::vector<Piece>& pieces) const {
    QString out;
    qsizetype start = from;
    const QStringView text(input);
    for (qsizetype i = from; i < to; ++i) {
        if (!isLineBreak(input[i])) continue;
        if (!readLine(text.sliced(start, i - start), !startsLine(input, start), false, out, pieces)) return {};
        out += input[i];
        ++pieces.back().inLength;
        ++pieces.back().outLength;
        start = i + 1;
    }
    if (start < to || to == input.size()) {
        if (!readLine(text.sliced(start, to - start), !startsLine(input, start), !endsLine(input, to), out, pieces)) {
            return {};
        }
    }
    return out;
}

// A carriage return and a line feed each end a piece, so "a\r\nb" gives pieces of 2, 1 and 1
// characters. A space counts only behind at least kPieceLength characters, so short lines stay
// whole.
bool LineStep::endsPiece(QChar c, qsizetype pieceLength) const {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || (splitsAtSpaces_ && u == u' ' && pieceLength >= kPieceLength);
}

QString LineStep::convertRegion(const QString& input, qsizetype from, qsizetype to, std::vector<Piece>& pieces) const {
    if (splitsAtGaps_) {
        // Whole lines always read.
        std::optional<QString> read = readRegion(input, from, to, pieces);
        if (!read) throw std::logic_error("a region of whole lines that does not read");
        return *std::move(read);
    }
    QString out;
    qsizetype start = from;
    for (qsizetype i = from; i < to; ++i) {
        if (!endsPiece(input[i], i - start)) continue;
        const qsizetype before = out.size();
        convert_(QStringView(input).sliced(start, i - start), out);
        out += input[i];
        pieces.push_back({i + 1 - start, out.size() - before});
        start = i + 1;
    }
    // The last line of the text is a piece even when it is empty; elsewhere the region ends
    // behind a line break or a space.
    if (start < to || to == input.size()) {
        const qsizetype before = out.size();
        convert_(QStringView(input).sliced(start, to - start), out);
        pieces.push_back({to - start, out.size() - before});
    }
    return out;
}

void LineStep::reset(const QString& input, qsizetype) {
    std::vector<Piece> pieces;
    output_ = convertRegion(input, 0, input.size(), pieces);
    source_ = sourceBeforeApply_ = nullptr;
    if (sharesInput_) standForInputIfSame(input);
    pieces_ = std::move(pieces);
    pieceAt_ = 0;
    pieceInput_ = 0;
    pieceOutput_ = 0;
    converted_ = input.size();
    lastChange_ = {};
    lastRemoved_.clear();
}

void LineStep::seek(qsizetype at) {
    // On a border the piece behind it is chosen, and at the end of the text the last one: with
    // pieces of 3, 4 and 2, position 3 gives the second piece and position 9 the third.
    while (pieceAt_ > 0 && pieceInput_ > at) {
        --pieceAt_;
        pieceInput_ -= pieces_[pieceAt_].inLength;
        pieceOutput_ -= pieces_[pieceAt_].outLength;
    }
    while (pieceAt_ + 1 < pieces_.size() && pieceInput_ + pieces_[pieceAt_].inLength <= at) {
        pieceInput_ += pieces_[pieceAt_].inLength;
        pieceOutput_ += pieces_[pieceAt_].outLength;
        ++pieceAt_;
    }
}

TextEdit LineStep::apply(const QString& input, const TextEdit& edit, QStringView removed, qsizetype) {
    // From the piece that holds the edit's start to the one that holds the first character
    // behind it: what lies before and after them ends and starts at a line break or a space
    // that the edit leaves alone.
    seek(edit.position);
    std::size_t first = pieceAt_;
    qsizetype inStart = pieceInput_;
    qsizetype outStart = pieceOutput_;
    std::size_t last = first;
    qsizetype inEnd = inStart + pieces_[first].inLength;
    qsizetype outEnd = outStart + pieces_[first].outLength;
    while (inEnd <= edit.position + edit.removed && last + 1 < pieces_.size()) {
        ++last;
        inEnd += pieces_[last].inLength;
        outEnd += pieces_[last].outLength;
    }
    qsizetype regionEnd = inEnd + edit.inserted.size() - edit.removed;
    std::vector<Piece> made;
    QString converted;
    if (std::optional<QString> read; splitsAtGaps_ && (read = readRegion(input, inStart, regionEnd, made))) {
        converted = *std::move(read);
    } else {
        // The lines the edit touches, whole.
        while (splitsAtGaps_ && !startsLine(input, inStart)) {
            --first;
            inStart -= pieces_[first].inLength;
            outStart -= pieces_[first].outLength;
        }
        while (splitsAtGaps_ && !endsLine(input, regionEnd)) {
            ++last;
            inEnd += pieces_[last].inLength;
            outEnd += pieces_[last].outLength;
            regionEnd += pieces_[last].inLength;
        }
        made.clear();
        converted = convertRegion(input, inStart, regionEnd, made);
    }
    sourceBeforeApply_ = nullptr;
    if (source_) followEdit(QStringView(converted) == QStringView(input).sliced(inStart, regionEnd - inStart), input, edit, removed);
    TextEdit out = edit;
    if (!source_) {
        out = TextEdit::between(QStringView(output_).sliced(outStart, outEnd - outStart), converted);
        out.position += outStart;
    }

    replaced_.assign(pieces_.begin() + std::ptrdiff_t(first), pieces_.begin() + std::ptrdiff_t(last) + 1);
    pieces_.erase(pieces_.begin() + std::ptrdiff_t(first), pieces_.begin() + std::ptrdiff_t(last) + 1);
    pieces_.insert(pieces_.begin() + std::ptrdiff_t(first), made.begin(), made.end());
    replacedAt_ = first;
    replacedBy_ = made.size();
    pieceAt_ = first;
    pieceInput_ = inStart;
    pieceOutput_ = outStart;
    if (!source_) change(out);
    converted_ = regionEnd - inStart;
    return out;
}

void LineStep::undo() {
    undoApplied();
    pieces_.erase(pieces_.begin() + std::ptrdiff_t(replacedAt_),
                  pieces_.begin() + std::ptrdiff_t(replacedAt_ + replacedBy_));
    pieces_.insert(pieces_.begin() + std::ptrdiff_t(replacedAt_), replaced_.begin(), replaced_.end());
    replaced_.clear();
}

}  // namespace engine
