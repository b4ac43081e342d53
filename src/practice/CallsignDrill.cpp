#include "practice/CallsignDrill.h"

#include "platform/text/TextFile.h"
#include "practice/CallsignPractice.h"
#include "practice/PracticeProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace practice {

CallsignDrill::CallsignDrill(const DrillOptions& options)
    : options_(options), random_(options.seed),
      speed_(std::clamp(options.startWpm, DrillOptions::MinWpm, DrillOptions::MaxWpm)) {
    options_.calls = std::max(options_.calls, 1);
    options_.stepWpm = std::max(options_.stepWpm, 1);
    nextCall();
}

void CallsignDrill::nextCall() {
    call_ = finished() ? QString() : randomCallsign(random_).call;
}

std::optional<CallsignDrill::Answer> CallsignDrill::answer(const QString& typed) {
    if (finished()) return std::nullopt;
    Answer a{call_, typed.trimmed().toUpper(), false, 0, speed_};
    a.right = a.typed == call_;
    topSpeed_ = std::max(topSpeed_, speed_);
    if (a.right) {
        a.points = pointsFor(call_, speed_);
        score_ += a.points;
        ++right_;
        speed_ = std::min(speed_ + options_.stepWpm, int(DrillOptions::MaxWpm));
    } else {
        speed_ = std::max(speed_ - options_.stepWpm, int(DrillOptions::MinWpm));
    }
    answers_.append(a);
    ++answered_;
    nextCall();
    return a;
}

namespace {

const QString FormatKey = QStringLiteral("tappograph-callsign-drill");
constexpr int FormatVersion = 1;

QJsonObject toJson(const DrillScore& s) {
    return {{"when", s.when.toString(Qt::ISODateWithMs)}, {"score", s.score},     {"right", s.right},
            {"calls", s.calls},                          {"start", s.startWpm}, {"top", s.topWpm}};
}

std::optional<DrillScore> scoreFrom(const QJsonObject& o) {
    DrillScore s;
    s.when = QDateTime::fromString(o.value("when").toString(), Qt::ISODateWithMs);
    const auto whole = [&](const char* key, int& into) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 1e9) return false;
        into = v.toInt();
        return true;
    };
    if (!s.when.isValid() || !whole("score", s.score) || !whole("right", s.right) || !whole("calls", s.calls) ||
        !whole("start", s.startWpm) || !whole("top", s.topWpm))
        return std::nullopt;
    return s;
}

}  // namespace

DrillScores::DrillScores(QString path) : path_(std::move(path)) {}

QString DrillScores::defaultPath() {
    return QFileInfo(PracticeProgress::defaultPath()).dir().filePath(QStringLiteral("callsign-drill.json"));
}

DrillScores::Problem DrillScores::load() {
    scores_.clear();
    damaged_ = false;
    const StoredObject stored = readStoredObject(path_, FormatKey, FormatVersion);
    fileProblem_ = stored.problem;
    if (stored.outcome == StoredObject::Outcome::CannotRead) return Problem::CannotRead;
    if (stored.outcome == StoredObject::Outcome::Damaged) {
        damaged_ = true;
        return Problem::Damaged;
    }
    const QJsonObject& top = stored.top;
    for (const QJsonValue& v : top.value("scores").toArray()) {
        if (const auto s = scoreFrom(v.toObject())) scores_.append(*s);
    }
    std::stable_sort(scores_.begin(), scores_.end(), [](const DrillScore& a, const DrillScore& b) { return a.score > b.score; });
    if (scores_.size() > KeptScores) scores_.resize(KeptScores);
    return Problem::None;
}

int DrillScores::add(const DrillScore& score, Problem& problem) {
    const auto at = std::upper_bound(scores_.begin(), scores_.end(), score,
                                     [](const DrillScore& a, const DrillScore& b) { return a.score > b.score; });
    const auto place = int(at - scores_.begin());
    scores_.insert(place, score);
    if (scores_.size() > KeptScores) scores_.resize(KeptScores);
    problem = save();
    return place < KeptScores ? place : -1;
}

DrillScores::Problem DrillScores::save() {
    if (damaged_ && QFileInfo::exists(path_)) {
        const QString aside = path_ + QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmsszzz");
        if (!QFile::rename(path_, aside)) {
            fileProblem_ = {text::FileFailure::CannotWrite, aside, QString()};
            return Problem::CannotWrite;
        }
        keptAside_ = aside;
    }
    damaged_ = false;
    QJsonArray list;
    for (const DrillScore& s : scores_) list.append(toJson(s));
    const QJsonObject top{{FormatKey, FormatVersion}, {"scores", list}};
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const text::WriteResult written = text::writeFileAtomically(path_, QJsonDocument(top).toJson(QJsonDocument::Compact));
    fileProblem_ = written.problem;
    return written.ok ? Problem::None : Problem::CannotWrite;
}

}  // namespace practice
