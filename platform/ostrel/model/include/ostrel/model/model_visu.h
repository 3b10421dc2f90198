/*
 * Holds the visualization of a model as plain values and shows the fields of its structs, by name,
 * to a visitor. A static template in each struct passes one name and one field per call, so code
 * that reads, writes or compares the data can work from that list without knowing the struct.
 * VisuData is the root: its nodes own their children and leaves by value, and leaves own the
 * geometry, so copying it copies the whole tree. An empty optional stands for an answer that was
 * not given, which differs from a zero, a false or an empty list.
 */
#pragma once
// The visualization read-out of the model: the scene tree with its attributes and leaves
// (meshes, wires, point sets, PMI), views and captures. Floats are the engine's 32-bit ones.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/model/model_entity.h"

namespace ostrel::model {

struct VisuFont {
    std::string name;
    std::optional<float> textHeight;
    std::optional<std::int32_t> pitch;
    std::optional<float> spacingFactor;
    std::optional<float> widthScalingFactor;
    // S is deduced from the argument: a const VisuFont hands the visitor const fields to read, a
    // mutable one hands fields it can fill. A new field must be added to this list as well as to
    // the struct, or visitors pass over it without a compile error. The quoted names are what a
    // visitor sees, so renaming one changes the key even when the field stays.
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("textHeight", s.textHeight);
        v("pitch", s.pitch);
        v("spacingFactor", s.spacingFactor);
        v("widthScalingFactor", s.widthScalingFactor);
    }
};
struct VisuLineAttribute {
    std::optional<float> weight;
    std::optional<std::int32_t> style;  // QOBOstVisuLineStyle
    template <class S, class V>
    static void members(S& s, V& v) {
        v("weight", s.weight);
        v("style", s.style);
    }
};
// One texture; every getter of it is optional.
struct VisuTexture {
    std::optional<std::int32_t> method;
    std::optional<std::array<std::int32_t, 2>> wrapMode;
    std::optional<std::int32_t> mappingMode;
    std::optional<std::array<std::int32_t, 2>> filter;  // magnification, minification
    std::optional<float> alpha;
    std::optional<std::string> filePath;
    std::optional<std::string> uvName;
    std::optional<std::string> name;
    std::optional<Vec2f> translation;
    std::optional<Vec2f> scale;
    std::optional<Vec3f> rotation;
    // Three states: absent, false and true. A plain test of the optional tells whether an answer
    // exists, so swapUV holding false still tests as true; read the value with * or value_or.
    std::optional<bool> swapUV;
    std::optional<bool> useMaterial;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("method", s.method);
        v("wrapMode", s.wrapMode);
        v("mappingMode", s.mappingMode);
        v("filter", s.filter);
        v("alpha", s.alpha);
        v("filePath", s.filePath);
        v("uvName", s.uvName);
        v("name", s.name);
        v("translation", s.translation);
        v("scale", s.scale);
        v("rotation", s.rotation);
        v("swapUV", s.swapUV);
        v("useMaterial", s.useMaterial);
    }
};
// A material: colours as 16-bit channels, coefficients and maps as floats. Each texture
// list is one texture iterator getter; absent: the getter answers false, present but empty:
// it answers true with a count of 0.
struct VisuMaterial {
    using Textures = std::optional<std::vector<VisuTexture>>;
    std::string name;
    std::optional<Rgb16> ambientColor, diffuseColor, specularColor, emissiveColor, transparencyColor, reflectionColor;
    std::optional<float> ambientCoefficient, diffuseCoefficient, specularCoefficient, emissiveCoefficient,
        transparencyCoefficient, reflectionCoefficient;
    std::optional<float> shininess;
    std::optional<Vec3f> bump;
    std::optional<float> bumpCoefficient;
    std::optional<Vec3f> normalMap;
    // Nine lists: a colour and a coefficient list for ambient, diffuse, specular and emissive,
    // which makes eight, and one for normals. Transparency and reflection have values above but no
    // texture list.
    Textures ambientColorTextures, ambientCoefficientTextures, diffuseColorTextures, diffuseCoefficientTextures,
        specularColorTextures, specularCoefficientTextures, emissiveColorTextures, emissiveCoefficientTextures,
        normalTextures;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        // The order here pairs each colour with its coefficient and so differs from the order of
        // declaration; a visitor that works in call order follows this one.
        v("ambientColor", s.ambientColor);
        v("ambientCoefficient", s.ambientCoefficient);
        v("diffuseColor", s.diffuseColor);
        v("diffuseCoefficient", s.diffuseCoefficient);
        v("specularColor", s.specularColor);
        v("specularCoefficient", s.specularCoefficient);
        v("emissiveColor", s.emissiveColor);
        v("emissiveCoefficient", s.emissiveCoefficient);
        v("transparencyColor", s.transparencyColor);
        v("transparencyCoefficient", s.transparencyCoefficient);
        v("reflectionColor", s.reflectionColor);
        v("reflectionCoefficient", s.reflectionCoefficient);
        v("shininess", s.shininess);
        v("bump", s.bump);
        v("bumpCoefficient", s.bumpCoefficient);
        v("normalMap", s.normalMap);
        v("ambientColorTextures", s.ambientColorTextures);
        v("ambientCoefficientTextures", s.ambientCoefficientTextures);
        v("diffuseColorTextures", s.diffuseColorTextures);
        v("diffuseCoefficientTextures", s.diffuseCoefficientTextures);
        v("specularColorTextures", s.specularColorTextures);
        v("specularCoefficientTextures", s.specularCoefficientTextures);
        v("emissiveColorTextures", s.emissiveColorTextures);
        v("emissiveCoefficientTextures", s.emissiveCoefficientTextures);
        v("normalTextures", s.normalTextures);
    }
};
// Used for a node and, where answered, for a single face or edge. materials is a plain vector, so
// no materials and no answer look the same here, unlike the texture lists inside a material.
struct VisuAttributes {
    std::optional<Rgb16> rgb;
    // Kept apart from rgb, so a colour can come without an alpha and an alpha without a colour.
    // The range is that of 16 bits, 0 to 65535, not 0 to 255.
    std::optional<std::uint16_t> alpha;
    std::optional<bool> hidden;
    std::optional<VisuFont> font;
    std::vector<VisuMaterial> materials;
    std::optional<VisuLineAttribute> lineAttribute;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("rgb", s.rgb);
        v("alpha", s.alpha);
        v("hidden", s.hidden);
        v("font", s.font);
        v("materials", s.materials);
        v("lineAttribute", s.lineAttribute);
    }
};
// The names a writer gives a face, an edge or a points element; absent: never given. Listed
// among the element's own members, so they read as members of the element.
struct ElementNames {
    std::optional<std::string> displayName;
    std::optional<std::string> id;
    std::optional<std::string> mechanicalId;
    template <class S, class V>
    static void listed(S& s, V& v) {
        // Called by the owning element with its names field, so these keys land on the same level
        // as vertices or points, with no enclosing names key. They share that level with the
        // element's own keys; a further field called id in VisuFace, say, would give the visitor
        // the same key twice.
        v("displayName", s.displayName);
        v("id", s.id);
        v("mechanicalId", s.mechanicalId);
    }
};
struct VisuPolygon {
    std::optional<std::int32_t> type;  // absent: the engine does not write it
    std::vector<std::int32_t> indices;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("type", s.type);
        v("indices", s.indices);
    }
};
// One face with flat coordinate arrays: 4 vertices are 12 floats, so an array's size is divided by
// 3 to count its entries. polygonCount is an answer of its own and may differ from
// polygons.size(), so loops over the polygons go by the vector.
struct VisuFace {
    std::vector<float> vertices;  // 3 per vertex
    std::vector<float> normals;   // 3 per normal
    std::vector<VisuPolygon> polygons;
    // What the polygon iterator's GetCount answers; absent: the number of polygons.
    std::optional<std::int32_t> polygonCount;
    std::optional<VisuAttributes> attributes;  // what the node answers for this face
    ElementNames names;                        // what a writer was given; the read-out hands none out
    template <class S, class V>
    static void members(S& s, V& v) {
        v("vertices", s.vertices);
        v("normals", s.normals);
        v("polygons", s.polygons);
        v("polygonCount", s.polygonCount);
        v("attributes", s.attributes);
        ElementNames::listed(s.names, v);
    }
};
struct VisuEdge {
    std::vector<float> points;  // 3 per point
    std::int32_t lineType = 0;
    std::vector<std::int32_t> indices;
    std::optional<VisuAttributes> attributes;
    ElementNames names;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("points", s.points);
        v("lineType", s.lineType);
        v("indices", s.indices);
        v("attributes", s.attributes);
        ElementNames::listed(s.names, v);
    }
};
struct VisuPoints {
    std::vector<float> points;  // floats, not points
    std::vector<std::int32_t> indices;
    std::optional<std::int32_t> markerStyle;
    std::optional<Rgb16> rgb;
    std::optional<std::uint16_t> alpha;
    ElementNames names;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("points", s.points);
        v("indices", s.indices);
        v("markerStyle", s.markerStyle);
        v("rgb", s.rgb);
        v("alpha", s.alpha);
        ElementNames::listed(s.names, v);
    }
};
struct VisuText {
    std::string text;
    Vec3f anchor{0, 0, 0};
    // Direction and normal start with length 0, which is no direction at all; code that normalises
    // them has to check the length first or it divides by zero.
    Vec3f direction{0, 0, 0};
    Vec3f normal{0, 0, 0};
    std::optional<VisuFont> font;
    std::optional<Rgb16> rgb;
    std::optional<std::uint16_t> alpha;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("text", s.text);
        v("anchor", s.anchor);
        v("direction", s.direction);
        v("normal", s.normal);
        v("font", s.font);
        v("rgb", s.rgb);
        v("alpha", s.alpha);
    }
};
// A leaf's content: mesh (node type 5), wire (7), point set (9) or PMI (any other).
struct VisuLeaf {
    std::string displayName;
    std::optional<std::string> id;
    std::optional<std::string> mechanicalId;
    std::int32_t geometryType = 1;
    // Which lists count depends on the type of the owning VisuNode, which the leaf does not store.
    // Nothing in the struct forces the other lists to be empty, so code that fills a leaf keeps
    // both in step.
    std::vector<VisuFace> faces;               // mesh
    std::vector<VisuEdge> edges;               // mesh, wire, PMI
    std::vector<VisuPoints> pointSets;         // point set
    std::vector<VisuText> texts;               // PMI
    std::vector<EntityRef> linkedElements;     // PMI
    std::optional<std::vector<float>> points;  // the leaf's own, 3 per point: what a writer was given
    template <class S, class V>
    static void members(S& s, V& v) {
        v("displayName", s.displayName);
        v("id", s.id);
        v("mechanicalId", s.mechanicalId);
        v("geometryType", s.geometryType);
        v("faces", s.faces);
        v("edges", s.edges);
        v("pointSets", s.pointSets);
        v("texts", s.texts);
        v("linkedElements", s.linkedElements);
        v("points", s.points);
    }
};
struct NodeTransform {
    // Nine floats make a 3 by 3 matrix. Matrix and translation are independent, so a transform can
    // hold a shift alone, or exist with neither.
    std::optional<std::array<float, 9>> matrix;  // a null matrix pointer when absent
    std::optional<Vec3f> translation;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("matrix", s.matrix);
        v("translation", s.translation);
    }
};
// A tree by value: a node owns its subtree, so a node cannot be shared between two parents or form
// a cycle. The vector of the still incomplete VisuNode inside itself is allowed since C++17.
struct VisuNode {
    std::int32_t type = 1;
    std::string groupName;
    VisuAttributes attributes;
    std::optional<NodeTransform> transform;
    // Test this, not an empty children list, to find leaves: a group can have no children too.
    std::optional<VisuLeaf> leaf;  // present exactly for a leaf (IsLeaf)
    std::vector<VisuNode> children;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("type", s.type);
        v("groupName", s.groupName);
        v("attributes", s.attributes);
        v("transform", s.transform);
        v("leaf", s.leaf);
        v("children", s.children);
    }
};
struct VisuView {
    std::string displayName;
    std::optional<std::string> id;
    std::optional<std::string> mechanicalId;
    std::optional<bool> hidden;
    std::optional<ViewAxis> axis;
    std::vector<std::string> annotationIds;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("displayName", s.displayName);
        v("id", s.id);
        v("mechanicalId", s.mechanicalId);
        v("hidden", s.hidden);
        v("axis", s.axis);
        v("annotationIds", s.annotationIds);
    }
};
struct CameraOrientation {
    // The defaults look from (0,0,1) to the origin, a viewing direction of (0,0,-1), with y up. Up
    // must not be parallel to that direction; here their dot product is 0.
    Vec3f eye{0, 0, 1};
    Vec3f target{0, 0, 0};
    Vec3f up{0, 1, 0};
    template <class S, class V>
    static void members(S& s, V& v) {
        v("eye", s.eye);
        v("target", s.target);
        v("up", s.up);
    }
};
struct Camera {
    std::int32_t type = 1;  // 1 perspective, 2 orthographic
    // Both numbers are stored whatever the type is: the angle belongs to type 1, the zoom factor
    // to type 2, and the other keeps its default or last value.
    float perspectiveViewAngle = 45;
    float orthographicZoomFactor = 1;
    std::string name;
    std::optional<CameraOrientation> orientation;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("type", s.type);
        v("perspectiveViewAngle", s.perspectiveViewAngle);
        v("orthographicZoomFactor", s.orthographicZoomFactor);
        v("name", s.name);
        v("orientation", s.orientation);
    }
};
struct VisuCapture {
    std::string displayName;
    std::optional<std::string> id;
    std::optional<std::string> mechanicalId;
    std::optional<bool> hidden;
    std::optional<bool> active;
    std::string hiddenText;
    std::optional<ViewAxis> clippingPlane;
    std::optional<std::array<float, 4>> clippingCoefficients;
    Camera camera;
    std::vector<std::string> annotationIds;
    std::vector<std::string> ftaConstructedGeometryIds;
    std::vector<EntityRef> bodies;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("displayName", s.displayName);
        v("id", s.id);
        v("mechanicalId", s.mechanicalId);
        v("hidden", s.hidden);
        v("active", s.active);
        v("hiddenText", s.hiddenText);
        v("clippingPlane", s.clippingPlane);
        v("clippingCoefficients", s.clippingCoefficients);
        v("camera", s.camera);
        v("annotationIds", s.annotationIds);
        v("ftaConstructedGeometryIds", s.ftaConstructedGeometryIds);
        v("bodies", s.bodies);
    }
};
struct VisuData {
    std::int32_t units = 4;  // QOBOstLengthUnitType
    // A list of roots, so the scene may be empty or have several trees side by side.
    std::vector<VisuNode> scene;
    std::vector<VisuView> views;
    std::vector<VisuCapture> captures;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("units", s.units);
        v("scene", s.scene);
        v("views", s.views);
        v("captures", s.captures);
    }
};

}  // namespace ostrel::model
