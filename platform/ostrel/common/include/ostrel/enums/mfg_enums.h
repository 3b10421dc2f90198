#pragma once

// Manufacturing-feature enumerations.
// Engine-side numbers; the stand-in engine and the translation tables share them.

#include <cstdint>

enum class QOBOstMfgThreadOrientationType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstMfgThreadDesignationSystemType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class QOBOstMfgHoleBottomLimitExtentType : std::int32_t {
    First = 1,
    Last = 5,
};

enum class QOBOstMfgThreadBottomType : std::int32_t {
    First = 1,
    Last = 3,
};
