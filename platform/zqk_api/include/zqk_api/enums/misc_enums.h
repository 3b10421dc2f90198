#pragma once

// Misc-data property and layer-filter enumerations.
// Only the numbers are fixed: they are what the enum translation tables accept,
// and they travel unchanged in the exchange records and their JSON form.

#include <cstdint>

namespace zqk {

// The record class names it `ExcMiscProperty::EType`.
enum class ExcMiscPropertyType : std::int32_t {
    First = 1,
    Last = 5,
};

// The record class names it `ExcMiscProperty::EValueType`.
enum class ExcMiscPropertyValueType : std::int32_t {
    First = 0,
    Last = 420,
};

// The record class names it `ExcMiscLayerFilter::EType`.
enum class ExcMiscLayerFilterType : std::int32_t {
    First = 0,
    Last = 2,
};

}  // namespace zqk
