#pragma once
// What node attributes and PMI texts of the visualization output share: a font made on first
// need, an RGB colour and an alpha.
#include "ostrel/quarn/visu_output_font.h"
#include "visu_output_call.h"

namespace ostrel::quarn::detail {

template <class Styled>
QOBOstVisuOutputFont addFontOf(Call& call, const VisuOutputHandle<Styled>& handle) {
    return changeVisu(call, handle, [&](Styled& styled) {
        if (!styled.font) styled.font.emplace();
        return QOBOstVisuOutputFont(VisuOutputAccess::tree(handle), &*styled.font);
    });
}

template <class Styled>
bool setRgbOf(Call& call, const VisuOutputHandle<Styled>& handle, std::uint16_t red, std::uint16_t green,
              std::uint16_t blue) {
    return changeVisu(call, handle, [&](Styled& styled) {
        styled.rgb = model::Rgb16{red, green, blue};
        return true;
    });
}

template <class Styled>
bool setAlphaOf(Call& call, const VisuOutputHandle<Styled>& handle, std::uint16_t alpha) {
    return changeVisu(call, handle, [&](Styled& styled) {
        styled.alpha = alpha;
        return true;
    });
}

}  // namespace ostrel::quarn::detail
