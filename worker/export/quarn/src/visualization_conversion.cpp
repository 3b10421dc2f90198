/*
 * Walks a scene tree depth first and rebuilds it in the engine's visualization output. Each scene
 * root enters convertVisuNode, which writes attributes and transformation and then either descends
 * into the children, which come back to it, or hands a leaf to the conversion for its payload. The
 * output node travels along with meshes, wires and PMI because face and edge colours are set on
 * the node, not on the element. Elements are added first and filled afterwards, so what an Add
 * call returns must refer to the element in the output. No state is kept between calls.
 */
#include "export/quarn/visualization_conversion.h"

#include <array>

#include "model/enums/export_translations.h"
#include "model/enums/option_group_translations.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::quarn {
namespace {

using Triple = std::array<float, 3>;

// Precision beyond float is lost here. Callers keep the result in a named variable, because the
// setters receive a pointer into it.
Triple toFloats(const ExcVector3d& vector) {
    return {static_cast<float>(vector.x()), static_cast<float>(vector.y()), static_cast<float>(vector.z())};
}

template <class Values>
int countOf(const Values& values) {
    // Counts container elements, which for coordinates are floats and not points, so a caller that
    // needs points divides by three. The size must fit an int.
    return static_cast<int>(values.size());
}

// Each element present is converted in order; an empty one is logged and skipped alone.
template <class Elements, class Convert>
void eachPresent(const Elements& elements, const char* emptyLine, Convert convert) {
    // The callback receives a reference and need not test for null. For A, empty, B it runs twice,
    // and one line is logged between the two.
    for (const auto& element : elements) {
        if (element) convert(*element);
        else LogLine(3) << emptyLine;
    }
}

// Polygon and line types the engine knows keep their number; any other is unknown (0).
int knownKind(int value) { return value >= 1 && value <= 3 ? value : 0; }

// Mesh, wire, point set and PMI share this header; a face has no display name.
template <class Element, class Leaf>
void setLeafHeader(Element& element, const Leaf& leaf) {
    element.SetMechanicalID(QOBOstWString(leaf.mechanicalId()));
    element.SetID(QOBOstWString(leaf.id()));
    element.SetDisplayName(QOBOstWString(leaf.displayName()));
}

// The colour of a face or an edge, as the attributes its node keeps for it; none when the
// colour has neither part.
template <class Element, class Setter>
void setElementColor(QOBOstVisuOutputNode& node, const Element& element, const ExcColor& color, Setter setAttributes) {
    if (!color.hasAlpha() && !color.hasRGB()) return;
    // The attributes are put together locally and then applied through the member pointer, which
    // lets faces and edges share this code. Alpha is component 3 and RGB are components 0 to 2;
    // each part is read only behind its own test.
    QOBOstVisuOutputAttributes attributes;
    if (color.hasAlpha()) attributes.SetAlphaColor(color[3]);
    if (color.hasRGB()) attributes.SetRGBColor(color[0], color[1], color[2]);
    (node.*setAttributes)(element, attributes);
}

void convertAttributes(QOBOstVisuOutputNode& outputNode, const ExcVisuAttributes& attributes) {
    QOBOstVisuOutputAttributes output = outputNode.AddAttributes();
    // Font and colour are optional, and an absent one leaves the output attributes untouched in
    // that respect.
    if (attributes.font()) {
        QOBOstVisuOutputFont font = output.AddFont();
        convertVisuFont(font, *attributes.font());
    }
    if (const auto& color = attributes.color()) {
        if (color->hasRGB()) output.SetRGBColor((*color)[0], (*color)[1], (*color)[2]);
        if (color->hasAlpha()) output.SetAlphaColor((*color)[3]);
    }
    // Written whether or not there is a font or a colour, so a visible node gets an explicit
    // false.
    output.SetHidden(attributes.isHidden());
}

void convertTransformation(QOBOstVisuOutputNode& outputNode, const ExcTransformation& transformation) {
    std::array<float, 9> matrix{};
    const ExcMatrix3d& affine = transformation.affine();
    for (std::size_t row = 0; row < 3; ++row) {
        const Triple values = toFloats(affine[row]);
        // Flattens the matrix row by row: row 1, column 2 lands at index 1 * 3 + 2 = 5. The
        // translation is not part of the nine values and goes to the engine as an array of its
        // own.
        for (std::size_t column = 0; column < 3; ++column) matrix[row * 3 + column] = values[column];
    }
    const Triple translation = toFloats(transformation.translation());
    QOBOstVisuOutputTransform transform = outputNode.AddTransform();
    transform.SetData(matrix.data(), translation.data());
}

void convertChildren(QOBOstVisuOutputNode& outputNode, const ExcVisuNode& node) {
    eachPresent(node.childNodes(), "Cannot export null instance of child node of visualization scene.",
                [&outputNode](const ExcVisuNode& child) {
                    // The child's type is fixed when it is added, before the recursion fills it.
                    // The recursion ends at leaves and at nodes without children.
                    QOBOstVisuOutputNode outputChild = outputNode.AddChild(toQOBOstVisuNodeType(child.type()));
                    convertVisuNode(outputChild, child);
                });
}

// The geometry of a leaf, chosen by the node's type; an empty payload adds nothing.
void convertLeaf(QOBOstVisuOutputNode& outputNode, const ExcVisuNode& node) {
    // Each case tests its payload before adding the output element, so an empty payload leaves no
    // hollow mesh, wire, point set or PMI behind. It also returns without a log line, unlike a
    // type that is not listed.
    switch (static_cast<int>(node.type())) {
        case 5:
            if (node.mesh()) {
                QOBOstVisuOutputMesh mesh = outputNode.AddMesh();
                convertVisuMesh(outputNode, mesh, *node.mesh());
            }
            return;
        case 7:
            if (node.wire()) {
                QOBOstVisuOutputWire wire = outputNode.AddWire();
                convertVisuWire(outputNode, wire, *node.wire());
            }
            return;
        case 9:
            if (node.pointSet()) {
                QOBOstVisuOutputPointSet pointSet = outputNode.AddPointSet();
                convertVisuPointSet(pointSet, *node.pointSet());
            }
            return;
        case 10:
            if (node.pmi()) {
                QOBOstVisuOutputPMI pmi = outputNode.AddPMI();
                convertVisuPMI(outputNode, pmi, *node.pmi());
            }
            return;
        default: LogLine(3) << "Invalid visu node type. No graphic data at leaf node.";
    }
}

void convertText(QOBOstVisuOutputPMI& outputPMI, const ExcVisuText& text) {
    QOBOstVisuOutputText output = outputPMI.AddText();
    const Triple anchor = toFloats(text.anchorPoint()), direction = toFloats(text.direction()),
                 normal = toFloats(text.normal());
    // The engine gets raw pointers to three floats each, so the three arrays must stay alive until
    // this call returns.
    output.SetTextString(QOBOstWString(text.text()), anchor.data(), direction.data(), normal.data());
    QOBOstVisuOutputFont font = output.AddFont();
    convertVisuFont(font, text.font());
    const ExcColor& color = text.color();
    if (color.hasRGB()) output.SetRGBColor(color[0], color[1], color[2]);
    if (color.hasAlpha()) output.SetAlphaColor(color[3]);
}

// The edges of a mesh, a wire or a PMI.
template <class Holder>
void addEdges(QOBOstVisuOutputNode& node, Holder& holder, const ExcList<ExcVisuEdge>& edges, const char* emptyLine) {
    // Holder may be any output type with an AddEdge method. The node is only passed through, for
    // the edge colours.
    eachPresent(edges, emptyLine, [&](const ExcVisuEdge& edge) {
        QOBOstVisuOutputEdge outputEdge = holder.AddEdge();
        convertVisuEdge(node, outputEdge, edge);
    });
}

}  // namespace

void convertVisualizationData(QOBOstVisuOutputData& output, const ExcVisualizationData& data) {
    output.SetUnits(toQOBOstLengthUnitType(data.units()));
    eachPresent(data.sceneRootNodes(), "Cannot export null instance of root node of visualization scene.",
                [&output](const ExcVisuNode& root) {
                    QOBOstVisuOutputNode node = output.AddSceneRoot();
                    convertVisuNode(node, root);
                });
    eachPresent(data.views(), "Cannot export null instance of visualization view.", [&output](const ExcVisuView& view) {
        QOBOstVisuOutputView outputView = output.AddView();
        // The ids are added in their given order. A view without annotations still gets its axis
        // below.
        for (const std::wstring& id : view.annotationIds()) outputView.AddAnnotationID(QOBOstWString(id));
        const Triple origin = toFloats(view.origin()), u = toFloats(view.directionU()), v = toFloats(view.directionV());
        outputView.SetViewAxis(origin.data(), u.data(), v.data());
    });
}

void convertVisuNode(QOBOstVisuOutputNode& outputNode, const ExcVisuNode& node) {
    if (node.attributes()) convertAttributes(outputNode, *node.attributes());
    if (node.transformation()) convertTransformation(outputNode, *node.transformation());
    // Only one side is converted: children of a leaf are not visited, and a payload on a node that
    // is not a leaf is not looked at.
    if (node.isLeaf()) convertLeaf(outputNode, node);
    else convertChildren(outputNode, node);
}

void convertVisuFont(QOBOstVisuOutputFont& outputFont, const ExcVisuFont& font) {
    outputFont.SetFontName(QOBOstWString(font.name()));
    outputFont.SetTextHeight(static_cast<float>(font.textHeight()));
    // A pitch of 0 means nothing is set, 1 is passed as 1, and any other value becomes 2.
    if (const int pitch = static_cast<int>(font.pitch()); pitch != 0) outputFont.SetFontPitch(pitch == 1 ? 1 : 2);
    outputFont.SetSpacingFactor(static_cast<float>(font.spacingFactor()));
    outputFont.SetWidthScalingFactor(static_cast<float>(font.widthScalingFactor()));
}

void convertVisuMesh(QOBOstVisuOutputNode& node, QOBOstVisuOutputMesh& outputMesh, const ExcVisuMesh& mesh) {
    setLeafHeader(outputMesh, mesh);
    // Faces come before edges, each kind in list order. An empty face costs only itself, and the
    // edges are still converted.
    eachPresent(mesh.faces(), "Cannot export null instance of mesh face (graphics).", [&](const ExcVisuFace& face) {
        QOBOstVisuOutputFace outputFace = outputMesh.AddFace();
        convertVisuFace(node, outputFace, face);
    });
    addEdges(node, outputMesh, mesh.edges(), "Cannot export null instance of mesh edge (graphics).");
}

void convertVisuWire(QOBOstVisuOutputNode& node, QOBOstVisuOutputWire& outputWire, const ExcVisuWire& wire) {
    setLeafHeader(outputWire, wire);
    addEdges(node, outputWire, wire.edges(), "Cannot export null instance of wire edge (graphics).");
}

void convertVisuFace(QOBOstVisuOutputNode& node, QOBOstVisuOutputFace& outputFace, const ExcVisuFace& face) {
    outputFace.SetMechanicalID(QOBOstWString(face.mechanicalId()));
    outputFace.SetID(QOBOstWString(face.id()));
    setElementColor(node, outputFace, face.color(), &QOBOstVisuOutputNode::SetFaceAttributes);
    // Faces count points, three floats each.
    outputFace.SetPoints(countOf(face.vertices()) / 3, face.vertices().data());
    // Normals are optional, while points are set even when there are none. The count comes from
    // the normals' own array: twelve floats give four normals, whatever the number of vertices.
    if (!face.normals().empty()) outputFace.SetNormals(countOf(face.normals()) / 3, face.normals().data());
    for (const ExcVisuFace::Polygon& polygon : face.polygons()) {
        // A polygon of an unlisted type is not dropped: type 7, for example, is added as 0 and
        // still gets its indices.
        QOBOstVisuOutputPolygon outputPolygon = outputFace.AddPolygon(knownKind(static_cast<int>(polygon.type())));
        outputPolygon.SetIndices(countOf(polygon.indices()), polygon.indices().data());
    }
}

void convertVisuEdge(QOBOstVisuOutputNode& node, QOBOstVisuOutputEdge& outputEdge, const ExcVisuEdge& edge) {
    outputEdge.SetMechanicalID(QOBOstWString(edge.mechanicalId()));
    setElementColor(node, outputEdge, edge.color(), &QOBOstVisuOutputNode::SetEdgeAttributes);
    // Six floats make two points here. The line indices are counted singly, and one line type
    // holds for the whole edge.
    outputEdge.SetPoints(countOf(edge.points()) / 3, edge.points().data());
    outputEdge.SetLineIndices(knownKind(static_cast<int>(edge.lineType())), countOf(edge.lineIndices()),
                              edge.lineIndices().data());
}

void convertVisuPointSet(QOBOstVisuOutputPointSet& outputSet, const ExcVisuPointSet& pointSet) {
    setLeafHeader(outputSet, pointSet);
    eachPresent(pointSet.points(), "Cannot export null instance of points in point set",
                [&outputSet](const ExcVisuPoints& points) {
                    QOBOstVisuOutputPoints outputPoints = outputSet.AddPoints();
                    // Points elements count floats, not points.
                    outputPoints.SetPoints(countOf(points.points()), points.points().data());
                    // The counts differ from those of faces and edges: six floats are passed as 6
                    // here, where an edge would pass 2. The indices are again counted one by one.
                    outputPoints.SetPointIndices(countOf(points.pointIndices()), points.pointIndices().data());
                    outputPoints.SetMarkerStyle(static_cast<int>(points.markerStyle()));
                });
}

// Texts, edges and links are converted independently, so a gap in one list does not affect the
// others. A link is written as the bare id of the element; whether a mesh with that id exists in
// the output is not checked here.
void convertVisuPMI(QOBOstVisuOutputNode& node, QOBOstVisuOutputPMI& outputPMI, const ExcVisuPMI& pmi) {
    setLeafHeader(outputPMI, pmi);
    eachPresent(pmi.texts(), "Cannot convert null instance of PMI text.",
                [&outputPMI](const ExcVisuText& text) { convertText(outputPMI, text); });
    addEdges(node, outputPMI, pmi.edges(), "Cannot convert null instance of PMI edge.");
    // An empty element loses only its own link: the elements after it keep theirs.
    eachPresent(pmi.linkedElements(), "Cannot assign mesh id to graphic PMI: null entity reference",
                [&outputPMI](const ExcEntity& element) {
                    QOBOstVisuOutputLinkedMesh mesh = outputPMI.AddMesh();
                    mesh.SetID(QOBOstWString(element.id()));
                });
}

}  // namespace zqk::ostrel::quarn
