/*
 * Gives each import option a type of its own, so the number of one option cannot be passed for
 * another without a cast. The enumerators mark the two ends of a range and say nothing about what
 * a number means. The underlying type is fixed at 32 bits, so a number without an enumerator can
 * still be held and cast back unchanged.
 */
#pragma once

// Enumerations of the per-format import options.
// Engine-side numbers; the stand-in engine and the translation tables share them.

#include <cstdint>

// Which file versions the engine reads; the importers ask for mode 2.
enum class QOBOstFileVersionSupportModeType : std::int32_t {
    First = 1,
    Last = 2,
};

// The number 2 lies inside the range but has no enumerator, so code reaches it with a static_cast.
enum class QOBOstAssemblyPathPrefType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class QOBOstTranslateHiddenEntitiesModeType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class QOBOstTranslateSuppressedEntitiesModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstImportProductStructureMode : std::int32_t {
    First = 1,
    Last = 3,
};

enum class QOBOstVisuPMIProcessingMode : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstOptionImportEntities : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstProcessInWorkObjectModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstNameProcessingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstOptionAssemblyUnfoldedViewMode : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstProcessMfgDataModeType : std::int32_t {
    First = 1,
    Last = 2,
};

// Begins at 0 where the other ranges here begin at 1, so it spans four numbers, 0 to 3. A
// zero-initialized value is therefore First here, but lies below First in the others.
enum class QOBOstEdgeAttributeModeType : std::int32_t {
    First = 0,
    Last = 3,
};

enum class QOBOstActiveStateProcessingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstImportEdgesModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstUserPropertiesModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstTranslateConstructionGeometriesModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstCopiousDataModeType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class QOBOstTrimCurveImportPreferenceModeType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class QOBOstTranslateFreeCurvesModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstTranslateFreePointsModeType : std::int32_t {
    First = 1,
    Last = 2,
};
