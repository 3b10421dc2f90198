/*
 * Answers questions about one points element of data that has been read. Each getter counts its
 * call first, then answers from the element, or gives zero, null or false when the handle has
 * none. Arrays are lent as pointers into the model and not copied, so they last no longer than it
 * does.
 */
#include "ostrel/quarn/visu_points.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "visu_read_out.h"

// Emits the iterator's code for this element type here.
template class QOBOstReadOutIterator<QOBOstVisuPoints, ostrel::model::VisuPoints>;

using namespace ostrel::quarn::detail;

std::int32_t QOBOstVisuPoints::GetPoints(const float*& points) const {
    passGetter<"QOBOstVisuPoints::GetPoints">();
    points = m_element ? m_element->points.data() : nullptr;
    // Counts floats, not points: three points give 9.
    return m_element ? countOf(m_element->points.size()) : 0;
}

std::int32_t QOBOstVisuPoints::GetPointIndices(const std::int32_t*& indices) const {
    passGetter<"QOBOstVisuPoints::GetPointIndices">();
    indices = m_element ? m_element->indices.data() : nullptr;
    return m_element ? countOf(m_element->indices.size()) : 0;
}

bool QOBOstVisuPoints::GetMarkerStyle(std::int32_t& style) const {
    passGetter<"QOBOstVisuPoints::GetMarkerStyle">();
    // False leaves `style` as the caller had it.
    return m_element && answer(m_element->markerStyle, style);
}

bool QOBOstVisuPoints::GetRGBColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    passGetter<"QOBOstVisuPoints::GetRGBColor">();
    return m_element && answerRgb(m_element->rgb, red, green, blue);
}

bool QOBOstVisuPoints::GetAlphaColor(std::uint16_t& alpha) const {
    passGetter<"QOBOstVisuPoints::GetAlphaColor">();
    return m_element && answer(m_element->alpha, alpha);
}
