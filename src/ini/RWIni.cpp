/*
 * Implements the COM object that reads and writes INI values. A client calls ReadINI and WriteINI
 * directly, or goes through GetIDsOfNames and Invoke, which unpack the arguments and end in the
 * same two methods. These turn the COM strings into QString, leave the file work to the profile
 * functions and put new strings back into the caller's slots. While the object lives, it holds a
 * lock on the library.
 */
#include "ini/RWIni.h"

#include "ini/IniModule.h"
#include "platform/com/DispatchArguments.h"
#include "platform/profile/Profile.h"

#include <new>
#include <utility>

namespace ini {
namespace {

using namespace com;

// The caller's buffer holds 255 characters, so a value comes back as at most 254.
constexpr qsizetype kBufferSize = 255;

// A by-reference string argument comes back as a new BSTR holding the text the method worked
// with. The profile functions take UTF-16, so that is the caller's own text, every character
// kept.
void storeBack(BSTR* slot, const QString& text) {
    BSTR fresh = toBstr(text);
    // The caller's old string is freed here, so a pointer copied from the slot before the call is
    // no longer valid afterwards. A null slot is fine, as SysFreeString ignores null.
    SysFreeString(*slot);
    *slot = fresh;
}

bool hasNull(std::initializer_list<const void*> pointers) {
    for (const void* p : pointers) {
        if (!p) return true;
    }
    return false;
}

// Automation names are not case-sensitive, so "readini" finds ReadINI.
DISPID memberNamed(QStringView name) {
    static constexpr std::pair<const char16_t*, DISPID> kMembers[] = {
        {u"ReadINI", kDispIdReadINI},
        {u"WriteINI", kDispIdWriteINI},
    };
    for (const auto& [member, id] : kMembers) {
        if (name.compare(QStringView(member), Qt::CaseInsensitive) == 0) return id;
    }
    return DISPID_UNKNOWN;
}

}  // namespace

RWIni::RWIni() { module::addLock(); }
RWIni::~RWIni() { module::releaseLock(); }

HRESULT RWIni::create(const IID& iid, void** out) {
    auto* object = new (std::nothrow) RWIni;
    if (!object) return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(iid, out);
    // Gives up the creator's own reference. After a successful QueryInterface the caller's
    // reference remains; after a failed one none does, and the object deletes itself.
    object->Release();
    return hr;
}

HRESULT RWIni::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    // All three interfaces get the same pointer, which also keeps the rule that an object has one
    // IUnknown identity.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kIidRWIni) {
        *out = static_cast<_RWIni*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t RWIni::AddRef() { return ++references_; }

std::uint32_t RWIni::Release() {
    // The new count is kept in a local, because the member is gone once the object has deleted
    // itself.
    const std::uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT RWIni::GetTypeInfoCount(std::uint32_t* count) {
    if (!count) return E_POINTER;
    *count = 0;  // the type library is described by the library's export, not by ITypeInfo
    return S_OK;
}

HRESULT RWIni::GetTypeInfo(std::uint32_t, LCID, void** typeInfo) {
    if (typeInfo) *typeInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT RWIni::GetIDsOfNames(const IID&, char16_t** names, std::uint32_t count, LCID, DISPID* dispIds) {
    if (!names || !dispIds) return E_POINTER;
    if (count == 0) return E_INVALIDARG;
    dispIds[0] = names[0] ? memberNamed(QStringView(names[0])) : DISPID_UNKNOWN;
    // Arguments are passed by position only, so parameter names are not known.
    for (std::uint32_t i = 1; i < count; ++i) dispIds[i] = DISPID_UNKNOWN;
    // A request for "ReadINI" plus one parameter name fills in the method's id and DISPID_UNKNOWN,
    // and still returns DISP_E_UNKNOWNNAME.
    return dispIds[0] != DISPID_UNKNOWN && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT RWIni::Invoke(DISPID dispId, const IID&, LCID, std::uint16_t flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO*, std::uint32_t* argumentError) {
    if (!params) return E_POINTER;
    // Some Automation clients ask for a property get, alone or with the method flag, when they use
    // a call's result, so either flag will do.
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    switch (dispId) {
    case kDispIdReadINI:
    case kDispIdWriteINI:
        if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
        return dispId == kDispIdReadINI ? invokeReadINI(*params, result, argumentError)
                                        : invokeWriteINI(*params, result, argumentError);
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT RWIni::invokeReadINI(DISPPARAMS& params, VARIANT* result, std::uint32_t* argumentError) {
    // DISPPARAMS holds its arguments last first, while this wrapper counts them in declared order:
    // 0 is Section, 1 KeyName and 2 filename.
    DispatchArguments args(params, argumentError);
    if (args.count() != 3) return DISP_E_BADPARAMCOUNT;
    BSTR* filename = nullptr;
    if (const HRESULT hr = args.string(2, filename); failed(hr)) return hr;
    Bstr value;
    if (const HRESULT hr = ReadINI(args.variant(0), args.variant(1), filename, value.out()); failed(hr)) {
        return hr;
    }
    // The caller may pass null when it wants no result. Otherwise the string's ownership moves to
    // the variant, which the caller has to clear. VariantInit frees nothing the variant held
    // before.
    if (result) {
        VariantInit(result);
        result->vt = VT_BSTR;
        result->bstrVal = value.release();
    }
    return S_OK;
}

HRESULT RWIni::invokeWriteINI(DISPPARAMS& params, VARIANT* result, std::uint32_t* argumentError) {
    DispatchArguments args(params, argumentError);
    if (args.count() != 4) return DISP_E_BADPARAMCOUNT;
    // The first three parameters are strings; the file name goes on as a variant, since WriteINI
    // converts it itself.
    BSTR* strings[3] = {};
    for (std::uint32_t position = 0; position < 3; ++position) {
        if (const HRESULT hr = args.string(position, strings[position]); failed(hr)) return hr;
    }
    std::int16_t code = 0;
    const HRESULT hr = WriteINI(strings[0], strings[1], strings[2], args.variant(3), &code);
    if (failed(hr)) return hr;
    if (result) {
        VariantInit(result);
        result->vt = VT_I2;
        result->iVal = code;
    }
    return S_OK;
}

HRESULT RWIni::ReadINI(VARIANT* Section, VARIANT* KeyName, BSTR* filename, BSTR* result) {
    if (hasNull({Section, KeyName, filename, result})) return E_POINTER;
    *result = nullptr;
    QString section;
    QString key;
    // Both conversions come before any work, so a variant that is refused leaves the file name
    // slot as it was and the result null.
    if (const HRESULT hr = variantToString(*Section, section); failed(hr)) return hr;
    if (const HRESULT hr = variantToString(*KeyName, key); failed(hr)) return hr;
    const QString file = fromBstr(*filename);

    QString buffer;
    const qsizetype n = profile::getPrivateProfileString(section, key, QString(), buffer, kBufferSize, file);
    // Only the file name is written back; the two variants are read and left alone.
    storeBack(filename, file);
    *result = toBstr(buffer.left(n));
    return S_OK;
}

HRESULT RWIni::WriteINI(BSTR* sSection, BSTR* sKeyName, BSTR* sNewString, VARIANT* sFileName,
                        std::int16_t* result) {
    if (hasNull({sSection, sKeyName, sNewString, sFileName, result})) return E_POINTER;
    *result = 0;
    QString file;
    // The one conversion that can fail comes first: on an error nothing has been written and the
    // three string slots are unchanged.
    if (const HRESULT hr = variantToString(*sFileName, file); failed(hr)) return hr;
    const QString section = fromBstr(*sSection);
    const QString key = fromBstr(*sKeyName);
    const QString value = fromBstr(*sNewString);

    // Callers get 0 whether the write succeeded or not; a failure is not theirs to handle.
    profile::writePrivateProfileString(section, key, value, file);
    // The slots get their new strings whatever became of the write.
    storeBack(sSection, section);
    storeBack(sKeyName, key);
    storeBack(sNewString, value);
    return S_OK;
}

}  // namespace ini
