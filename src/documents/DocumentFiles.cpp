#include "documents/DocumentFiles.h"

#include "documents/BusyScope.h"
#include "documents/OnOffNotation.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace documents {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString withEveryLineEnded(const QString& content) {
    QString text;
    for (const QString& line : text::splitLines(content)) text += line + kLineEnd;
    return text;
}

}  // namespace

bool IsFile(const QString& filename) {
    if (filename.isEmpty()) return false;
    // QFileInfo looks the name up as it is: no pattern search.
    const QFileInfo info(filename);
    return info.isFile() && !info.isHidden();
}

bool REtest(const QString& ToTest, const QString& Mask) {
    const QRegularExpression expression(Mask);
    if (!expression.isValid()) return false;
    return expression.match(ToTest).hasMatch();
}

DocumentRead ReadFileChecked(const QString& fiNa, const BusyHook& busy) {
    DocumentRead result;
    if (!IsFile(fiNa)) return result;

    const BusyScope hourglass(busy);
    const text::ReadResult read = text::readTextFile(fiNa);
    if (!read.ok) {
        result.status = ReadStatus::Unreadable;
        result.error = read.error;
        return result;
    }
    result.status = ReadStatus::Read;
    result.text = withEveryLineEnded(read.content.text);
    result.encoding = read.content.encoding;
    return result;
}

QString ReadFile(const QString& fiNa, const BusyHook& busy) { return ReadFileChecked(fiNa, busy).text; }

SaveResult SaveFile(const QString& fiNa, const QString& fco, text::Encoding encoding, const BusyHook& busy) {
    const BusyScope hourglass(busy);
    return text::writeTextFile(fiNa, fco, encoding);
}

DocumentRead OpenDocumentFile(const QString& fiNa, const BusyHook& busy) {
    DocumentRead read = ReadFileChecked(fiNa, busy);
    if (read.status == ReadStatus::Read && formForOpening(fiNa) == DocumentForm::OnOff) {
        read.text = DecodeOnOff(read.text);
    }
    return read;
}

SaveResult SaveDocumentFile(const QString& fiNa, const QString& paneText, text::Encoding encoding,
                            const BusyHook& busy) {
    const QString stored = formForSaving(fiNa) == DocumentForm::OnOff ? EncodeOnOff(paneText) : paneText;
    return SaveFile(fiNa, stored, encoding, busy);
}

}  // namespace documents
