// The payloads of the leaves: mesh, wire, point set, PMI.
#include "ostrel/model/model.h"
#include "ostrel/quarn/visu_mesh.h"
#include "ostrel/quarn/visu_pmi.h"
#include "ostrel/quarn/visu_point_set.h"
#include "ostrel/quarn/visu_wire.h"
#include "read_out_source.h"
#include "visu_read_out.h"

using namespace ostrel::quarn::detail;

// The iterator refers to the face list inside the leaf and takes the source along. Without an
// element it is default-constructed, so callers need no separate null test before asking.
QOBOstVisuFaceIter QOBOstVisuMesh::GetFaceIterator() const {
    passGetter<"QOBOstVisuMesh::GetFaceIterator">();
    return m_element ? QOBOstVisuFaceIter(m_source, &m_element->faces) : QOBOstVisuFaceIter();
}

QOBOstVisuEdgeIter QOBOstVisuMesh::GetEdgeIterator() const {
    passGetter<"QOBOstVisuMesh::GetEdgeIterator">();
    return m_element ? QOBOstVisuEdgeIter(m_source, &m_element->edges) : QOBOstVisuEdgeIter();
}

// Wires, meshes and PMI all hand out the same edge iterator type over the edges member of their
// element.
QOBOstVisuEdgeIter QOBOstVisuWire::GetEdgeIterator() const {
    passGetter<"QOBOstVisuWire::GetEdgeIterator">();
    return m_element ? QOBOstVisuEdgeIter(m_source, &m_element->edges) : QOBOstVisuEdgeIter();
}

QOBOstVisuPointsIter QOBOstVisuPointSet::GetPointsIterator() const {
    passGetter<"QOBOstVisuPointSet::GetPointsIterator">();
    // This walks the pointSets list, so one leaf can carry several groups of points.
    return m_element ? QOBOstVisuPointsIter(m_source, &m_element->pointSets) : QOBOstVisuPointsIter();
}

QOBOstVisuEdgeIter QOBOstVisuPMI::GetEdgeIterator() const {
    passGetter<"QOBOstVisuPMI::GetEdgeIterator">();
    return m_element ? QOBOstVisuEdgeIter(m_source, &m_element->edges) : QOBOstVisuEdgeIter();
}

// Texts are a list separate from the PMI edges, so drawing the whole payload takes both iterators.
QOBOstVisuTextIter QOBOstVisuPMI::GetTextIterator() const {
    passGetter<"QOBOstVisuPMI::GetTextIterator">();
    return m_element ? QOBOstVisuTextIter(m_source, &m_element->texts) : QOBOstVisuTextIter();
}

QOBOstVisuEntityIter QOBOstVisuPMI::GetLinkedElementIterator() const {
    passGetter<"QOBOstVisuPMI::GetLinkedElementIterator">();
    // The entity iterator gets the same source as the others, and the source is where the entity
    // scope was stored when the visualization data was made.
    return m_element ? QOBOstVisuEntityIter(m_source, &m_element->linkedElements) : QOBOstVisuEntityIter();
}
