#include "practice/QsoPractice.h"

#include "practice/CallsignPractice.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace practice {

namespace {

// An exchange of a contact; {A} is the station calling CQ, {B} the one answering. A slot with
// a choice of forms is written {slot}; the station's own words are filled per contact.
constexpr std::array kCall{
    "CQ CQ CQ DE {A} {A} {A} K",
    "CQ CQ DE {A} {A} PSE K",
    "CQ DX CQ DX DE {A} {A} K",
};
constexpr std::array kAnswer{
    "{A} DE {B} {B} K",
    "{A} DE {B} {B} {B} AR",
    "{A} DE {B} K",
};
constexpr std::array kReport{
    "{B} DE {A} = {GREETING} ES TNX FER CALL = UR RST {RST} {RST} = NAME {NAMEA} {NAMEA} = QTH {QTHA} {QTHA} = HW? {B} DE {A} KN",
    "{B} DE {A} = R {GREETING} OM = UR {RST} {RST} = OP {NAMEA} = QTH {QTHA} = BK {B} DE {A} K",
};
constexpr std::array kReply{
    "{A} DE {B} = R R {GREETING} {NAMEA} = TNX RPT = UR RST {RST} {RST} = NAME {NAMEB} {NAMEB} = QTH {QTHB} {QTHB} = "
    "RIG {RIG} PWR {PWR} W ANT {ANT} = WX {WX} TEMP {TEMP} C = {A} DE {B} KN",
    "{A} DE {B} = FB {NAMEA} = UR {RST} = NAME {NAMEB} = QTH {QTHB} = RIG {RIG} ES {ANT} = WX {WX} = BK {A} DE {B} K",
};
constexpr std::array kGoodbye{
    "{B} DE {A} = R TNX FER FB QSO {NAMEB} = RIG HR {RIG} ES {ANT} = WX {WX} = HPE CUAGN = 73 ES GL {B} DE {A} TU E E",
    "{B} DE {A} = TNX {NAMEB} ES 73 = GL {B} DE {A} SK",
};
constexpr std::array kLast{
    "{A} DE {B} = TNX {NAMEA} 73 GB {A} DE {B} E E",
    "73 {NAMEA} TU {A} DE {B} SK",
};

constexpr const char* kChoices[][2] = {
    {"GREETING", "GM GA GE"},
    {"RST", "599 589 579 569 559 549 449 5NN 57N"},
    {"NAME", "JOHN BOB TOM BILL MIKE DAVE JIM PETER HANS KLAUS PAUL JOE ANDY KEN STEVE IVAN OLEG YURI "
             "SERGEY JAN PIET LARS OLE JUAN LUIGI MARCO PIERRE KARL ALEX TONY NICK FRED GEORGE TARO"},
    {"RIG", "IC7300 IC7610 IC706 FT991 FT817 FT101 K3 KX2 TS590 TS830 HOMEBREW"},
    {"PWR", "5 10 50 100 400"},
    {"ANT", "DIPOLE VERTICAL YAGI LW GP LOOP WINDOM BEAM"},
    {"WX", "SUNNY CLOUDY RAIN SNOW FOG WINDY CLEAR WARM COLD"},
    {"TEMP", "2 5 8 12 15 18 21 24 27 30"},
};

QString pick(QRandomGenerator& random, const QStringList& list) { return list[random.bounded(int(list.size()))]; }

template <std::size_t N>
QString pick(QRandomGenerator& random, const std::array<const char*, N>& forms) {
    return QString::fromLatin1(forms[random.bounded(int(N))]);
}

class Contact {
public:
    explicit Contact(QRandomGenerator& random) : random_(random) {
        const Callsign a = randomCallsign(random);
        Callsign b = randomCallsign(random);
        while (b.call == a.call) b = randomCallsign(random);
        fixed_ = {{"A", a.call}, {"B", b.call}, {"QTHA", a.place}, {"QTHB", b.place},
                  {"NAMEA", choice("NAME")}, {"NAMEB", choice("NAME")}, {"RIG", choice("RIG")},
                  {"PWR", choice("PWR")}, {"ANT", choice("ANT")}, {"WX", choice("WX")}, {"TEMP", choice("TEMP")},
                  {"RST", choice("RST")}, {"GREETING", choice("GREETING")}};
    }

    QStringList exchanges() {
        return {fill(pick(random_, kCall)), fill(pick(random_, kAnswer)), fill(pick(random_, kReport)),
                fill(pick(random_, kReply)), fill(pick(random_, kGoodbye)), fill(pick(random_, kLast))};
    }

private:
    QString choice(const char* slot) {
        for (const auto& [name, forms] : kChoices) {
            if (qstrcmp(name, slot) == 0) return pick(random_, QString::fromLatin1(forms).split(u' '));
        }
        return {};
    }
    QString fill(QString exchange) const {
        static const QRegularExpression slot(QStringLiteral("\\{([A-Z]+)\\}"));
        for (QRegularExpressionMatch m = slot.match(exchange); m.hasMatch(); m = slot.match(exchange)) {
            exchange.replace(m.capturedStart(), m.capturedLength(), fixed_.value(m.captured(1)));
        }
        return exchange;
    }

    QRandomGenerator& random_;
    QHash<QString, QString> fixed_;
};

constexpr std::array kOtherStation{
    "CQ CQ DE {A} {A} K",
    "CQ TEST {A} {A} TEST",
    "{B} 5NN TU DE {A}",
    "QRL? DE {A}",
};

qsizetype withoutBlanks(const QString& text) { return text.size() - text.count(u' '); }

}  // namespace

QString qsoText(int characterCount, quint32 seed) {
    QRandomGenerator random(seed);
    QStringList lines;
    for (qsizetype characters = 0; characters < std::max(characterCount, 1);) {
        for (const QString& exchange : Contact(random).exchanges()) {
            lines << exchange;
            characters += withoutBlanks(exchange);
            if (characters >= characterCount) break;
        }
    }
    return lines.join(u'\n');
}

QString otherStationText(quint32 seed) {
    QRandomGenerator random(seed);
    QString text = pick(random, kOtherStation);
    const QString a = randomCallsign(random).call, b = randomCallsign(random).call;
    return text.replace(QStringLiteral("{A}"), a).replace(QStringLiteral("{B}"), b);
}

}  // namespace practice
