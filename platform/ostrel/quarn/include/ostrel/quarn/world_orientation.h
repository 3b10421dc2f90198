#pragma once
// The world orientation of an output reference.
#include <cstdint>

// Stands in for the engine's world orientation: its numbers pass to the written file as they
// are (the file's `worldOrientation`), so the ones the engine names are not checked.
enum class QOBOstWorldOrientation : std::int32_t {
    First = 1,
    Last = 3,
};
