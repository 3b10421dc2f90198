#pragma once
// What the visualization output refuses to keep: what no one could draw, or a file hold.
#include "ostrel/model/model_entity.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel::quarn::detail {

// `count` groups of `perGroup` floats; refuses a negative count, a null array with a positive
// count and a float that is not finite.
std::vector<float> checkedFloats(const char* call, int count, const float* values, std::size_t perGroup);

// Refuses a null triple and a float that is not finite.
model::Vec3f checkedTriple(const char* call, const float* values);

// `count` indices, each inside `points`; refuses a negative count, a null array with a
// positive count and an index outside.
std::vector<std::int32_t> checkedIndices(const char* call, int count, const int* indices, std::size_t points,
                                         const char* owner);

// Refuses fewer points than the indices already set reach.
void checkReach(const char* call, const std::vector<std::int32_t>& indices, std::size_t points, const char* owner);

// Refuses a float that is not finite.
float checkedFloat(const char* call, float value);

}  // namespace ostrel::quarn::detail
