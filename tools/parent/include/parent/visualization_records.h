#pragma once
// Visualization records as a parent sends them in an EXPORT, for tests and benchmarks: fonts,
// colours, node attributes and transforms, the leaf payloads (meshes with faces and edges,
// wires, point sets, graphic PMI with texts, edges and linked elements), nodes, views and the
// data that holds them. Each maker answers a fresh record that the caller may still change,
// so a test can also put empty entries where the exporter has to skip them.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zqk_api/exc/visualization.h"

namespace parent::visu {

// Node types of the leaves that carry a payload.
inline constexpr std::int32_t kMeshLeaf = 5;
inline constexpr std::int32_t kWireLeaf = 7;
inline constexpr std::int32_t kPointSetLeaf = 9;
inline constexpr std::int32_t kPMILeaf = 10;

using Rgb = std::array<std::uint16_t, 3>;

// A colour with the parts that are given; neither: a colour that is not set.
zqk::ExcColor color(std::optional<Rgb> rgb, std::optional<std::uint16_t> alpha = std::nullopt);

std::shared_ptr<zqk::ExcVisuFont> font(std::wstring name, double textHeight, int pitch, double spacingFactor = 1.0,
                                       double widthScalingFactor = 1.0);

// A node's attributes; an empty font or colour is left out.
std::shared_ptr<zqk::ExcVisuAttributes> attributes(std::shared_ptr<zqk::ExcVisuFont> font,
                                                   std::optional<zqk::ExcColor> color, bool hidden = false);

// The 3×3 matrix row by row, then the translation.
std::shared_ptr<zqk::ExcTransformation> transformation(const std::array<double, 9>& rows,
                                                       const std::array<double, 3>& translation);

// The identifiers every leaf payload carries.
struct LeafNames {
    std::wstring mechanicalId;
    std::wstring id;
    std::wstring displayName;
};

zqk::ExcVisuFace::Polygon polygon(int type, std::vector<std::int32_t> indices);
// Vertices and normals are three floats per point.
std::shared_ptr<zqk::ExcVisuFace> face(std::wstring mechanicalId, std::wstring id, std::vector<float> vertices,
                                       std::vector<float> normals, std::vector<zqk::ExcVisuFace::Polygon> polygons,
                                       zqk::ExcColor color = {});
std::shared_ptr<zqk::ExcVisuEdge> edge(std::wstring mechanicalId, std::vector<float> points, int lineType,
                                       std::vector<std::int32_t> lineIndices, zqk::ExcColor color = {});
// Points elements count floats, not points.
std::shared_ptr<zqk::ExcVisuPoints> points(std::vector<float> floats, std::vector<std::int32_t> indices,
                                           int markerStyle);
std::shared_ptr<zqk::ExcVisuText> text(std::wstring text, const zqk::ExcVector3d& anchor,
                                       const zqk::ExcVector3d& direction, const zqk::ExcVector3d& normal,
                                       const zqk::ExcVisuFont& font, zqk::ExcColor color = {});
// A linked element of a graphic PMI: an entity of that id.
std::shared_ptr<zqk::ExcEntity> linkedElement(std::wstring id);

std::shared_ptr<zqk::ExcVisuMesh> mesh(const LeafNames& names, std::vector<std::shared_ptr<zqk::ExcVisuFace>> faces,
                                       std::vector<std::shared_ptr<zqk::ExcVisuEdge>> edges = {});
std::shared_ptr<zqk::ExcVisuWire> wire(const LeafNames& names, std::vector<std::shared_ptr<zqk::ExcVisuEdge>> edges);
std::shared_ptr<zqk::ExcVisuPointSet> pointSet(const LeafNames& names,
                                               std::vector<std::shared_ptr<zqk::ExcVisuPoints>> points);
std::shared_ptr<zqk::ExcVisuPMI> pmi(const LeafNames& names, std::vector<std::shared_ptr<zqk::ExcVisuText>> texts,
                                     std::vector<std::shared_ptr<zqk::ExcVisuEdge>> edges,
                                     std::vector<std::shared_ptr<zqk::ExcEntity>> linkedElements);

// A node that is no leaf, with its children in order.
std::shared_ptr<zqk::ExcVisuNode> group(int type, std::vector<std::shared_ptr<zqk::ExcVisuNode>> children,
                                        std::shared_ptr<zqk::ExcVisuAttributes> attributes = {},
                                        std::shared_ptr<zqk::ExcTransformation> transformation = {});
// Leaves of the payload's own node type.
std::shared_ptr<zqk::ExcVisuNode> leaf(std::shared_ptr<zqk::ExcVisuMesh> mesh);
std::shared_ptr<zqk::ExcVisuNode> leaf(std::shared_ptr<zqk::ExcVisuWire> wire);
std::shared_ptr<zqk::ExcVisuNode> leaf(std::shared_ptr<zqk::ExcVisuPointSet> pointSet);
std::shared_ptr<zqk::ExcVisuNode> leaf(std::shared_ptr<zqk::ExcVisuPMI> pmi);
// A leaf of any type without a payload.
std::shared_ptr<zqk::ExcVisuNode> emptyLeaf(int type);

std::shared_ptr<zqk::ExcVisuView> view(std::wstring displayName, std::vector<std::wstring> annotationIds,
                                       const zqk::ExcVector3d& origin, const zqk::ExcVector3d& directionU,
                                       const zqk::ExcVector3d& directionV);

std::shared_ptr<zqk::ExcVisualizationData> data(zqk::ELengthUnitType units,
                                                std::vector<std::shared_ptr<zqk::ExcVisuNode>> sceneRoots,
                                                std::vector<std::shared_ptr<zqk::ExcVisuView>> views = {});

// A square of `cells` × `cells` quads in the z = 0 plane, `size` wide, at (x, y): one face of
// triangles (two per quad, normals up) and its outline as one closed edge. Coordinates are
// multiples of size / cells, exact in floats when that is a binary fraction.
std::shared_ptr<zqk::ExcVisuMesh> grid(const LeafNames& names, int cells, double size, double x = 0, double y = 0,
                                       zqk::ExcColor faceColor = {});

// One tree with every kind of content: a group with a font of every pitch (0 to 3) among its
// nested nodes, colours with RGB, alpha or both, a hidden node, transforms, and one leaf of each
// kind (a mesh with faces and edges, a wire, a point set, a PMI with texts, edges and linked
// elements), and a view with annotation ids and axes. `tag` goes into every id and name, so two
// such trees differ.
std::shared_ptr<zqk::ExcVisualizationData> everyKind(const std::wstring& tag, zqk::ELengthUnitType units);

}  // namespace parent::visu
