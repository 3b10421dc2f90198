/*
 * Writes the values of one font, which lives inside the text or attributes object that made it.
 * Each setter replaces a single value and leaves the others, so they can be called in any order
 * and repeated. The two factors and the height are checked first and stored under the lock
 * afterwards.
 */
#include "ostrel/quarn/visu_output_font.h"

#include "visu_output_call.h"
#include "visu_output_checks.h"
#include "wide_text.h"

using namespace ostrel::quarn::detail;
using ostrel::model::VisuFont;

bool QOBOstVisuOutputFont::SetFontName(const QOBOstWString& name) {
    static Call call("QOBOstVisuOutputFont::SetFontName");
    return changeVisu(call, *this, [&](VisuFont& font) {
        // Held as UTF-8, whatever the wide form the caller passes.
        font.name = ostrel::quarn::wideToUtf8(name.ToWChar());
        return true;
    });
}

bool QOBOstVisuOutputFont::SetTextHeight(float height) {
    static Call call("QOBOstVisuOutputFont::SetTextHeight");
    passVisuCall(call);
    // The check's result is not used: it can only stop the call, and it does so before the font is
    // touched.
    checkedFloat(call.name, height);
    return underLock(call, *this, [&](VisuFont& font) {
        font.textHeight = height;
        return true;
    });
}

bool QOBOstVisuOutputFont::SetFontPitch(std::int32_t pitch) {
    static Call call("QOBOstVisuOutputFont::SetFontPitch");
    return changeVisu(call, *this, [&](VisuFont& font) {
        font.pitch = pitch;
        return true;
    });
}

bool QOBOstVisuOutputFont::SetSpacingFactor(float factor) {
    static Call call("QOBOstVisuOutputFont::SetSpacingFactor");
    passVisuCall(call);
    checkedFloat(call.name, factor);
    return underLock(call, *this, [&](VisuFont& font) {
        font.spacingFactor = factor;
        return true;
    });
}

bool QOBOstVisuOutputFont::SetWidthScalingFactor(float factor) {
    static Call call("QOBOstVisuOutputFont::SetWidthScalingFactor");
    passVisuCall(call);
    checkedFloat(call.name, factor);
    return underLock(call, *this, [&](VisuFont& font) {
        font.widthScalingFactor = factor;
        return true;
    });
}
