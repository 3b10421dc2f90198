#pragma once
// A text of a visualization PMI leaf.
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/visu_font.h"
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>

namespace ostrel::model {
struct VisuText;
}  // namespace ostrel::model

// Stands in for the engine's PMI text. GetTextString answers the text (the file's, escapes
// left in) and writes its anchor point, direction and normal. The font and the colour are
// optional: false leaves the out-values alone.
class QOBOstVisuText : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuText> {
public:
    using VisuHandle::VisuHandle;

    QOBOstWString GetTextString(float (&anchor)[3], float (&direction)[3], float (&normal)[3]) const;
    bool GetFont(QOBOstVisuFont& font) const;
    bool GetRGBColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;
    bool GetAlphaColor(std::uint16_t& alpha) const;
};

using QOBOstVisuTextIter = QOBOstReadOutIterator<QOBOstVisuText, ostrel::model::VisuText>;
