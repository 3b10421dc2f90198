/*
 * Reads a QOBIValue by its held type. Each getter goes through valueOr, which does not convert:
 * GetDouble on a held int gives 0.0.
 */
#include "ostrel/connect/value.h"

namespace {

template <class T>
T valueOr(const auto& value, T fallback) {
    const T* held = std::get_if<T>(&value);
    return held != nullptr ? *held : fallback;
}

}  // namespace

int QOBIValue::GetType() const {
    // The cases are positions in the variant, so reordering its alternatives would change the
    // reported types; index 0 falls to the default.
    switch (m_value.index()) {
        case 1: return kTypeInt;
        case 2: return kTypeDouble;
        case 3: return kTypeString;
        case 4: return kTypeWString;
        case 5: return kTypeBool;
        default: return kTypeNone;
    }
}

std::string QOBIValue::GetString() const { return valueOr<std::string>(m_value, {}); }
std::wstring QOBIValue::GetWString() const { return valueOr<std::wstring>(m_value, {}); }
std::int32_t QOBIValue::GetInt() const { return valueOr<std::int32_t>(m_value, 0); }
double QOBIValue::GetDouble() const { return valueOr<double>(m_value, 0.0); }
bool QOBIValue::GetBool() const { return valueOr<bool>(m_value, false); }
