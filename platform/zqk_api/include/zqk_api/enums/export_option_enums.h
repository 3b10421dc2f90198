#pragma once

// Export versions and export option enumerations.
// Only the numbers are fixed: they are what the enum translation tables accept,
// and they travel unchanged in the exchange records and their JSON form.

#include <cstdint>

namespace zqk {

enum class EExportVersionTesk : std::int32_t {
    First = 1,
    Last = 20,
};

enum class EExportVersionVelkorV4 : std::int32_t {
    First = 1,
    Last = 6,
};

enum class EEdgeCurveMode : std::int32_t {
    First = 1,
    Last = 2,
};

enum class EExportVersionVelkorV5 : std::int32_t {
    First = 1,
    Last = 22,
};

enum class EExportVersionParasolid : std::int32_t {
    First = 1,
    Last = 28,
};

enum class EExportVersionStep : std::int32_t {
    AP203 = 1,
    AP214 = 2,
    AP242 = 3,
    First = AP203,
    Last = AP242,
};

enum class EExportVersionXQRM : std::int32_t {
    First = 1,
    Last = 20,
};

}  // namespace zqk
