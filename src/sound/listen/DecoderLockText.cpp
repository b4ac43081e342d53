#include "sound/listen/DecoderLockText.h"

#include "sound/MorseTiming.h"

#include <QRegularExpression>

namespace listen {
namespace {

const QString Number = QStringLiteral("(\\d+(?:[.,]\\d+)?)");

std::optional<double> numberOf(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^") + Number + QStringLiteral("$"));
    const QRegularExpressionMatch match = number.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    return QString(match.captured(1)).replace(u',', u'.').toDouble();
}

QString written(double value) { return QString::number(value, 'g', 6); }

}  // namespace

double slowestLockWpm() { return sound::ToneSettings::MinWpm; }
double fastestLockWpm() { return sound::ToneSettings::MaxWpm; }
double lowestLockHz() { return sound::ToneSettings::MinPitch; }
double highestLockHz() { return sound::ToneSettings::MaxPitch; }

std::optional<recording::SpeedRange> speedRangeOf(const QString& text) {
    static const QRegularExpression range(QStringLiteral("^") + Number + QStringLiteral("\\s*-\\s*") + Number +
                                          QStringLiteral("$"));
    const QRegularExpressionMatch match = range.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    return recording::SpeedRange{QString(match.captured(1)).replace(u',', u'.').toDouble(),
                                 QString(match.captured(2)).replace(u',', u'.').toDouble()};
}

LockProblem checkSpeedRange(const recording::SpeedRange& range) {
    if (range.slowest < slowestLockWpm() || range.fastest > fastestLockWpm() || range.slowest > fastestLockWpm() ||
        range.fastest < slowestLockWpm()) {
        return LockProblem::OutOfRange;
    }
    if (range.slowest > range.fastest) return LockProblem::SlowerNotFirst;
    return LockProblem::None;
}

LockProblem readSpeedLock(const QString& text, recording::DecoderLocks& locks) {
    if (text.trimmed().isEmpty()) {
        locks.wpm.reset();
        locks.wpmRange.reset();
        return LockProblem::None;
    }
    if (const std::optional<double> wpm = numberOf(text)) {
        if (*wpm < slowestLockWpm() || *wpm > fastestLockWpm()) return LockProblem::OutOfRange;
        locks.wpm = *wpm;
        locks.wpmRange.reset();
        return LockProblem::None;
    }
    const std::optional<recording::SpeedRange> range = speedRangeOf(text);
    if (!range) return LockProblem::NotANumber;
    if (const LockProblem problem = checkSpeedRange(*range); problem != LockProblem::None) return problem;
    locks.wpm.reset();
    locks.wpmRange = range;
    return LockProblem::None;
}

LockProblem readPitchLock(const QString& text, recording::DecoderLocks& locks) {
    if (text.trimmed().isEmpty()) {
        locks.toneHz.reset();
        return LockProblem::None;
    }
    const std::optional<double> hz = numberOf(text);
    if (!hz) return LockProblem::NotANumber;
    if (*hz < lowestLockHz() || *hz > highestLockHz()) return LockProblem::OutOfRange;
    locks.toneHz = *hz;
    return LockProblem::None;
}

QString speedLockText(const recording::DecoderLocks& locks) {
    if (locks.wpm) return written(*locks.wpm);
    if (locks.wpmRange) return written(locks.wpmRange->slowest) + u'-' + written(locks.wpmRange->fastest);
    return {};
}

QString pitchLockText(const recording::DecoderLocks& locks) { return locks.toneHz ? written(*locks.toneHz) : QString(); }

}  // namespace listen
