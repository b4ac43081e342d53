#pragma once

#include "sound/listen/AllSignals.h"
#include "sound/listen/Callsigns.h"

#include <QString>
#include <QTime>

#include <functional>
#include <map>
#include <vector>

namespace listen {

// A callsign read on a line of an all-signals reading.
struct Spot {
    int line;
    double hz;
    double atSeconds;  // the sound read when its word ended, from the start
    QString call;
};

// A line's pitch as it is shown: to the nearest 10 Hz.
int shownPitch(double hz);
// A spot as a line of text: "HH:MM:SS  700 Hz  DL1ABC" (the time, the pitch to the nearest
// 10 Hz, the callsign, two blanks apart).
QString spotText(const QTime& time, double hz, const QString& call);

// Picks the callsigns out of the lines of an all-signals reading: each line's Morse is turned
// into text a word at a time (once its word gap is read; the rest when the line ends) by
// `toText`, and each line's callsigns are told once.
class SignalSpotter {
public:
    explicit SignalSpotter(std::function<QString(const QString& morse)> toText);
    std::vector<Spot> take(const std::vector<SignalNews>& news);

private:
    struct Line {
        QString pending;  // Morse whose word has not ended
        CallsignPicker picker;
    };

    std::function<QString(const QString&)> toText_;
    std::map<int, Line> lines_;
};

}  // namespace listen
