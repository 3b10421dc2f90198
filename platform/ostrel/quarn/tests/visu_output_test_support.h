/*
 * fillEveryKind builds one fixed visualization through the output handles, and everyKind spells
 * out the same content as plain model data; the two mirror each other, so a change to one needs
 * the matching change in the other. everyKindAsWritten starts from everyKind and adds the names
 * found only in the file. ReadBack walks the engine's iterators from roots down to leaves and
 * copies what it meets into model structs. differences then puts the expected and the actual data
 * through the model's comparison and returns text, so a test can expect an empty string.
 */
#pragma once
// What the visualization output's tests share: a visualization of every element kind filled
// through the output as an exporter fills it, what a file holds of it, and the engine's own
// read-out of a written file gathered into the model's form, so the two compare member by
// member.
#include "export_test_support.h"

#include "ostrel/model/model_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quarn_test {

// Three points of x, y, z. Calls may use just the beginning: a count of 2 points reads the first
// six floats.
inline constexpr float kTriangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
// One normal for each corner of the triangle, all along z.
inline constexpr float kUp[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
// Four corners in order around a unit square; the first two also serve as the points of an edge.
inline constexpr float kQuad[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
// With a count of 2 this gives the indices 0 and 1, with 3 the whole triangle.
inline constexpr int kFirstThree[3] = {0, 1, 2};

// The count is in floats, so a caller with points passes three times their number. The values are
// copied, and a count of 0 gives an empty vector.
inline std::vector<float> floatsOf(const float* values, std::size_t count) { return {values, values + count}; }

// Builds names with the same "id-" and "mech-" prefixes as nameElement; the two must stay in step,
// or every named leaf compares as different.
inline om::VisuNode leafNode(std::int32_t type, const std::string& name) {
    om::VisuNode node;
    node.type = type;
    node.leaf.emplace();
    node.leaf->displayName = name;
    node.leaf->id = "id-" + name;
    node.leaf->mechanicalId = "mech-" + name;
    return node;
}

// A template, because the element types it is used on have in common just these three setters as
// far as it needs them.
template <class Element>
void nameElement(Element& element, const std::wstring& name) {
    element.SetDisplayName(name);
    element.SetID(L"id-" + name);
    element.SetMechanicalID(L"mech-" + name);
}

// A root (attributes of every kind, a transform) over a group holding a mesh (a face with RGB
// and alpha, one without colour, one with alpha only, an edge with RGB), a wire, a point set
// and a PMI of type 20 (a text, an edge, two linked meshes); an empty second root; a view
// with annotation ids and an axis, and one with neither. `tag` tells visualizations apart.
inline void fillEveryKind(QOBOstVisuOutputData& data, const std::wstring& tag = L"") {
    // Expected as the number 8 in everyKind.
    data.SetUnits(QOBOstLengthUnitType::Inch);
    QOBOstVisuOutputNode root = data.AddSceneRoot();
    QOBOstVisuOutputAttributes attributes = root.AddAttributes();
    QOBOstVisuOutputFont font = attributes.AddFont();
    font.SetFontName(L"Sans" + tag);
    font.SetTextHeight(2.5f);
    font.SetFontPitch(2);
    font.SetSpacingFactor(1.25f);
    font.SetWidthScalingFactor(0.75f);
    // Colour first and alpha second here, while the face attributes further down are set the other
    // way round. Both values are expected to survive in both orders, so neither setter may clear
    // the other's value.
    attributes.SetRGBColor(1, 2, 3);
    attributes.SetAlphaColor(4);
    attributes.SetHidden(true);
    const float matrix[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const float translation[3] = {10, 20, 30};
    // The order is matrix and then translation; both are given here, and the read-back keeps them
    // as two separate optional values.
    root.AddTransform().SetData(matrix, translation);

    QOBOstVisuOutputNode group = root.AddChild(static_cast<QOBOstVisuNodeType>(2));
    QOBOstVisuOutputNode meshNode = group.AddChild(static_cast<QOBOstVisuNodeType>(5));
    QOBOstVisuOutputMesh mesh = meshNode.AddMesh();
    nameElement(mesh, L"mesh" + tag);
    QOBOstVisuOutputFace coloured = mesh.AddFace();
    coloured.SetMechanicalID(L"mech-face");
    coloured.SetID(L"face");
    coloured.SetPoints(3, kTriangle);
    coloured.SetNormals(3, kUp);
    // The argument of AddPolygon is the polygon's type and comes back with its indices: this one
    // as type 1 with 0, 1, 2.
    coloured.AddPolygon(1).SetIndices(3, kFirstThree);
    QOBOstVisuOutputAttributes both;
    both.SetAlphaColor(100);
    both.SetRGBColor(7, 8, 9);
    // Colour is set on the node that holds the mesh, with the face as the key, and not on the face
    // itself. The read-back asks the node in the same way.
    meshNode.SetFaceAttributes(coloured, both);
    // Gets no attributes at all, which must come back as none and not as an empty set.
    QOBOstVisuOutputFace plain = mesh.AddFace();
    plain.SetPoints(4, kQuad);
    const int quad[4] = {0, 1, 2, 3};
    plain.AddPolygon(2).SetIndices(4, quad);
    const int fan[3] = {0, 2, 3};
    // A second polygon on the same four points, with type 0 and three indices that skip corner 1,
    // so polygons of different types and lengths share one face.
    plain.AddPolygon(0).SetIndices(3, fan);
    QOBOstVisuOutputFace seeThrough = mesh.AddFace();
    seeThrough.SetPoints(3, kTriangle);
    const int backwards[3] = {2, 1, 0};
    seeThrough.AddPolygon(3).SetIndices(3, backwards);
    QOBOstVisuOutputAttributes alphaOnly;
    // Alpha without RGB, so the read-back has to keep the two apart and must not add a black
    // colour.
    alphaOnly.SetAlphaColor(200);
    meshNode.SetFaceAttributes(seeThrough, alphaOnly);
    QOBOstVisuOutputEdge meshEdge = mesh.AddEdge();
    meshEdge.SetMechanicalID(L"mech-edge");
    meshEdge.SetPoints(2, kQuad);
    // Line type, number of indices, indices: this gives type 1 with 0 and 1, which fits the edge's
    // two points.
    meshEdge.SetLineIndices(1, 2, kFirstThree);
    QOBOstVisuOutputAttributes red;
    red.SetRGBColor(65535, 0, 0);
    meshNode.SetEdgeAttributes(meshEdge, red);

    QOBOstVisuOutputWire wire = root.AddChild(static_cast<QOBOstVisuNodeType>(7)).AddWire();
    nameElement(wire, L"wire");
    QOBOstVisuOutputEdge wireEdge = wire.AddEdge();
    wireEdge.SetPoints(3, kTriangle);
    wireEdge.SetLineIndices(3, 3, kFirstThree);

    QOBOstVisuOutputPointSet pointSet = root.AddChild(static_cast<QOBOstVisuNodeType>(9)).AddPointSet();
    nameElement(pointSet, L"points");
    QOBOstVisuOutputPoints points = pointSet.AddPoints();
    // This call counts floats, so 9 stands for three points, whereas SetPoints of a face or an
    // edge is given 3 for the same triangle.
    points.SetPoints(9, kTriangle);
    points.SetPointIndices(3, backwards);
    points.SetMarkerStyle(6);

    QOBOstVisuOutputNode pmiNode = root.AddChild(static_cast<QOBOstVisuNodeType>(20));
    QOBOstVisuOutputPMI pmi = pmiNode.AddPMI();
    nameElement(pmi, L"pmi");
    QOBOstVisuOutputText text = pmi.AddText();
    const float anchor[3] = {1, 2, 3}, direction[3] = {1, 0, 0}, normal[3] = {0, 0, 1};
    // The character outside ASCII checks the conversion from wide text; everyKind expects it as
    // the two UTF-8 bytes c3 98.
    text.SetTextString(L"\u00d8 5", anchor, direction, normal);
    QOBOstVisuOutputFont textFont = text.AddFont();
    textFont.SetFontName(L"Mono");
    // Name and pitch are set and nothing else. Height, spacing and width stay unset and must come
    // back as absent, not as zero.
    textFont.SetFontPitch(1);
    text.SetRGBColor(10, 20, 30);
    text.SetAlphaColor(40);
    QOBOstVisuOutputEdge leader = pmi.AddEdge();
    leader.SetPoints(2, kTriangle);
    leader.SetLineIndices(2, 2, kFirstThree);
    // A mesh added to a PMI comes back as a linked element that carries this ID, not as a mesh
    // with faces. The IDs repeat those of the mesh (when the tag is empty) and of its first face.
    pmi.AddMesh().SetID(L"id-mesh");
    pmi.AddMesh().SetID(L"face");

    // Nothing is set on it, so it has to come back as a default node and must not be dropped for
    // being empty.
    data.AddSceneRoot();
    QOBOstVisuOutputView view = data.AddView();
    // The first ID is the one nameElement gave the PMI above; the second belongs to no element
    // here and is still expected back.
    view.AddAnnotationID(L"id-pmi");
    view.AddAnnotationID(L"other");
    const float origin[3] = {1, 1, 1}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    view.SetViewAxis(origin, u, v);
    data.AddView();
}

// What a file holds of fillEveryKind, as far as the read-out hands it out.
inline om::VisuData everyKind(const std::string& tag = "") {
    om::VisuData v;
    // The number that Inch is stored as.
    v.units = 8;
    om::VisuNode& root = v.scene.emplace_back();
    // The values stand in the order name, height, pitch, spacing, width, which differs from a
    // plain list of strings and floats in that the third is a whole number.
    root.attributes.font = om::VisuFont{"Sans" + tag, 2.5f, 2, 1.25f, 0.75f};
    root.attributes.rgb = om::Rgb16{1, 2, 3};
    root.attributes.alpha = 4;
    root.attributes.hidden = true;
    root.transform = om::NodeTransform{std::array<float, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1}, om::Vec3f{10, 20, 30}};

    om::VisuNode& group = root.children.emplace_back();
    group.type = 2;
    // Only this leaf's name carries the tag besides the root's font, so these two places tell
    // tagged visualizations apart.
    om::VisuNode& mesh = group.children.emplace_back(leafNode(5, "mesh" + tag));
    om::VisuFace coloured;
    coloured.vertices = floatsOf(kTriangle, 9);
    coloured.normals = floatsOf(kUp, 9);
    coloured.polygons = {{1, {0, 1, 2}}};
    // The attributes are optional, so they are created before their members are set. plain skips
    // this step and stays without any.
    coloured.attributes = om::VisuAttributes{};
    coloured.attributes->rgb = om::Rgb16{7, 8, 9};
    coloured.attributes->alpha = 100;
    om::VisuFace plain;
    plain.vertices = floatsOf(kQuad, 12);
    plain.polygons = {{2, {0, 1, 2, 3}}, {0, {0, 2, 3}}};
    om::VisuFace seeThrough;
    seeThrough.vertices = floatsOf(kTriangle, 9);
    seeThrough.polygons = {{3, {2, 1, 0}}};
    seeThrough.attributes = om::VisuAttributes{};
    seeThrough.attributes->alpha = 200;
    mesh.leaf->faces = {coloured, plain, seeThrough};
    om::VisuEdge& meshEdge = mesh.leaf->edges.emplace_back();
    // Two points, hence the first six floats of the square.
    meshEdge.points = floatsOf(kQuad, 6);
    meshEdge.lineType = 1;
    meshEdge.indices = {0, 1};
    meshEdge.attributes = om::VisuAttributes{};
    meshEdge.attributes->rgb = om::Rgb16{65535, 0, 0};

    // Adding a child may move the earlier ones in memory, so the references to group, mesh and
    // meshEdge are finished with before this line.
    om::VisuNode& wire = root.children.emplace_back(leafNode(7, "wire"));
    om::VisuEdge& wireEdge = wire.leaf->edges.emplace_back();
    wireEdge.points = floatsOf(kTriangle, 9);
    wireEdge.lineType = 3;
    wireEdge.indices = {0, 1, 2};

    om::VisuNode& points = root.children.emplace_back(leafNode(9, "points"));
    om::VisuPoints& group9 = points.leaf->pointSets.emplace_back();
    group9.points = floatsOf(kTriangle, 9);
    group9.indices = {2, 1, 0};
    group9.markerStyle = 6;

    om::VisuNode& pmi = root.children.emplace_back(leafNode(20, "pmi"));
    om::VisuText& text = pmi.leaf->texts.emplace_back();
    // The UTF-8 form of the text that fillEveryKind gives as wide characters.
    text.text = "\xc3\x98 5";
    text.anchor = {1, 2, 3};
    text.direction = {1, 0, 0};
    text.normal = {0, 0, 1};
    // The empty members are those that fillEveryKind never sets on the text's font.
    text.font = om::VisuFont{"Mono", std::nullopt, 1, std::nullopt, std::nullopt};
    text.rgb = om::Rgb16{10, 20, 30};
    text.alpha = 40;
    om::VisuEdge& leader = pmi.leaf->edges.emplace_back();
    leader.points = floatsOf(kTriangle, 6);
    leader.lineType = 2;
    leader.indices = {0, 1};
    // In the order in which the two meshes were added to the PMI.
    for (const char* id : {"id-mesh", "face"}) {
        om::EntityRef& link = pmi.leaf->linkedElements.emplace_back();
        link.type = om::VisuElementEntity;
        link.id = id;
    }

    // The empty second root. Growing the scene may move the first one, so root must not be used
    // from here on.
    v.scene.emplace_back();
    om::VisuView& view = v.views.emplace_back();
    view.annotationIds = {"id-pmi", "other"};
    view.axis = om::ViewAxis{{1, 1, 1}, {0, 1, 0}, {0, 0, 1}};
    // The second view, with neither annotation IDs nor an axis.
    v.views.emplace_back();
    return v;
}

// What a file holds of fillEveryKind in full: with the names that the read-out does not hand
// out.
inline om::VisuData everyKindAsWritten(const std::string& tag = "") {
    om::VisuData v = everyKind(tag);
    // The path leads from the first root through the group, its first child, to the mesh node. It
    // has to follow any change in the order in which everyKind adds children.
    om::VisuLeaf& mesh = *v.scene[0].children[0].children[0].leaf;
    // Only the first face and the mesh's edge were given names; the other faces keep empty ones,
    // so a name that appears there shows as a difference.
    mesh.faces[0].names.id = "face";
    mesh.faces[0].names.mechanicalId = "mech-face";
    mesh.edges[0].names.mechanicalId = "mech-edge";
    return v;
}

// The engine's read-out of one visualization, gathered into the model's form: what an import
// of the written file gives back. Leaves are read by their node's type, as the worker reads
// them: 5 mesh, 7 wire, 9 point set, any other PMI.
class ReadBack {
public:
    static om::VisuData of(const QOBOstVisuData& data) {
        om::VisuData out;
        out.units = static_cast<std::int32_t>(data.GetLengthUnit());
        // Next() comes before the first Current(): it steps onto the next element and returns
        // false at the end, so an empty sequence skips the loop. The other iterators here are used
        // in the same way.
        for (QOBOstVisuChildIter roots = data.GetSceneRootIterator(); roots.Next();) {
            out.scene.push_back(node(roots.Current()));
        }
        for (QOBOstVisuViewIter views = data.GetViewIterator(); views.Next();)
            out.views.push_back(view(views.Current()));
        return out;
    }

private:
    static om::VisuFont font(const QOBOstVisuFont& from) {
        om::VisuFont out;
        out.name = narrow(from.GetFontName());
        // One variable serves three getters. It is copied only after a getter has returned true,
        // so an old value cannot pass for one that was not set.
        float value = 0;
        if (from.GetTextHeight(value)) out.textHeight = value;
        std::int32_t pitch = 0;
        if (from.GetPitch(pitch)) out.pitch = pitch;
        if (from.GetSpacingFactor(value)) out.spacingFactor = value;
        if (from.GetWidthScalingFactor(value)) out.widthScalingFactor = value;
        return out;
    }

    static om::VisuAttributes attributes(const QOBOstVisuAttributes& from) {
        om::VisuAttributes out;
        QOBOstVisuFont readFont;
        // Each value is asked for separately, so an unset one stays empty in the result and
        // differs from one set to 0 or false.
        if (from.GetFont(readFont)) out.font = font(readFont);
        std::uint16_t r = 0, g = 0, b = 0, alpha = 0;
        if (from.GetRGBColor(r, g, b)) out.rgb = om::Rgb16{r, g, b};
        if (from.GetAlphaColor(alpha)) out.alpha = alpha;
        bool hidden = false;
        if (from.GetHidden(hidden)) out.hidden = hidden;
        return out;
    }

    // A face's or edge's attributes; none where the node gives it no colour.
    static std::optional<om::VisuAttributes> colourOf(const QOBOstVisuAttributes& from) {
        om::VisuAttributes read = attributes(from);
        // Turns a set with nothing in it into none, which is how everyKind describes the plain
        // face. Alpha alone is enough to keep the set, as the see-through face needs.
        if (!read.rgb && !read.alpha && !read.hidden && !read.font) return std::nullopt;
        return read;
    }

    static om::VisuEdge edge(const QOBOstVisuNode& holder, const QOBOstVisuEdge& from) {
        om::VisuEdge out;
        const float* points = nullptr;
        out.points = floatsOf(points, 3 * static_cast<std::size_t>(from.GetPoints(points)));
        const std::int32_t* indices = nullptr;
        // One call returns the number of indices and fills in both the pointer and the line type,
        // so it has to run before the copy on the next line.
        const std::int32_t count = from.GetLineIndices(indices, out.lineType);
        out.indices.assign(indices, indices + count);
        // The node is asked for the edge's attributes, since colours are kept there; this is why
        // the holder is passed down to this method.
        out.attributes = colourOf(holder.GetEdgeAttributes(from));
        return out;
    }

    // The iterator is taken by value and run to its end, so meshes, wires and PMIs can each pass
    // in a fresh one.
    static void edges(const QOBOstVisuNode& holder, QOBOstVisuEdgeIter from, om::VisuLeaf& into) {
        while (from.Next()) into.edges.push_back(edge(holder, from.Current()));
    }

    template <class Leaf>
    static void names(const Leaf& from, om::VisuLeaf& into) {
        // The display name is returned directly, while the two IDs report whether they exist; a
        // missing one leaves its member as it was created.
        into.displayName = narrow(from.GetDisplayName());
        QOBOstWString text;
        if (from.GetID(text)) into.id = narrow(text);
        if (from.GetMechanicalID(text)) into.mechanicalId = narrow(text);
    }

    static void mesh(const QOBOstVisuNode& holder, om::VisuLeaf& into) {
        const QOBOstVisuMesh from = holder.GetMesh();
        names(from, into);
        for (QOBOstVisuFaceIter faces = from.GetFaceIterator(); faces.Next();) {
            const QOBOstVisuFace face = faces.Current();
            om::VisuFace& out = into.faces.emplace_back();
            const float* values = nullptr;
            out.vertices = floatsOf(values, 3 * static_cast<std::size_t>(face.GetVertices(values)));
            out.normals = floatsOf(values, 3 * static_cast<std::size_t>(face.GetNormals(values)));
            for (QOBOstVisuPolygonIter polygons = face.GetPolygonIterator(); polygons.Next();) {
                om::VisuPolygon& polygon = out.polygons.emplace_back();
                std::int32_t type = 0;
                // The type is stored only when the polygon has one; otherwise the member keeps its
                // default.
                if (polygons.Current().GetType(type)) polygon.type = type;
                const std::int32_t* indices = nullptr;
                const std::int32_t count = polygons.Current().GetPolygonWithIndices(indices);
                polygon.indices.assign(indices, indices + count);
            }
            out.attributes = colourOf(holder.GetFaceAttributes(face));
        }
        edges(holder, from.GetEdgeIterator(), into);
    }

    static void pointSet(const QOBOstVisuNode& holder, om::VisuLeaf& into) {
        const QOBOstVisuPointSet from = holder.GetPointSet();
        names(from, into);
        for (QOBOstVisuPointsIter groups = from.GetPointsIterator(); groups.Next();) {
            const QOBOstVisuPoints group = groups.Current();
            om::VisuPoints& out = into.pointSets.emplace_back();
            const float* points = nullptr;
            out.points = floatsOf(points, static_cast<std::size_t>(group.GetPoints(points)));
            const std::int32_t* indices = nullptr;
            const std::int32_t count = group.GetPointIndices(indices);
            out.indices.assign(indices, indices + count);
            std::int32_t style = 0;
            if (group.GetMarkerStyle(style)) out.markerStyle = style;
        }
    }

    static void pmi(const QOBOstVisuNode& holder, om::VisuLeaf& into) {
        const QOBOstVisuPMI from = holder.GetPMI();
        names(from, into);
        for (QOBOstVisuTextIter texts = from.GetTextIterator(); texts.Next();) {
            const QOBOstVisuText text = texts.Current();
            om::VisuText& out = into.texts.emplace_back();
            // Filled by GetTextString on the next line, together with the returned text, so the
            // three copies must come after that call.
            float anchor[3], direction[3], normal[3];
            out.text = narrow(text.GetTextString(anchor, direction, normal));
            out.anchor = {anchor[0], anchor[1], anchor[2]};
            out.direction = {direction[0], direction[1], direction[2]};
            out.normal = {normal[0], normal[1], normal[2]};
            QOBOstVisuFont readFont;
            if (text.GetFont(readFont)) out.font = font(readFont);
            std::uint16_t r = 0, g = 0, b = 0, alpha = 0;
            if (text.GetRGBColor(r, g, b)) out.rgb = om::Rgb16{r, g, b};
            if (text.GetAlphaColor(alpha)) out.alpha = alpha;
        }
        edges(holder, from.GetEdgeIterator(), into);
        for (QOBOstVisuEntityIter links = from.GetLinkedElementIterator(); links.Next();) {
            om::EntityRef& out = into.linkedElements.emplace_back();
            out.type = static_cast<std::int32_t>(links.Current().GetEntityType());
            QOBOstVisuEntity element;
            QOBOstWString id;
            // The order of the conditions matters: element is filled by the first call and asked
            // for its ID by the second. If either returns false, the link is still listed, without
            // an ID.
            if (links.Current().GetPartEntity(element) && element.GetID(id)) out.id = narrow(id);
        }
    }

    // Calls itself for the children, so one call gathers a whole subtree, with siblings in the
    // engine's order.
    static om::VisuNode node(const QOBOstVisuNode& from) {
        om::VisuNode out;
        out.type = static_cast<std::int32_t>(from.GetType());
        out.groupName = narrow(from.GetGroupName());
        out.attributes = attributes(from.GetAttributes());
        const float* matrix = nullptr;
        const float* translation = nullptr;
        // A node may have a transform with just one of its two parts, so each pointer is checked
        // by itself before its nine or three floats are copied.
        if (from.GetTransform(matrix, translation)) {
            om::NodeTransform& transform = out.transform.emplace();
            if (matrix != nullptr) std::copy(matrix, matrix + 9, transform.matrix.emplace().begin());
            if (translation != nullptr)
                transform.translation = om::Vec3f{translation[0], translation[1], translation[2]};
        }
        // Leaf data is created for leaves only, so a group node such as the one of type 2 compares
        // as having none.
        if (from.IsLeaf()) {
            om::VisuLeaf& leaf = out.leaf.emplace();
            // Type 20 takes the default branch, and so would a leaf of any type not listed; a new
            // kind of leaf needs a case of its own.
            switch (out.type) {
                case 5: mesh(from, leaf); break;
                case 7:
                    names(from.GetWire(), leaf);
                    edges(from, from.GetWire().GetEdgeIterator(), leaf);
                    break;
                case 9: pointSet(from, leaf); break;
                default: pmi(from, leaf);
            }
        }
        for (QOBOstVisuChildIter children = from.GetChildIterator(); children.Next();) {
            out.children.push_back(node(children.Current()));
        }
        return out;
    }

    static om::VisuView view(const QOBOstVisuView& from) {
        om::VisuView out;
        for (QOBOstWStringIterator ids = from.GetAnnotationIDIterator(); ids.Next();) {
            out.annotationIds.push_back(narrow(ids.Current()));
        }
        float origin[3], u[3], v[3];
        // The arrays are read only when this returns true. The second view of fillEveryKind
        // returns false here and keeps an empty axis.
        if (from.GetViewAxis(origin, u, v)) {
            out.axis = om::ViewAxis{{origin[0], origin[1], origin[2]}, {u[0], u[1], u[2]}, {v[0], v[1], v[2]}};
        }
        return out;
    }
};

// The differences between two visualizations, one per line ("" when equal).
inline std::string differences(const om::VisuData& expected, const om::VisuData& actual) {
    // The comparison works on whole models, so each visualization is put into an otherwise empty
    // one. The two agree in all else, and what is reported can only come from the visualizations.
    om::Model left;
    om::Model right;
    left.rootVisualization = expected;
    right.rootVisualization = actual;
    std::string out;
    for (const om::Difference& difference : om::compareModels(left, right)) {
        // The expected value stands before the slash and the actual one after it, because expected
        // went into left.
        out += difference.path + ": " + difference.left + " / " + difference.right + "\n";
    }
    return out;
}

}  // namespace quarn_test
