/*
 * Answers the graphic attributes of one model element. The getters first call passGetter, even on
 * a handle without an element, and then test m_element before reading it. An attribute that is
 * absent is reported by false, or by an empty iterator for the materials.
 */
#include "ostrel/quarn/visu_attributes.h"

#include "ostrel/model/model.h"
#include "visu_read_out.h"

using namespace ostrel::quarn::detail;

bool QOBOstVisuAttributes::GetFont(QOBOstVisuFont& font) const {
    passGetter<"QOBOstVisuAttributes::GetFont">();
    // The caller's font is left as it was when there is none to hand out.
    if (m_element == nullptr || !m_element->font) return false;
    font = QOBOstVisuFont(m_source, *m_element->font);
    return true;
}

bool QOBOstVisuAttributes::GetRGBColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    passGetter<"QOBOstVisuAttributes::GetRGBColor">();
    // The null test comes first, so the helper is not reached without an element.
    return m_element && answerRgb(m_element->rgb, red, green, blue);
}

bool QOBOstVisuAttributes::GetAlphaColor(std::uint16_t& alpha) const {
    passGetter<"QOBOstVisuAttributes::GetAlphaColor">();
    return m_element && answer(m_element->alpha, alpha);
}

bool QOBOstVisuAttributes::GetHidden(bool& hidden) const {
    passGetter<"QOBOstVisuAttributes::GetHidden">();
    return m_element && answer(m_element->hidden, hidden);
}

QOBOstVisuMaterialIter QOBOstVisuAttributes::GetMaterialIterator() const {
    passGetter<"QOBOstVisuAttributes::GetMaterialIterator">();
    // The iterator is given the address of the element's own list, along with m_source, not a
    // copy.
    return m_element ? QOBOstVisuMaterialIter(m_source, &m_element->materials) : QOBOstVisuMaterialIter();
}

bool QOBOstVisuAttributes::GetLineAttribute(QOBOstVisuLineAttribute& attribute) const {
    passGetter<"QOBOstVisuAttributes::GetLineAttribute">();
    if (m_element == nullptr || !m_element->lineAttribute) return false;
    attribute = QOBOstVisuLineAttribute(m_source, *m_element->lineAttribute);
    return true;
}
