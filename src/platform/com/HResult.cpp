/*
 * Turns a result code into text for messages by looking it up in a fixed table of meanings.
 */
#include "platform/com/HResult.h"

#include <utility>

namespace com {

QString describeHResult(HRESULT hr) {
    // Success codes are listed too, because CoCreateInstance also describes a code that reports
    // success when no class factory came with it.
    static constexpr std::pair<HRESULT, const char*> kMeanings[] = {
        {S_OK, "success"},
        {S_FALSE, "success, false"},
        {E_NOTIMPL, "not implemented"},
        {E_NOINTERFACE, "interface not supported"},
        {E_POINTER, "null pointer"},
        {E_FAIL, "unspecified failure"},
        {E_OUTOFMEMORY, "out of memory"},
        {E_INVALIDARG, "invalid argument"},
        {DISP_E_MEMBERNOTFOUND, "member not found"},
        {DISP_E_TYPEMISMATCH, "type mismatch"},
        {DISP_E_UNKNOWNNAME, "unknown name"},
        {DISP_E_NONAMEDARGS, "named arguments not supported"},
        {DISP_E_BADPARAMCOUNT, "wrong number of arguments"},
        {CLASS_E_NOAGGREGATION, "aggregation not supported"},
        {CLASS_E_CLASSNOTAVAILABLE, "class not available"},
        {REGDB_E_CLASSNOTREG, "class not registered"},
        {SELFREG_E_CLASS, "class registration failed"},
    };
    // The unsigned cast keeps the bits of a negative code, so E_FAIL prints as 0x80004005 and not
    // with a minus sign; S_OK is padded to 0x00000000.
    const QString number =
        QStringLiteral("0x") + QStringLiteral("%1").arg(std::uint32_t(hr), 8, 16, QChar(u'0')).toUpper();
    for (const auto& [code, meaning] : kMeanings) {
        if (code == hr) return QStringLiteral("%1 (%2)").arg(number, QLatin1String(meaning));
    }
    return number;
}

}  // namespace com
