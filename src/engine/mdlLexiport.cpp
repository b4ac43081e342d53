/*
 * Loads a dictionary from a text file whose lines alternate between left and right sides, and
 * converts text with it in either direction. IdLoad() checks the path, reads and splits the file,
 * then builds the two side lists that IdConvert() hands to the literal conversion, swapped for the
 * opposite direction. Load failures are returned as ErrorInfo, while an unknown mode in
 * IdConvert() is thrown as RaisedError.
 */
#include "engine/mdlLexiport.h"

#include "engine/LiteralConversion.h"
#include "platform/text/TextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

const QString kSource = QStringLiteral("Lexiport");

// The line counter is a 16-bit integer that stops at its largest value, so a file of that
// many lines or more counts as an odd number of lines.
constexpr qsizetype kLineCounterLimit = std::numeric_limits<int16_t>::max();

ErrorInfo notFoundError() {
    return {10003, kSource, QStringLiteral("The dictionary file is not found.")};
}

ErrorInfo invalidError() { return {10002, kSource, QStringLiteral("The dictionary file is invalid")}; }

ErrorInfo unreadableError(const QString& reason) {
    return {75, kSource, QStringLiteral("The dictionary file cannot be read: %1").arg(reason)};
}

ErrorInfo invalidModeError() { return {10003, kSource, QStringLiteral("Invalid translation mode")}; }

// An empty file counts -1 lines, like a split of an empty text that yields no pieces.
int16_t countLines(const QStringList& lines) {
    if (lines.isEmpty()) return -1;
    return int16_t(std::min(lines.size(), kLineCounterLimit));
}

// Tells the hook true on construction and false on destruction, so the busy state also ends when
// the read throws. It holds a reference, so the hook must outlive it.
class BusyPointer {
public:
    explicit BusyPointer(const mdlLexiport::BusyHook& hook) : hook_(hook) { tell(true); }
    ~BusyPointer() { tell(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    void tell(bool busy) const {
        if (hook_) hook_(busy);
    }
    const mdlLexiport::BusyHook& hook_;
};

text::ReadResult readShowingBusy(const QString& path, const mdlLexiport::BusyHook& hook) {
    const BusyPointer busy(hook);
    return text::readTextFile(path);
}

}  // namespace

void mdlLexiport::setBusyHook(BusyHook hook) { busyHook_ = std::move(hook); }

void mdlLexiport::IdClear() {
    IdLeft = QStringList{QString(), QString()};
    IdRight = IdLeft;
    IdLines = IdLeft;
    IdPairCount = 0;
}

bool mdlLexiport::IdFileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

std::optional<ErrorInfo> mdlLexiport::IdLoad(const QString& path) {
    if (!IdFileExists(path)) return notFoundError();

    const text::ReadResult read = readShowingBusy(path, busyHook_);
    if (!read.ok) return unreadableError(read.error);

    IdLines = text::splitLines(read.content.text);
    const int16_t lineCount = countLines(IdLines);
    keepFirstLines(lineCount);
    // This catches the empty file as well: -1 % 2 is -1, not 0. The pair tables are still those
    // from before the load, since only buildPairTables() replaces them.
    if (lineCount % 2 != 0) return invalidError();

    buildPairTables(int16_t(lineCount / 2));
    return std::nullopt;
}

void mdlLexiport::keepFirstLines(int16_t lineCount) {
    // Drops the lines past the counter limit. The -1 of an empty file is raised to 0, because a
    // list cannot take a negative size.
    if (IdLines.size() > lineCount) IdLines.resize(std::max<qsizetype>(lineCount, 0));
}

void mdlLexiport::buildPairTables(int16_t pairCount) {
    QStringList left{QString()};
    QStringList right{QString()};
    left.reserve(pairCount + 1);
    right.reserve(pairCount + 1);
    for (qsizetype pair = 0; pair < pairCount; ++pair) {
        left.append(IdLines[2 * pair].toUpper());
        right.append(IdLines[2 * pair + 1].toUpper());
    }
    IdLeft = std::move(left);
    IdRight = std::move(right);
    IdPairCount = pairCount;
}

QString mdlLexiport::IdConvert(const QString& text, int16_t mode) const {
    if (mode == IdModeLeftToRight) return convertLiterally(IdLeft, IdRight, IdPairCount, text);
    if (mode == IdModeRightToLeft) return convertLiterally(IdRight, IdLeft, IdPairCount, text);
    throw RaisedError(invalidModeError());
}
