#pragma once

// Manufacturing-feature enumerations.
// Only the numbers are fixed: they are what the enum translation tables accept,
// and they travel unchanged in the exchange records and their JSON form.

#include <cstdint>

namespace zqk {

// The record class names it `ExcMfgThreading::EOrientation`.
enum class ExcMfgThreadingOrientation : std::int32_t {
    First = 1,
    Last = 2,
};

// The record class names it `ExcMfgThreading::EDesignationSystemType`.
enum class ExcMfgThreadingDesignationSystemType : std::int32_t {
    First = 1,
    Last = 3,
};

// The record class names it `ExcMfgHole::EBottomLimitExtentType`.
enum class ExcMfgHoleBottomLimitExtentType : std::int32_t {
    First = 1,
    Last = 5,
};

// The record class names it `ExcMfgThread::EBottomType`.
enum class ExcMfgThreadBottomType : std::int32_t {
    First = 1,
    Last = 3,
};

}  // namespace zqk
