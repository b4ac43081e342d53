#include "convert/PracticeOutput.h"

#include "convert/OptionValue.h"
#include "practice/CallsignPractice.h"
#include "practice/QsoPractice.h"
#include "practice/WordPractice.h"

#include <QDir>

#include <QRandomGenerator>

namespace convert {

const char* const kPracticeUsage =
    "      --practice KIND    a practice text instead of the input: koch:N, lesson N of the\n"
    "                         Koch course (its first N + 1 characters in groups of five, the\n"
    "                         new characters first; 1 to 39, 1 to 44 with --alphabet russian),\n"
    "                         groups:N, groups of N characters of the whole course (1 to 20),\n"
    "                         words, common words of the alphabet's list (words:N, drawn from\n"
    "                         its N commonest), callsigns, calls of real prefix patterns, or\n"
    "                         qso, the exchanges of made-up contacts (calls and QSO in Latin).\n"
    "                         Its Morse goes to --audio FILE; without --audio the text is\n"
    "                         written to standard output\n"
    "      --minutes M        the run's length: 1 to 600 minutes at the overall speed\n"
    "                         (--farnsworth, else --wpm)\n"
    "      --characters N     the run's length: 1 to 100000 characters (default 100)\n"
    "      --seed N           the same N gives the same text (0 to 4294967295; default: a new\n"
    "                         text every time)\n"
    "      --alphabet NAME    latin (default) or russian: the course and the dictionary\n"
    "                         (International.dic or Russian.dic, unless -d is given)\n"
    "      --answer FILE      also write the practice text to FILE (UTF-8)\n";

const char* const kConditionsUsage =
    "      --noise DB         noise, the tone DB decibels above it (-10 to 40) within\n"
    "      --noise-bandwidth HZ\n"
    "                         a band this wide around the tone (100 to 3000, default 500)\n"
    "      --fading DB        fading: the signal sinks by DB decibels (1 to 40) and comes back,\n"
    "      --fading-rate HZ   this many times a second on average (0.02 to 5, default 0.2)\n"
    "      --qrm HZ           another station calling at this pitch (300 to 1500),\n"
    "      --qrm-wpm N        at this speed (5 to 99, default 25),\n"
    "      --qrm-level DB     this many decibels above the signal (-30 to 10, default -6)\n"
    "      --fist PERCENT     a sloppy fist: every element and gap off its length by this\n"
    "                         spread (0 to 50 percent)\n"
    "                         All with --audio; --seed makes them the same again.\n";

namespace {

constexpr int kMaxGroupLength = 20;
constexpr int kMaxCommonest = 100000;
constexpr int kMaxMinutes = 600;
constexpr int kMaxCharacters = 100000;

QString notValue(bool missing, const QString& text) {
    return missing ? QString() : QStringLiteral(", not \"%1\"").arg(text);
}

std::optional<int> wholeIn(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

struct KindName {
    const char* name;
    PracticeKind kind;
    enum { Needed, Optional, None } number;
};
constexpr KindName kKinds[] = {
    {"koch", PracticeKind::Koch, KindName::Needed},         {"groups", PracticeKind::Groups, KindName::Needed},
    {"words", PracticeKind::Words, KindName::Optional},     {"callsigns", PracticeKind::Callsigns, KindName::None},
    {"qso", PracticeKind::Qso, KindName::None},
};

bool takeKind(const QString& text, PracticeRequest& request) {
    const QString kind = text.section(u':', 0, 0).trimmed().toLower();
    const bool numbered = text.contains(u':');
    for (const KindName& k : kKinds) {
        if (kind != QLatin1String(k.name)) continue;
        if ((k.number == KindName::Needed && !numbered) || (k.number == KindName::None && numbered)) return false;
        int value = 0;
        if (numbered) {
            bool ok = false;
            value = text.section(u':', 1).trimmed().toInt(&ok);
            if (!ok) return false;
        }
        request.kind = k.kind;
        request.number = value;
        request.numberGiven = numbered;
        return true;
    }
    return false;
}

// A number option of the conditions: its range and where it goes.
struct ConditionOption {
    const char* name;
    double low, high;
    void (*set)(sound::AirConditions&, double);
};
const ConditionOption kConditionOptions[] = {
    {"--noise", sound::AirConditions::MinSnrDb, sound::AirConditions::MaxSnrDb,
     [](sound::AirConditions& c, double v) { c.snrDb = v; }},
    {"--noise-bandwidth", sound::AirConditions::MinBandwidthHz, sound::AirConditions::MaxBandwidthHz,
     [](sound::AirConditions& c, double v) { c.bandwidthHz = int(std::lround(v)); }},
    {"--fading", sound::AirConditions::MinFadeDepthDb, sound::AirConditions::MaxFadeDepthDb,
     [](sound::AirConditions& c, double v) { c.fadeDepthDb = v; }},
    {"--fading-rate", sound::AirConditions::MinFadeRateHz, sound::AirConditions::MaxFadeRateHz,
     [](sound::AirConditions& c, double v) { c.fadeRateHz = v; }},
    {"--qrm", sound::ToneSettings::MinPitch, sound::ToneSettings::MaxPitch,
     [](sound::AirConditions& c, double v) { c.qrmPitch = int(std::lround(v)); }},
    {"--qrm-wpm", sound::ToneSettings::MinWpm, sound::ToneSettings::MaxWpm,
     [](sound::AirConditions& c, double v) { c.qrmWpm = int(std::lround(v)); }},
    {"--qrm-level", sound::AirConditions::MinQrmLevelDb, sound::AirConditions::MaxQrmLevelDb,
     [](sound::AirConditions& c, double v) { c.qrmLevelDb = v; }},
    {"--fist", 0, sound::AirConditions::MaxFistSpread * 100,
     [](sound::AirConditions& c, double v) { c.fistSpread = v / 100; }},
};

// What each companion option needs given with it.
constexpr std::pair<const char*, const char*> kCompanions[] = {
    {"--noise-bandwidth", "--noise"}, {"--fading-rate", "--fading"}, {"--qrm-wpm", "--qrm"}, {"--qrm-level", "--qrm"}};

}  // namespace

PracticeOptionTaken takePracticeOption(const QStringList& arguments, qsizetype& i, PracticeRequest& request,
                                       QString& error) {
    bool missing = false;
    if (const auto text = valueOf(QStringLiteral("--practice"), arguments, i, missing)) {
        if (missing || !takeKind(*text, request)) {
            error = QStringLiteral("--practice needs koch:N (a lesson), groups:N (a group length), words, words:N, "
                                   "callsigns or qso%1")
                        .arg(notValue(missing, *text));
            return PracticeOptionTaken::Wrong;
        }
        return PracticeOptionTaken::Yes;
    }
    if (const auto text = valueOf(QStringLiteral("--minutes"), arguments, i, missing)) {
        const std::optional<int> value = missing ? std::nullopt : wholeIn(*text, 1, kMaxMinutes);
        if (!value) {
            error = QStringLiteral("--minutes needs a whole number from 1 to %1%2").arg(kMaxMinutes).arg(notValue(missing, *text));
            return PracticeOptionTaken::Wrong;
        }
        if (request.length) {
            error = QStringLiteral("give the run's length once: --minutes or --characters");
            return PracticeOptionTaken::Wrong;
        }
        request.length = practice::RunLength{practice::RunLength::Unit::Minutes, double(*value)};
        return PracticeOptionTaken::Yes;
    }
    if (const auto text = valueOf(QStringLiteral("--characters"), arguments, i, missing)) {
        const std::optional<int> value = missing ? std::nullopt : wholeIn(*text, 1, kMaxCharacters);
        if (!value) {
            error = QStringLiteral("--characters needs a whole number from 1 to %1%2").arg(kMaxCharacters).arg(notValue(missing, *text));
            return PracticeOptionTaken::Wrong;
        }
        if (request.length) {
            error = QStringLiteral("give the run's length once: --minutes or --characters");
            return PracticeOptionTaken::Wrong;
        }
        request.length = practice::RunLength{practice::RunLength::Unit::Characters, double(*value)};
        return PracticeOptionTaken::Yes;
    }
    if (const auto text = valueOf(QStringLiteral("--seed"), arguments, i, missing)) {
        bool ok = false;
        const qulonglong value = missing ? 0 : text->trimmed().toULongLong(&ok);
        if (!ok || value > 0xFFFFFFFFull) {
            error = QStringLiteral("--seed needs a whole number from 0 to 4294967295%1").arg(notValue(missing, *text));
            return PracticeOptionTaken::Wrong;
        }
        request.seed = quint32(value);
        return PracticeOptionTaken::Yes;
    }
    if (const auto text = valueOf(QStringLiteral("--alphabet"), arguments, i, missing)) {
        const QString name = text->trimmed().toLower();
        if (missing || (name != "latin" && name != "russian")) {
            error = QStringLiteral("--alphabet needs latin or russian%1").arg(notValue(missing, *text));
            return PracticeOptionTaken::Wrong;
        }
        request.alphabet = name == "russian" ? practice::Alphabet::Russian : practice::Alphabet::Latin;
        request.alphabetGiven = true;
        return PracticeOptionTaken::Yes;
    }
    for (const ConditionOption& option : kConditionOptions) {
        const QString name = QString::fromLatin1(option.name);
        const std::optional<QString> text = valueOf(name, arguments, i, missing);
        if (!text) continue;
        bool ok = false;
        const double value = missing ? 0 : text->trimmed().toDouble(&ok);
        if (!ok || !(value >= option.low && value <= option.high)) {
            error = QStringLiteral("%1 needs a number from %2 to %3%4")
                        .arg(name)
                        .arg(option.low)
                        .arg(option.high)
                        .arg(notValue(missing, *text));
            return PracticeOptionTaken::Wrong;
        }
        option.set(request.conditions, value);
        request.conditionOptions << name;
        return PracticeOptionTaken::Yes;
    }
    if (const auto file = valueOf(QStringLiteral("--answer"), arguments, i, missing)) {
        if (missing || file->isEmpty()) {
            error = QStringLiteral("--answer needs a file name");
            return PracticeOptionTaken::Wrong;
        }
        request.answer = *file;
        return PracticeOptionTaken::Yes;
    }
    return PracticeOptionTaken::No;
}

std::optional<QString> checkPracticeRequest(const PracticeRequest& request) {
    if (!request.kind) {
        for (const auto& [given, name] : {std::pair{request.length && request.length->unit == practice::RunLength::Unit::Minutes, "--minutes"},
                                          std::pair{request.length && request.length->unit == practice::RunLength::Unit::Characters, "--characters"},
                                          std::pair{request.seed.has_value(), "--seed"},
                                          std::pair{request.alphabetGiven, "--alphabet"},
                                          std::pair{request.answer.has_value(), "--answer"}}) {
            if (given) return QStringLiteral("%1 is for a practice text: give --practice KIND too").arg(QString::fromLatin1(name));
        }
        if (!request.conditionOptions.isEmpty()) {
            return QStringLiteral("%1 is for a practice text: give --practice KIND too").arg(request.conditionOptions.first());
        }
        return std::nullopt;
    }
    for (const auto& [companion, main] : kCompanions) {
        if (request.conditionOptions.contains(QLatin1String(companion)) && !request.conditionOptions.contains(QLatin1String(main))) {
            return QStringLiteral("%1 goes with %2: give %2 too").arg(QString::fromLatin1(companion), QString::fromLatin1(main));
        }
    }
    if (*request.kind == PracticeKind::Koch) {
        const int lessons = practice::KochCourse(practice::standardOrder(request.alphabet)).lessonCount();
        if (request.number < 1 || request.number > lessons) {
            return QStringLiteral("--practice koch:N needs a lesson from 1 to %1, not %2").arg(lessons).arg(request.number);
        }
    } else if (*request.kind == PracticeKind::Groups && (request.number < 1 || request.number > kMaxGroupLength)) {
        return QStringLiteral("--practice groups:N needs a group length from 1 to %1, not %2").arg(kMaxGroupLength).arg(request.number);
    } else if (*request.kind == PracticeKind::Words && request.numberGiven &&
               (request.number < 1 || request.number > kMaxCommonest)) {
        return QStringLiteral("--practice words:N needs a number of words from 1 to %1, not %2").arg(kMaxCommonest).arg(request.number);
    } else if ((*request.kind == PracticeKind::Callsigns || *request.kind == PracticeKind::Qso) &&
               request.alphabet == practice::Alphabet::Russian) {
        return QStringLiteral("callsigns and QSO text are sent in Latin letters: --alphabet russian does not go with them");
    }
    return std::nullopt;
}

PracticeText practiceText(const PracticeRequest& request, int overallWpm, const QString& programFolder) {
    const int characters = practice::charactersIn(request.length.value_or(practice::RunLength{}), overallWpm);
    const quint32 seed = request.seed.value_or(QRandomGenerator::global()->generate());
    switch (request.kind.value_or(PracticeKind::Koch)) {
    case PracticeKind::Words: {
        const QString file = QDir(programFolder).filePath(practice::wordListFileFor(request.alphabet));
        const practice::WordList list = practice::readWordList(file);
        if (!list.ok()) return {{}, list.error};
        return {practice::randomWords({list.words, request.number, characters, seed}), {}};
    }
    case PracticeKind::Callsigns:
        return {practice::callsignsFor(characters, seed), {}};
    case PracticeKind::Qso:
        return {practice::qsoText(characters, seed), {}};
    case PracticeKind::Koch:
    case PracticeKind::Groups:
        break;
    }
    const practice::KochCourse course(practice::standardOrder(request.alphabet));
    practice::GroupOptions options;
    if (request.kind == PracticeKind::Koch) {
        options.characters = course.lessonCharacters(request.number);
        options.introduced = course.newCharacters(request.number);
        options.groupLength = 5;
    } else {
        options.characters = course.order();
        options.groupLength = request.number;
    }
    options.characterCount = characters;
    options.seed = seed;
    return {practice::randomGroups(options), {}};
}

}  // namespace convert
