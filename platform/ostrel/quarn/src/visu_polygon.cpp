/*
 * Reads polygons and walks those of one face. The iterator takes its count from the face once,
 * when it is built, and steps through the stored list separately.
 */
#include "ostrel/quarn/visu_polygon.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "visu_read_out.h"

template class QOBOstReadOutIterator<QOBOstVisuPolygon, ostrel::model::VisuPolygon>;

using namespace ostrel::quarn::detail;

bool QOBOstVisuPolygon::GetType(std::int32_t& type) const {
    passGetter<"QOBOstVisuPolygon::GetType">();
    return m_element && answer(m_element->type, type);
}

// The indices are lent from the model; without an element the answer is null and 0.
std::int32_t QOBOstVisuPolygon::GetPolygonWithIndices(const std::int32_t*& indices) const {
    passGetter<"QOBOstVisuPolygon::GetPolygonWithIndices">();
    indices = m_element ? m_element->indices.data() : nullptr;
    return m_element ? countOf(m_element->indices.size()) : 0;
}

namespace {

// A count stored with the face wins over the list's length: a stored 5 beside an empty list gives
// 5. So end a walk by what Next returns, not by this number.
std::int32_t polygonCount(const ostrel::model::VisuFace* face) {
    if (face == nullptr) return 0;
    return face->polygonCount ? *face->polygonCount : countOf(face->polygons.size());
}

}  // namespace

// Does not step onto the first polygon, unlike the texture iterator; Next comes before the first
// Current.
QOBOstVisuPolygonIter::QOBOstVisuPolygonIter(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                             const ostrel::model::VisuFace* face)
    : m_polygons(std::move(source), face ? &face->polygons : nullptr), m_count(polygonCount(face)) {}

std::int32_t QOBOstVisuPolygonIter::GetCount() const {
    passGetter<"QOBOstVisuPolygonIter::GetCount">();
    return m_count;
}

bool QOBOstVisuPolygonIter::Next() { return m_polygons.Next(); }

QOBOstVisuPolygon QOBOstVisuPolygonIter::Current() const { return m_polygons.Current(); }
