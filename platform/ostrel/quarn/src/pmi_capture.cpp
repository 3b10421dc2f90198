/*
 * Reads one capture of the model, that is its attributes, camera, optional clipping plane and the
 * lists of what belongs to it. Simple values are written to the caller's arguments, with texts
 * widened from UTF-8, and lists are handed out as iterators over the model's own storage.
 */
#include "ostrel/quarn/pmi_capture.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "read_out_values.h"

using ostrel::quarn::detail::copyTo;
using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstPMICapture, ostrel::model::PmiCapture>;

// Keeps a second, typed pointer to the record given to the base class; neither is a copy, so the
// record must outlive the capture.
QOBOstPMICapture::QOBOstPMICapture(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                   const ostrel::model::PmiCapture& capture)
    : QOBOstPMIObject(std::move(source), capture), m_capture(&capture) {}

void QOBOstPMICapture::GetAttributes(bool& captureHidden, bool& current, QOBOstWString& text) const {
    const auto& attributes = elementOf(m_capture, "QOBOstPMICapture::GetAttributes").attributes;
    captureHidden = attributes.captureHidden;
    current = attributes.current;
    text = ostrel::quarn::utf8ToWide(attributes.text);
}

// Both the view angle and the zoom factor are written whatever the camera's type is, so the caller
// has to choose between them by type.
void QOBOstPMICapture::GetCamera(QOBOstWString& name, std::int32_t& type, float eye[3], float target[3], float up[3],
                                 float& perspectiveViewAngle, float& orthographicZoomFactor) const {
    const auto& camera = elementOf(m_capture, "QOBOstPMICapture::GetCamera").camera;
    name = ostrel::quarn::utf8ToWide(camera.name);
    type = camera.type;
    copyTo(camera.eye, eye);
    copyTo(camera.target, target);
    copyTo(camera.up, up);
    perspectiveViewAngle = camera.perspectiveViewAngle;
    orthographicZoomFactor = camera.orthographicZoomFactor;
}

bool QOBOstPMICapture::GetClippingPlane(float origin[3], float normal[3]) const {
    const auto& plane = elementOf(m_capture, "QOBOstPMICapture::GetClippingPlane").clippingPlane;
    // Without a plane the arrays stay unwritten, so they hold nothing usable unless the answer is
    // true.
    if (!plane) return false;
    copyTo(plane->origin, origin);
    copyTo(plane->normal, normal);
    return true;
}

// Runs over annotation ids and not over annotation records, so the annotations themselves are
// found by id through the source.
QOBOstPMIAnnotationIdIterator QOBOstPMICapture::GetAnnotationIterator() const {
    return {m_source, &elementOf(m_capture, "QOBOstPMICapture::GetAnnotationIterator").annotationIds};
}

QOBOstPMIEntityIterator QOBOstPMICapture::GetConstructedGeometryIterator() const {
    return {m_source, &elementOf(m_capture, "QOBOstPMICapture::GetConstructedGeometryIterator").constructedGeometry};
}

QOBOstPMIEntityIterator QOBOstPMICapture::GetBodyIterator() const {
    return {m_source, &elementOf(m_capture, "QOBOstPMICapture::GetBodyIterator").bodies};
}

bool QOBOstPMICapture::GetManageHideShowBodyFlag(bool& flag) const {
    return ostrel::quarn::detail::answer(
        elementOf(m_capture, "QOBOstPMICapture::GetManageHideShowBodyFlag").manageHideShow, flag);
}
