#pragma once
// What every setter of the engine's export options classes does.
#include "export_call.h"

#include <type_traits>

namespace ostrel::quarn::detail {

template <class Enum>
requires std::is_enum_v<Enum>
bool inEngineEnum(Enum value) { return value >= Enum::First && value <= Enum::Last; }

// Runs the setter's scripted part, then keeps the value only when the engine takes it; the
// answer tells which.
template <class T>
bool setExportOption(Call& call, T& member, const T& value, bool taken = true) {
    runExportCall(call);
    if (!taken) return false;
    member = value;
    return true;
}

}  // namespace ostrel::quarn::detail
