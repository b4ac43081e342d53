#include "sound/listen/Callsigns.h"

#include <QRegularExpression>

namespace listen {
namespace {

const QRegularExpression kCallsign(
    QStringLiteral("^(?:[A-Z]{1,2}|[0-9][A-Z]|[A-Z][0-9])[0-9][A-Z]{1,4}(?:/[A-Z0-9]{1,3})?$"));

}  // namespace

bool isCallsign(const QString& word) { return kCallsign.match(word).hasMatch(); }

QStringList callsignsIn(const QString& text) {
    CallsignPicker picker;
    QStringList calls = picker.add(text);
    calls += picker.finish();
    return calls;
}

QStringList CallsignPicker::add(const QString& text) {
    pending_ += text;
    return pick(false);
}

QStringList CallsignPicker::finish() { return pick(true); }

QStringList CallsignPicker::pick(bool toTheEnd) {
    qsizetype end = pending_.size();
    if (!toTheEnd) {
        while (end > 0 && !pending_[end - 1].isSpace()) --end;
    }
    QStringList calls;
    for (const QString& word : pending_.left(end).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (isCallsign(word) && !told_.contains(word)) {
            told_.push_back(word);
            calls.push_back(word);
        }
    }
    pending_.remove(0, end);
    return calls;
}

}  // namespace listen
