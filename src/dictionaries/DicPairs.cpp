#include "dictionaries/DicPairs.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace dicedit {

namespace {

PairsRead failed(ReadProblem problem, const QString& error, const QString& reason = {}) {
    PairsRead result;
    result.problem = problem;
    result.error = error;
    result.reason = reason;
    return result;
}

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What stands at `path` before anything opens it: nothing when it is a regular file (followed
// through links) that may be read.
std::optional<PairsRead> notARegularFile(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT) return failed(ReadProblem::Missing, QStringLiteral("File not found: %1").arg(path));
        return failed(ReadProblem::Unreadable, QStringLiteral("Cannot open %1: %2").arg(path, systemText(error)),
                      systemText(error));
    }
    if (S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISDIR(info.st_mode)) {
        return failed(ReadProblem::Unreadable, QStringLiteral("%1 is a folder, not a file").arg(path), systemText(EISDIR));
    }
    return failed(ReadProblem::NotAFile, QStringLiteral("%1 is not a regular file").arg(path));
}

}  // namespace

Pairs PairsFromLines(const QStringList& lines) {
    Pairs pairs;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        pairs.left.append(lines[i]);
        pairs.right.append(i + 1 < lines.size() ? lines[i + 1] : QString());
    }
    return pairs;
}

PairsRead ReadPairs(const QString& path) {
    if (std::optional<PairsRead> refused = notARegularFile(path)) return *refused;
    const text::ReadResult file = text::readTextFile(path);
    if (!file.ok) return failed(ReadProblem::Unreadable, file.error, file.reason);
    PairsRead result;
    result.ok = true;
    result.encoding = file.content.encoding;
    result.pairs = PairsFromLines(text::splitLines(file.content.text));
    return result;
}

QString PairsText(const Pairs& pairs) {
    static const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (qsizetype i = 0; i < pairs.left.size(); ++i) {
        text += pairs.left[i] + crlf + pairs.right.value(i) + crlf;
    }
    return text;
}

text::WriteResult WritePairs(const QString& path, const Pairs& pairs, text::Encoding encoding) {
    return text::writeTextFile(path, PairsText(pairs), encoding);
}

}  // namespace dicedit
