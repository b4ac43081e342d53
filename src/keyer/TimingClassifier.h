#pragma once

#include "engine/MorseForms.h"
#include "keyer/KeyTime.h"
#include "keyer/MarkClusters.h"

#include <QString>

#include <optional>
#include <vector>

namespace keyer {

// Turns the times a key goes down and comes up into Morse notation, as a human hand keys it.
//
// Every mark and every gap is timed from its own start and end and classified with thresholds
// midway between the ideal lengths: a mark shorter than two dots is a dot, else a dash; a gap
// shorter than two dots joins elements, shorter than five dots ends a letter, longer ends a word.
// (Exactly: a dash from two dots of the marks; a letter end midway between the gap inside a
// letter and the letter gap, a word end midway between the letter gap and the word gap; at the
// ideal lengths of one, three and seven dots, two and five.)
// The notation is the Morse pane's, in either layout: spaced (elements one space apart, three
// spaces after a letter, seven between words) or compact (a letter's elements together, letters
// one space apart, words parted by " / "). Each decision is written as soon as it is made: an
// element when the key comes up, a letter end once the key has rested two dots, a word end once
// it has rested five. A resting key writes one word end and then nothing more, and nothing is
// written before the first mark.
//
// With speed following on, the lengths are followed from the operator's own marks and gaps:
// each dot and each dash / 3 moves a running average of the marks' dot length, each gap inside a
// letter and each letter gap / 3 one of the gaps' dot length (kept apart, since many hands key
// marks longer and gaps shorter than the ideal, or leave long letter gaps). With the spacing
// followed too (for recordings, which may have Farnsworth spacing), the letter gap and the word
// gap are followed as their own numbers of gap dots, so that they keep up with the speed. How
// far one element moves an average depends on how widely the hand scatters: a steady hand is followed within a
// few letters, a ragged one more slowly, so that its scatter does not move the thresholds. A
// mark or gap that says less than half or more than twice the present dot length (a key held
// down, a stumble) is not learned from. Both stay within the speed range. With following off,
// the set speed holds.
//
// A hand's keying may also be read afresh from its latest marks: whenever they part cleanly into
// dots and dashes that say another speed than the followed one (the speed box far from the
// hand's speed, a new operator, a step of speed), the dot length is taken from them and the gap
// dot from the rests between them. So a hand is read at its own speed from its first letters,
// whatever the set speed, which only seeds the lengths. When that happens within the first marks
// after a restart, what those marks wrote is written again as the new lengths read it: the
// reader takes back takeRetracted() characters of what it took before and adds the new notation.
//
// Times are readings of the caller's monotonic clock and must not go back; a time earlier than
// one already given counts as that one.
class TimingClassifier {
public:
    explicit TimingClassifier(double wpm = 20);

    void setLayout(engine::morse::Layout layout) { layout_ = layout; }
    engine::morse::Layout layout() const { return layout_; }

    // The set speed. The followed dot lengths start again from it, except when following is on
    // and `wpm` is the followed speed as shown (rounded): then it is the speed box showing the
    // keyer's own estimate back to it. A speed that is not a positive number is ignored; one
    // outside the speed range is brought into it.
    void setSpeed(double wpm);
    double setSpeedWpm() const { return setWpm_; }
    // Switching following on or off starts again from the set speed.
    void setSpeedFollowing(bool on);
    bool speedFollowing() const { return following_; }
    // Whether the letter and word gaps are followed as their own lengths; off, they stay at
    // three and seven gap dots (or at what startFrom() gave).
    void setSpacingFollowed(bool on) { spacingFollowed_ = on; }
    // Whether, with following on, the lengths are read afresh from the latest marks when they say
    // another speed (off unless set).
    void setRereadFromMarks(bool on) { rereadFromMarks_ = on; }
    // The range the followed speed is kept in (SlowestWpm .. FastestWpm unless set).
    void setSpeedRange(double slowestWpm, double fastestWpm);

    void keyDown(KeyTime at);
    void keyUp(KeyTime at);
    // The held key turns out not to have keyed (its Ctrl key was pressed for a shortcut): it comes
    // up writing no mark, and the rest before it goes on as if the key had never gone down.
    void withdrawMark();
    // Makes the decisions that are due by `now` while the key rests.
    void advance(KeyTime now);
    // The key rests for good (switched off, end of a recording): a held key comes up at `now`,
    // the decisions due by then are made, and a letter still open is ended. No word end follows.
    void finish(KeyTime now);
    // When the next decision falls due if nothing happens before: the letter end or word end of
    // a resting key, or the moment a held mark turns from a dot into a dash. Nothing when no
    // decision is pending.
    std::optional<KeyTime> nextDecision() const;

    // The notation written since the last call.
    QString takeNotation();
    // How many characters at the end of the notation taken before are taken back, to be called
    // before takeNotation(): those the notation written since replaces.
    qsizetype takeRetracted();
    // Whether notation taken before may still be taken back; and the reader's word that what it
    // took has been changed since, so that none of it is.
    bool mayRetract() const { return keepingSinceRestart_ && writtenSinceRestart_ > 0; }
    void forgetWritten();

    bool isKeyDown() const { return down_; }
    // The element the held key would give if it came up at `now`; nothing while the key rests.
    std::optional<Element> heldElement(KeyTime now) const;

    // The speed in use in words per minute (the followed one, or the set one), by the average of
    // the marks' and the gaps' dot lengths; and the same as the speed box shows it.
    double speed() const;
    int shownSpeed() const;
    double markDotMicroseconds() const { return markDot_.length; }
    double gapDotMicroseconds() const { return gapDot_.length; }

    // The lengths the thresholds lie between, in microseconds.
    struct Rhythm {
        double markDot;    // a dot (a dash is three)
        double gapDot;     // the gap inside a letter
        double letterGap;  // three gap dots at an even rhythm
        double wordGap;    // seven
    };
    Rhythm rhythm() const;
    // Starts from lengths measured elsewhere (a recording's first marks and gaps), brought into
    // the speed range and into order (each gap at least one and a half times the one before, the
    // word gap at most 60 gap dots).
    void startFrom(const Rhythm& rhythm);

private:
    // A dot length followed from what the marks or the gaps say, with how widely they scatter
    // around it (the mean square of their relative deviation).
    struct FollowedDot {
        double length = 0;
        double scatter = 0;
    };

    // What has been written for the present rest of the key.
    enum class Rest { ElementEnded, LetterEnded, WordEnded };

    KeyTime clamped(KeyTime at);
    KeyTime dashFrom() const;        // a mark held this long is a dash
    KeyTime letterEndFrom() const;   // a rest this long ends a letter
    KeyTime wordEndFrom() const;     // a rest this long ends a word
    // Moves `dot` towards what one mark or gap `said` (in its own unit), within bounds.
    void learn(FollowedDot& dot, double said, double shortest, double longest) const;
    void keepInOrder();
    void restartFromSetSpeed();
    void rereadFromRecentMarks();
    void write(const QString& text);
    void retract(qsizetype characters);
    void rewriteSinceRestart();
    QString elementGap() const;
    QString letterEnd() const;
    QString wordEnd() const;

    engine::morse::Layout layout_ = engine::morse::Layout::Spaced;
    bool following_ = true;
    bool spacingFollowed_ = false;
    bool rereadFromMarks_ = false;
    RecentKeying recent_;
    int marksSinceRestart_ = 0;
    // The marks since a restart that began at rest, and the characters written since, while the
    // first marks may still be read again.
    struct Mark {
        KeyTime down, up;
    };
    std::vector<Mark> sinceRestart_;
    qsizetype writtenSinceRestart_ = 0;
    bool keepingSinceRestart_ = false;
    qsizetype retracted_ = 0;
    double setWpm_;
    double shortestDot_;  // at the fastest speed, in microseconds
    double longestDot_;   // at the slowest speed
    FollowedDot markDot_;
    FollowedDot gapDot_;
    FollowedDot letterGap_;  // in gap dots
    FollowedDot wordGap_;    // in gap dots

    bool down_ = false;
    KeyTime downAt_{0};
    KeyTime upAt_{0};
    KeyTime latest_{0};
    Rest rest_ = Rest::WordEnded;
    bool afterMark_ = false;  // the present rest follows a mark (not the start, nor a finish)
    QString notation_;
};

}  // namespace keyer
