#pragma once

#include <QString>

// QSO-like text: whole contacts between two made-up stations as they go on the air, a call,
// the answer, the reports (RST, name, QTH), the station and the weather, and the goodbyes.
namespace practice {

// Contacts, each exchange on a line of its own, until `characterCount` characters are reached
// (blanks not counted; the text ends at the end of an exchange). The same seed gives the
// same text.
QString qsoText(int characterCount, quint32 seed);

// What another station on the frequency sends over and over: a CQ, a contest call, the end of
// a contact. The same seed gives the same text.
QString otherStationText(quint32 seed);

}  // namespace practice
