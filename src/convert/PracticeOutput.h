#pragma once

#include "practice/KochCourse.h"
#include "practice/PracticeText.h"
#include "sound/AirConditions.h"

#include <QString>
#include <QStringList>

#include <optional>

// tappograph-convert --practice: a practice text (a Koch lesson, random groups, common words,
// callsigns or QSO-like text) instead of the input, for its sound and its answer file.
namespace convert {

enum class PracticeKind { Koch, Groups, Words, Callsigns, Qso };

struct PracticeRequest {
    std::optional<PracticeKind> kind;  // --practice koch:N | groups:N | words[:N] | callsigns | qso
    int number = 0;                    // the lesson, the length of a group, the commonest words (0: all)
    bool numberGiven = false;
    std::optional<practice::RunLength> length;  // --minutes M | --characters N
    std::optional<quint32> seed;
    practice::Alphabet alphabet = practice::Alphabet::Latin;
    bool alphabetGiven = false;
    std::optional<QString> answer;  // --answer FILE
    // --noise, --fading, --qrm, --fist and their companions; the seed is the text's.
    sound::AirConditions conditions;
    QStringList conditionOptions;  // the ones given, for the messages

    bool wanted() const { return kind.has_value(); }
};

extern const char* const kPracticeUsage;
extern const char* const kConditionsUsage;

enum class PracticeOptionTaken { No, Yes, Wrong };

// Takes the practice option at arguments[i] with its value (i moves past what it takes). Wrong,
// with `error`, for a missing or bad value.
PracticeOptionTaken takePracticeOption(const QStringList& arguments, qsizetype& i, PracticeRequest& request,
                                       QString& error);

// What is wrong with the practice options as a whole (nothing when all is well).
std::optional<QString> checkPracticeRequest(const PracticeRequest& request);

struct PracticeText {
    QString text;
    QString error;  // why there is no text (a word list that cannot be read)
};

// The practice text of the request; a run in minutes is reckoned at `overallWpm`. Words come
// from the word list in `programFolder`.
PracticeText practiceText(const PracticeRequest& request, int overallWpm, const QString& programFolder);

}  // namespace convert
