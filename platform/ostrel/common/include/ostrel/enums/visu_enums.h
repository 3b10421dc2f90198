#pragma once

// Visualization tree enumerations.
// Engine-side numbers; the stand-in engine and the translation tables share them.

#include <cstdint>

// The engine's classes name it `QOBOstVisuNode::QOBOstVisuNodeType`.
enum class QOBOstVisuNodeType : std::int32_t {
    First = 1,
    Last = 60,
};

enum class QOBOstVisuGeometryType : std::int32_t {
    First = 1,
    Last = 3,
};

// The engine's classes name it `QOBOstVisuLineAttribute::QOBOstVisuLineStyle`.
enum class QOBOstVisuLineStyle : std::int32_t {
    First = 1,
    Last = 9,
};
