/*
 * Gives each kind of PMI code a 32-bit type of its own and names just the ends of its range.
 * Numbers between the ends are held by casting, so a switch over the enumerators does not cover
 * them.
 */
#pragma once

// Product and manufacturing information (PMI) enumerations.
// Engine-side numbers; the stand-in engine and the translation tables share them.

#include <cstdint>

// Begins at 0, so it spans five numbers, and a zero-initialized value is First.
enum class QOBOstPMIOrientation : std::int32_t {
    First = 0,
    Last = 4,
};

enum class QOBOstPMIDatumTargetType : std::int32_t {
    First = 1,
    Last = 7,
};

enum class QOBOstPMIToleranceType : std::int32_t {
    First = 1,
    Last = 17,
};

enum class QOBOstPMIToleranceValueType : std::int32_t {
    First = 1,
    Last = 4,
};

enum class QOBOstPMIToleranceModifier : std::int32_t {
    First = 1,
    Last = 40,
};

enum class QOBOstPMIDimensionMainType : std::int32_t {
    First = 1,
    Last = 5,
};

enum class QOBOstPMIDimensionSubType : std::int32_t {
    First = 1,
    Last = 26,
};

// Also begins at 0: 18 numbers, 0 to 17.
enum class QOBOstPMICalloutFeatureAnnotationType : std::int32_t {
    First = 0,
    Last = 17,
};

enum class QOBOstPMIUnit : std::int32_t {
    First = 1,
    Last = 14,
};

enum class QOBOstPMIArrowSymbol : std::int32_t {
    First = 1,
    Last = 31,
};

enum class QOBOstPMIRoughnessObtentionType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class QOBOstPMIRoughnessApplicabilityType : std::int32_t {
    First = 1,
    Last = 3,
};
