#pragma once

#include "keyer/inputs/MidiInput.h"
#include "keyer/inputs/ModemLines.h"

#include <memory>
#include <vector>

namespace keying_test {

// Modem lines the test sets itself: a pseudo-terminal cannot drive CTS, DSR or DCD (they are set
// by the device at the far end of a real line, and a pty has no such end), so the serial key is
// tested through this seam. `state` is shared with the test, which keeps it after the lines are
// handed over.
struct FakeLineState {
    keyer::LineLevels levels;
    bool present = true;          // false: unplugged
    QString refusal;              // non-empty: open() fails with it
    QString openedPort;
    bool open = false;
    std::vector<std::pair<bool, bool>> outputs;  // every setOutputs(dtr, rts)
};

class FakeModemLines final : public keyer::ModemLines {
public:
    explicit FakeModemLines(std::shared_ptr<FakeLineState> state) : state_(std::move(state)) {}
    std::optional<QString> open(const QString& port) override {
        if (!state_->refusal.isEmpty()) return state_->refusal;
        state_->openedPort = port;
        state_->open = true;
        state_->outputs.push_back({false, false});
        return std::nullopt;
    }
    void close() override { state_->open = false; }
    bool isOpen() const override { return state_->open; }
    std::optional<keyer::LineLevels> read() override {
        if (!state_->present) return std::nullopt;
        return state_->levels;
    }
    bool setOutputs(bool dtr, bool rts) override {
        if (!state_->present || !state_->open) return false;
        state_->outputs.push_back({dtr, rts});
        return true;
    }

private:
    std::shared_ptr<FakeLineState> state_;
};

// Notes the test sends; `gone` makes the next take() say the source has gone.
struct FakeMidiState {
    std::vector<keyer::MidiNote> pending;
    bool gone = false;
    bool open = false;
    QString source;
};

class FakeMidiInput final : public keyer::MidiInput {
public:
    explicit FakeMidiInput(std::shared_ptr<FakeMidiState> state) : state_(std::move(state)) {}
    std::optional<QString> open(const QString& source) override {
        state_->source = source;
        state_->open = true;
        return std::nullopt;
    }
    void close() override { state_->open = false; }
    bool isOpen() const override { return state_->open; }
    int readableDescriptor() const override { return -1; }
    std::optional<std::vector<keyer::MidiNote>> take() override {
        if (state_->gone) return std::nullopt;
        std::vector<keyer::MidiNote> notes;
        notes.swap(state_->pending);
        return notes;
    }
    QStringList sources() override { return {QStringLiteral("20:0 Key adapter")}; }

private:
    std::shared_ptr<FakeMidiState> state_;
};

}  // namespace keying_test
