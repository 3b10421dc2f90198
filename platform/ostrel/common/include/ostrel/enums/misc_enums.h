#pragma once

// Misc-data property and layer-filter enumerations.
// Engine-side numbers; the stand-in engine and the translation tables share them.

#include <cstdint>

enum class QOBOstMiscPropertyType : std::int32_t {
    First = 1,
    Last = 5,
};

enum class QOBOstMiscPropertyValueType : std::int32_t {
    First = 0,
    Last = 420,
};

enum class QOBOstMiscLayerFilterType : std::int32_t {
    First = 0,
    Last = 2,
};

// How a symmetry's transform applies; the engine reports 1 and 2, other numbers pass as given.
enum class QOBOstMiscSymmetryTransformMode : std::int32_t {
    First = 1,
    Second = 2,
};
