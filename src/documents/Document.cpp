#include "documents/Document.h"

#include "documents/BusyScope.h"
#include "documents/OnOffNotation.h"

#include <QFileInfo>

#include <array>
#include <optional>

namespace documents {
namespace {

// The style most line ends of `text` have; on a tie the one that comes first.
LineEnd dominantLineEnd(const QString& text) {
    struct Seen {
        qsizetype count = 0;
        qsizetype first = -1;
    };
    std::array<Seen, 3> seen{};  // by LineEnd
    const auto note = [&seen](LineEnd style, qsizetype at) {
        Seen& s = seen[std::size_t(style)];
        if (s.count++ == 0) s.first = at;
    };
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (chars[i] == u'\n') {
            note(LineEnd::Lf, i);
        } else if (chars[i] == u'\r') {
            // A CR LF pair counts once, as CrLf, so its LF must be skipped and not counted as Lf.
            const bool crLf = i + 1 < n && chars[i + 1] == u'\n';
            note(crLf ? LineEnd::CrLf : LineEnd::Cr, i);
            if (crLf) ++i;
        }
    }
    // Lf is also the answer for a text with no line end. Tie example: a, CR LF, b, LF has one of
    // each, at 1 and 4, so CrLf wins.
    LineEnd best = LineEnd::Lf;
    for (const LineEnd style : {LineEnd::CrLf, LineEnd::Cr}) {
        const Seen& s = seen[std::size_t(style)];
        const Seen& b = seen[std::size_t(best)];
        if (s.count > b.count || (s.count > 0 && s.count == b.count && s.first < b.first)) best = style;
    }
    return best;
}

// The file's text with every line end (CR LF, lone CR, LF) as "\n".
QString withPaneBreaks(const QString& fileText) {
    if (!fileText.contains(u'\r')) return fileText;
    QString text;
    text.reserve(fileText.size());
    const qsizetype n = fileText.size();
    qsizetype from = 0;
    // For a, CR LF, b, CR, c the CRs are at 1 and 4: the loop adds a and b with a break each and
    // moves from to 3, then 5, and the tail adds c.
    for (qsizetype cr = fileText.indexOf(u'\r'); cr >= 0; cr = fileText.indexOf(u'\r', from)) {
        text.append(QStringView(fileText).sliced(from, cr - from)).append(u'\n');
        from = cr + 1 < n && fileText[cr + 1] == u'\n' ? cr + 2 : cr + 1;
    }
    text.append(QStringView(fileText).sliced(from));
    return text;
}

QStringView lineEndText(LineEnd style) {
    switch (style) {
    case LineEnd::CrLf: return u"\r\n";
    case LineEnd::Cr: return u"\r";
    case LineEnd::Lf: break;
    }
    return u"\n";
}

// The pane's text with every line break (LF, and CR LF or a lone CR should one be there) as
// `style`.
QString withLineEnds(const QString& paneText, LineEnd style) {
    if (style == LineEnd::Lf && !paneText.contains(u'\r')) return paneText;
    const QStringView end = lineEndText(style);
    const qsizetype n = paneText.size();
    QString text;
    // Room enough for the longest case: a lone LF or CR grows by one character, and a pair already
    // there, counted twice, does not grow.
    text.reserve(style == LineEnd::CrLf ? n + paneText.count(u'\n') + paneText.count(u'\r') : n);
    const char16_t* chars = reinterpret_cast<const char16_t*>(paneText.constData());
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (chars[i] != u'\n' && chars[i] != u'\r') continue;
        text.append(QStringView(paneText).sliced(from, i - from)).append(end);
        // Without this step a CR LF pair would be written as two line ends.
        if (chars[i] == u'\r' && i + 1 < n && chars[i + 1] == u'\n') ++i;
        from = i + 1;
    }
    text.append(QStringView(paneText).sliced(from));
    return text;
}

}  // namespace

DocumentForm formForOpening(const QString& path) {
    const bool onOff = path.endsWith(QLatin1String(".mrc"), Qt::CaseInsensitive) ||
                       path.endsWith(QLatin1String(".mrb"), Qt::CaseInsensitive);
    return onOff ? DocumentForm::OnOff : DocumentForm::Plain;
}

DocumentForm formForSaving(const QString& path) {
    return path.endsWith(QLatin1String("mrc"), Qt::CaseInsensitive) ? DocumentForm::OnOff : DocumentForm::Plain;
}

OpenResult Document::open(const QString& path, const BusyHook& busy, engine::morse::Layout layout) {
    OpenResult result;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        result.problem = {text::FileFailure::NotFound, path, {}};
        result.error = result.problem.message();
        return result;
    }
    const BusyScope hourglass(busy);
    text::ReadResult read = text::readTextFile(path);
    if (!read.ok) {
        result.status = ReadStatus::Unreadable;
        result.error = read.error;
        result.problem = read.problem;
        return result;
    }
    result.status = ReadStatus::Read;
    result.document.path_ = path;
    result.document.encoding_ = read.content.encoding;
    result.document.lineEnd_ = dominantLineEnd(read.content.text);
    result.text = withPaneBreaks(read.content.text);
    read.content.text.clear();  // a long document need not be held twice more
    if (formForOpening(path) == DocumentForm::OnOff && isOnOffNotation(result.text)) {
        result.form = DocumentForm::OnOff;
        result.text = decodeOnOff(result.text, layout);
    }
    return result;
}

Document Document::recovered(const QString& path, text::Encoding encoding, LineEnd lineEnd) {
    Document document;
    document.path_ = path;
    document.encoding_ = encoding;
    document.lineEnd_ = lineEnd;
    // Changed from the start, though no file is read here; a successful saveAs clears the mark.
    document.changed_ = true;
    return document;
}

SaveResult Document::save(const QString& paneText, const BusyHook& busy, engine::morse::Layout layout, EncodingChange change) {
    if (isUntitled()) {
        SaveResult result;
        result.error = QStringLiteral("The document has no file name yet");
        result.problem = {text::FileFailure::CannotWrite, {}, result.error};
        return result;
    }
    return saveAs(path_, paneText, busy, layout, change);
}

SaveResult Document::saveAs(const QString& path, const QString& paneText, const BusyHook& busy,
                            engine::morse::Layout layout, EncodingChange change) {
    const BusyScope hourglass(busy);
    QString stored = formForSaving(path) == DocumentForm::OnOff ? encodeOnOff(paneText, layout) : paneText;
    stored = withLineEnds(stored, lineEnd_);
    SaveResult saved;
    text::Encoding written = encoding_;
    std::optional<QByteArray> bytes = text::encodeExactly(stored, encoding_);
    if (!bytes && change == EncodingChange::Refused) {
        saved.needsEncodingChange = true;
        return saved;
    }
    if (!bytes) bytes = text::encode(stored, text::Encoding::Utf8, &written);
    else if (encoding_ == text::Encoding::Utf8 && stored.startsWith(QChar(0xFEFF))) written = text::Encoding::Utf8WithBom;
    stored.clear();  // a long document need not be held twice more
    static_cast<text::WriteResult&>(saved) = text::writeFileAtomically(path, *bytes);
    saved.encoding = written;
    if (saved.ok) {
        path_ = path;
        encoding_ = written;
        changed_ = false;
    }
    return saved;
}

}  // namespace documents
