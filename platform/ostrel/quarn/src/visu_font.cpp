/*
 * Reads the name and the measures of one text font from the model element behind the handle. The
 * name is returned directly, while the measures come through a reference parameter with a bool.
 */
#include "ostrel/quarn/visu_font.h"

#include "ostrel/model/model.h"
#include "visu_read_out.h"
#include "wide_text.h"

using namespace ostrel::quarn::detail;

QOBOstWString QOBOstVisuFont::GetFontName() const {
    passGetter<"QOBOstVisuFont::GetFontName">();
    // A handle without an element gives an empty string, the same answer as a font whose stored
    // name is empty.
    return m_element ? ostrel::quarn::utf8ToWide(m_element->name) : QOBOstWString();
}

bool QOBOstVisuFont::GetTextHeight(float& height) const {
    passGetter<"QOBOstVisuFont::GetTextHeight">();
    // The null test comes first, so without an element the result is false and height is not
    // written.
    return m_element && answer(m_element->textHeight, height);
}

bool QOBOstVisuFont::GetPitch(std::int32_t& pitch) const {
    passGetter<"QOBOstVisuFont::GetPitch">();
    return m_element && answer(m_element->pitch, pitch);
}

bool QOBOstVisuFont::GetSpacingFactor(float& factor) const {
    passGetter<"QOBOstVisuFont::GetSpacingFactor">();
    return m_element && answer(m_element->spacingFactor, factor);
}

bool QOBOstVisuFont::GetWidthScalingFactor(float& factor) const {
    passGetter<"QOBOstVisuFont::GetWidthScalingFactor">();
    return m_element && answer(m_element->widthScalingFactor, factor);
}
