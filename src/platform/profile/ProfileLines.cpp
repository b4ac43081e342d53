/*
 * Splits a file's text into lines that remember their ends, and recognises headers and entries
 * among them. Lines are interpreted anew on each search and never altered here, so join() restores
 * untouched text exactly.
 */
#include "platform/profile/ProfileLines.h"

#include "platform/text/TextCodec.h"

namespace profile::detail {

Lines splitKeepingEnds(const QString& text) {
    Lines lines;
    qsizetype pos = 0;
    for (const QString& piece : text::splitLinesAnyEnd(text)) {
        pos += piece.size();
        qsizetype endLength = 0;
        if (pos < text.size()) {
            // CR LF counts as one end of two characters. For "a\r\nb", pos is 1 after "a", the end
            // takes 2, and "b" reaches the end of the text and gets "".
            endLength = (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n') ? 2 : 1;
        }
        lines.append({piece, text.mid(pos, endLength)});
        pos += endLength;
    }
    return lines;
}

QString join(const Lines& lines) {
    QString text;
    for (const Line& line : lines) text += line.text + line.end;
    return text;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

std::optional<QString> sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[')) return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0) return std::nullopt;
    // Text after the bracket is ignored, and "[]" gives an empty name, not a missing one.
    return t.mid(1, close - 1).trimmed();
}

std::optional<Entry> entry(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(u';') || t.startsWith(u'[')) return std::nullopt;
    // The first "=" divides the line, so "a=b=c" has the value "b=c".
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0) return std::nullopt;
    return Entry{t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
}

QString withoutQuotes(const QString& value) {
    // The size check keeps a lone quote from serving as both opening and closing one.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

std::optional<SectionSpan> findSection(const Lines& lines, const QString& section, qsizetype from) {
    for (qsizetype i = from; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i].text);
        if (!name || !sameName(*name, section)) continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !sectionName(lines[end].text)) ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> findKey(const Lines& lines, const SectionSpan& span, const QString& key) {
    // The index returned counts from the start of the file, not of the section.
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const auto e = entry(lines[i].text);
        if (e && sameName(e->key, key)) return i;
    }
    return std::nullopt;
}

}  // namespace profile::detail
