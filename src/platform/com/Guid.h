#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace com {

// 16 bytes, laid out as in COM.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex digits.
QString formatGuid(const GUID& guid);

// Accepts exactly the form formatGuid writes, hex digits in either case.
std::optional<GUID> parseGuid(QStringView text);

}  // namespace com
