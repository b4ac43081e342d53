/*
 * Declares a COM-style object that offers INI reading and writing both through direct method calls
 * and through the dispatch calls GetIDsOfNames and Invoke. Its lifetime is ruled by a reference
 * count, so callers obtain it from create() and give it back with Release().
 */
#pragma once

#include "ini/IniInterface.h"

#include <atomic>
#include <cstdint>

namespace ini {

class RWIni final : public _RWIni {
public:
    // The class factory's work: a new object asked for `iid`.
    static com::HRESULT create(const com::IID& iid, void** out);

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    com::HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    com::HRESULT GetTypeInfo(std::uint32_t index, com::LCID lcid, void** typeInfo) override;
    com::HRESULT GetIDsOfNames(const com::IID& iid, char16_t** names, std::uint32_t count,
                               com::LCID lcid, com::DISPID* dispIds) override;
    com::HRESULT Invoke(com::DISPID dispId, const com::IID& iid, com::LCID lcid, std::uint16_t flags,
                        com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* exception,
                        std::uint32_t* argumentError) override;

    com::HRESULT ReadINI(com::VARIANT* Section, com::VARIANT* KeyName, com::BSTR* filename,
                         com::BSTR* result) override;
    com::HRESULT WriteINI(com::BSTR* sSection, com::BSTR* sKeyName, com::BSTR* sNewString,
                          com::VARIANT* sFileName, std::int16_t* result) override;

private:
    // Private, as is the destructor, so that outside code can neither put the object on the stack
    // nor delete it past the reference count.
    RWIni();
    ~RWIni();

    com::HRESULT invokeReadINI(com::DISPPARAMS& params, com::VARIANT* result,
                               std::uint32_t* argumentError);
    com::HRESULT invokeWriteINI(com::DISPPARAMS& params, com::VARIANT* result,
                                std::uint32_t* argumentError);

    // Begins at one, the reference held from construction, which one Release() has to balance;
    // atomic so that counts changed on several threads are not lost.
    std::atomic<std::uint32_t> references_{1};
};

}  // namespace ini
