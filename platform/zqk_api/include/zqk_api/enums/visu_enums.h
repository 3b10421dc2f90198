#pragma once

// Visualization tree enumerations.
// Only the numbers are fixed: they are what the enum translation tables accept,
// and they travel unchanged in the exchange records and their JSON form.

#include <cstdint>

namespace zqk {

// The record class names it `ExcVisuNode::EType`.
enum class ExcVisuNodeType : std::int32_t {
    First = 1,
    Last = 60,
};

enum class EVisuGeometryType : std::int32_t {
    First = 1,
    Last = 3,
};

// The record class names it `ExcVisuLineAttribute::ELineStyle`.
enum class ExcVisuLineStyle : std::int32_t {
    First = 1,
    Last = 9,
};

}  // namespace zqk
