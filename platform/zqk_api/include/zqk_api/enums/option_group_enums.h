#pragma once

// Enumerations of the general, graphical, mechanical and modeller option groups.
// Only the numbers are fixed: they are what the enum translation tables accept,
// and they travel unchanged in the exchange records and their JSON form.

#include <cstdint>

namespace zqk {

enum class ELogEventLevelType : std::int32_t {
    First = 1,
    Last = 6,
};

enum class ELogFileEncodingType : std::int32_t {
    First = 1,
    Last = 4,
};

enum class ELoggingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class ETranslateReferenceGeometryMode : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EVisuBRepTessellationModeType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class EVisuTextDataMode : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EVisuTextStrokingMode : std::int32_t {
    First = 1,
    Last = 5,
};

enum class EFeatureToleranceProcessingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EMiscDataProcessingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EAttributeProcessingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class ETeskHealType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class EPreserveMfgModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EPreserveModelAssociativityModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EPreservePMIModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class ETeskSplineResurfacingModeType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class ETopologicalEntityInspectorModeType : std::int32_t {
    First = 1,
    Last = 2,
};

}  // namespace zqk
