/*
 * Reads one camera of the model. A handle without an element answers zero, an empty name or false,
 * after passGetter has run as it does for a real one.
 */
#include "ostrel/quarn/visu_camera.h"

#include "ostrel/model/model.h"
#include "visu_read_out.h"
#include "wide_text.h"

using namespace ostrel::quarn::detail;

std::int32_t QOBOstVisuCamera::GetType() const {
    passGetter<"QOBOstVisuCamera::GetType">();
    // Zero also stands for no element, so the result alone does not tell that case from a stored
    // 0.
    return m_element ? m_element->type : 0;
}

float QOBOstVisuCamera::GetPerspectiveViewAngle() const {
    passGetter<"QOBOstVisuCamera::GetPerspectiveViewAngle">();
    return m_element ? m_element->perspectiveViewAngle : 0;
}

float QOBOstVisuCamera::GetOrthographicZoomFactor() const {
    passGetter<"QOBOstVisuCamera::GetOrthographicZoomFactor">();
    return m_element ? m_element->orthographicZoomFactor : 0;
}

QOBOstWString QOBOstVisuCamera::GetCameraName() const {
    passGetter<"QOBOstVisuCamera::GetCameraName">();
    return m_element ? ostrel::quarn::utf8ToWide(m_element->name) : QOBOstWString();
}

bool QOBOstVisuCamera::GetOrientation(float (&eye)[3], float (&target)[3], float (&up)[3]) const {
    passGetter<"QOBOstVisuCamera::GetOrientation">();
    // Tested before anything is copied, so the three arrays are either all written or all left
    // untouched.
    if (m_element == nullptr || !m_element->orientation) return false;
    copyTriple(m_element->orientation->eye, eye);
    copyTriple(m_element->orientation->target, target);
    copyTriple(m_element->orientation->up, up);
    return true;
}
