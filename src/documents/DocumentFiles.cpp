#include "documents/DocumentFiles.h"

#include "documents/OnOffNotation.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace documents {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

class BusyWhileInScope {
public:
    explicit BusyWhileInScope(const BusyHook& hook) : hook_(hook) { tell(true); }
    ~BusyWhileInScope() { tell(false); }
    BusyWhileInScope(const BusyWhileInScope&) = delete;
    BusyWhileInScope& operator=(const BusyWhileInScope&) = delete;

private:
    void tell(bool busy) const {
        if (hook_) hook_(busy);
    }
    const BusyHook& hook_;
};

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

    const BusyWhileInScope hourglass(busy);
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
    const BusyWhileInScope hourglass(busy);
    return text::writeTextFile(fiNa, fco, encoding);
}

DocumentForm SaveFormFor(const QString& fiNa) {
    return fiNa.toLower().endsWith(QStringLiteral("mrc")) ? DocumentForm::OnOff : DocumentForm::Plain;
}

DocumentForm OpenFormFor(const QString& fiNa) {
    const QString name = fiNa.toLower();
    const bool onOff = REtest(name, QStringLiteral("\\.mrc$")) || REtest(name, QStringLiteral("\\.mrb$"));
    return onOff ? DocumentForm::OnOff : DocumentForm::Plain;
}

DocumentRead OpenDocumentFile(const QString& fiNa, const BusyHook& busy, morse::Layout layout) {
    DocumentRead read = ReadFileChecked(fiNa, busy);
    if (read.status == ReadStatus::Read && OpenFormFor(fiNa) == DocumentForm::OnOff) {
        read.text = DecodeOnOff(read.text, layout);
    }
    return read;
}

SaveResult SaveDocumentFile(const QString& fiNa, const QString& paneText, text::Encoding encoding,
                            const BusyHook& busy, morse::Layout layout) {
    const QString stored = SaveFormFor(fiNa) == DocumentForm::OnOff ? EncodeOnOff(paneText, layout) : paneText;
    return SaveFile(fiNa, stored, encoding, busy);
}

}  // namespace documents
