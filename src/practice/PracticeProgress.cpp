#include "practice/PracticeProgress.h"

#include "platform/text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace practice {

namespace {

constexpr int FormatVersion = 1;
const QString FormatKey = QStringLiteral("tappograph-practice");

QString alphabetName(Alphabet a) { return a == Alphabet::Russian ? QStringLiteral("russian") : QStringLiteral("latin"); }
std::optional<Alphabet> alphabetNamed(const QString& name) {
    if (name == QLatin1String("latin")) return Alphabet::Latin;
    if (name == QLatin1String("russian")) return Alphabet::Russian;
    return std::nullopt;
}
constexpr Alphabet Alphabets[] = {Alphabet::Latin, Alphabet::Russian};

// A count as stored: a whole number from 0 up, else nothing.
std::optional<int> countFrom(const QJsonValue& v) {
    const double d = v.toDouble(-1);
    if (!v.isDouble() || d < 0 || d > 1e9 || d != std::floor(d)) return std::nullopt;
    return static_cast<int>(d);
}

QJsonObject toJson(const PracticeRun& run) {
    QJsonObject characters;
    for (auto it = run.characters.begin(); it != run.characters.end(); ++it)
        characters.insert(QString(it.key()), QJsonArray{it->sent, it->errors});
    return {{"when", run.when.toUTC().toString(Qt::ISODate)},
            {"mode", run.mode},
            {"alphabet", alphabetName(run.alphabet)},
            {"lesson", run.lesson},
            {"score", run.fraction},
            {"source", run.source},
            {"characters", characters}};
}

// A run as stored, or nothing for one this program cannot have written.
std::optional<PracticeRun> runFrom(const QJsonObject& o) {
    PracticeRun run;
    run.when = QDateTime::fromString(o.value("when").toString(), Qt::ISODate).toUTC();
    run.mode = o.value("mode").toString();
    // Runs stored before there was a choice of text were all Koch lessons.
    run.source = o.value("source").toString(QStringLiteral("koch"));
    const auto alphabet = alphabetNamed(o.value("alphabet").toString());
    const auto lesson = countFrom(o.value("lesson"));
    run.fraction = o.value("score").toDouble(-1);
    if (!run.when.isValid() || run.mode.isEmpty() || run.source.isEmpty() || !alphabet || !lesson || *lesson < 1 ||
        !(run.fraction >= 0 && run.fraction <= 1))
        return std::nullopt;
    run.alphabet = *alphabet;
    run.lesson = *lesson;
    const QJsonObject characters = o.value("characters").toObject();
    for (auto it = characters.begin(); it != characters.end(); ++it) {
        const QJsonArray pair = it.value().toArray();
        const auto sent = countFrom(pair.at(0));
        const auto errors = countFrom(pair.at(1));
        if (it.key().size() != 1 || !sent || !errors || *errors > *sent) return std::nullopt;
        run.characters.insert(it.key()[0], {*sent, *errors});
    }
    return run;
}

}  // namespace

QMap<QChar, CharacterTally> talliesOf(const CopyScore& score) {
    QMap<QChar, CharacterTally> tallies;
    for (const AlignedPair& step : score.alignment) {
        if (step.sent.isNull() || step.sent == u' ') continue;
        CharacterTally& t = tallies[step.sent];
        ++t.sent;
        if (step.typed != step.sent) ++t.errors;
    }
    return tallies;
}

QList<CharacterErrorRate> errorRates(const QList<PracticeRun>& runs) {
    QMap<QChar, CharacterErrorRate> byCharacter;
    for (const PracticeRun& run : runs) {
        for (auto it = run.characters.begin(); it != run.characters.end(); ++it) {
            CharacterErrorRate& r = byCharacter[it.key()];
            r.character = it.key();
            r.sent += it->sent;
            r.errors += it->errors;
        }
    }
    QList<CharacterErrorRate> rates = byCharacter.values();
    std::stable_sort(rates.begin(), rates.end(), [](const CharacterErrorRate& a, const CharacterErrorRate& b) {
        if (a.rate() != b.rate()) return a.rate() > b.rate();
        return a.sent > b.sent;
    });
    return rates;
}

QList<PracticeRun> runsOf(const QList<PracticeRun>& runs, Alphabet alphabet) {
    QList<PracticeRun> of;
    for (const PracticeRun& run : runs)
        if (run.alphabet == alphabet) of.append(run);
    return of;
}

QMap<int, QList<LessonScore>> scoresPerLesson(const QList<PracticeRun>& runs, const QString& mode) {
    QMap<int, QList<LessonScore>> scores;
    for (const PracticeRun& run : runs)
        if (run.source == QStringLiteral("koch") && (mode.isEmpty() || run.mode == mode)) scores[run.lesson].append({run.when, run.fraction});
    return scores;
}

QHash<QChar, double> weightsTowardsMisses(const QList<CharacterErrorRate>& rates) {
    QHash<QChar, double> weights;
    for (const CharacterErrorRate& r : rates) weights.insert(r.character, 1 + MissedWeight * r.rate());
    return weights;
}

PracticeProgress::PracticeProgress(QString path) : path_(std::move(path)) {}

QString PracticeProgress::defaultPath() {
    // The program's data folder as AppDataLocation gives it for "Tappograph", whatever program
    // (a test, the converter) asks.
    const QDir data(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return data.filePath(QStringLiteral("Tappograph/practice.json"));
}

StoredObject readStoredObject(const QString& path, const QString& formatKey, int version) {
    StoredObject stored;
    QFile file;
    stored.problem = text::openForReading(path, file);
    if (stored.problem.failure == text::FileFailure::NotFound) {
        stored.problem = {};
        return stored;
    }
    if (stored.problem) {
        stored.outcome = StoredObject::Outcome::CannotRead;
        return stored;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        stored.problem = {text::FileFailure::CannotRead, path, file.errorString()};
        stored.outcome = StoredObject::Outcome::CannotRead;
        return stored;
    }
    stored.top = QJsonDocument::fromJson(bytes).object();
    if (stored.top.value(formatKey).toInt() != version) stored.outcome = StoredObject::Outcome::Damaged;
    return stored;
}

PracticeProgress::Problem PracticeProgress::load() {
    runs_.clear();
    orders_.clear();
    lessons_.clear();
    damaged_ = false;
    const StoredObject stored = readStoredObject(path_, FormatKey, FormatVersion);
    fileProblem_ = stored.problem;
    if (stored.outcome == StoredObject::Outcome::CannotRead) return Problem::CannotRead;
    if (stored.outcome == StoredObject::Outcome::Damaged) {
        damaged_ = true;
        return Problem::Damaged;
    }
    const QJsonObject& top = stored.top;
    for (const QJsonValue& v : top.value("runs").toArray()) {
        if (const auto run = runFrom(v.toObject())) runs_.append(*run);
    }
    for (Alphabet a : Alphabets) {
        const QString order = top.value("orders").toObject().value(alphabetName(a)).toString();
        if (!order.isEmpty() && !checkOrder(order)) orders_.insert(a, order.toUpper());
        if (const auto lesson = countFrom(top.value("lessons").toObject().value(alphabetName(a))); lesson && *lesson >= 1)
            lessons_.insert(a, *lesson);
    }
    return Problem::None;
}

PracticeProgress::Problem PracticeProgress::addRun(const PracticeRun& run) {
    runs_.append(run);
    if (runs_.size() > KeptRuns) runs_.remove(0, runs_.size() - KeptRuns);
    return save();
}

QString PracticeProgress::order(Alphabet alphabet) const { return orders_.value(alphabet, standardOrder(alphabet)); }

bool PracticeProgress::setOrder(Alphabet alphabet, const QString& order) {
    if (checkOrder(order)) return false;
    orders_.insert(alphabet, order.toUpper());
    return true;
}

int PracticeProgress::lesson(Alphabet alphabet) const {
    return KochCourse(order(alphabet)).validLesson(lessons_.value(alphabet, 1));
}

void PracticeProgress::setLesson(Alphabet alphabet, int lesson) { lessons_.insert(alphabet, std::max(lesson, 1)); }

PracticeProgress::Problem PracticeProgress::save() {
    if (damaged_ && !keepDamagedFileAside()) return Problem::CannotWrite;
    QJsonArray runs;
    for (const PracticeRun& run : runs_) runs.append(toJson(run));
    QJsonObject orders, lessons;
    for (auto it = orders_.begin(); it != orders_.end(); ++it) orders.insert(alphabetName(it.key()), *it);
    for (auto it = lessons_.begin(); it != lessons_.end(); ++it) lessons.insert(alphabetName(it.key()), *it);
    const QJsonObject top{{FormatKey, FormatVersion}, {"orders", orders}, {"lessons", lessons}, {"runs", runs}};
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const text::WriteResult written = text::writeFileAtomically(path_, QJsonDocument(top).toJson(QJsonDocument::Compact));
    fileProblem_ = written.problem;
    return written.ok ? Problem::None : Problem::CannotWrite;
}

bool PracticeProgress::keepDamagedFileAside() {
    if (!QFileInfo::exists(path_)) {  // gone meanwhile: nothing to keep
        damaged_ = false;
        return true;
    }
    const QString aside = path_ + QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmsszzz");
    if (!QFile::rename(path_, aside)) {
        fileProblem_ = {text::FileFailure::CannotWrite, aside, QString()};
        return false;
    }
    keptAside_ = aside;
    damaged_ = false;
    return true;
}

}  // namespace practice
