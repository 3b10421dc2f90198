#pragma once

// Export versions and export option enumerations.
// Engine-side numbers; the stand-in engine and the translation tables share them.

#include <cstdint>

enum class QOBOstExportVersionTypeTesk : std::int32_t {
    First = 1,
    Last = 20,
};

enum class QOBOstExportVersionTypeVelkorV4 : std::int32_t {
    First = 1,
    Last = 6,
};

enum class QOBOstEdgeCurveModeType : std::int32_t {
    First = 1,
    Last = 2,
};

enum class QOBOstExportVersionTypeVelkorV5 : std::int32_t {
    First = 1,
    Last = 22,
};

enum class QOBOstExportVersionTypeParasolid : std::int32_t {
    First = 1,
    Last = 28,
};

enum class QOBOstExportVersionTypeStep : std::int32_t {
    AP203 = 1,
    AP214 = 2,
    AP242 = 3,
    First = AP203,
    Last = AP242,
};

enum class QOBOstExportVersionTypeXQRM : std::int32_t {
    First = 1,
    Last = 20,
};
