#pragma once

#include "engine/ConversionChain.h"
#include "engine/MorseForms.h"
#include "engine/TextEdit.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// The steps of an IncrementalConversion, one after another: each keeps its output in step with
// its input (the output of the step before, or the text), and turns an edit of its input into
// the edit of its output.

class Stage {
public:
    virtual ~Stage() = default;

    // Converts the whole `input`. `textLength` is the length of the text the conversion started
    // from (some steps' limits depend on it).
    virtual void reset(const QString& input, qsizetype textLength) = 0;

    // `input` has just been changed by `edit`, which took out `removed`; brings the output up to
    // date and returns the edit of the output (what lies between their unchanged start and end).
    // On an error the step is as it was.
    virtual TextEdit apply(const QString& input, const TextEdit& edit, QStringView removed, qsizetype textLength) = 0;

    // Takes back the last apply() (only right after it).
    virtual void undo() = 0;

    // For an edit that left this step's input as it was: throws RaisedError 14 when the output
    // is too long now for a text of `textLength` characters.
    virtual void check(qsizetype /*textLength*/) const {}

    const QString& output() const { return source_ ? *source_ : output_; }
    // After the step before has changed where its output lies: a step that stands for its
    // input follows it there.
    void followInput(const QString& input) {
        if (source_) source_ = &input;
    }
    // What the last apply() took out of the output.
    const QString& lastRemoved() const { return lastRemoved_; }
    // How many characters of input the last reset() or apply() converted.
    qsizetype converted() const { return converted_; }

protected:
    // Applies `change` to the output, keeping what it takes out for undo().
    void change(const TextEdit& change);
    void undoChange();

    // For a step that may stand for its input (see LineStep): after a whole conversion, whether
    // it does now.
    void standForInputIfSame(const QString& input);
    // In apply(), when the step stands for its input: `same` tells whether the output is still
    // the input after `edit`; then `edit` is its change, else the output becomes a text of its
    // own (the input before the edit). undoApplied() takes either back.
    void followEdit(bool same, const QString& input, const TextEdit& edit, QStringView removed);
    void undoApplied();

    QString output_;
    // Set while the output is the input itself (the output of the step before), which then
    // stands for it; output_ is empty.
    const QString* source_ = nullptr;
    const QString* sourceBeforeApply_ = nullptr;  // for undo()
    QString lastRemoved_;
    TextEdit lastChange_;
    qsizetype converted_ = 0;
};

// The scans of a chain of plans, with checkpoints every kCheckpointSpacing characters of input:
// where the input stands, where the output stands and where each scan waits there. An edit is
// converted from the last checkpoint before it to the first one after it where the scans are back
// in their old state; from there on the output cannot differ.
//
// `read`, when given, is applied to the input piece by piece before the scans; it must work
// character by character (the upper-casing, the pane's read-back), and is applied only to pieces
// that end between two characters.
class ChainStage final : public Stage {
public:
    using Read = std::function<QString(const QString&)>;

    // What limits the length of the output (see ConversionPlan::longestResult): the length of
    // the text, that of the input as `read` gives it, or the smaller of the two.
    enum class Limit { OfText, OfInput, OfBoth };

    // With `sharesInput`, it stands for its input while it converts it to itself (see LineStep).
    ChainStage(std::shared_ptr<ConversionChain> chain, Read read, Limit limit, bool sharesInput = false);

    void reset(const QString& input, qsizetype textLength) override;
    TextEdit apply(const QString& input, const TextEdit& edit, QStringView removed, qsizetype textLength) override;
    void undo() override;
    void check(qsizetype textLength) const override;

    static constexpr qsizetype kCheckpointSpacing = 4096;

private:
    struct Checkpoint {
        qsizetype input = 0;
        qsizetype output = 0;
        std::vector<uint32_t> waiting;  // pairs of a scan and the position where it waits
    };
    struct Rerun;

    std::vector<uint32_t> pack(const ConversionChain::State& state) const;
    ConversionChain::State unpack(const std::vector<uint32_t>& waiting) const;
    void feed(ConversionChain::Cursor& cursor, QStringView piece, CharBuffer& out) const;
    Rerun convertFrom(const QString& input, std::size_t restart, qsizetype editEnd, qsizetype shift,
                      qsizetype limit) const;
    qsizetype readLength(QStringView text) const;
    qsizetype readLengthAfter(const QString& input, const TextEdit& edit, QStringView removed) const;
    qsizetype limitFor(qsizetype readLength, qsizetype textLength) const;

    std::shared_ptr<ConversionChain> chain_;
    Read read_;
    Limit limit_;
    bool sharesInput_;
    std::vector<Checkpoint> checkpoints_;  // by input position; the first is at 0
    std::vector<Checkpoint> previous_;     // before the last apply(), for undo()
    qsizetype readLength_ = 0;             // the length of the input as read_ gives it
    qsizetype previousReadLength_ = 0;
};

// A conversion line by line (morse::LineConversion): an edit converts again only the lines it
// touches. With `splitsAtSpaces`, the conversion of a line is that of its pieces between
// spaces, joined by the spaces, so a long line is kept in pieces of about kPieceLength
// characters and an edit converts again only the pieces it touches.
//
// With `sharesInput`, for a step whose input is the output of the step before (which stays
// where it is): while every line converts to itself, the step keeps no output of its own but
// stands for its input (Morse written as it is, in the main, is the same text again).
class LineStep final : public Stage {
public:
    LineStep(morse::LineConversion convert, bool splitsAtSpaces, bool sharesInput = false);
    // The step that reads Morse (morse::Reading::lines()): a line in the spaced form of plain
    // Morse is kept in pieces of about kPieceLength characters, cut where a character begins
    // after a gap (morse::Reading::readsInPieces), so that an edit reads again only the pieces
    // it touches; an edit that makes such a line read otherwise reads the whole line again.
    static std::unique_ptr<LineStep> readingMorse(morse::LineConversion read);

    void reset(const QString& input, qsizetype textLength) override;
    TextEdit apply(const QString& input, const TextEdit& edit, QStringView removed, qsizetype textLength) override;
    void undo() override;

    static constexpr qsizetype kPieceLength = 2048;

private:
    // A line, or a piece of one, with the line break or the space behind it (none for the last).
    struct Piece {
        qsizetype inLength = 0;
        qsizetype outLength = 0;
    };
    // Converts input[from, to), which ends at the end of the input or just after a line break
    // or a space, appending its pieces to `pieces`.
    QString convertRegion(const QString& input, qsizetype from, qsizetype to, std::vector<Piece>& pieces) const;
    // The same for readingMorse(); nothing when the region starts or ends inside a line (at a
    // cut between pieces) that no longer reads in pieces or is no longer cut there.
    std::optional<QString> readRegion(const QString& input, qsizetype from, qsizetype to,
                                      std::vector<Piece>& pieces) const;
    bool readLine(QStringView line, bool continuesBefore, bool continuesAfter, QString& out,
                  std::vector<Piece>& pieces) const;
    bool endsPiece(QChar c, qsizetype pieceLength) const;
    // Moves the remembered piece (pieceAt_) to the one that holds input position `at`.
    void seek(qsizetype at);

    morse::LineConversion convert_;
    bool splitsAtSpaces_;
    bool sharesInput_;
    bool splitsAtGaps_ = false;  // readingMorse()
    std::vector<Piece> pieces_;
    // A piece whose start is known, so that edits near the last one find theirs quickly.
    std::size_t pieceAt_ = 0;
    qsizetype pieceInput_ = 0;
    qsizetype pieceOutput_ = 0;
    // For undo(): where the last apply() replaced pieces, and the pieces it took out.
    std::size_t replacedAt_ = 0;
    std::size_t replacedBy_ = 0;
    std::vector<Piece> replaced_;
};

}  // namespace engine
