#include "engine/IncrementalConversion.h"

#include "engine/ConversionPass.h"
#include "engine/ConversionScan.h"
#include "engine/EngineErrors.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t kToTheEnd = std::numeric_limits<std::size_t>::max();

// Upper-casing works on whole characters, so a text is cut only where no surrogate pair is cut.
bool isCharBoundary(const QString& text, qsizetype at) {
    if (at <= 0 || at >= text.size()) return true;
    return !(text[at - 1].isHighSurrogate() && text[at].isLowSurrogate());
}

qsizetype charBoundaryFrom(const QString& text, qsizetype at) { return isCharBoundary(text, at) ? at : at + 1; }

}  // namespace

struct IncrementalConversion::Rerun {
    conversion::CharBuffer output;         // from the restart checkpoint on
    std::vector<Checkpoint> checkpoints;   // those met after the restart checkpoint
    std::size_t metAt = kToTheEnd;         // the old checkpoint where the scans met their old state
    qsizetype converted = 0;
};

// The steps of the written forms of Morse around the dictionary keep no scan state for the
// checkpoints: with them, every edit runs the whole pass (exact, not yet fast).
IncrementalConversion::IncrementalConversion(const ConversionPass& pass) : IncrementalConversion(pass.chain()) {
    if (pass.before() || pass.after()) wholePass_ = std::make_shared<const ConversionPass>(pass);
}

TextEdit IncrementalConversion::convertWhole(QString input) {
    QString converted = wholePass_->run(input);
    TextEdit edit = TextEdit::between(output_, converted);
    input_ = std::move(input);
    output_ = std::move(converted);
    lastConverted_ = input_.size();
    return edit;
}

IncrementalConversion::IncrementalConversion(std::shared_ptr<ConversionChain> chain) : chain_(std::move(chain)) {
    checkpoints_.push_back({});
}

IncrementalConversion::~IncrementalConversion() = default;
IncrementalConversion::IncrementalConversion(IncrementalConversion&&) noexcept = default;
IncrementalConversion& IncrementalConversion::operator=(IncrementalConversion&&) noexcept = default;

std::vector<uint32_t> IncrementalConversion::pack(const ConversionChain::State& state) const {
    std::vector<uint32_t> waiting;
    for (std::size_t k = 0; k < state.size(); ++k) {
        if (state[k] != 0) {
            waiting.push_back(uint32_t(k));
            waiting.push_back(state[k]);
        }
    }
    return waiting;
}

ConversionChain::State IncrementalConversion::unpack(const std::vector<uint32_t>& waiting) const {
    ConversionChain::State state = chain_->start();
    for (std::size_t i = 0; i + 1 < waiting.size(); i += 2) state[waiting[i]] = waiting[i + 1];
    return state;
}

TextEdit IncrementalConversion::reset(const QString& text) {
    if (wholePass_) return convertWhole(text);
    return engine::outOfMemoryIsAnError([&] {
        const qsizetype limit = ConversionPlan::longestResult(text.size());
        conversion::CharBuffer out(limit);
        std::vector<Checkpoint> checkpoints{Checkpoint{}};
        ConversionChain::Cursor cursor(*chain_, chain_->start(), limit);
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype stop = charBoundaryFrom(text, std::min(at + kCheckpointSpacing, text.size()));
            cursor.feed(text::upperCased(text.sliced(at, stop - at)), out);
            at = stop;
            if (at < text.size()) checkpoints.push_back({at, out.size(), pack(cursor.state())});
        }
        cursor.finish(out);
        QString converted = out.view().toString();
        TextEdit edit{0, output_.size(), converted};
        input_ = text;
        output_ = std::move(converted);
        checkpoints_ = std::move(checkpoints);
        lastConverted_ = text.size();
        return edit;
    });
}

// Converts the edited input from checkpoint `restart` on until the scans are in the state of an
// old checkpoint at or after `editEnd` (old checkpoints move by `shift` in the new input), or
// to the end.
IncrementalConversion::Rerun IncrementalConversion::convertFrom(std::size_t restart, qsizetype editEnd,
                                                                qsizetype shift) const {
    const Checkpoint& from = checkpoints_[restart];
    const qsizetype limit = ConversionPlan::longestResult(input_.size());
    Rerun rerun{conversion::CharBuffer(limit), {}, kToTheEnd, 0};
    ConversionChain::Cursor cursor(*chain_, unpack(from.waiting), limit);
    const auto movedTo = [&](std::size_t old) { return checkpoints_[old].input + shift; };
    std::size_t next = restart + 1;
    const auto skipPassed = [&](qsizetype at) {
        while (next < checkpoints_.size() &&
               (movedTo(next) < std::max(at, editEnd) || !isCharBoundary(input_, movedTo(next)))) {
            ++next;
        }
    };
    for (qsizetype at = from.input;;) {
        skipPassed(at + 1);
        qsizetype stop = std::min(at + kCheckpointSpacing, input_.size());
        if (next < checkpoints_.size() && movedTo(next) <= stop) stop = movedTo(next);
        stop = charBoundaryFrom(input_, stop);
        cursor.feed(text::upperCased(input_.sliced(at, stop - at)), rerun.output);
        rerun.converted += stop - at;
        at = stop;
        if (next < checkpoints_.size() && movedTo(next) == at) {
            if (cursor.state() == unpack(checkpoints_[next].waiting)) {
                rerun.metAt = next;
                return rerun;
            }
            ++next;
        }
        if (at == input_.size()) {
            cursor.finish(rerun.output);
            return rerun;
        }
        rerun.checkpoints.push_back({at, from.output + rerun.output.size(), pack(cursor.state())});
    }
}

TextEdit IncrementalConversion::apply(const TextEdit& edit) {
    if (!edit.fits(input_.size())) throw std::out_of_range("the edit does not lie inside the text");
    if (edit.isEmpty()) return {};
    if (wholePass_) {
        QString input = input_;
        edit.applyTo(input);
        return convertWhole(std::move(input));
    }
    return engine::outOfMemoryIsAnError([&] {
        // The last checkpoint before the edit: the text before it and the scans' state there
        // are unchanged (a checkpoint right at the edit could see a surrogate pair completed).
        const auto firstAtOrAfter =
            std::lower_bound(checkpoints_.begin(), checkpoints_.end(), edit.position,
                             [](const Checkpoint& c, qsizetype at) { return c.input < at; });
        const std::size_t restart = std::size_t(std::max<std::ptrdiff_t>(firstAtOrAfter - checkpoints_.begin() - 1, 0));
        const qsizetype shift = edit.inserted.size() - edit.removed;
        const QString removedText = input_.sliced(edit.position, edit.removed);
        edit.applyTo(input_);
        try {
            Rerun rerun = convertFrom(restart, edit.position + edit.inserted.size(), shift);
            const Checkpoint& from = checkpoints_[restart];
            const qsizetype oldEnd = rerun.metAt == kToTheEnd ? output_.size() : checkpoints_[rerun.metAt].output;
            const QStringView old = QStringView(output_).sliced(from.output, oldEnd - from.output);
            if (output_.size() - old.size() > ConversionPlan::longestResult(input_.size()) - rerun.output.size()) {
                conversion::throwTooLong();
            }
            TextEdit change = TextEdit::between(old, rerun.output.view());
            change.position += from.output;

            std::vector<Checkpoint> checkpoints(checkpoints_.begin(),
                                                checkpoints_.begin() + std::ptrdiff_t(restart) + 1);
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
            change.applyTo(output_);
            checkpoints_ = std::move(checkpoints);
            lastConverted_ = rerun.converted;
            return change;
        } catch (...) {
            input_.replace(edit.position, edit.inserted.size(), removedText);
            throw;
        }
    });
}
