/*
 * Hands out the vertices and normals of one face as pointers into the model's arrays, and an
 * iterator over its polygons.
 */
#include "ostrel/quarn/visu_face.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "visu_read_out.h"

template class QOBOstReadOutIterator<QOBOstVisuFace, ostrel::model::VisuFace>;

using namespace ostrel::quarn::detail;

std::int32_t QOBOstVisuFace::GetVertices(const float*& vertices) const {
    passGetter<"QOBOstVisuFace::GetVertices">();
    vertices = m_element ? m_element->vertices.data() : nullptr;
    // The count is in vertices, not floats: 9 floats give 3.
    return m_element ? countOf(m_element->vertices.size() / 3) : 0;
}

std::int32_t QOBOstVisuFace::GetNormals(const float*& normals) const {
    passGetter<"QOBOstVisuFace::GetNormals">();
    normals = m_element ? m_element->normals.data() : nullptr;
    return m_element ? countOf(m_element->normals.size() / 3) : 0;
}

QOBOstVisuPolygonIter QOBOstVisuFace::GetPolygonIterator() const {
    passGetter<"QOBOstVisuFace::GetPolygonIterator">();
    // The iterator takes the face itself, not the address of a list inside it, so a null element
    // is passed on unchecked.
    return QOBOstVisuPolygonIter(m_source, m_element);
}
