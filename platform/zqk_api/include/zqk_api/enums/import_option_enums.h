#pragma once

// Enumerations of the per-format import options.
// Only the numbers are fixed: they are what the enum translation tables accept,
// and they travel unchanged in the exchange records and their JSON form.

#include <cstdint>

namespace zqk {

enum class EAssemblyPathPrefType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class ETranslateHiddenEntitiesModeType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class ETranslateSuppressedEntitiesModeType : std::int32_t {
    First = 1,
    Last = 2,
};

// A set of these is ORed into one flag word; the engine knows 0, 1, 2, 4 and 16.
enum class EPersistentNameProcessingModeType : std::uint16_t {
    First = 0,
    Last = 16,
};

enum class EImportProductStructureRepresentationMode : std::int32_t {
    First = 1,
    Last = 3,
};

enum class EVisuPMIProcessingMode : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EImportEntities : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EProcessInWorkObjectModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class ENameProcessingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EAssemblyUnfoldedViewMode : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EProcessMfgDataModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EEdgeAttributeModeType : std::int32_t {
    First = 1,
    Last = 4,
};

enum class EActiveStateProcessingModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EImportEdgesModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EUserPropertiesModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class ETranslateConstructionGeometriesModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class ECopiousDataModeType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class ETrimCurveImportPreferenceModeType : std::int32_t {
    First = 1,
    Last = 3,
};

enum class ETranslateFreeCurvesModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class ETranslateFreePointsModeType : std::int32_t {
    First = 1,
    Last = 2,
};

// Solid Edge free planes (workplanes): 1 keeps them; no translation table takes it.
enum class ETranslateFreePlanesModeType : std::int32_t {
    First = 1,
    Last = 2,
};

}  // namespace zqk
