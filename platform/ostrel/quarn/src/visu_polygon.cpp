#include "ostrel/quarn/visu_polygon.h"

#include "ostrel/model/model.h"
#include "visu_read_out.h"

using namespace ostrel::quarn::detail;

bool QOBOstVisuPolygon::GetType(std::int32_t& type) const {
    passGetter<"QOBOstVisuPolygon::GetType">();
    return m_element && answer(m_element->type, type);
}

std::int32_t QOBOstVisuPolygon::GetPolygonWithIndices(const std::int32_t*& indices) const {
    passGetter<"QOBOstVisuPolygon::GetPolygonWithIndices">();
    indices = m_element ? m_element->indices.data() : nullptr;
    return m_element ? countOf(m_element->indices.size()) : 0;
}

QOBOstVisuPolygonIter::QOBOstVisuPolygonIter(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                             const ostrel::model::VisuFace* face)
    : m_source(std::move(source)), m_face(face) {}

std::int32_t QOBOstVisuPolygonIter::GetCount() const {
    passGetter<"QOBOstVisuPolygonIter::GetCount">();
    if (m_face == nullptr) return 0;
    return m_face->polygonCount ? *m_face->polygonCount : countOf(m_face->polygons.size());
}

bool QOBOstVisuPolygonIter::Next() {
    if (m_face == nullptr || m_next > m_face->polygons.size()) return false;
    ++m_next;
    return m_next <= m_face->polygons.size();
}

QOBOstVisuPolygon QOBOstVisuPolygonIter::Current() const {
    if (m_face == nullptr || m_next == 0 || m_next > m_face->polygons.size()) return QOBOstVisuPolygon();
    return QOBOstVisuPolygon(m_source, m_face->polygons[m_next - 1]);
}
