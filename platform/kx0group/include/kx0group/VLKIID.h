#pragma once
// Interface identifiers and result codes of the component framework's object model.
#include <cstdint>
#include <string>

// A 128-bit interface identifier in the usual GUID layout.
struct VLKIID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using IID = VLKIID;

bool operator==(const VLKIID& a, const VLKIID& b) noexcept;
inline bool operator!=(const VLKIID& a, const VLKIID& b) noexcept { return !(a == b); }

// "{B1CDE289-0CFC-439F-97C8-C85A601D1570}" form, upper-case hex.
std::string VLKIIDToString(const VLKIID& iid);

// Result codes: negative means failure.
using VLKResult = int32_t;
inline constexpr VLKResult VLK_S_OK = 0;
inline constexpr VLKResult VLK_E_NOINTERFACE = static_cast<VLKResult>(0x80004002u);
inline constexpr VLKResult VLK_E_NOTIMPL = static_cast<VLKResult>(0x80004001u);
inline constexpr VLKResult VLK_E_FAIL = static_cast<VLKResult>(0x80004005u);
