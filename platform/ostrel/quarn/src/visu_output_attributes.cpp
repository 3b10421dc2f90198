/*
 * Builds display attributes for the output: colour, alpha, hidden flag and font. An object created
 * on its own gets a private tree and edits the loose attributes in it. The setters go through
 * changeVisu, which takes the tree's lock before the change runs.
 */
#include "ostrel/quarn/visu_output_attributes.h"

#include "visu_output_call.h"

using namespace ostrel::quarn::detail;
using ostrel::model::VisuAttributes;

namespace {

// A free attributes object: a data of its own that holds nothing but these attributes.
std::shared_ptr<VisuOutputTree> freeTree() { return std::make_shared<VisuOutputTree>(); }

}  // namespace

QOBOstVisuOutputAttributes::QOBOstVisuOutputAttributes() {
    // The tree has to exist before the next line takes an address inside it, and m_tree keeps that
    // address valid.
    m_tree = freeTree();
    m_element = &m_tree->loose;
}

QOBOstVisuOutputFont QOBOstVisuOutputAttributes::AddFont() {
    static Call call("QOBOstVisuOutputAttributes::AddFont");
    return changeVisu(call, *this, [&](VisuAttributes& attributes) {
        // The font is created on the first call alone. A second call returns a handle to the same
        // font, since another emplace would destroy the one earlier handles point to.
        if (!attributes.font) attributes.font.emplace();
        return QOBOstVisuOutputFont(m_tree, &*attributes.font);
    });
}

bool QOBOstVisuOutputAttributes::SetRGBColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    static Call call("QOBOstVisuOutputAttributes::SetRGBColor");
    return changeVisu(call, *this, [&](VisuAttributes& attributes) {
        attributes.rgb = ostrel::model::Rgb16{red, green, blue};
        return true;
    });
}

bool QOBOstVisuOutputAttributes::SetAlphaColor(std::uint16_t alpha) {
    static Call call("QOBOstVisuOutputAttributes::SetAlphaColor");
    return changeVisu(call, *this, [&](VisuAttributes& attributes) {
        attributes.alpha = alpha;
        return true;
    });
}

bool QOBOstVisuOutputAttributes::SetHidden(bool hidden) {
    static Call call("QOBOstVisuOutputAttributes::SetHidden");
    return changeVisu(call, *this, [&](VisuAttributes& attributes) {
        attributes.hidden = hidden;
        return true;
    });
}
