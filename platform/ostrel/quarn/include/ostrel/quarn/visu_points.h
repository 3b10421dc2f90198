#pragma once
// One group of points of a visualization point set.
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/visu_handle.h"

#include <cstdint>

namespace ostrel::model {
struct VisuPoints;
}  // namespace ostrel::model

// Stands in for the engine's points. GetPoints hands out the file's floats and answers their
// number (floats, not points); GetPointIndices likewise for the indices. Arrays stay valid
// while the read-out lives. The marker style (the file's number) and the colour are optional:
// false leaves the out-values alone.
class QOBOstVisuPoints : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuPoints> {
public:
    using VisuHandle::VisuHandle;

    std::int32_t GetPoints(const float*& points) const;
    std::int32_t GetPointIndices(const std::int32_t*& indices) const;
    bool GetMarkerStyle(std::int32_t& style) const;
    bool GetRGBColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;
    bool GetAlphaColor(std::uint16_t& alpha) const;
};

using QOBOstVisuPointsIter = QOBOstReadOutIterator<QOBOstVisuPoints, ostrel::model::VisuPoints>;
