/*
 * Validates the arrays and numbers given to the visualization output and returns copies for the
 * caller to store. A bad value ends in refuseVisu, which throws, so a caller that checks before it
 * assigns keeps its old data.
 */
#include "visu_output_checks.h"

#include "visu_output_call.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ostrel::quarn::detail {
namespace {

void checkCount(const char* call, int count, const void* values) {
    // A negative count must be stopped here, because the callers go on to use it in pointer
    // arithmetic.
    if (count < 0) refuseVisu(call, "a negative count (" + std::to_string(count) + ")");
    if (count > 0 && values == nullptr) refuseVisu(call, std::to_string(count) + " values given without an array");
}

std::string indexText(std::int64_t index, std::size_t points, const char* owner) {
    return "index " + std::to_string(index) + " is outside the " + std::to_string(points) + " points of the " + owner;
}

}  // namespace

std::vector<float> checkedFloats(const char* call, int count, const float* values, std::size_t perGroup) {
    checkCount(call, count, values);
    // Widening count first keeps the product out of int arithmetic. A count of 4 with 3 floats per
    // group copies 12 floats, and a count of 0 with a null array gives an empty vector.
    std::vector<float> out(values, values + static_cast<std::size_t>(count) * perGroup);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!std::isfinite(out[i])) refuseVisu(call, "float " + std::to_string(i) + " is not finite");
    }
    return out;
}

model::Vec3f checkedTriple(const char* call, const float* values) {
    if (values == nullptr) refuseVisu(call, "a triple given without an array");
    model::Vec3f out{values[0], values[1], values[2]};
    for (float value : out) checkedFloat(call, value);
    return out;
}

std::vector<std::int32_t> checkedIndices(const char* call, int count, const int* indices, std::size_t points,
                                         const char* owner) {
    checkCount(call, count, indices);
    std::vector<std::int32_t> out(indices, indices + count);
    for (std::int32_t index : out) {
        // With 4 points, indices 0 to 3 pass and 4 is refused.
        if (index < 0 || static_cast<std::size_t>(index) >= points) refuseVisu(call, indexText(index, points, owner));
    }
    return out;
}

void checkReach(const char* call, const std::vector<std::int32_t>& indices, std::size_t points, const char* owner) {
    // max_element returns end for an empty list, which must not be dereferenced.
    if (indices.empty()) return;
    const std::int32_t highest = *std::max_element(indices.begin(), indices.end());
    // A highest index of 7 needs at least 8 points.
    if (static_cast<std::size_t>(highest) >= points) {
        refuseVisu(call, "the indices already set reach past the points: " + indexText(highest, points, owner));
    }
}

float checkedFloat(const char* call, float value) {
    if (!std::isfinite(value)) refuseVisu(call, "a value that is not finite");
    return value;
}

}  // namespace ostrel::quarn::detail
