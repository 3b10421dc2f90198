/*
 * Fills one text of the PMI leaf: the string with its placement, then an optional font, colour and
 * alpha. SetTextString prepares all its values before it takes the lock, while the others change
 * one slot each. What is never set stays absent, which a reader can tell from a zero.
 */
#include "ostrel/quarn/visu_output_text.h"

#include "visu_output_call.h"
#include "visu_output_checks.h"
#include "wide_text.h"

using namespace ostrel::quarn::detail;
using ostrel::model::VisuText;

bool QOBOstVisuOutputText::SetTextString(const QOBOstWString& text, const float anchor[3], const float direction[3],
                                         const float normal[3]) {
    static Call call("QOBOstVisuOutputText::SetTextString");
    passVisuCall(call);
    // All three triples and the string are made ready first, so a refused one leaves the earlier
    // text and placement as they were.
    const ostrel::model::Vec3f at = checkedTriple(call.name, anchor);
    const ostrel::model::Vec3f along = checkedTriple(call.name, direction);
    const ostrel::model::Vec3f facing = checkedTriple(call.name, normal);
    std::string utf8 = ostrel::quarn::wideToUtf8(text.ToWChar());
    // The four values change under one lock, so a snapshot cannot pair a new string with an old
    // anchor.
    return underLock(call, *this, [&](VisuText& values) {
        values.text = std::move(utf8);
        values.anchor = at;
        values.direction = along;
        values.normal = facing;
        return true;
    });
}

QOBOstVisuOutputFont QOBOstVisuOutputText::AddFont() {
    static Call call("QOBOstVisuOutputText::AddFont");
    return changeVisu(call, *this, [&](VisuText& values) {
        // A second call returns the same font with its values kept; emplacing again would reset
        // it.
        if (!values.font) values.font.emplace();
        return QOBOstVisuOutputFont(m_tree, &*values.font);
    });
}

bool QOBOstVisuOutputText::SetRGBColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    static Call call("QOBOstVisuOutputText::SetRGBColor");
    return changeVisu(call, *this, [&](VisuText& values) {
        // Kept as one value in the order red, green, blue, which answerRgb relies on when it reads
        // by position.
        values.rgb = ostrel::model::Rgb16{red, green, blue};
        return true;
    });
}

bool QOBOstVisuOutputText::SetAlphaColor(std::uint16_t alpha) {
    static Call call("QOBOstVisuOutputText::SetAlphaColor");
    return changeVisu(call, *this, [&](VisuText& values) {
        values.alpha = alpha;
        return true;
    });
}
