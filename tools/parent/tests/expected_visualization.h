/*
 * Builds the expected om::VisuData in one recursive walk and lists where another one differs from
 * it. data starts node at each scene root; node copies attributes and transform, then either
 * recurses into the children or hands the node to leaf, which picks the geometry by node type and
 * fills it with the help of edge, elementAttributes and font. Null records in the lists are
 * dropped on the way, so an expected list can be shorter than the one sent. The functions share no
 * state; the result of data is meant as the first argument of differences, which wraps both sides
 * in otherwise default models.
 */
#pragma once
// What a model file holds for a visualization the parent sent in an EXPORT, worked out from
// the exchange records alone: the engine's visualization as the worker's conversion fills it
// (units and node types through their tables, fonts with the engine's pitch, colours and the
// hidden flag, transforms, leaves by node type, face and edge colours as the node's attributes
// for them, face and edge names, texts, linked elements and views), for comparing a written
// file with what was sent.
#include <algorithm>
#include <iterator>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <utf8.h>

#include "ostrel/model/model_io.h"
#include "zqk_api/exc/visualization.h"

namespace e2e::visu {

namespace om = ostrel::model;

// The engine's texts are UTF-8.
inline std::string narrow(const std::wstring& text) {
    std::string utf8;
    // Takes each wchar_t as one whole code point, so this relies on a 32-bit wchar_t. For example,
    // U+00E9 becomes the two bytes C3 A9. An invalid code point makes utf32to8 throw.
    utf8::utf32to8(text.begin(), text.end(), std::back_inserter(utf8));
    return utf8;
}

inline std::int32_t engineUnits(zqk::ELengthUnitType units) {
    const auto value = static_cast<std::int32_t>(units);
    // Values from 1 to 13 pass unchanged and anything else becomes 0: 13 stays 13, 14 gives 0.
    return value >= 1 && value <= 13 ? value : 0;
}

inline std::int32_t engineNodeType(zqk::ExcVisuNode::EType type) {
    const auto value = static_cast<std::int32_t>(type);
    // The same rule with a wider range: 60 stays 60, while 61 or a negative value gives 0.
    return value >= 1 && value <= 60 ? value : 0;
}

// Shared by polygon types and edge line types, which both have 1 to 3 as their valid range; 4
// gives 0.
inline std::int32_t engineKind(std::int32_t kind) { return kind >= 1 && kind <= 3 ? kind : 0; }

inline om::Vec3f floats(const zqk::ExcVector3d& vector) {
    return {static_cast<float>(vector.x()), static_cast<float>(vector.y()), static_cast<float>(vector.z())};
}

inline om::VisuFont font(const zqk::ExcVisuFont& font) {
    om::VisuFont made;
    made.name = narrow(font.name());
    made.textHeight = static_cast<float>(font.textHeight());
    const auto pitch = static_cast<std::int32_t>(font.pitch());
    // Pitch 0 leaves the default of om::VisuFont in place instead of writing 0. Of the other
    // values, 1 stays 1 and the rest become 2, so 3 gives 2.
    if (pitch != 0) made.pitch = pitch == 1 ? 1 : 2;
    made.spacingFactor = static_cast<float>(font.spacingFactor());
    made.widthScalingFactor = static_cast<float>(font.widthScalingFactor());
    return made;
}

inline void colour(om::VisuAttributes& attributes, const zqk::ExcColor& color) {
    // RGB and alpha are set independently, each by its own flag. A colour with alpha alone leaves
    // rgb as it was, and channel 3 is read for alpha only.
    if (color.hasRGB()) attributes.rgb = om::Rgb16{color[0], color[1], color[2]};
    if (color.hasAlpha()) attributes.alpha = color[3];
}

// The attributes a face or edge colour gives the node for it; none without RGB or alpha.
inline std::optional<om::VisuAttributes> elementAttributes(const zqk::ExcColor& color) {
    // An empty optional, not an attributes object with nothing set, stands for a colour without
    // content; the two would differ in a comparison.
    if (!color.hasRGB() && !color.hasAlpha()) return std::nullopt;
    om::VisuAttributes attributes;
    colour(attributes, color);
    return attributes;
}

inline om::VisuEdge edge(const zqk::ExcVisuEdge& edge) {
    om::VisuEdge made;
    made.points = edge.points();
    made.lineType = engineKind(static_cast<std::int32_t>(edge.lineType()));
    made.indices = edge.lineIndices();
    made.attributes = elementAttributes(edge.color());
    made.names.mechanicalId = narrow(edge.mechanicalId());
    return made;
}

// Calls convert for the non-null records in their order. A null entry leaves no gap: {A, null, B}
// gives A and B, with B moved to index 1.
template <class Records, class Convert>
void each(const Records& records, Convert convert) {
    for (const auto& record : records)
        if (record) convert(*record);
}

// A template because mesh, wire, point set and PMI records have no common base used here; it needs
// displayName, id and mechanicalId on the record.
template <class Leaf>
om::VisuLeaf leafNamed(const Leaf& leaf) {
    om::VisuLeaf made;
    made.displayName = narrow(leaf.displayName());
    made.id = narrow(leaf.id());
    made.mechanicalId = narrow(leaf.mechanicalId());
    return made;
}

// The node type alone chooses which record is read, so geometry of another kind on the node is
// ignored. A missing record gives no leaf, but a record that is present and has no elements still
// gives a named, empty leaf.
inline std::optional<om::VisuLeaf> leaf(const zqk::ExcVisuNode& node) {
    switch (static_cast<std::int32_t>(node.type())) {
        case 5: {
            if (!node.mesh()) return std::nullopt;
            om::VisuLeaf made = leafNamed(*node.mesh());
            each(node.mesh()->faces(), [&](const zqk::ExcVisuFace& face) {
                om::VisuFace out;
                out.vertices = face.vertices();
                out.normals = face.normals();
                // Polygons are held by value, so no null check applies and their number and order
                // stay as sent, even where the type becomes 0.
                for (const auto& polygon : face.polygons())
                    out.polygons.push_back({engineKind(static_cast<std::int32_t>(polygon.type())), polygon.indices()});
                out.attributes = elementAttributes(face.color());
                out.names.mechanicalId = narrow(face.mechanicalId());
                out.names.id = narrow(face.id());
                made.faces.push_back(std::move(out));
            });
            each(node.mesh()->edges(), [&](const zqk::ExcVisuEdge& e) { made.edges.push_back(edge(e)); });
            return made;
        }
        case 7: {
            if (!node.wire()) return std::nullopt;
            om::VisuLeaf made = leafNamed(*node.wire());
            each(node.wire()->edges(), [&](const zqk::ExcVisuEdge& e) { made.edges.push_back(edge(e)); });
            return made;
        }
        case 9: {
            if (!node.pointSet()) return std::nullopt;
            om::VisuLeaf made = leafNamed(*node.pointSet());
            each(node.pointSet()->points(), [&](const zqk::ExcVisuPoints& points) {
                om::VisuPoints out;
                out.points = points.points();
                out.indices = points.pointIndices();
                // Unlike line and polygon types, the marker style is passed on without a range
                // check.
                out.markerStyle = static_cast<std::int32_t>(points.markerStyle());
                made.pointSets.push_back(std::move(out));
            });
            return made;
        }
        case 10: {
            if (!node.pmi()) return std::nullopt;
            om::VisuLeaf made = leafNamed(*node.pmi());
            each(node.pmi()->texts(), [&](const zqk::ExcVisuText& text) {
                om::VisuText out;
                out.text = narrow(text.text());
                out.anchor = floats(text.anchorPoint());
                out.direction = floats(text.direction());
                out.normal = floats(text.normal());
                out.font = font(text.font());
                // A text holds rgb and alpha directly, not in a VisuAttributes, so colour cannot
                // be used; the two flags are followed in the same way.
                if (text.color().hasRGB()) out.rgb = om::Rgb16{text.color()[0], text.color()[1], text.color()[2]};
                if (text.color().hasAlpha()) out.alpha = text.color()[3];
                made.texts.push_back(std::move(out));
            });
            each(node.pmi()->edges(), [&](const zqk::ExcVisuEdge& e) { made.edges.push_back(edge(e)); });
            // An empty linked element is skipped alone; the ones after it keep their mesh.
            each(node.pmi()->linkedElements(), [&](const zqk::ExcEntity& entity) {
                om::EntityRef linked;
                // The type is the same for each linked element; nothing but the id is taken from
                // the entity.
                linked.type = om::VisuElementEntity;
                linked.id = narrow(entity.id());
                made.linkedElements.push_back(std::move(linked));
            });
            return made;
        }
        default: return std::nullopt;
    }
}

inline void node(om::VisuNode& out, const zqk::ExcVisuNode& node) {
    // Without an attributes record the node keeps default attributes. With one, hidden is written
    // even when it is false, while font and colour are written only if present.
    if (const auto& attributes = node.attributes()) {
        if (attributes->font()) out.attributes.font = font(*attributes->font());
        if (attributes->color()) colour(out.attributes, *attributes->color());
        out.attributes.hidden = attributes->isHidden();
    }
    if (const auto& transformation = node.transformation()) {
        om::NodeTransform transform;
        std::array<float, 9> matrix{};
        for (std::size_t row = 0; row < 3; ++row) {
            const om::Vec3f values = floats(transformation->affine()[row]);
            // The matrix is stored row by row: row 1 fills elements 3 to 5, row 2 elements 6 to 8.
            std::copy(values.begin(), values.end(), matrix.begin() + static_cast<std::ptrdiff_t>(3 * row));
        }
        transform.matrix = matrix;
        transform.translation = floats(transformation->translation());
        out.transform = transform;
    }
    // A node has either children or a leaf. One that is not a leaf returns before the leaf step,
    // even if its child list is empty.
    if (!node.isLeaf()) {
        each(node.childNodes(), [&](const zqk::ExcVisuNode& child) {
            om::VisuNode made;
            made.type = engineNodeType(child.type());
            // The qualifier is needed because the parameter named node hides the function of that
            // name.
            visu::node(made, child);
            out.children.push_back(std::move(made));
        });
        return;
    }
    out.leaf = leaf(node);
}

inline om::VisuData data(const zqk::ExcVisualizationData& data) {
    om::VisuData made;
    made.units = engineUnits(data.units());
    each(data.sceneRootNodes(), [&](const zqk::ExcVisuNode& root) {
        om::VisuNode out;
        node(out, root);
        made.scene.push_back(std::move(out));
    });
    each(data.views(), [&](const zqk::ExcVisuView& view) {
        om::VisuView out;
        for (const auto& id : view.annotationIds()) out.annotationIds.push_back(narrow(id));
        out.axis = om::ViewAxis{floats(view.origin()), floats(view.directionU()), floats(view.directionV())};
        made.views.push_back(std::move(out));
    });
    return made;
}

// The differences between two visualizations, by member path ("rootVisualization...").
inline std::vector<std::string> differences(const om::VisuData& expected, const om::VisuData& written) {
    // Only rootVisualization is set on either side, so the rest of the two models is equal by
    // construction and the paths concern the visualization.
    om::Model left;
    left.rootVisualization = expected;
    om::Model right;
    right.rootVisualization = written;
    std::vector<std::string> paths;
    for (const auto& difference : om::compareModels(left, right)) paths.push_back(difference.path);
    return paths;
}

}  // namespace e2e::visu
