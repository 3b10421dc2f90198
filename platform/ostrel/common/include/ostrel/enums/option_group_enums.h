#pragma once

// Enumerations of the general, graphical, mechanical and modeller option groups.
// Engine-side numbers; the stand-in engine and the translation tables share them.

#include <cstdint>

enum class QOBOstLogEventLevelType : std::int32_t {
    First = 1,
    Last = 6,
};

enum class QOBOstLogFileEncodingType : std::int32_t {
    First = 1,
    Last = 4,
};

enum class QOBOstLoggingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstTranslateReferenceGeometryMode : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstVisuBRepTessellationModeType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class QOBOstVisuTextDataMode : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstVisuTextStrokingMode : std::int32_t {
    First = 1,
    Last = 5,
};

enum class QOBOstFeatureToleranceProcessingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstMiscDataProcessingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstAttributeProcessingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstTeskHealType : std::int32_t {
    First = 0,
    Last = 2,
};

enum class QOBOstPreserveMfgModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstPreserveModelAssociativityModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstPreservePMIModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstTeskSplineResurfacingModeType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class QOBOstTopologicalEntityInspectorModeType : std::int32_t {
    First = 1,
    Last = 2,
};

// The modeller's handling of G1 discontinuities: 1 split there, 2 keep.
enum class QOBOstG1DiscontinuityProcessingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

// The modeller's handling of periodic geometry: 1 keep, 2 split.
enum class QOBOstSplitPeriodicModeType : std::int32_t {
    First = 1,
    Last = 2,
};

// What the modeller turns into splines: 1 analytic curves, 2 surfaces, 3 both, 4 nothing.
enum class QOBOstConvertAnalyticalGeometryToSplineModeType : std::int32_t {
    First = 1,
    Last = 4,
};
