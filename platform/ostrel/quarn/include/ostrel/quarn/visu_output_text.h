#pragma once
// A text of a PMI of the visualization output.
#include "ostrel/quarn/visu_output_font.h"
#include "ostrel/quarn/visu_output_handle.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>

namespace ostrel::model {
struct VisuText;
}  // namespace ostrel::model

// Stands in for the engine's output PMI text. SetTextString takes the text and three float
// triples (anchor point, direction, normal), replacing earlier ones; a null triple or a float
// that is not finite raises QOBOstTeskError (ostrel::kInvalidRequestId). AddFont answers the
// text's font, made on the first call; the colour is left out of the file until set.
class QOBOstVisuOutputText : public ostrel::quarn::detail::VisuOutputHandle<ostrel::model::VisuText> {
public:
    using VisuOutputHandle::VisuOutputHandle;

    bool SetTextString(const QOBOstWString& text, const float anchor[3], const float direction[3],
                       const float normal[3]);
    QOBOstVisuOutputFont AddFont();
    bool SetRGBColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue);
    bool SetAlphaColor(std::uint16_t alpha);
};
