#include "engine/IncrementalConversion.h"

#include "engine/ConversionPass.h"
#include "engine/EngineErrors.h"
#include "engine/IncrementalStages.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {

using Limit = ChainStage::Limit;

namespace {

QString upperCased(const QString& text) { return text::upperCased(text); }

// Reading Morse: the upper-casing and the reading of the written forms, line by line (the
// upper-casing never makes or takes a line break).
morse::LineConversion upperCasedLines(morse::LineConversion read) {
    return [read = std::move(read)](QStringView line, QString& out) {
        read(text::upperCased(line.toString()), out);
    };
}

// Whether `readBack` gives one character for each: tried on every UTF-16 unit at once.
bool keepsLength(const ConversionPass::ReadBack& readBack) {
    // In ascending order 0xDBFF comes right before 0xDC00, so the string holds one surrogate pair
    // and otherwise lone units.
    QString every(0x10000, Qt::Uninitialized);
    for (qsizetype u = 0; u < every.size(); ++u) every[u] = QChar(char16_t(u));
    return readBack(every).size() == every.size();
}

}  // namespace

IncrementalConversion::IncrementalConversion(const ConversionPass& pass) {
    morse::LineConversion before = pass.before();
    morse::LineConversion after = pass.after();
    const bool afterSplits = pass.afterSplitsAtSpaces();
    // Reading Morse, the line step has upper-cased the text already.
    const ChainStage::Read read = before ? ChainStage::Read() : ChainStage::Read(upperCased);
    if (before) before = upperCasedLines(std::move(before));
    const auto around = [before, after, afterSplits](Stages middle) {
        Stages stages;
        if (before) stages.push_back(LineStep::readingMorse(before));
        for (auto& stage : middle) stages.push_back(std::move(stage));
        // The plans' output stays where it is: writing Morse may stand for it.
        if (after) stages.push_back(std::make_unique<LineStep>(after, afterSplits, true));
        return stages;
    };
    if (!pass.readsBackBetweenPasses()) {
        makeStages_ = [around, read, chain = pass.chain()] {
            Stages middle;
            middle.push_back(std::make_unique<ChainStage>(chain, read, Limit::OfText));
            return around(std::move(middle));
        };
    } else if (keepsLength(pass.readBack())) {
        // The dictionary's plan is limited by its own input, the prosigns' by theirs and by the
        // text, as in ConversionPass::run.
        makeStages_ = [around, read, readBack = pass.readBack(), dictionary = pass.dictionaryChain(),
                       prosigns = pass.prosignChain()] {
            Stages middle;
            middle.push_back(std::make_unique<ChainStage>(dictionary, read, Limit::OfInput));
            middle.push_back(std::make_unique<ChainStage>(prosigns, readBack, Limit::OfBoth, true));
            return around(std::move(middle));
        };
    } else {
        wholePass_ = std::make_shared<const ConversionPass>(pass);
        return;
    }
    stages_ = makeStages_();
    // Each step from the output of the one before, as reset() does: a step that stands for its
    // input keeps where that input is.
    const QString* in = &input_;
    for (auto& stage : stages_) {
        stage->reset(*in, 0);
        in = &stage->output();
    }
}

IncrementalConversion::IncrementalConversion(std::shared_ptr<ConversionChain> chain)
    : makeStages_([chain = std::move(chain)] {
          Stages stages;
          stages.push_back(std::make_unique<ChainStage>(chain, ChainStage::Read(upperCased), Limit::OfText));
          return stages;
      }),
      stages_(makeStages_()) {
    stages_.front()->reset(QString(), 0);
}

IncrementalConversion::~IncrementalConversion() = default;
IncrementalConversion::IncrementalConversion(IncrementalConversion&&) noexcept = default;
IncrementalConversion& IncrementalConversion::operator=(IncrementalConversion&&) noexcept = default;

// A step that stands for its input follows the output of the step before wherever it lies now.
void IncrementalConversion::followInputs() {
    for (std::size_t k = 1; k < stages_.size(); ++k) stages_[k]->followInput(stages_[k - 1]->output());
}

const QString& IncrementalConversion::output() const { return wholePass_ ? wholeOutput_ : stages_.back()->output(); }

TextEdit IncrementalConversion::convertWhole(QString input) {
    // Runs before any member changes: if it throws, input_ and wholeOutput_ still belong together.
    QString converted = wholePass_->run(input);
    TextEdit edit = TextEdit::between(wholeOutput_, converted);
    input_ = std::move(input);
    wholeOutput_ = std::move(converted);
    lastConverted_ = input_.size();
    return edit;
}

TextEdit IncrementalConversion::reset(const QString& text) {
    if (wholePass_) return convertWhole(text);
    return engine::outOfMemoryIsAnError([&] {
        Stages stages = makeStages_();
        const QString* in = &text;
        qsizetype most = 0;
        for (auto& stage : stages) {
            stage->reset(*in, text.size());
            most = std::max(most, stage->converted());
            in = &stage->output();
        }
        TextEdit edit{0, output().size(), stages.back()->output()};
        stages_ = std::move(stages);
        followInputs();
        input_ = text;
        lastConverted_ = most;
        return edit;
    });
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
        const QString removedText = input_.sliced(edit.position, edit.removed);
        edit.applyTo(input_);
        std::size_t changed = 0;  // the steps that took a change, the first ones
        try {
            TextEdit change = edit;
            const QString* in = &input_;
            const QString* removed = &removedText;
            qsizetype most = 0;
            for (const auto& stage : stages_) {
                if (change.isEmpty()) {
                    // The steps after are as they were, but their limits may depend on the text.
                    stage->check(input_.size());
                    continue;
                }
                change = stage->apply(*in, change, *removed, input_.size());
                ++changed;
                most = std::max(most, stage->converted());
                in = &stage->output();
                removed = &stage->lastRemoved();
            }
            lastConverted_ = most;
            followInputs();
            // A step that changed nothing leaves its own position in `change`, which need not
            // lie inside the output.
            return change.isEmpty() ? TextEdit{} : change;
        } catch (...) {
            while (changed > 0) stages_[--changed]->undo();
            followInputs();
            input_.replace(edit.position, edit.inserted.size(), removedText);
            throw;
        }
    });
}

}  // namespace engine
