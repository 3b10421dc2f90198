/*
 * Answers the properties of one capture and opens the way to its camera, annotations and bodies.
 * Plain texts come back directly, empty without an element, while optional values are written to
 * the caller's argument and announced by the returned bool. passGetter runs first in each getter,
 * before the element is tested.
 */
#include "ostrel/quarn/visu_capture.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "visu_read_out.h"
#include "wide_text.h"

// Instantiates the iterator's members here, where the implementation header and the full model
// type are both included, so code that sees only the declaration can link to them.
template class QOBOstReadOutIterator<QOBOstVisuCapture, ostrel::model::VisuCapture>;

using namespace ostrel::quarn::detail;

QOBOstWString QOBOstVisuCapture::GetDisplayName() const {
    passGetter<"QOBOstVisuCapture::GetDisplayName">();
    // The model holds UTF-8, so the text is converted on each call.
    return m_element ? ostrel::quarn::utf8ToWide(m_element->displayName) : QOBOstWString();
}

bool QOBOstVisuCapture::GetID(QOBOstWString& id) const {
    passGetter<"QOBOstVisuCapture::GetID">();
    return m_element && answerText(m_element->id, id);
}

bool QOBOstVisuCapture::GetMechanicalID(QOBOstWString& id) const {
    passGetter<"QOBOstVisuCapture::GetMechanicalID">();
    return m_element && answerText(m_element->mechanicalId, id);
}

bool QOBOstVisuCapture::GetHidden(bool& hidden) const {
    passGetter<"QOBOstVisuCapture::GetHidden">();
    return m_element && answer(m_element->hidden, hidden);
}

bool QOBOstVisuCapture::GetActive(bool& active) const {
    passGetter<"QOBOstVisuCapture::GetActive">();
    return m_element && answer(m_element->active, active);
}

QOBOstWString QOBOstVisuCapture::GetHiddenText() const {
    passGetter<"QOBOstVisuCapture::GetHiddenText">();
    return m_element ? ostrel::quarn::utf8ToWide(m_element->hiddenText) : QOBOstWString();
}

bool QOBOstVisuCapture::GetClippingPlane(float (&origin)[3], float (&vectorU)[3], float (&vectorV)[3]) const {
    passGetter<"QOBOstVisuCapture::GetClippingPlane">();
    // The stored plane is spread over three triples in the order origin, first vector, second
    // vector.
    return m_element && answerAxis(m_element->clippingPlane, origin, vectorU, vectorV);
}

bool QOBOstVisuCapture::GetClippingPlaneCoeffecients(float& a, float& b, float& c, float& d) const {
    passGetter<"QOBOstVisuCapture::GetClippingPlaneCoeffecients">();
    // The order of the pointers decides which coefficient lands where: the first goes to a, the
    // last to d.
    return m_element && answerEach<4>(m_element->clippingCoefficients, {&a, &b, &c, &d});
}

QOBOstVisuCamera QOBOstVisuCapture::GetCamera() const {
    passGetter<"QOBOstVisuCapture::GetCamera">();
    // The camera is passed on without a presence test, so false or null is no possible answer; an
    // empty camera handle means the capture handle had no element.
    return m_element ? QOBOstVisuCamera(m_source, m_element->camera) : QOBOstVisuCamera();
}

QOBOstWStringIterator QOBOstVisuCapture::GetAnnotationIDIterator() const {
    passGetter<"QOBOstVisuCapture::GetAnnotationIDIterator">();
    // An empty iterator stands for a missing element, so callers can loop without a separate test.
    return m_element ? textIterator(m_element->annotationIds) : QOBOstWStringIterator();
}

QOBOstWStringIterator QOBOstVisuCapture::GetFTACGIDIterator() const {
    passGetter<"QOBOstVisuCapture::GetFTACGIDIterator">();
    return m_element ? textIterator(m_element->ftaConstructedGeometryIds) : QOBOstWStringIterator();
}

QOBOstVisuEntityIter QOBOstVisuCapture::GetBodyIDIterator() const {
    passGetter<"QOBOstVisuCapture::GetBodyIDIterator">();
    // Like the camera, the bodies are handed on with m_source; the iterator receives the address
    // of the capture's list.
    return m_element ? QOBOstVisuEntityIter(m_source, &m_element->bodies) : QOBOstVisuEntityIter();
}
