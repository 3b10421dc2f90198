#pragma once
// A polygon of a visualization face, and the face's polygon iterator.
#include "ostrel/quarn/visu_handle.h"

#include <cstddef>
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
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::VisuFace* m_face = nullptr;
    std::size_t m_next = 0;  // one past the current polygon; 0 before the first
};
