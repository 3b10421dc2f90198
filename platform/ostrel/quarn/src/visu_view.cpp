/*
 * Answers queries about one visualization view from the model element behind m_element. A getter
 * first calls passGetter with its own name and then tests m_element, so an empty handle still
 * reaches passGetter before it gives false, an empty text or an empty iterator. Values leave
 * through shared helpers such as answerText and answerAxis.
 */
#include "ostrel/quarn/visu_view.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "visu_read_out.h"
#include "wide_text.h"

template class QOBOstReadOutIterator<QOBOstVisuView, ostrel::model::VisuView>;

using namespace ostrel::quarn::detail;

QOBOstWString QOBOstVisuView::GetDisplayName() const {
    passGetter<"QOBOstVisuView::GetDisplayName">();
    return m_element ? ostrel::quarn::utf8ToWide(m_element->displayName) : QOBOstWString();
}

bool QOBOstVisuView::GetID(QOBOstWString& id) const {
    passGetter<"QOBOstVisuView::GetID">();
    // On an empty handle the && stops before answerText, so id keeps what the caller had in it.
    return m_element && answerText(m_element->id, id);
}

bool QOBOstVisuView::GetMechanicalID(QOBOstWString& id) const {
    passGetter<"QOBOstVisuView::GetMechanicalID">();
    return m_element && answerText(m_element->mechanicalId, id);
}

bool QOBOstVisuView::GetHidden(bool& hidden) const {
    passGetter<"QOBOstVisuView::GetHidden">();
    return m_element && answer(m_element->hidden, hidden);
}

bool QOBOstVisuView::GetViewAxis(float (&origin)[3], float (&directionU)[3], float (&directionV)[3]) const {
    passGetter<"QOBOstVisuView::GetViewAxis">();
    return m_element && answerAxis(m_element->axis, origin, directionU, directionV);
}

QOBOstWStringIterator QOBOstVisuView::GetAnnotationIDIterator() const {
    passGetter<"QOBOstVisuView::GetAnnotationIDIterator">();
    return m_element ? textIterator(m_element->annotationIds) : QOBOstWStringIterator();
}
