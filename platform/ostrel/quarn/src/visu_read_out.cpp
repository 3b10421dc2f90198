/*
 * Turns the model's optional values into the getters' answers: true with the outputs filled, or
 * false with them untouched. Texts become wide strings on the way out.
 */
#include "visu_read_out.h"

#include "ostrel/model/model.h"
#include "wide_text.h"

namespace ostrel::quarn::detail {

bool answerText(const std::optional<std::string>& value, QOBOstWString& out) {
    if (!value) return false;
    out = utf8ToWide(*value);
    return true;
}

bool answerRgb(const std::optional<model::Rgb16>& rgb, std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) {
    if (!rgb) return false;
    red = (*rgb)[0];
    green = (*rgb)[1];
    blue = (*rgb)[2];
    return true;
}

void copyTriple(const model::Vec3f& from, float (&to)[3]) { std::copy(from.begin(), from.end(), to); }

// The iterator owns converted copies, so it does not depend on the list it was made from.
QOBOstWStringIterator textIterator(const std::vector<std::string>& texts) {
    std::vector<QOBOstWString> wide;
    wide.reserve(texts.size());
    for (const std::string& text : texts) wide.emplace_back(utf8ToWide(text));
    return QOBOstWStringIterator(std::move(wide));
}

// The axis is there as a whole or not at all, so the three triples are filled together.
bool answerAxis(const std::optional<model::ViewAxis>& axis, float (&origin)[3], float (&u)[3], float (&v)[3]) {
    if (!axis) return false;
    copyTriple(axis->origin, origin);
    copyTriple(axis->u, u);
    copyTriple(axis->v, v);
    return true;
}

std::int32_t countOf(std::size_t size) {
    // Capped before the cast: a size of 3,000,000,000 gives 2,147,483,647, where a bare cast would
    // turn negative.
    return static_cast<std::int32_t>(std::min<std::size_t>(size, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace ostrel::quarn::detail
