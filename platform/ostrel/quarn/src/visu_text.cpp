/*
 * Reads one text with its placement, font, colour and alpha. The string comes back by value, while
 * the optional parts report through a bool whether they were set.
 */
#include "ostrel/quarn/visu_text.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "visu_read_out.h"
#include "wide_text.h"

template class QOBOstReadOutIterator<QOBOstVisuText, ostrel::model::VisuText>;

using namespace ostrel::quarn::detail;

QOBOstWString QOBOstVisuText::GetTextString(float (&anchor)[3], float (&direction)[3], float (&normal)[3]) const {
    passGetter<"QOBOstVisuText::GetTextString">();
    // The three arrays keep the caller's values here, and an empty string can also be a real
    // text's, so the result alone does not tell the cases apart.
    if (m_element == nullptr) return QOBOstWString();
    copyTriple(m_element->anchor, anchor);
    copyTriple(m_element->direction, direction);
    copyTriple(m_element->normal, normal);
    return ostrel::quarn::utf8ToWide(m_element->text);
}

bool QOBOstVisuText::GetFont(QOBOstVisuFont& font) const {
    passGetter<"QOBOstVisuText::GetFont">();
    if (m_element == nullptr || !m_element->font) return false;
    // The font gets the same source as the text, since its values lie inside that data.
    font = QOBOstVisuFont(m_source, *m_element->font);
    return true;
}

bool QOBOstVisuText::GetRGBColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    passGetter<"QOBOstVisuText::GetRGBColor">();
    // The element is tested first, as the optional colour lies inside it.
    return m_element && answerRgb(m_element->rgb, red, green, blue);
}

bool QOBOstVisuText::GetAlphaColor(std::uint16_t& alpha) const {
    passGetter<"QOBOstVisuText::GetAlphaColor">();
    return m_element && answer(m_element->alpha, alpha);
}
