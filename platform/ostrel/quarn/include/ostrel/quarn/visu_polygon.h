#pragma once
// A polygon of a visualization face, and the face's polygon iterator.
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/visu_handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ostrel::model {
struct VisuPolygon;
struct VisuFace;
}  // namespace ostrel::model

// Stands in for the engine's polygon. GetType answers false and leaves the type alone when
// the file does not write one; GetPolygonWithIndices hands out the index array (valid while
// the read-out lives) and answers its length.
class QOBOstVisuPolygon : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuPolygon> {
public:
    using VisuHandle::VisuHandle;

    bool GetType(std::int32_t& type) const;
    std::int32_t GetPolygonWithIndices(const std::int32_t*& indices) const;
};

// Stands in for the engine's polygon iterator: it starts before the first polygon. GetCount
// answers what the file's face counts, which may be more (or fewer) than the polygons the
// iteration yields.
class QOBOstVisuPolygonIter {
public:
    QOBOstVisuPolygonIter() = default;
    QOBOstVisuPolygonIter(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                          const ostrel::model::VisuFace* face);

    std::int32_t GetCount() const;
    bool Next();
    QOBOstVisuPolygon Current() const;

private:
    QOBOstReadOutIterator<QOBOstVisuPolygon, ostrel::model::VisuPolygon> m_polygons;
    std::int32_t m_count = 0;
};
