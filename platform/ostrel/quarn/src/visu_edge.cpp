/*
 * Hands out the points and line indices of one edge as pointers into the model's own arrays, with
 * the count as the return value.
 */
#include "ostrel/quarn/visu_edge.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "visu_read_out.h"

template class QOBOstReadOutIterator<QOBOstVisuEdge, ostrel::model::VisuEdge>;

using namespace ostrel::quarn::detail;

std::int32_t QOBOstVisuEdge::GetPoints(const float*& points) const {
    passGetter<"QOBOstVisuEdge::GetPoints">();
    points = m_element ? m_element->points.data() : nullptr;
    // Three floats make one point, so 12 stored floats are reported as 4 points.
    return m_element ? countOf(m_element->points.size() / 3) : 0;
}

std::int32_t QOBOstVisuEdge::GetLineIndices(const std::int32_t*& indices, std::int32_t& lineType) const {
    passGetter<"QOBOstVisuEdge::GetLineIndices">();
    indices = m_element ? m_element->indices.data() : nullptr;
    // Without an element the indices are null and the count is 0, but lineType keeps the value the
    // caller passed in.
    if (m_element == nullptr) return 0;
    lineType = m_element->lineType;
    return countOf(m_element->indices.size());
}
