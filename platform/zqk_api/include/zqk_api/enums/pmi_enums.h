#pragma once

// Product and manufacturing information (PMI) enumerations.
// Only the numbers are fixed: they are what the enum translation tables accept,
// and they travel unchanged in the exchange records and their JSON form.

#include <cstdint>

namespace zqk {

enum class EPMIOrientation : std::int32_t {
    First = 0,
    Last = 4,
};

// The record class names it `ExcPMINote::Text::EFontType`.
// The engine hands the font type over as a plain integer.
enum class ExcPMIFontType : std::int32_t {
    First = 0,
    Last = 8,
};

// The record class names it `ExcPMIDatumTarget::EType`.
enum class ExcPMIDatumTargetType : std::int32_t {
    First = 1,
    Last = 7,
};

// The record class names it `ExcPMIGDT::EToleranceType`.
enum class ExcPMIToleranceType : std::int32_t {
    First = 1,
    Last = 17,
};

// The record class names it `ExcPMIGDT::EToleranceValueType`.
enum class ExcPMIToleranceValueType : std::int32_t {
    First = 1,
    Last = 4,
};

// The record class names it `ExcPMIGDT::EToleranceModifier`.
enum class ExcPMIToleranceModifier : std::int32_t {
    First = 1,
    Last = 40,
};

// The record class names it `ExcPMIDimension::EMainType`.
enum class ExcPMIDimensionMainType : std::int32_t {
    First = 1,
    Last = 5,
};

// The record class names it `ExcPMIDimension::ESubType`.
enum class ExcPMIDimensionSubType : std::int32_t {
    First = 1,
    Last = 26,
};

// The record class names it `ExcPMIDimension::ECalloutFeatureAnnotationType`.
enum class ExcPMICalloutFeatureAnnotationType : std::int32_t {
    First = 1,
    Last = 18,
};

// The record class names it `ExcPMIDimension::EDimUnit`.
enum class ExcPMIDimensionUnit : std::int32_t {
    First = 1,
    Last = 14,
};

// The record class names it `ExcPMIDimension::EArrowSymbol`.
enum class ExcPMIArrowSymbol : std::int32_t {
    First = 1,
    Last = 31,
};

// The record class names it `ExcPMIRoughness::EObtentionType`.
enum class ExcPMIRoughnessObtentionType : std::int32_t {
    First = 1,
    Last = 3,
};

// The record class names it `ExcPMIRoughness::EApplicabilityType`.
enum class ExcPMIRoughnessApplicabilityType : std::int32_t {
    First = 1,
    Last = 3,
};

}  // namespace zqk
