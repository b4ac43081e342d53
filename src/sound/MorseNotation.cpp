#include "sound/MorseNotation.h"

#include <algorithm>

namespace sound {
namespace {

bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029); }
bool isWordSeparator(QChar c) { return isLineBreak(c) || c == u'/' || c == u'|'; }

constexpr std::int64_t kCharacterGap = engine::morse::units::CharacterGap;
constexpr std::int64_t kWordGap = engine::morse::units::WordGap;

MorseSymbol element(bool dot, qsizetype position) {
    return dot ? MorseSymbol{MorseSymbol::Kind::Dot, engine::morse::units::Dot, position}
               : MorseSymbol{MorseSymbol::Kind::Dash, engine::morse::units::Dash, position};
}

}  // namespace

bool isDot(QChar c) {
    return c == u'.' || c == QChar(0x00B7) || c == QChar(0x2022) || c == QChar(0x2219);
}

bool isDash(QChar c) {
    return c == u'-' || c == QChar(0x2212) || c == QChar(0x2013) || c == QChar(0x2014) || c == u'_';
}

bool isBlock(QChar c) { return c == QChar(0x2584); }

bool isElement(QChar c) { return isDot(c) || isDash(c) || isBlock(c); }

QString elementsOf(QStringView morse) {
    QString elements;
    for (qsizetype i = 0; i < morse.size(); ++i) {
        if (isDot(morse[i])) {
            elements += u'.';
        } else if (isDash(morse[i])) {
            elements += u'-';
        } else if (isBlock(morse[i])) {
            const qsizetype first = i;
            while (i + 1 < morse.size() && isBlock(morse[i + 1])) ++i;
            elements += i == first ? u'.' : u'-';
        }
    }
    return elements;
}

void MorseFormDetector::read(QStringView piece) {
    for (const QChar c : piece) {
        if (compact_) return;
        if (isElement(c)) {
            // Blocks run together make one element.
            const bool block = isBlock(c);
            if (afterElement_ && !inWrittenForm_ && !(block && afterBlock_)) compact_ = true;
            afterElement_ = true;
            afterBlock_ = block;
            continue;
        }
        afterElement_ = false;
        afterBlock_ = false;
        // A written form is a bracket, what it writes, and ">", with no space in between.
        if (c == QChar(0x2039) || c == u'<') {
            inWrittenForm_ = true;
        } else if (c == u'>' || c == u' ' || isLineBreak(c)) {
            inWrittenForm_ = false;
        }
    }
}

MorseForm MorseFormDetector::detect(QStringView text) {
    MorseFormDetector detector;
    detector.read(text);
    return detector.form();
}

namespace {

// Whether the element at `at` sounds in one character with the element `step` (+1 or -1)
// beyond it, or the one beyond a single space in the spaced form; gives where that one is.
qsizetype nextElementOfCharacter(QStringView morse, qsizetype at, qsizetype step, MorseForm form) {
    const qsizetype next = at + step;
    if (next < 0 || next >= morse.size()) return -1;
    if (isElement(morse[next])) return next;
    const qsizetype beyond = next + step;
    if (form == MorseForm::Spaced && morse[next] == u' ' && beyond >= 0 && beyond < morse.size() &&
        isElement(morse[beyond])) {
        return beyond;
    }
    return -1;
}

}  // namespace

TextSpan morseCharacterAt(QStringView morse, qsizetype position, MorseForm form) {
    if (position < 0 || position >= morse.size() || !isElement(morse[position])) return {position, position};
    qsizetype first = position;
    for (qsizetype before; (before = nextElementOfCharacter(morse, first, -1, form)) >= 0;) first = before;
    qsizetype last = position;
    for (qsizetype after; (after = nextElementOfCharacter(morse, last, +1, form)) >= 0;) last = after;
    return {first, last + 1};
}

MorseReader::MorseReader(MorseForm form, qsizetype firstPosition) : form_(form), position_(firstPosition) {}

void MorseReader::read(QStringView piece, const Emit& deliver) {
    for (const QChar c : piece) {
        const qsizetype at = position_++;
        if (isBlock(c)) {
            if (blockRun_++ == 0) {
                gapBefore(at, deliver);
                blockStart_ = at;
            }
            continue;
        }
        endBlock(deliver);
        const bool dot = isDot(c);
        if (dot || isDash(c)) {
            gapBefore(at, deliver);
            deliver(element(dot, at));
            afterElement_ = true;
            continue;
        }
        if (breakStart_ < 0) breakStart_ = at;
        if (c == u' ') {
            ++breakSpaces_;
        } else if (isWordSeparator(c)) {
            breakHasWordSeparator_ = true;
        } else {
            breakHasOther_ = true;
        }
    }
}

void MorseReader::finish(const Emit& deliver) {
    endBlock(deliver);
    // The silence after the last element, as if another character followed.
    if (breakStart_ >= 0) gapBefore(position_, deliver);
}

// The element of the run of blocks that has ended, if any.
void MorseReader::endBlock(const Emit& deliver) {
    if (blockRun_ == 0) return;
    const bool dot = blockRun_ == 1;
    deliver(element(dot, blockStart_));
    afterElement_ = true;
    blockRun_ = 0;
}

// The gap that the break read since the last element makes before the element at
// `elementPosition`.
void MorseReader::gapBefore(qsizetype elementPosition, const Emit& deliver) {
    if (breakStart_ < 0) {
        if (afterElement_) deliver({MorseSymbol::Kind::ElementGap, engine::morse::units::ElementGap, elementPosition});
        return;
    }
    const std::int64_t spaces = breakSpaces_;
    MorseSymbol gap{MorseSymbol::Kind::Spacing, 0, breakStart_};
    if (form_ == MorseForm::Spaced) {
        // Every space is a unit of key-up; one space alone is the gap inside a character.
        if (breakHasWordSeparator_) {
            gap.units = std::max(spaces, kWordGap);
        } else if (breakHasOther_) {
            gap.units = std::max(spaces, kCharacterGap);
        } else if (spaces == 1) {
            gap = {MorseSymbol::Kind::ElementGap, engine::morse::units::ElementGap, breakStart_};
        } else {
            gap.units = spaces;
        }
    } else {
        // One space between characters, anything longer between words.
        const bool word = breakHasWordSeparator_ || spaces >= 2;
        gap.units = word ? kWordGap : kCharacterGap;
    }
    deliver(gap);
    clearBreak();
}

void MorseReader::clearBreak() {
    breakStart_ = -1;
    breakSpaces_ = 0;
    breakHasWordSeparator_ = false;
    breakHasOther_ = false;
}

}  // namespace sound
