#pragma once
// The attributes of a visualization node, or those a node gives one of its faces or edges.
#include "ostrel/quarn/visu_font.h"
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/visu_line_attribute.h"
#include "ostrel/quarn/visu_material.h"

#include <cstdint>

namespace ostrel::model {
struct VisuAttributes;
}  // namespace ostrel::model

// Stands in for the engine's visualization attributes. Optional getters answer false and
// leave their out-values alone when the file gives none (every getter but the material
// iterator, which is empty then).
class QOBOstVisuAttributes : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuAttributes> {
public:
    using VisuHandle::VisuHandle;

    bool GetFont(QOBOstVisuFont& font) const;
    bool GetRGBColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;
    bool GetAlphaColor(std::uint16_t& alpha) const;
    bool GetHidden(bool& hidden) const;
    QOBOstVisuMaterialIter GetMaterialIterator() const;
    bool GetLineAttribute(QOBOstVisuLineAttribute& attribute) const;
};
