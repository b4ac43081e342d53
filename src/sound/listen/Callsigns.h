#pragma once

#include <QString>
#include <QStringList>

namespace listen {

// Whether a word of what was read is an amateur callsign: a prefix of one or two letters or
// digits (K, DL, 2E, 9A, S5), one digit, a suffix of one to four letters, and perhaps a
// stroke with up to three letters or digits after it (/P, /M, /QRP, /3). Latin capitals only;
// words such as 599, 5NN, CQ or 73 are not callsigns.
bool isCallsign(const QString& word);

// The callsigns of a text, in the order read, each once.
QStringList callsignsIn(const QString& text);

// Picks the callsigns out of a text that grows as it is read: only words that a blank has
// ended are looked at (the last word may still grow), and each callsign is told once.
class CallsignPicker {
public:
    // The callsigns completed by `text` (added at the end of what came before).
    QStringList add(const QString& text);
    // The end of the text: its last word counts too.
    QStringList finish();

private:
    QStringList pick(bool toTheEnd);

    QString pending_;
    QStringList told_;
};

}  // namespace listen
