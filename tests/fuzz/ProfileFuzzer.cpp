// The INI profile functions on any file: a lookup gives a value within its buffer, and a
// write either is refused and leaves the file as it was, or changes exactly the one value,
// which then reads back, while every other value of the file reads as before.
#include "FuzzSupport.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProfileLines.h"
#include "platform/text/TextFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QFile>
#include <QFileInfo>

#include <map>
#include <utility>

namespace {

const QString kDefault = QStringLiteral("\x01<default>");

QString lookUp(const QString& section, const QString& key, const QString& file) {
    QString value;
    profile::getPrivateProfileString(section, key, kDefault, value, 100000, file);
    return value;
}

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// Every section and key named in the file, with the value a lookup gives for it.
using Values = std::map<std::pair<QString, QString>, QString>;

Values readableValues(const QString& file) {
    Values values;
    const text::ReadResult read = text::readTextFile(file);
    if (!read.ok) return values;
    std::optional<QString> section;
    for (const profile::detail::Line& line : profile::detail::splitKeepingEnds(read.content.text)) {
        if (const auto name = profile::detail::sectionName(line.text)) {
            section = *name;
        } else if (const auto e = profile::detail::entry(line.text); e && section) {
            const std::pair<QString, QString> at{*section, e->key};
            if (!values.count(at)) values[at] = lookUp(at.first, at.second, file);
        }
    }
    return values;
}

QString someText(FuzzedDataProvider& input) {
    const std::string bytes = input.ConsumeRandomLengthString(64);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

// An input is the section, the key and the value (each ended by a backslash and one more
// character, as FuzzedDataProvider reads strings), then the file; its last three bytes pick the
// operation and the lookup's buffer size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const QString section = someText(input);
    const QString key = someText(input);
    const QString value = someText(input);
    const int operation = input.ConsumeIntegralInRange(0, 2);  // set, delete key, delete section
    const int bufferSize = input.ConsumeIntegralInRange(0, 300);
    const std::vector<std::uint8_t> rest = input.ConsumeRemainingBytes<std::uint8_t>();

    static const QString file = fuzzing::scratchFile(QStringLiteral("fuzz.ini"));
    fuzzing::writeFile(file, fuzzing::bytesOf(rest.data(), rest.size()));

    // Reading.
    QString returned = QStringLiteral("stale");
    const qsizetype count = profile::getPrivateProfileString(section, key, kDefault, returned, bufferSize, file);
    FUZZ_REQUIRE(count == returned.size());
    FUZZ_REQUIRE(bufferSize == 0 ? count == 0 : count <= bufferSize - 1);
    const QString whole = lookUp(section, key, file);
    FUZZ_REQUIRE(whole.startsWith(returned));

    // Writing, then reading back.
    const QByteArray before = contents(file);
    const Values valuesBefore = readableValues(file);
    const std::optional<QString> writtenKey = operation == 2 ? std::nullopt : std::optional(key);
    const std::optional<QString> writtenValue = operation == 0 ? std::optional(value) : std::nullopt;
    const profile::WriteOutcome outcome = profile::writePrivateProfileString(section, writtenKey, writtenValue, file);
    if (!outcome.ok) {
        FUZZ_REQUIRE(!outcome.error.isEmpty());
        FUZZ_REQUIRE(contents(file) == before);
        return 0;
    }
    using profile::detail::sameName;
    if (operation == 0) {
        FUZZ_REQUIRE(lookUp(section, key, file) == profile::detail::withoutQuotes(value.trimmed()));
    } else {
        FUZZ_REQUIRE(lookUp(section, key, file) == kDefault);
    }
    for (const auto& [at, old] : valuesBefore) {
        const bool touched = sameName(at.first, section.trimmed()) && (operation == 2 || sameName(at.second, key.trimmed()));
        if (!touched) FUZZ_REQUIRE(lookUp(at.first, at.second, file) == old);
    }
    return 0;
}
