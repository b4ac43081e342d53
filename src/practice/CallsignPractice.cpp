#include "practice/CallsignPractice.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace practice {

namespace {

// The prefixes, digits and suffix lengths of real calls of some of the countries most often on
// the air; every prefix here belongs to its country's block of the international allocation.
constexpr std::array kPatterns{
    PrefixPattern{"K W N", "0123456789", "123", 14, "BOSTON DALLAS DENVER CHICAGO SEATTLE MIAMI OHIO TEXAS"},
    PrefixPattern{"AA AB AC AD AE AF AG AI AJ AK KA KB KC KD KE KF KG KI KJ KK NA NB NC WA WB WD", "0123456789", "23", 8,
                  "BOSTON ATLANTA PHOENIX DETROIT PORTLAND MAINE IOWA"},
    PrefixPattern{"VE VA", "1234567", "23", 3, "TORONTO OTTAWA QUEBEC CALGARY HALIFAX"},
    PrefixPattern{"G M", "034", "3", 5, "LONDON LEEDS BRISTOL YORK OXFORD"},
    PrefixPattern{"2E", "01", "3", 1, "LONDON MANCHESTER DOVER"},
    PrefixPattern{"DL DK DJ DF DH DO DB DC DD DG", "123456789", "23", 8, "BERLIN HAMBURG MUNICH BONN KIEL DRESDEN"},
    PrefixPattern{"F", "123456789", "23", 4, "PARIS LYON NANTES LILLE NICE"},
    PrefixPattern{"I IK IZ IW", "0123456789", "23", 4, "ROMA MILANO TORINO GENOVA NAPOLI"},
    PrefixPattern{"EA EB EC", "1234567", "23", 3, "MADRID SEVILLA VALENCIA BILBAO"},
    PrefixPattern{"PA PD PE PH", "0123459", "23", 3, "AMSTERDAM UTRECHT DELFT LEIDEN"},
    PrefixPattern{"ON", "45678", "23", 2, "GENT LIEGE BRUGGE NAMUR"},
    PrefixPattern{"OH", "0123456789", "23", 2, "HELSINKI TURKU OULU ESPOO"},
    PrefixPattern{"SM SA", "01234567", "23", 2, "STOCKHOLM MALMO UPPSALA LULEA"},
    PrefixPattern{"LA LB", "1234579", "23", 2, "OSLO BERGEN TROMSO"},
    PrefixPattern{"OZ", "1234579", "23", 2, "ODENSE AARHUS AALBORG"},
    PrefixPattern{"SP SQ SO", "123456789", "23", 4, "WARSZAWA KRAKOW GDANSK POZNAN"},
    PrefixPattern{"OK OL", "12", "23", 3, "PRAHA BRNO PLZEN OSTRAVA"},
    PrefixPattern{"HA HG", "1235678", "23", 2, "BUDAPEST DEBRECEN SZEGED"},
    PrefixPattern{"OE", "123456789", "23", 2, "WIEN GRAZ LINZ SALZBURG"},
    PrefixPattern{"HB", "9", "23", 2, "ZURICH BERN BASEL GENEVA"},
    PrefixPattern{"UA RA RK RN RU RV RW RX RZ", "134690", "23", 9, "MOSCOW OMSK KAZAN TULA PERM TOMSK SAMARA"},
    PrefixPattern{"R", "123456789", "12", 2, "MOSCOW VOLOGDA KURSK"},
    PrefixPattern{"UR UT UX US", "0123456789", "23", 3, "KIEV LVIV ODESSA KHARKIV"},
    PrefixPattern{"EW EU", "12345678", "23", 1, "MINSK GOMEL BREST"},
    PrefixPattern{"YL", "2", "23", 1, "RIGA LIEPAJA"},
    PrefixPattern{"LY", "12345", "23", 1, "VILNIUS KAUNAS"},
    PrefixPattern{"ES", "12345", "23", 1, "TALLINN TARTU"},
    PrefixPattern{"S5", "0123456", "23", 1, "LJUBLJANA MARIBOR"},
    PrefixPattern{"9A", "1234567", "23", 2, "ZAGREB SPLIT RIJEKA"},
    PrefixPattern{"YU", "1234567", "23", 1, "BEOGRAD NIS"},
    PrefixPattern{"LZ", "12345", "23", 1, "SOFIA VARNA PLOVDIV"},
    PrefixPattern{"YO", "2345689", "23", 1, "BUCURESTI CLUJ IASI"},
    PrefixPattern{"SV", "123589", "23", 1, "ATHENS PATRA"},
    PrefixPattern{"CT", "1237", "23", 1, "LISBOA PORTO FARO"},
    PrefixPattern{"EI", "2345789", "23", 1, "DUBLIN CORK GALWAY"},
    PrefixPattern{"4X 4Z", "1234567", "23", 1, "HAIFA ELAT"},
    PrefixPattern{"JA JH JR JE JF JG JI JJ", "0123456789", "3", 6, "TOKYO OSAKA KYOTO SAPPORO NAGOYA"},
    PrefixPattern{"HL DS", "12345", "23", 1, "SEOUL BUSAN"},
    PrefixPattern{"BY BG BD", "1234", "23", 1, "BEIJING SHANGHAI"},
    PrefixPattern{"VU", "23", "23", 1, "DELHI MUMBAI"},
    PrefixPattern{"VK", "12345678", "23", 3, "SYDNEY PERTH MELBOURNE DARWIN"},
    PrefixPattern{"ZL", "1234", "23", 1, "AUCKLAND WELLINGTON"},
    PrefixPattern{"ZS", "123456", "123", 1, "DURBAN PRETORIA"},
    PrefixPattern{"PY PU", "12345678", "23", 2, "RIO SANTOS RECIFE"},
    PrefixPattern{"LU", "123456789", "23", 1, "CORDOBA MENDOZA ROSARIO"},
    PrefixPattern{"CE", "12345678", "23", 1, "SANTIAGO VALPARAISO"},
    PrefixPattern{"XE", "123", "23", 1, "MEXICO PUEBLA"},
};

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

QStringList split(const char* list) { return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts); }

QChar pick(QRandomGenerator& random, const char* characters) {
    return QChar::fromLatin1(characters[random.bounded(int(qstrlen(characters)))]);
}

QString pick(QRandomGenerator& random, const QStringList& list) { return list[random.bounded(int(list.size()))]; }

const PrefixPattern& pickPattern(QRandomGenerator& random) {
    int total = 0;
    for (const PrefixPattern& p : kPatterns) total += p.weight;
    int at = random.bounded(total);
    for (const PrefixPattern& p : kPatterns) {
        if (at < p.weight) return p;
        at -= p.weight;
    }
    return kPatterns.back();
}

// One call in twenty is a portable station's.
constexpr int kPortableOneIn = 20;

}  // namespace

std::span<const PrefixPattern> prefixPatterns() { return kPatterns; }

Callsign randomCallsign(QRandomGenerator& random) {
    const PrefixPattern& pattern = pickPattern(random);
    QString call = pick(random, split(pattern.prefixes));
    call += pick(random, pattern.digits);
    const int suffix = pick(random, pattern.suffixes).digitValue();
    for (int i = 0; i < suffix; ++i) call += pick(random, kLetters);
    if (random.bounded(kPortableOneIn) == 0) call += QStringLiteral("/P");
    return {call, pick(random, split(pattern.places))};
}

QString randomCallsigns(int count, quint32 seed) {
    QRandomGenerator random(seed);
    QStringList calls;
    for (int i = 0; i < std::max(count, 1); ++i) calls << randomCallsign(random).call;
    return calls.join(u' ');
}

QString callsignsFor(int characterCount, quint32 seed) {
    QRandomGenerator random(seed);
    QStringList calls;
    for (qsizetype characters = 0; characters < std::max(characterCount, 1);) {
        calls << randomCallsign(random).call;
        characters += calls.last().size();
    }
    return calls.join(u' ');
}

}  // namespace practice
