/*
 * Reads and edits INI files as a list of lines, with no state kept between calls. A read loads the
 * file, finds the section, then the key, and strips the quotes. A write checks the names, loads
 * the file, edits the lines in memory and writes them all back in the encoding they were read
 * with, so a refused name or a failed load leaves the file untouched.
 */
#include "platform/profile/Profile.h"

#include "platform/profile/ProfileLines.h"
#include "platform/text/TextFile.h"

#include <QFileInfo>

namespace profile {
namespace {

using namespace detail;

const QString kLineEnd = QStringLiteral("\r\n");

std::optional<QString> lookUp(const QString& section, const QString& key, const QString& fileName) {
    const text::ReadResult read = text::readTextFile(fileName);
    if (!read.ok) return std::nullopt;
    const Lines lines = splitKeepingEnds(read.content.text);
    // Only the first section of that name is searched: a key that stands only in a later duplicate
    // counts as missing.
    const auto span = findSection(lines, section.trimmed());
    if (!span) return std::nullopt;
    const auto at = findKey(lines, *span, key.trimmed());
    if (!at) return std::nullopt;
    // findKey() returns only lines that entry() accepts, so the result can be dereferenced.
    return withoutQuotes(entry(lines[*at].text)->value);
}

bool hasLineEnd(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

// Why the names or the value cannot be written as a line of the file; empty when they can.
QString refusal(const QString& section, const std::optional<QString>& key,
                const std::optional<QString>& value, const QString& fileName) {
    if (fileName.isEmpty()) return QStringLiteral("No file name given");
    // sectionName() stops at the first "]", so a section "a]b" would be read back as "a".
    if (section.isEmpty() || section.contains(u']') || hasLineEnd(section)) {
        return QStringLiteral("Invalid section name \"%1\"").arg(section);
    }
    // These keys would not be found again. Key "a=b" with value "1" gives the line "a=b=1", which
    // reads as key "a" and value "b=1"; a leading ";" or "[" makes entry() skip the line.
    if (key && (key->isEmpty() || key->contains(u'=') || key->startsWith(u';') ||
                key->startsWith(u'[') || hasLineEnd(*key))) {
        return QStringLiteral("Invalid key name \"%1\"").arg(*key);
    }
    if (value && hasLineEnd(*value)) return QStringLiteral("A value cannot span lines");
    return {};
}

struct LoadedFile {
    bool ok = true;
    QString error;
    Lines lines;
    text::Encoding encoding = text::Encoding::Utf8;
};

// A file that does not exist yet loads as an empty one.
LoadedFile load(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) return {};
    const text::ReadResult read = text::readTextFile(fileName);
    // A failed read has to stay an error: taken as an empty file, it would be overwritten with
    // nothing but the new entry.
    if (!read.ok) return {false, read.error, {}, {}};
    return {true, {}, splitKeepingEnds(read.content.text), read.content.encoding};
}

void insertLine(Lines& lines, qsizetype at, const QString& text) {
    // A last line without a line end would run together with the new one. Adding y=2 to "[a]\nx=1"
    // first completes x=1 with CR LF.
    if (at > 0 && lines[at - 1].end.isEmpty()) lines[at - 1].end = kLineEnd;
    lines.insert(at, Line{text, kLineEnd});
}

// Searches upwards so that a new key joins the entries and not the blank lines or comments after
// them. With "[a]", "x=1", "" and "[b]", the header is 0 and the end 3, and the result is 2. A
// section without entries gives the line below its header.
qsizetype afterLastEntry(const Lines& lines, const SectionSpan& span) {
    for (qsizetype i = span.end - 1; i > span.header; --i) {
        if (entry(lines[i].text)) return i + 1;
    }
    return span.header + 1;
}

void setValue(Lines& lines, const QString& section, const QString& key, const QString& value) {
    const auto span = findSection(lines, section);
    if (!span) {
        insertLine(lines, lines.size(), u'[' + section + u']');
        insertLine(lines, lines.size(), key + u'=' + value);
        return;
    }
    if (const auto at = findKey(lines, *span, key)) {
        // The key keeps the spelling in the file, but spaces around it go: setting WPM to 7 over "
        // wpm = 5" gives "wpm=7".
        lines[*at] = Line{entry(lines[*at].text)->key + u'=' + value, kLineEnd};
        return;
    }
    insertLine(lines, afterLastEntry(lines, *span), key + u'=' + value);
}

// Every line of the key in the section that is read, so that no later duplicate shows up.
bool removeKey(Lines& lines, const QString& section, const QString& key) {
    const auto span = findSection(lines, section);
    if (!span) return false;
    bool removed = false;
    // Goes from the bottom up, so a removal does not shift the lines still to be visited.
    for (qsizetype i = span->end - 1; i > span->header; --i) {
        const auto e = entry(lines[i].text);
        if (e && sameName(e->key, key)) {
            lines.removeAt(i);
            removed = true;
        }
    }
    return removed;
}

// Every section of that name, so that no later duplicate shows up.
bool removeSection(Lines& lines, const QString& section) {
    bool removed = false;
    // Each pass removes at least the header line, so the loop ends.
    while (const auto span = findSection(lines, section)) {
        lines.remove(span->header, span->end - span->header);
        removed = true;
    }
    return removed;
}

}  // namespace

qsizetype getPrivateProfileString(const QString& section, const QString& key,
                                  const QString& defaultValue, QString& returned, qsizetype size,
                                  const QString& fileName) {
    returned.clear();
    if (size <= 0) return 0;
    // One character is left for the terminator of the buffer being imitated: size 4 cuts "abcdef"
    // to "abc" and returns 3. The default is cut in the same way.
    returned = lookUp(section, key, fileName).value_or(defaultValue).left(size - 1);
    return returned.size();
}

WriteOutcome writePrivateProfileString(const QString& section, const std::optional<QString>& key,
                                       const std::optional<QString>& value,
                                       const QString& fileName) {
    const QString trimmedSection = section.trimmed();
    const std::optional<QString> trimmedKey = key ? std::optional(key->trimmed()) : std::nullopt;
    if (const QString why = refusal(trimmedSection, trimmedKey, value, fileName); !why.isEmpty()) {
        return {false, why, false};
    }
    LoadedFile file = load(fileName);
    if (!file.ok) return {false, file.error, false};

    bool changed = true;
    // A missing key decides first, so a value given without a key is ignored. An empty value is
    // still a value and writes "key=".
    if (!trimmedKey) {
        changed = removeSection(file.lines, trimmedSection);
    } else if (!value) {
        changed = removeKey(file.lines, trimmedSection, *trimmedKey);
    } else {
        setValue(file.lines, trimmedSection, *trimmedKey, *value);
    }
    // A deletion that found nothing succeeds without writing, so it does not create a missing file
    // either.
    if (!changed) return {true, {}, false};

    const text::WriteResult written = text::writeTextFile(fileName, join(file.lines), file.encoding);
    return {written.ok, written.error, written.ok};
}

}  // namespace profile
