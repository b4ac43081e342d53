#include "sound/listen/SignalSpots.h"

#include <QRegularExpression>

#include <cmath>

namespace listen {
namespace {

// A word ends at five spaces or more (a word gap of the spaced notation).
const QRegularExpression kWordGap(QStringLiteral(" {5,}"));

}  // namespace

int shownPitch(double hz) { return int(std::lround(hz / 10)) * 10; }

QString spotText(const QTime& time, double hz, const QString& call) {
    return QStringLiteral("%1  %2 Hz  %3").arg(time.toString(QStringLiteral("HH:mm:ss"))).arg(shownPitch(hz)).arg(call);
}

SignalSpotter::SignalSpotter(std::function<QString(const QString& morse)> toText) : toText_(std::move(toText)) {}

std::vector<Spot> SignalSpotter::take(const std::vector<SignalNews>& news) {
    std::vector<Spot> spots;
    for (const SignalNews& n : news) {
        Line& line = lines_[n.line];
        QStringList calls;
        if (n.kind == SignalNews::Kind::Read) {
            line.pending += n.morse;
            qsizetype end = -1;
            for (QRegularExpressionMatchIterator it = kWordGap.globalMatch(line.pending); it.hasNext();) end = it.next().capturedEnd();
            if (end < 0) continue;
            calls = line.picker.add(toText_(line.pending.left(end)) + u' ');
            line.pending.remove(0, end);
        } else if (n.kind == SignalNews::Kind::Ended) {
            calls = line.picker.add(toText_(line.pending));
            calls += line.picker.finish();
            lines_.erase(n.line);
        }
        for (const QString& call : calls) spots.push_back({n.line, n.hz, n.atSeconds, call});
    }
    return spots;
}

}  // namespace listen
