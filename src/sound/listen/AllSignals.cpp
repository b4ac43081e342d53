#include "sound/listen/AllSignals.h"

#include <algorithm>
#include <cmath>

namespace listen {
namespace {

// How far back a new line starts reading: the analyser finds a keyed tone within about two
// seconds of its first mark.
constexpr double KeptSeconds = 3;
// The pieces the samples are taken in, so that a tone's line starts soon after it is found.
constexpr double PieceSeconds = 0.04;
// The analyser stops finding a tone two or three seconds after its last mark: a line's tone
// not found for this long, and whose decoder has read no mark for QuietSeconds, has gone quiet.
constexpr double FoundLately = 2;

}  // namespace

AllSignalsReader::AllSignalsReader(double sampleRate, const recording::DecoderLocks& locks)
    : rate_(std::isfinite(sampleRate) && sampleRate > 0 ? sampleRate : 1), locks_(locks), analyser_(rate_) {
    locks_.toneHz.reset();
}

AllSignalsReader::~AllSignalsReader() = default;

void AllSignalsReader::feed(std::span<const float> samples) {
    const auto piece = std::max<std::size_t>(1, std::size_t(PieceSeconds * rate_));
    while (!samples.empty()) {
        const std::size_t n = std::min(piece, samples.size());
        feedPiece(samples.first(n));
        samples = samples.subspan(n);
    }
}

void AllSignalsReader::feedPiece(std::span<const float> samples) {
    samples_ += std::int64_t(samples.size());
    keep(samples);
    analyser_.feed(samples);
    analyser_.takeRows();
    for (const std::unique_ptr<Line>& line : lines_) read(*line, samples);
    followTones();
}

void AllSignalsReader::keep(std::span<const float> samples) {
    recent_.insert(recent_.end(), samples.begin(), samples.end());
    const auto kept = std::size_t(KeptSeconds * rate_);
    if (recent_.size() > kept) recent_.erase(recent_.begin(), recent_.begin() + std::ptrdiff_t(recent_.size() - kept));
}

// The tones found keyed now: each keeps its line open, or starts one; lines whose tone has not
// been found for a while end.
void AllSignalsReader::followTones() {
    const double now = secondsRead();
    for (const double hz : analyser_.keyedTones(MostSignals)) {
        const auto same = std::find_if(lines_.begin(), lines_.end(),
                                       [hz](const std::unique_ptr<Line>& line) { return std::abs(line->hz - hz) < SameToneHz; });
        if (same != lines_.end()) (*same)->lastFound = now;
        else if (lines_.size() < MostSignals) startLine(hz);
    }
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (now - (*it)->lastMark > QuietSeconds && now - (*it)->lastFound > FoundLately) {
            endLine(**it);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

void AllSignalsReader::startLine(double hz) {
    auto line = std::make_unique<Line>(Line{0, hz, secondsRead(), secondsRead(), ToneBand(rate_, hz, BandHz), nullptr, {}});
    // The tone lies at the band's pitch: the decoder is told it, so that nothing else in the band
    // (the splatter of a strong station nearby, before this one starts) is taken for it.
    recording::DecoderLocks locks = locks_;
    locks.toneHz = ToneBand::OutputHz;
    line->decoder = std::make_unique<recording::RecordingDecoder>(line->band.outputRate(), engine::morse::Layout::Spaced, locks);
    line->decoder->readLive();
    const std::vector<float> before(recent_.begin(), recent_.end());
    read(*line, before);
    lines_.push_back(std::move(line));
}

void AllSignalsReader::read(Line& line, std::span<const float> samples) {
    line.banded.clear();
    line.band.feed(samples, line.banded);
    line.decoder->feed(line.banded);
    takeMorse(line, line.decoder->takeMorse());
}

void AllSignalsReader::takeMorse(Line& line, const QString& morse) {
    const bool marks = !morse.trimmed().isEmpty();
    if (!marks && (line.number == 0 || morse.isEmpty())) return;
    if (marks) line.lastMark = secondsRead();
    const double hz = line.hz;
    if (line.number == 0) {
        line.number = ++shownLines_;
        news_.push_back({SignalNews::Kind::Started, line.number, hz, secondsRead(), {}});
    }
    news_.push_back({SignalNews::Kind::Read, line.number, hz, secondsRead(), morse});
}

void AllSignalsReader::endLine(Line& line) {
    const recording::RecordingResult result = line.decoder->finish();
    takeMorse(line, result.morse);
    if (line.number > 0) news_.push_back({SignalNews::Kind::Ended, line.number, line.hz, secondsRead(), {}});
}

void AllSignalsReader::finish() {
    for (const std::unique_ptr<Line>& line : lines_) endLine(*line);
    lines_.clear();
}

void AllSignalsReader::restart(const recording::DecoderLocks& locks) {
    finish();
    locks_ = locks;
    locks_.toneHz.reset();
    recent_.clear();  // what the ended lines read is not read again
}

std::vector<LineReading> AllSignalsReader::shownLines() const {
    std::vector<const Line*> lines;
    for (const std::unique_ptr<Line>& line : lines_) {
        if (line->number > 0) lines.push_back(line.get());
    }
    std::sort(lines.begin(), lines.end(), [](const Line* a, const Line* b) { return a->number < b->number; });
    std::vector<LineReading> shown;
    for (const Line* line : lines) shown.push_back({line->hz, line->decoder->speedWpm(), line->decoder->squelchOpen()});
    return shown;
}

std::vector<SignalNews> AllSignalsReader::takeNews() {
    std::vector<SignalNews> taken;
    taken.swap(news_);
    return taken;
}

}  // namespace listen
