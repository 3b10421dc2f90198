/*
 * Reads one annotation view of the model: an optional axis system, copied into the caller's
 * arrays, and one list per kind of annotation. The iterators do not filter a common list by kind;
 * each points at a separate list in the view's record. They carry the shared source along, so that
 * the objects they make can use it too.
 */
#include "ostrel/quarn/pmi_annotation_view.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "read_out_values.h"

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstPMIAnnotationView, ostrel::model::PmiView>;

// The same record serves the base class and m_view, so both read one object, which has to outlive
// this one.
QOBOstPMIAnnotationView::QOBOstPMIAnnotationView(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                                 const ostrel::model::PmiView& view)
    : QOBOstPMIObject(std::move(source), view), m_view(&view) {}

bool QOBOstPMIAnnotationView::GetAxis(float origin[3], float u[3], float v[3]) const {
    const auto& axis = elementOf(m_view, "QOBOstPMIAnnotationView::GetAxis").axis;
    // A view without an axis answers false and leaves all three arrays as the caller had them.
    if (!axis) return false;
    ostrel::quarn::detail::copyTo(axis->origin, origin);
    ostrel::quarn::detail::copyTo(axis->u, u);
    ostrel::quarn::detail::copyTo(axis->v, v);
    return true;
}

QOBOstPMINoteIterator QOBOstPMIAnnotationView::GetNoteIterator() const {
    return {m_source, &elementOf(m_view, "QOBOstPMIAnnotationView::GetNoteIterator").notes};
}

QOBOstPMIDatumIterator QOBOstPMIAnnotationView::GetDatumIterator() const {
    return {m_source, &elementOf(m_view, "QOBOstPMIAnnotationView::GetDatumIterator").datums};
}

QOBOstPMIDatumTargetIterator QOBOstPMIAnnotationView::GetDatumTargetIterator() const {
    return {m_source, &elementOf(m_view, "QOBOstPMIAnnotationView::GetDatumTargetIterator").datumTargets};
}

QOBOstPMIGDTIterator QOBOstPMIAnnotationView::GetGDTIterator() const {
    return {m_source, &elementOf(m_view, "QOBOstPMIAnnotationView::GetGDTIterator").gdts};
}

QOBOstPMIDimensionIterator QOBOstPMIAnnotationView::GetDimensionIterator() const {
    return {m_source, &elementOf(m_view, "QOBOstPMIAnnotationView::GetDimensionIterator").dimensions};
}

QOBOstPMIRoughnessIterator QOBOstPMIAnnotationView::GetRoughnessIterator() const {
    return {m_source, &elementOf(m_view, "QOBOstPMIAnnotationView::GetRoughnessIterator").roughnesses};
}
