/*
 * Builds visualization scene records from the bottom up: colours, fonts, polygons and point lists
 * go into faces, edges and texts, those into meshes, wires, point sets or PMI records, and each of
 * these into a leaf node. Groups then hang nodes in a tree, and the top record joins the tree
 * roots with units and views. The builders share no state; each returns a new object, usually
 * through a shared pointer, so order matters only because inputs must exist first. Two larger
 * functions combine the small ones into a flat square grid and into a sample scene that covers
 * many combinations.
 */
#include "parent/visualization_records.h"

#include <utility>

namespace parent::visu {
namespace {

// A template because the mesh, wire, point set and PMI types are named through the same three
// setters; any type with those setters can be passed.
template <class Leaf>
void name(Leaf& leaf, const LeafNames& names) {
    leaf.setMechanicalId(names.mechanicalId);
    leaf.setId(names.id);
    leaf.setDisplayName(names.displayName);
}

// Shared start of the leaf overloads. It marks the node as a leaf and sets its type but attaches
// no content, which is left to the caller. The number is cast to the enum without a check against
// the enumerators.
std::shared_ptr<zqk::ExcVisuNode> leafNode(int type) {
    auto node = std::make_shared<zqk::ExcVisuNode>();
    node->setLeaf(true);
    node->setType(zqk::ExcVisuNode::EType(type));
    return node;
}

}  // namespace

// Presence is kept in two flags apart from the channel values, so an absent part differs from a
// real zero. For example, no RGB with alpha 30000 gives HasRGB false, HasAlpha true and channels
// 0, 0, 0, 30000, while black with no alpha gives the opposite flags and four zeros.
zqk::ExcColor color(std::optional<Rgb> rgb, std::optional<std::uint16_t> alpha) {
    zqk::ExcColor made;
    made.setHasRGB(rgb.has_value());
    made.setHasAlpha(alpha.has_value());
    const Rgb channels = rgb.value_or(Rgb{0, 0, 0});
    made.setChannels({channels[0], channels[1], channels[2], alpha.value_or(0)});
    return made;
}

std::shared_ptr<zqk::ExcVisuFont> font(std::wstring name, double textHeight, int pitch, double spacingFactor,
                                       double widthScalingFactor) {
    auto made = std::make_shared<zqk::ExcVisuFont>();
    made->setName(std::move(name));
    made->setTextHeight(textHeight);
    made->setPitch(zqk::ExcVisuFont::EPitch(pitch));
    made->setSpacingFactor(spacingFactor);
    made->setWidthScalingFactor(widthScalingFactor);
    return made;
}

// The font may be a null pointer, as in the root group of everyKind, and is passed on as it is.
std::shared_ptr<zqk::ExcVisuAttributes> attributes(std::shared_ptr<zqk::ExcVisuFont> font,
                                                   std::optional<zqk::ExcColor> color, bool hidden) {
    auto made = std::make_shared<zqk::ExcVisuAttributes>();
    made->setFont(std::move(font));
    // Without a colour the setter is not called, which keeps "no colour given" distinct from a
    // colour object whose two flags are false.
    if (color) made->setColor(std::make_shared<zqk::ExcColor>(*color));
    made->setHidden(hidden);
    return made;
}

// The nine numbers are read three at a time, so entries 3 to 5 become affine[1]. For example, {0,
// 1, 0, -1, 0, 0, 0, 0, 1} gives (0, 1, 0), (-1, 0, 0) and (0, 0, 1). The translation is stored
// separately and is not mixed into the matrix.
std::shared_ptr<zqk::ExcTransformation> transformation(const std::array<double, 9>& rows,
                                                       const std::array<double, 3>& translation) {
    zqk::ExcMatrix3d affine;
    for (std::size_t row = 0; row < 3; ++row)
        affine[row] = zqk::ExcVector3d(rows[3 * row], rows[3 * row + 1], rows[3 * row + 2]);
    auto made = std::make_shared<zqk::ExcTransformation>();
    made->setAffine(affine);
    made->setTranslation(zqk::ExcVector3d(translation[0], translation[1], translation[2]));
    return made;
}

// Indices count whole vertices of the owning face, not single floats: index 2 refers to floats 6,
// 7 and 8 of its vertex list. Nothing here checks them against that list.
zqk::ExcVisuFace::Polygon polygon(int type, std::vector<std::int32_t> indices) {
    zqk::ExcVisuFace::Polygon made;
    made.setType(zqk::ExcVisuFace::Polygon::EType(type));
    made.setIndices(std::move(indices));
    return made;
}

// Vertices and normals are flat lists with three floats per point. The normals may be empty, as
// the clear face in everyKind shows; list lengths are not compared here, so matching them is up to
// the caller.
std::shared_ptr<zqk::ExcVisuFace> face(std::wstring mechanicalId, std::wstring id, std::vector<float> vertices,
                                       std::vector<float> normals, std::vector<zqk::ExcVisuFace::Polygon> polygons,
                                       zqk::ExcColor color) {
    auto made = std::make_shared<zqk::ExcVisuFace>();
    made->setMechanicalId(std::move(mechanicalId));
    made->setId(std::move(id));
    made->setVertices(std::move(vertices));
    made->setNormals(std::move(normals));
    made->setPolygons(std::move(polygons));
    made->setColor(color);
    return made;
}

// Line indices refer to points in this edge's own list, so each edge starts again from 0. A closed
// line repeats its first index at the end instead of storing the point twice, as grid does.
std::shared_ptr<zqk::ExcVisuEdge> edge(std::wstring mechanicalId, std::vector<float> points, int lineType,
                                       std::vector<std::int32_t> lineIndices, zqk::ExcColor color) {
    auto made = std::make_shared<zqk::ExcVisuEdge>();
    made->setMechanicalId(std::move(mechanicalId));
    made->setPoints(std::move(points));
    made->setLineType(zqk::ExcVisuEdge::ELineType(lineType));
    made->setLineIndices(std::move(lineIndices));
    made->setColor(color);
    return made;
}

std::shared_ptr<zqk::ExcVisuPoints> points(std::vector<float> floats, std::vector<std::int32_t> indices,
                                           int markerStyle) {
    auto made = std::make_shared<zqk::ExcVisuPoints>();
    made->setPoint(std::move(floats));
    made->setPointIndices(std::move(indices));
    made->setMarkerStyle(zqk::ExcVisuPoints::EMarkerStyle(markerStyle));
    return made;
}

// The font comes by reference rather than by pointer, so a caller holding a shared font must
// dereference it and a null font cannot be expressed.
std::shared_ptr<zqk::ExcVisuText> text(std::wstring text, const zqk::ExcVector3d& anchor,
                                       const zqk::ExcVector3d& direction, const zqk::ExcVector3d& normal,
                                       const zqk::ExcVisuFont& font, zqk::ExcColor color) {
    auto made = std::make_shared<zqk::ExcVisuText>();
    made->setText(std::move(text));
    made->setAnchorPoint(anchor);
    made->setDirection(direction);
    made->setNormal(normal);
    made->setFont(font);
    made->setColor(color);
    return made;
}

std::shared_ptr<zqk::ExcEntity> linkedElement(std::wstring id) {
    auto made = std::make_shared<zqk::ExcEntity>();
    made->setId(std::move(id));
    return made;
}

std::shared_ptr<zqk::ExcVisuMesh> mesh(const LeafNames& names, std::vector<std::shared_ptr<zqk::ExcVisuFace>> faces,
                                       std::vector<std::shared_ptr<zqk::ExcVisuEdge>> edges) {
    auto made = std::make_shared<zqk::ExcVisuMesh>();
    name(*made, names);
    made->setFaces(std::move(faces));
    made->setEdges(std::move(edges));
    return made;
}

std::shared_ptr<zqk::ExcVisuWire> wire(const LeafNames& names, std::vector<std::shared_ptr<zqk::ExcVisuEdge>> edges) {
    auto made = std::make_shared<zqk::ExcVisuWire>();
    name(*made, names);
    made->setEdges(std::move(edges));
    return made;
}

std::shared_ptr<zqk::ExcVisuPointSet> pointSet(const LeafNames& names,
                                               std::vector<std::shared_ptr<zqk::ExcVisuPoints>> points) {
    auto made = std::make_shared<zqk::ExcVisuPointSet>();
    name(*made, names);
    made->setPoints(std::move(points));
    return made;
}

std::shared_ptr<zqk::ExcVisuPMI> pmi(const LeafNames& names, std::vector<std::shared_ptr<zqk::ExcVisuText>> texts,
                                     std::vector<std::shared_ptr<zqk::ExcVisuEdge>> edges,
                                     std::vector<std::shared_ptr<zqk::ExcEntity>> linkedElements) {
    auto made = std::make_shared<zqk::ExcVisuPMI>();
    name(*made, names);
    made->setTexts(std::move(texts));
    made->setEdges(std::move(edges));
    made->setLinkedElements(std::move(linkedElements));
    return made;
}

// Unlike a leaf node, a group never calls setLeaf and carries children instead of content. The
// children are shared pointers, so a node kept by the caller is the same object as the one in the
// tree.
std::shared_ptr<zqk::ExcVisuNode> group(int type, std::vector<std::shared_ptr<zqk::ExcVisuNode>> children,
                                        std::shared_ptr<zqk::ExcVisuAttributes> attributes,
                                        std::shared_ptr<zqk::ExcTransformation> transformation) {
    auto node = std::make_shared<zqk::ExcVisuNode>();
    node->setType(zqk::ExcVisuNode::EType(type));
    node->setChildNodes(std::move(children));
    node->setAttributes(std::move(attributes));
    node->setTransformation(std::move(transformation));
    return node;
}

// The overload is chosen by the pointer type of the content, which ties the node type to the one
// setter that is called. A new kind of content needs its own constant and overload to keep that
// pairing.
std::shared_ptr<zqk::ExcVisuNode> leaf(std::shared_ptr<zqk::ExcVisuMesh> mesh) {
    auto node = leafNode(kMeshLeaf);
    node->setMesh(std::move(mesh));
    return node;
}

std::shared_ptr<zqk::ExcVisuNode> leaf(std::shared_ptr<zqk::ExcVisuWire> wire) {
    auto node = leafNode(kWireLeaf);
    node->setWire(std::move(wire));
    return node;
}

std::shared_ptr<zqk::ExcVisuNode> leaf(std::shared_ptr<zqk::ExcVisuPointSet> pointSet) {
    auto node = leafNode(kPointSetLeaf);
    node->setPointSet(std::move(pointSet));
    return node;
}

std::shared_ptr<zqk::ExcVisuNode> leaf(std::shared_ptr<zqk::ExcVisuPMI> pmi) {
    auto node = leafNode(kPMILeaf);
    node->setPMI(std::move(pmi));
    return node;
}

// Gives a leaf of a chosen type with no content attached, a state the leaf overloads do not
// produce when given a real object.
std::shared_ptr<zqk::ExcVisuNode> emptyLeaf(int type) { return leafNode(type); }

std::shared_ptr<zqk::ExcVisuView> view(std::wstring displayName, std::vector<std::wstring> annotationIds,
                                       const zqk::ExcVector3d& origin, const zqk::ExcVector3d& directionU,
                                       const zqk::ExcVector3d& directionV) {
    auto made = std::make_shared<zqk::ExcVisuView>();
    made->setDisplayName(std::move(displayName));
    made->setAnnotationIds(std::move(annotationIds));
    made->setOrigin(origin);
    made->setDirectionU(directionU);
    made->setDirectionV(directionV);
    return made;
}

std::shared_ptr<zqk::ExcVisualizationData> data(zqk::ELengthUnitType units,
                                                std::vector<std::shared_ptr<zqk::ExcVisuNode>> sceneRoots,
                                                std::vector<std::shared_ptr<zqk::ExcVisuView>> views) {
    auto made = std::make_shared<zqk::ExcVisualizationData>();
    made->setUnits(units);
    made->setSceneRootNodes(std::move(sceneRoots));
    made->setViews(std::move(views));
    return made;
}

// Makes a square in the plane z = 0 with its lowest corner at (x, y), as one face of triangles
// plus one outline edge. The cell count must be at least 1, since it divides the size.
std::shared_ptr<zqk::ExcVisuMesh> grid(const LeafNames& names, int cells, double size, double x, double y,
                                       zqk::ExcColor faceColor) {
    // A row of cells needs one more vertex than it has cells: 2 cells with size 10 give side 3,
    // step 5 and 9 vertices.
    const int side = cells + 1;
    const double step = size / cells;
    std::vector<float> vertices;
    std::vector<float> normals;
    // Three floats for each vertex, so 27 for 2 cells. The normals get the same number, one per
    // vertex.
    vertices.reserve(static_cast<std::size_t>(3 * side * side));
    normals.reserve(vertices.capacity());
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            // Vertices are stored row by row with x changing fastest, so the vertex at (row,
            // column) has index row * side + column. The triangle and outline code below both
            // depend on this order.
            vertices.insert(vertices.end(),
                            {static_cast<float>(x + column * step), static_cast<float>(y + row * step), 0.0F});
            normals.insert(normals.end(), {0.0F, 0.0F, 1.0F});
        }
    std::vector<std::int32_t> triangles;
    // Two triangles per cell with three indices each, so 24 indices for 2 cells per side.
    triangles.reserve(static_cast<std::size_t>(6 * cells * cells));
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column) {
            // This is the vertex with the lowest x and y in the cell. The stride is side, not
            // cells, because rows are counted in vertices.
            const std::int32_t corner = row * side + column;
            // Both triangles share the diagonal and run counter-clockwise seen from positive z, in
            // agreement with the normals. With 2 cells, the cell at row 1, column 1 has corner 4
            // and gives 4, 5, 8 and 4, 8, 7.
            triangles.insert(triangles.end(),
                             {corner, corner + 1, corner + side + 1, corner, corner + side + 1, corner + side});
        }
    std::vector<float> outline;
    std::vector<std::int32_t> outlineIndices;
    // Copies one grid vertex into the outline's own point list. The new index is taken before the
    // insert, so it is the count of points so far: 0 for the first corner, then 1, 2 and 3.
    const auto addCorner = [&](int index) {
        outlineIndices.push_back(static_cast<std::int32_t>(outline.size() / 3));
        outline.insert(outline.end(), vertices.begin() + 3 * index, vertices.begin() + 3 * index + 3);
    };
    // Walks around the border instead of in index order; for 2 cells the grid vertices are 0, 2, 8
    // and 6. Sorted order would make the line cross the square.
    for (int index : {0, cells, side * side - 1, side * cells}) addCorner(index);
    // Returns to the first corner, so the indices read 0, 1, 2, 3, 0 and the outline closes.
    outlineIndices.push_back(0);
    // The vertex list is moved into the face here, so the outline must already have copied its
    // corners.
    return mesh(names,
                {face(names.mechanicalId + L".f", names.id + L".f", std::move(vertices), std::move(normals),
                      {polygon(1, std::move(triangles))}, faceColor)},
                {edge(names.mechanicalId + L".e", std::move(outline), 1, std::move(outlineIndices))});
}

// Builds a sample scene with all four content kinds, three inner groups under one root and one
// view. The tag ends every name and id, so scenes made with different tags can be told apart.
std::shared_ptr<zqk::ExcVisualizationData> everyKind(const std::wstring& tag, zqk::ELengthUnitType units) {
    const auto names = [&tag](const std::wstring& kind) {
        return LeafNames{kind + L" mech " + tag, kind + L" id " + tag, kind + L" " + tag};
    };
    // Three points of a right triangle, reused by all three faces. Each call takes the list by
    // value, so every face owns its copy.
    const std::vector<float> triangle{0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<float> up{0, 0, 1, 0, 0, 1, 0, 0, 1};
    // The faces differ on purpose in their optional parts: the first leaves out the colour, the
    // second has no normals, two polygons and alpha only, and the third has both colour parts and
    // the reversed index order 0, 2, 1.
    auto meshLeaf = leaf(mesh(
        names(L"mesh"),
        {face(L"plain face " + tag, L"f1 " + tag, triangle, up, {polygon(1, {0, 1, 2})}),
         face(L"clear face " + tag, L"f2 " + tag, triangle, {}, {polygon(2, {0, 1, 2}), polygon(7, {2, 1, 0})},
              color(std::nullopt, 30000)),
         face(L"red face " + tag, L"f3 " + tag, triangle, up, {polygon(3, {0, 2, 1})}, color(Rgb{65535, 0, 0}, 500))},
        {edge(L"mesh edge " + tag, {0, 0, 0, 1, 1, 0}, 2, {0, 1}, color(Rgb{0, 65535, 0}))}));
    // The first edge is a line through three points without a given colour; the second lists its
    // two points backwards and has alpha only.
    auto wireLeaf = leaf(
        wire(names(L"wire"), {edge(L"wire edge " + tag, {0, 0, 0, 0, 0, 2, 1, 0, 2}, 3, {0, 1, 2}),
                              edge(L"odd edge " + tag, {1, 1, 1, 2, 2, 2}, 9, {1, 0}, color(std::nullopt, 7))}));
    // The second record has a single point with index 0, since indices restart in each record.
    auto pointsLeaf = leaf(
        pointSet(names(L"points"), {points({0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 1, 2}, 3), points({5, 5, 5}, {0}, 0)}));
    const auto textFont = font(L"Mono " + tag, 2.5, 1, 1.25, 0.75);
    // One text uses the prepared font and a full colour, the other a default font and no given
    // colour, so both forms occur in one leaf.
    auto pmiLeaf = leaf(pmi(names(L"pmi"),
                            {text(L"Ø 12 " + tag, zqk::ExcVector3d(1, 2, 3), zqk::ExcVector3d(1, 0, 0),
                                  zqk::ExcVector3d(0, 0, 1), *textFont, color(Rgb{10, 20, 30}, 40)),
                             text(L"plain " + tag, zqk::ExcVector3d(0, 0, 0), zqk::ExcVector3d(0, 1, 0),
                                  zqk::ExcVector3d(0, 0, 1), zqk::ExcVisuFont{})},
                            {edge(L"leader " + tag, {0, 0, 0, 1, 2, 3}, 1, {0, 1})},
                            {linkedElement(L"linked a " + tag), linkedElement(L"linked b " + tag)}));
    const auto turned = transformation({0, 1, 0, -1, 0, 0, 0, 0, 1}, {10, 20, 30});
    auto inner = group(3, {meshLeaf, wireLeaf},
                       attributes(font(L"Sans " + tag, 4, 2, 1.5, 2), color(Rgb{1, 2, 3}, 4), false), turned);
    // The only group here with the hidden flag set; it also doubles all three axes and has a
    // negative translation.
    auto hidden = group(4, {pointsLeaf}, attributes(font(L"Wide " + tag, 6, 3), color(std::nullopt, 9), true),
                        transformation({2, 0, 0, 0, 2, 0, 0, 0, 2}, {-1, -2, -3}));
    auto annotated = group(2, {pmiLeaf}, attributes(font(L"Plain " + tag, 3, 0), color(Rgb{7, 8, 9}), false));
    // The root has an attributes object whose font is null and colour unset, which is different
    // from having no attributes at all.
    auto root = group(1, {inner, hidden, annotated}, attributes({}, std::nullopt, false));
    // The first annotation id equals the id that the names helper gives the PMI leaf, so the view
    // refers to a real leaf. The second matches no id made in this scene.
    return data(units, {root},
                {view(L"front " + tag, {L"pmi id " + tag, L"note " + tag}, zqk::ExcVector3d(1, 2, 3),
                      zqk::ExcVector3d(1, 0, 0), zqk::ExcVector3d(0, 0, 1))});
}

}  // namespace parent::visu
