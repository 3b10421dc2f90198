/*
 * Reads the weight and style of a line from the model element, answering false when there is no
 * element.
 */
#include "ostrel/quarn/visu_line_attribute.h"

#include "ostrel/model/model.h"
#include "visu_read_out.h"

using namespace ostrel::quarn::detail;

bool QOBOstVisuLineAttribute::GetLineWeight(float& weight) const {
    passGetter<"QOBOstVisuLineAttribute::GetLineWeight">();
    return m_element && answer(m_element->weight, weight);
}

bool QOBOstVisuLineAttribute::GetLineStyle(QOBOstVisuLineStyle& style) const {
    passGetter<"QOBOstVisuLineAttribute::GetLineStyle">();
    // The style is optional in the model, and when it is absent the caller's variable stays
    // untouched.
    if (m_element == nullptr || !m_element->style) return false;
    style = static_cast<QOBOstVisuLineStyle>(*m_element->style);
    return true;
}
