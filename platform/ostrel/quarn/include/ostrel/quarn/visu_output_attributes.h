#pragma once
// Attributes of the visualization output: a node's own, or those a node gives one of its
// faces or edges.
#include "ostrel/quarn/visu_output_font.h"
#include "ostrel/quarn/visu_output_handle.h"

#include <cstdint>

namespace ostrel::model {
struct VisuAttributes;
}  // namespace ostrel::model

// Stands in for the engine's output attributes: a font, an RGB colour, an alpha and the hidden
// flag, each left out of the file until set. Handed out by QOBOstVisuOutputNode::AddAttributes
// it writes that node's attributes; default-constructed it is a free object of its own, which
// QOBOstVisuOutputNode::SetFaceAttributes and SetEdgeAttributes copy in. AddFont answers the
// attributes' font, made on the first call (a later call answers the same font).
class QOBOstVisuOutputAttributes : public ostrel::quarn::detail::VisuOutputHandle<ostrel::model::VisuAttributes> {
public:
    QOBOstVisuOutputAttributes();
    using VisuOutputHandle::VisuOutputHandle;

    QOBOstVisuOutputFont AddFont();
    bool SetRGBColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue);
    bool SetAlphaColor(std::uint16_t alpha);
    bool SetHidden(bool hidden);
};
