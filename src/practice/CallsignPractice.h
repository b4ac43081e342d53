#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <span>

// Callsigns to copy, made the way the licensing countries make them: a prefix of the country's
// block, one digit, a suffix of one to three letters, now and then "/P" for a portable station.
namespace practice {

// One country's way of making calls. The shape of a call is told as "AxB": A characters of
// prefix before the digit, B letters after it (DL1ABC is 2x3, K1AB 1x2, 9A2AB 2x2).
struct PrefixPattern {
    const char* prefixes;  // the prefixes in use, blank apart
    const char* digits;    // the digits that follow them
    const char* suffixes;  // the lengths of suffix given out, e.g. "23"
    int weight;            // how often the country is heard, relative to the others
    const char* places;    // towns a station there may give as its QTH, blank apart
};

std::span<const PrefixPattern> prefixPatterns();

// A callsign and where it is from.
struct Callsign {
    QString call;
    QString place;
};

// Every call of a run comes from one generator, so that a seed gives the same run.
Callsign randomCallsign(QRandomGenerator& random);

// `count` callsigns (at least one), blank apart. The same seed gives the same text.
QString randomCallsigns(int count, quint32 seed);

// Callsigns one blank apart until `characterCount` characters are reached (blanks not counted).
QString callsignsFor(int characterCount, quint32 seed);

}  // namespace practice
