/*
 * Describes how blocks and the root assembly are drawn, as a tree of JSON objects. The two
 * exchange objects at the end each hold an ExcVisualizationData, whose root nodes branch through
 * child nodes down to mesh, wire, point-set or PMI payloads. Attributes and transformations hang
 * on the nodes, while views and captures sit beside the tree and refer to annotations by id. Each
 * class lists its fields once in ZQK_FIELDS, so the member, accessor names and JSON key of a field
 * stay together in one row. The add methods append to these lists without checking for null or
 * duplicates.
 */
#pragma once
// The visualization tree: nodes with attributes and transformations, and the leaf payloads
// (meshes, wires, point sets, PMI), views and captures.
#include "zqk_api/exc/common.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zqk {

// Elements are shared: copying such a list copies pointers, and both lists then edit the same
// records.
template <class T>
using ExcList = std::vector<std::shared_ptr<T>>;

class ExcVisuFont : public IJsonObject {
public:
    // Declared ahead of the field list because a row there uses EPitch as a member type, and a
    // member type has to be known where the member is declared.
    enum class EPitch : std::int32_t { None = 0, Fixed = 1, Variable = 2 };

private:
// The rows give type, member, getter, setter and JSON key. The macro is undefined straight after
// use because the next class defines the same name with another body, which the language forbids
// while the old definition stands.
#define ZQK_FIELDS(F)                                                             \
    F(std::wstring, m_name, name, setName, L"name")                               \
    F(double, m_textHeight, textHeight, setTextHeight, L"textHeight")             \
    F(EPitch, m_pitch, pitch, setPitch, L"pitch")                                 \
    F(double, m_spacingFactor, spacingFactor, setSpacingFactor, L"spacingFactor") \
    F(double, m_widthScalingFactor, widthScalingFactor, setWidthScalingFactor, L"widthScalingFactor")
    ZQK_EXC_FIELDS(ExcVisuFont, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // A fresh font gets a height of 10.0 and factors of 1.0, which leave whatever they multiply
    // unchanged. A field added to the list that needs a start value other than its default belongs
    // here too.
    ExcVisuFont() : m_textHeight(10.0), m_spacingFactor(1.0), m_widthScalingFactor(1.0) {}
};

class ExcVisuTexture : public IJsonObject {
public:
    // Only None is named, but the fixed 32-bit underlying type lets these four enums hold other
    // numbers as well: static_cast<EFilter>(2) keeps the 2. A switch over them therefore needs a
    // default branch.
    enum class EMethod : std::int32_t { None = 0 };
    enum class EWrapMode : std::int32_t { None = 0 };
    enum class EMappingMode : std::int32_t { None = 0 };
    enum class EFilter : std::int32_t { None = 0 };
    using WrapModes = std::array<EWrapMode, 2>;
    using Pair = std::array<double, 2>;
    using Triple = std::array<double, 3>;

private:
// The accessor name and the JSON key can differ: translations() goes with "translation", scales()
// with "scale" and filPath() with "filePath". The key is the name in the JSON form, so it has to
// stay when an accessor is renamed.
#define ZQK_FIELDS(F)                                                                                      \
    F(EMethod, m_method, method, setMethod, L"method")                                                     \
    F(WrapModes, m_wrapModes, wrapModes, setWrapModes, L"wrapModes")                                       \
    F(EMappingMode, m_mappingMode, mappingMode, setMappingMode, L"mappingMode")                            \
    F(EFilter, m_magnificationFilter, magnificationFilter, setMagnificationFilter, L"magnificationFilter") \
    F(EFilter, m_minificationFilter, minificationFilter, setMinificationFilter, L"minificationFilter")     \
    F(double, m_alpha, alpha, setAlpha, L"alpha")                                                          \
    F(std::wstring, m_filPath, filPath, setFilPath, L"filePath")                                           \
    F(std::wstring, m_nameUV, nameUV, setNameUV, L"nameUV")                                                \
    F(std::wstring, m_name, name, setName, L"name")                                                        \
    F(Pair, m_translations, translations, setTranslations, L"translation")                                 \
    F(Pair, m_scales, scales, setScales, L"scale")                                                         \
    F(Triple, m_rotations, rotations, setRotations, L"rotation")                                           \
    F(bool, m_swapUV, swapUV, setSwapUV, L"swapUV")                                                        \
    F(bool, m_useMaterial, useMaterial, setUseMaterial, L"useMaterial")
    ZQK_EXC_FIELDS(ExcVisuTexture, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // A new texture starts unscaled, with a factor of 1.0 on both axes, and with an alpha of 1.0.
    // A scale left at 0 would collapse the coordinates it multiplies to a single value.
    ExcVisuTexture() : m_alpha(1.0), m_scales{1.0, 1.0} {}
    // The indexed accessors go through at(), so a bad index throws std::out_of_range instead of
    // reaching into a neighbouring member. Valid here are 0 and 1.
    EWrapMode wrapMode(std::size_t i) const { return m_wrapModes.at(i); }
    void setWrapMode(std::size_t i, EWrapMode mode) { m_wrapModes.at(i) = mode; }
    double translation(std::size_t i) const { return m_translations.at(i); }
    void setTranslation(std::size_t i, double value) { m_translations.at(i) = value; }
    double scale(std::size_t i) const { return m_scales.at(i); }
    void setScale(std::size_t i, double value) { m_scales.at(i) = value; }
    // There are three rotations but two translations and two scales, so index 2 is valid here and
    // throws in translation() and scale(). A loop over all of them needs separate bounds.
    double rotation(std::size_t i) const { return m_rotations.at(i); }
    void setRotation(std::size_t i, double value) { m_rotations.at(i) = value; }
};

// Keeps at most one colour per kind but any number of textures per kind. The two kinds are
// separate enums with different numbering: 2 is Diffuse as a colour and AmbientCoefficient as a
// texture, so casting one to the other picks the wrong kind.
class ExcVisuMaterial : public IJsonObject {
public:
    // 1 ambient, 2 diffuse, 3 specular, 4 emissive, 5 transparency, 6 reflection.
    enum class EColorType : std::int32_t { Ambient = 1, Diffuse, Specular, Emissive, Transparency, Reflection };
    // 1..9: ambient colour and coefficient, diffuse colour and coefficient, specular colour and
    // coefficient, emissive colour and coefficient, normal.
    enum class ETextureType : std::int32_t {
        // The first value is the only one written out, and the rest count up from it. An
        // enumerator inserted before DiffuseColor would move DiffuseColor from 3 to 4 and Normal
        // from 9 to 10, so new kinds belong at the end.
        AmbientColor = 1,
        AmbientCoefficient,
        DiffuseColor,
        DiffuseCoefficient,
        SpecularColor,
        SpecularCoefficient,
        EmissiveColor,
        EmissiveCoefficient,
        Normal,
    };

    // Components are 16-bit unsigned, so they range from 0 to 65535 and a larger integer wraps on
    // conversion: 70000 arrives as 4464. The coefficient is a separate number and is not
    // multiplied into the components here.
    class Color : public IJsonObject {
#define ZQK_FIELDS(F)                                    \
    F(std::uint16_t, m_red, red, setRed, L"red")         \
    F(std::uint16_t, m_green, green, setGreen, L"green") \
    F(std::uint16_t, m_blue, blue, setBlue, L"blue")     \
    F(double, m_coefficient, coefficient, setCoefficient, L"coefficient")
        ZQK_EXC_FIELDS(Color, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
    };
    using ColorMap = std::map<EColorType, Color>;
    // Textures by kind; several of one kind stay, in the order they were added.
    using TextureMap = std::multimap<ETextureType, std::shared_ptr<ExcVisuTexture>>;
    using Triple = std::array<double, 3>;

private:
// Map and array types have to enter the rows as aliases such as ColorMap and Triple. Written out,
// std::map<EColorType, Color> would be split at its comma by the preprocessor, and the row would
// have six arguments instead of five.
#define ZQK_FIELDS(F)                                                  \
    F(std::wstring, m_name, name, setName, L"name")                    \
    F(ColorMap, m_colors, colors, setColors, L"colors")                \
    F(double, m_shininess, shininess, setShininess, L"shininess")      \
    F(Triple, m_bump, bump, setBumpValues, L"bump")                    \
    F(double, m_bumpFactor, bumpFactor, setBumpFactor, L"bumpFactor")  \
    F(ExcVector3d, m_normalMap, normalMap, setNormalMap, L"normalMap") \
    F(TextureMap, m_textures, textures, setTextures, L"textures")
    ZQK_EXC_FIELDS(ExcVisuMaterial, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // The entry of a colour kind, made when absent.
    Color& color(EColorType kind) { return m_colors[kind]; }
    // Asks without inserting. Calling color() merely to look would add a default entry, after
    // which this returns true for that kind. On a const material color() cannot be called at all,
    // while this can.
    bool hasColor(EColorType kind) const { return m_colors.count(kind) != 0; }
    // Replaces all three values at once and leaves m_bumpFactor as it is. The setter from the
    // field list is called setBumpValues and takes the whole array.
    void setBump(double a, double b, double c) { m_bump = {a, b, c}; }
    // Never replaces a texture. Adding A and then B as DiffuseColor (3) and then C as AmbientColor
    // (1) gives the order C, A, B, because the map sorts by kind first. To swap a texture, the old
    // entry must be removed from the map.
    void addTexture(ETextureType kind, std::shared_ptr<ExcVisuTexture> texture) {
        m_textures.emplace(kind, std::move(texture));
    }
};

class ExcVisuLineAttribute : public IJsonObject {
public:
    using ELineStyle = ExcVisuLineStyle;

private:
#define ZQK_FIELDS(F)                                                 \
    F(double, m_lineWeight, lineWeight, setLineWeight, L"lineWeight") \
    F(ELineStyle, m_lineStyle, lineStyle, setLineStyle, L"lineStyle")
    ZQK_EXC_FIELDS(ExcVisuLineAttribute, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Font, colour and line attribute are pointers, so each can be absent and must be tested for null
// before use. The hidden flag is a plain bool and has no such unset state.
class ExcVisuAttributes : public IJsonObject {
#define ZQK_FIELDS(F)                                                               \
    F(std::shared_ptr<ExcVisuFont>, m_font, font, setFont, L"font")                 \
    F(std::shared_ptr<ExcColor>, m_color, color, setColor, L"color")                \
    F(bool, m_hidden, isHidden, setHidden, L"hidden")                               \
    F(ExcList<ExcVisuMaterial>, m_materials, materials, setMaterials, L"materials") \
    F(std::shared_ptr<ExcVisuLineAttribute>, m_lineAttribute, lineAttribute, setLineAttribute, L"lineAttribute")
    ZQK_EXC_FIELDS(ExcVisuAttributes, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Appends behind the materials already present, so their order is the order of the calls.
    void addMaterial(std::shared_ptr<ExcVisuMaterial> material) { m_materials.push_back(std::move(material)); }
};

// The header shared by mesh, wire, point-set and PMI leaves.
class ExcVisuLeaf : public IJsonObject {
#define ZQK_FIELDS(F)                                                           \
    F(std::wstring, m_displayName, displayName, setDisplayName, L"displayName") \
    F(std::wstring, m_id, id, setId, L"id")                                     \
    F(std::wstring, m_mechanicalId, mechanicalId, setMechanicalId, L"mechanicalId")
    ZQK_EXC_FIELDS(ExcVisuLeaf, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// A leaf with a geometry type (mesh, wire, point set).
class ExcVisuGeometryLeaf : public ExcVisuLeaf {
public:
    using EGeometryType = EVisuGeometryType;

private:
#define ZQK_FIELDS(F) F(EGeometryType, m_geometryType, geometryType, setGeometryType, L"geometryType")
    // The second argument repeats the base class and has to change together with the base clause
    // above. PMI leaves derive from ExcVisuLeaf directly and therefore carry no geometry type.
    ZQK_EXC_FIELDS(ExcVisuGeometryLeaf, ExcVisuLeaf, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class ExcVisuFace : public IJsonObject {
public:
    // Defined ahead of the face's own field list because the face stores its polygons by value in
    // a vector. Copying a face thus copies its polygons too, and changing a copied polygon leaves
    // the face untouched.
    class Polygon : public IJsonObject {
    public:
        // 1, 2 and 3 as the engine numbers them; 0 unknown.
        enum class EType : std::int32_t { None = 0 };

    private:
#define ZQK_FIELDS(F)                        \
    F(EType, m_type, type, setType, L"type") \
    F(std::vector<std::int32_t>, m_indices, indices, setIndices, L"indices")
        ZQK_EXC_FIELDS(Polygon, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
    };

private:
// Vertices and normals are flat lists of floats, while the index lists sit in the polygons. They
// are separate fields that describe one surface, so code that replaces the vertices has to bring
// the normals and the polygon indices into line itself.
#define ZQK_FIELDS(F)                                                               \
    F(std::wstring, m_id, id, setId, L"id")                                         \
    F(std::wstring, m_mechanicalId, mechanicalId, setMechanicalId, L"mechanicalId") \
    F(std::vector<float>, m_vertices, vertices, setVertices, L"vertices")           \
    F(std::vector<float>, m_normals, normals, setNormals, L"normals")               \
    F(std::vector<Polygon>, m_polygons, polygons, setPolygons, L"polygons")         \
    F(ExcColor, m_color, color, setColor, L"color")
    ZQK_EXC_FIELDS(ExcVisuFace, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Serves meshes, wires and PMI alike, held by shared_ptr in each. If one edge object is added to
// two of them, a change made through one shows in the other.
class ExcVisuEdge : public IJsonObject {
public:
    // 1, 2 and 3 as the engine numbers them; 0 unknown.
    enum class ELineType : std::int32_t { None = 0 };

private:
#define ZQK_FIELDS(F)                                                                        \
    F(std::wstring, m_id, id, setId, L"id")                                                  \
    F(std::wstring, m_mechanicalId, mechanicalId, setMechanicalId, L"mechanicalId")          \
    F(std::vector<float>, m_points, points, setPoints, L"points")                            \
    F(ELineType, m_lineType, lineType, setLineType, L"lineType")                             \
    F(std::vector<std::int32_t>, m_lineIndices, lineIndices, setLineIndices, L"lineIndices") \
    F(ExcColor, m_color, color, setColor, L"color")
    ZQK_EXC_FIELDS(ExcVisuEdge, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Faces and edges are independent lists: adding a face creates no edges, so borders that should
// appear as edges have to be added through addEdge.
class ExcVisuMesh : public ExcVisuGeometryLeaf {
#define ZQK_FIELDS(F)                                           \
    F(ExcList<ExcVisuFace>, m_faces, faces, setFaces, L"faces") \
    F(ExcList<ExcVisuEdge>, m_edges, edges, setEdges, L"edges")
    ZQK_EXC_FIELDS(ExcVisuMesh, ExcVisuGeometryLeaf, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    void addFace(std::shared_ptr<ExcVisuFace> face) { m_faces.push_back(std::move(face)); }
    void addEdge(std::shared_ptr<ExcVisuEdge> edge) { m_edges.push_back(std::move(edge)); }
};

// Has edges but no faces. No constructor here sets the inherited geometry type, so choosing this
// class does not choose the type; whoever builds the wire sets it.
class ExcVisuWire : public ExcVisuGeometryLeaf {
#define ZQK_FIELDS(F) F(ExcList<ExcVisuEdge>, m_edges, edges, setEdges, L"edges")
    ZQK_EXC_FIELDS(ExcVisuWire, ExcVisuGeometryLeaf, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    void addEdge(std::shared_ptr<ExcVisuEdge> edge) { m_edges.push_back(std::move(edge)); }
};

class ExcVisuPoints : public IJsonObject {
public:
    using EMarkerStyle = EVisuMarkerStyle;

private:
// Despite its singular name, setPoint goes with the whole flat coordinate list, as the row's type
// shows. Marker style and colour are stored once and apply to the record as a whole, so points
// that differ in either need separate ExcVisuPoints records.
#define ZQK_FIELDS(F)                                                                            \
    F(std::vector<float>, m_points, points, setPoint, L"points")                                 \
    F(std::vector<std::int32_t>, m_pointIndices, pointIndices, setPointIndices, L"pointIndices") \
    F(EMarkerStyle, m_markerStyle, markerStyle, setMarkerStyle, L"markerStyle")                  \
    F(ExcColor, m_color, color, setColor, L"color")
    ZQK_EXC_FIELDS(ExcVisuPoints, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Here m_points is a list of ExcVisuPoints records, whereas inside such a record m_points is a
// list of floats. Reaching a coordinate therefore takes two steps: pick the record, then the
// float.
class ExcVisuPointSet : public ExcVisuGeometryLeaf {
#define ZQK_FIELDS(F) F(ExcList<ExcVisuPoints>, m_points, points, setPoints, L"points")
    ZQK_EXC_FIELDS(ExcVisuPointSet, ExcVisuGeometryLeaf, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    void addPoints(std::shared_ptr<ExcVisuPoints> points) { m_points.push_back(std::move(points)); }
};

// Font and colour are held by value, unlike in ExcVisuAttributes, so a text has both from the
// start and needs no null test. A new text brings the default font height of 10.0.
class ExcVisuText : public IJsonObject {
#define ZQK_FIELDS(F)                                                          \
    F(std::wstring, m_text, text, setText, L"text")                            \
    F(ExcVector3d, m_anchorPoint, anchorPoint, setAnchorPoint, L"anchorPoint") \
    F(ExcVector3d, m_direction, direction, setDirection, L"direction")         \
    F(ExcVector3d, m_normal, normal, setNormal, L"normal")                     \
    F(ExcVisuFont, m_font, font, setFont, L"font")                             \
    F(ExcColor, m_color, color, setColor, L"color")
    ZQK_EXC_FIELDS(ExcVisuText, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Draws an annotation from edges and texts, and names the elements it belongs to in a third list.
// The lists are filled independently, and an annotation may have edges without texts or the
// reverse.
class ExcVisuPMI : public ExcVisuLeaf {
#define ZQK_FIELDS(F)                                           \
    F(ExcList<ExcVisuEdge>, m_edges, edges, setEdges, L"edges") \
    F(ExcList<ExcVisuText>, m_texts, texts, setTexts, L"texts") \
    F(ExcEntityList, m_linkedElements, linkedElements, setLinkedElements, L"linkedElements")
    ZQK_EXC_FIELDS(ExcVisuPMI, ExcVisuLeaf, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    void addEdge(std::shared_ptr<ExcVisuEdge> edge) { m_edges.push_back(std::move(edge)); }
    void addText(std::shared_ptr<ExcVisuText> text) { m_texts.push_back(std::move(text)); }
    // Shares the entity instead of copying it, so the entity stays alive at least as long as this
    // list holds it.
    void addLinkedElement(std::shared_ptr<ExcEntity> entity) { m_linkedElements.push_back(std::move(entity)); }
};

// Either groups children or carries a payload. The leaf flag, the type and the four payload
// pointers are separate fields: storing a mesh does not by itself make the node a leaf, so the
// code that builds the node has to set them to match.
class ExcVisuNode : public IJsonObject {
public:
    using EType = ExcVisuNodeType;

private:
// The list may name ExcVisuNode inside its own definition because the children are held by
// shared_ptr, which accepts a type that is not yet complete. A child held by value would not
// compile.
#define ZQK_FIELDS(F)                                                                                             \
    F(bool, m_leaf, isLeaf, setLeaf, L"leaf")                                                                     \
    F(std::shared_ptr<ExcVisuAttributes>, m_attributes, attributes, setAttributes, L"attributes")                 \
    F(std::shared_ptr<ExcTransformation>, m_transformation, transformation, setTransformation, L"transformation") \
    F(EType, m_type, type, setType, L"type")                                                                      \
    F(std::wstring, m_groupName, groupName, setGroupName, L"groupName")                                           \
    F(ExcList<ExcVisuNode>, m_childNodes, childNodes, setChildNodes, L"childNodes")                               \
    F(std::shared_ptr<ExcVisuMesh>, m_mesh, mesh, setMesh, L"mesh")                                               \
    F(std::shared_ptr<ExcVisuWire>, m_wire, wire, setWire, L"wire")                                               \
    F(std::shared_ptr<ExcVisuPointSet>, m_pointSet, pointSet, setPointSet, L"pointSet")                           \
    F(std::shared_ptr<ExcVisuPMI>, m_pmi, pmi, setPMI, L"pmi")
    ZQK_EXC_FIELDS(ExcVisuNode, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Leaves the leaf flag alone, and the child gets no link back to its parent. A node may sit
    // under two parents as one shared object, but adding a node beneath itself makes an ownership
    // cycle that is never freed and a recursive walk that never ends.
    void addChildNode(std::shared_ptr<ExcVisuNode> node) { m_childNodes.push_back(std::move(node)); }
};

// The plane of the view is given by an origin and two directions, with no field for a normal; code
// that needs one has to derive it from directionU and directionV.
class ExcVisuView : public IJsonObject {
#define ZQK_FIELDS(F)                                                               \
    F(std::wstring, m_displayName, displayName, setDisplayName, L"displayName")     \
    F(std::wstring, m_id, id, setId, L"id")                                         \
    F(std::wstring, m_mechanicalId, mechanicalId, setMechanicalId, L"mechanicalId") \
    F(bool, m_hidden, isHidden, setHidden, L"hidden")                               \
    F(ExcVector3d, m_origin, origin, setOrigin, L"origin")                          \
    F(ExcVector3d, m_directionU, directionU, setDirectionU, L"directionU")          \
    F(ExcVector3d, m_directionV, directionV, setDirectionV, L"directionV")          \
    F(std::vector<std::wstring>, m_annotationIds, annotationIds, setAnnotationIds, L"annotationIds")
    ZQK_EXC_FIELDS(ExcVisuView, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Stores the id text alone. No annotation is looked up, so an id may be added before the
    // annotation it names.
    void addAnnotationId(std::wstring id) { m_annotationIds.push_back(std::move(id)); }
};

// Refers to other data in two ways: annotations and constructed geometry by id text, linked
// elements by shared pointer. The ids must be resolved by the reader, while the pointers lead
// straight to the entity.
class ExcVisuCapture : public IJsonObject {
#define ZQK_FIELDS(F)                                                                                \
    F(std::wstring, m_displayName, displayName, setDisplayName, L"displayName")                      \
    F(std::wstring, m_id, id, setId, L"id")                                                          \
    F(std::wstring, m_mechanicalId, mechanicalId, setMechanicalId, L"mechanicalId")                  \
    F(bool, m_hidden, isHidden, setHidden, L"hidden")                                                \
    F(bool, m_active, isActive, setActive, L"active")                                                \
    F(std::wstring, m_hiddenText, hiddenText, setHiddenText, L"hiddenText")                          \
    F(ExcClippingPlane, m_clippingPlane, clippingPlane, setClippingPlane, L"clippingPlane")          \
    F(ExcCamera, m_camera, camera, setCamera, L"camera")                                             \
    F(std::vector<std::wstring>, m_annotationIds, annotationIds, setAnnotationIds, L"annotationIds") \
    F(std::vector<std::wstring>, m_ftaConstructedGeometryIds, ftaConstructedGeometryIds,             \
      setFtaConstructedGeometryIdList, L"ftaConstructedGeometryIds")                                 \
    F(ExcEntityList, m_linkedElements, linkedElements, setLinkedElements, L"linkedElements")
    ZQK_EXC_FIELDS(ExcVisuCapture, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    void addAnnotationId(std::wstring id) { m_annotationIds.push_back(std::move(id)); }
    // Appends a single id in spite of the plural name. The whole list is replaced through
    // setFtaConstructedGeometryIdList.
    void addFtaConstructedGeometryIds(std::wstring id) { m_ftaConstructedGeometryIds.push_back(std::move(id)); }
    void addLinkedElement(std::shared_ptr<ExcEntity> entity) { m_linkedElements.push_back(std::move(entity)); }
};

// The length unit is stored once for the whole set, beside the nodes and not in them. Changing it
// converts no coordinates, so a subtree moved between two sets with different units has to be
// rescaled by the caller.
class ExcVisualizationData : public IJsonObject {
#define ZQK_FIELDS(F)                                                                               \
    F(ELengthUnitType, m_units, units, setUnits, L"units")                                          \
    F(ExcList<ExcVisuNode>, m_sceneRootNodes, sceneRootNodes, setSceneRootNodes, L"sceneRootNodes") \
    F(ExcList<ExcVisuView>, m_views, views, setViews, L"views")                                     \
    F(ExcList<ExcVisuCapture>, m_captures, captures, setCaptures, L"captures")
    ZQK_EXC_FIELDS(ExcVisualizationData, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Starts another independent tree. The scene may have several roots, so a walk has to visit
    // the full list and not just its first entry.
    void addSceneRootNode(std::shared_ptr<ExcVisuNode> node) { m_sceneRootNodes.push_back(std::move(node)); }
    void addView(std::shared_ptr<ExcVisuView> view) { m_views.push_back(std::move(view)); }
    void addCapture(std::shared_ptr<ExcVisuCapture> capture) { m_captures.push_back(std::move(capture)); }
};

// Ties one set of visualization data to a block by id, not by pointer. The data pointer may be
// null, which has to be tested before the scene is walked.
class ExcBlockVisualization : public IExchangeObject {
#define ZQK_FIELDS(F)                                                                                      \
    F(std::uint64_t, m_blockId, blockId, setBlockId, L"blockId")                                           \
    F(std::shared_ptr<ExcVisualizationData>, m_visualizationData, visualizationData, setVisualizationData, \
      L"visualizationData")
    ZQK_EXC_OBJECT_FIELDS(ExcBlockVisualization, true, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Has the same payload as ExcBlockVisualization but no block id, since it belongs to the root
// assembly and not to one block. Code that matches visualizations to blocks by id has to treat it
// separately.
class ExcRootAssemblyVisualization : public IExchangeObject {
#define ZQK_FIELDS(F)                                                                                      \
    F(std::shared_ptr<ExcVisualizationData>, m_visualizationData, visualizationData, setVisualizationData, \
      L"visualizationData")
    ZQK_EXC_OBJECT_FIELDS(ExcRootAssemblyVisualization, true, ZQK_FIELDS)
#undef ZQK_FIELDS
};

}  // namespace zqk
