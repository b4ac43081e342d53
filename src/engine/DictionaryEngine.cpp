#include "engine/DictionaryEngine.h"

#include "engine/ConversionChain.h"
#include "engine/ConversionPlan.h"
#include "engine/EngineErrors.h"
#include "platform/text/TextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

const QString kSource = QStringLiteral("Lexiport");

// The line counter is a 16-bit integer that stops at its largest value, so a file of that
// many lines or more counts as an odd number of lines.
constexpr qsizetype kLineCounterLimit = std::numeric_limits<int16_t>::max();

ErrorInfo notFoundError() {
    return {errors::DictionaryNotFound, kSource, QStringLiteral("The dictionary file is not found.")};
}

ErrorInfo invalidError() { return {errors::DictionaryInvalid, kSource, QStringLiteral("The dictionary file is invalid")}; }

// Still "invalid" (the number callers know), with the limit that was passed and where.
ErrorInfo tooManyLinesError(qsizetype lines) {
    return {errors::DictionaryInvalid, kSource,
            QStringLiteral("The dictionary file is invalid: it has %1 lines, more than the %2 a dictionary can hold "
                           "(the limit is passed at line %3)")
                .arg(lines)
                .arg(kLineCounterLimit - 1)
                .arg(kLineCounterLimit)};
}

ErrorInfo unreadableError(const QString& reason) {
    return {errors::FileAccess, kSource, QStringLiteral("The dictionary file cannot be read: %1").arg(reason)};
}

ErrorInfo invalidModeError() { return {errors::InvalidTranslationMode, kSource, QStringLiteral("Invalid translation mode")}; }

// An empty file counts -1 lines, like a split of an empty text that yields no pieces.
int16_t countLines(const QStringList& lines) {
    // -1 % 2 is -1 in C++, so an empty file fails the even-count test in load and readFile.
    if (lines.isEmpty()) return -1;
    return int16_t(std::min(lines.size(), kLineCounterLimit));
}

// Tells the hook true now and false on leaving the scope, also when the read throws. It keeps only
// a reference, so the hook must outlive it, and the hook must not throw on false, which is sent
// from a destructor.
class BusyPointer {
public:
    explicit BusyPointer(const DictionaryEngine::BusyHook& hook) : hook_(hook) { tell(true); }
    ~BusyPointer() { tell(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    void tell(bool busy) const {
        if (hook_) hook_(busy);
    }
    const DictionaryEngine::BusyHook& hook_;
};

text::ReadResult readShowingBusy(const QString& path, const DictionaryEngine::BusyHook& hook) {
    const BusyPointer busy(hook);
    return text::readTextFile(path);
}

// A pass loads the selected dictionary and the prosign dictionary; a few more cost little.
constexpr std::size_t kKeptFiles = 4;
// Each direction is a plan of its own, so four cover two dictionaries both ways.
constexpr std::size_t kKeptPlans = 4;

// The rotation keeps the order of the other entries, so the last is always the one unused for
// longest. The pointer holds until the list next changes.
template <typename T, typename Matches>
T* moveToFront(std::vector<T>& entries, Matches matches) {
    const auto found = std::find_if(entries.begin(), entries.end(), matches);
    if (found == entries.end()) return nullptr;
    std::rotate(entries.begin(), found, found + 1);
    return &entries.front();
}

template <typename T>
T& addToFront(std::vector<T>& entries, T entry, std::size_t kept) {
    entries.insert(entries.begin(), std::move(entry));
    // Drops the entry at the back, the one unused for longest.
    if (entries.size() > kept) entries.resize(kept);
    return entries.front();
}

}  // namespace

void DictionaryEngine::setBusyHook(BusyHook hook) { busyHook_ = std::move(hook); }

// The kept files and plans stay, so loading an unchanged file again finds its tables ready.
void DictionaryEngine::clear() {
    leftSides = QStringList{QString(), QString()};
    rightSides = leftSides;
    fileLines = leftSides;
    pairCount = 0;
}

// Folders and hidden files count as missing, so load reports them as not found.
bool DictionaryEngine::fileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

std::optional<ErrorInfo> DictionaryEngine::load(const QString& path) {
    readProblem_ = {};
    if (!fileExists(path)) return notFoundError();

    const text::ReadResult read = readShowingBusy(path, busyHook_);
    if (!read.ok) {
        readProblem_ = read.problem;
        return unreadableError(read.error);
    }

    const ReadFile& file = readFile(path, read.content.text);
    fileLines = file.lines;
    if (file.allLines >= kLineCounterLimit) return tooManyLinesError(file.allLines);
    if (file.lineCount % 2 != 0) return invalidError();
    leftSides = file.left;
    rightSides = file.right;
    pairCount = int16_t(file.lineCount / 2);
    return std::nullopt;
}

// The tables are a function of the file's text alone, so a text equal to one read before gives
// the tables made from it then.
const DictionaryEngine::ReadFile& DictionaryEngine::readFile(const QString& path, const QString& text) {
    if (const ReadFile* known =
            moveToFront(readFiles_, [&](const ReadFile& f) { return f.path == path && f.text == text; })) {
        return *known;
    }
    // Dictionaries come from editors of every platform: LF, CR LF and CR all end a line.
    ReadFile file{path, text, text::splitLinesAnyEnd(text), 0, 0, {}, {}};
    file.allLines = file.lines.size();
    file.lineCount = countLines(file.lines);
    if (file.lines.size() > file.lineCount) file.lines.resize(std::max<qsizetype>(file.lineCount, 0));
    if (file.lineCount % 2 == 0) {
        const qsizetype pairs = file.lineCount / 2;
        file.left = QStringList{QString()};
        file.right = QStringList{QString()};
        file.left.reserve(pairs + 1);
        file.right.reserve(pairs + 1);
        for (qsizetype pair = 0; pair < pairs; ++pair) {
            file.left.append(file.lines[2 * pair].toUpper());
            file.right.append(file.lines[2 * pair + 1].toUpper());
        }
    }
    return addToFront(readFiles_, std::move(file), kKeptFiles);
}

std::shared_ptr<const ConversionPlan> DictionaryEngine::plan(PairDirection mode) const {
    if (mode != PairDirection::LeftToRight && mode != PairDirection::RightToLeft) throw RaisedError(invalidModeError());
    const QStringList& from = mode == PairDirection::LeftToRight ? leftSides : rightSides;
    const QStringList& to = mode == PairDirection::LeftToRight ? rightSides : leftSides;
    if (const Plan* known = moveToFront(plans_, [&](const Plan& p) {
            return p.count == pairCount && p.from.isSharedWith(from) && p.to.isSharedWith(to);
        })) {
        return known->plan;
    }
    auto made =
        engine::outOfMemoryIsAnError([&] { return std::make_shared<const ConversionPlan>(from, to, pairCount); });
    return addToFront(plans_, Plan{from, to, pairCount, std::move(made)}, kKeptPlans).plan;
}

QString DictionaryEngine::convert(const QString& text, PairDirection mode) const {
    return engine::outOfMemoryIsAnError([&] {
        const std::shared_ptr<ConversionChain> chain = ConversionChain::of({plan(mode)});
        return chain->convert(text, ConversionPlan::longestResult(text.size()));
    });
}

}  // namespace engine
