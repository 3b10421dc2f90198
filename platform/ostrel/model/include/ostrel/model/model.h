#pragma once
// The typed model of one stand-in model file: what the engine reads out of a foreign CAD file.
// Each getter of the engine's read-out reads one member; an optional getter answers false
// exactly when its std::optional member is empty. Values are the engine's own: enum numbers
// as int32, 32-bit floats where the engine hands out floats, 16-bit colour channels, texts
// with their ISO 10303-21 escapes left in. README.md lists every member and its default.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/model/formats.h"
#include "ostrel/model/members.h"

namespace ostrel::model {

// The newest description; files of every version up to it read.
inline constexpr std::int32_t kModelVersion = 1;

using Vec3f = std::array<float, 3>;
using Vec3d = std::array<double, 3>;
using Rgb16 = std::array<std::uint16_t, 3>;
inline constexpr std::array<double, 9> kIdentity3d{1, 0, 0, 0, 1, 0, 0, 0, 1};

// What an engine entity (QOBOstEntity) refers to.
enum EntityKind : std::int32_t { BodyEntity = 0, FaceEntity = 1, EdgeEntity = 2, VertexEntity = 3, VisuElementEntity = 4, FeatureEntity = 5 };
struct EntityRef {
    std::int32_t kind = BodyEntity;
    std::vector<std::string> instancePath;  // persistent ids, outermost first
    std::optional<std::uint32_t> body;      // index into the part's bodies
    std::optional<std::uint32_t> element;   // face, edge or vertex index within that body
    std::optional<std::string> id;          // visualization element id or feature id
    template <class S, class V> static void members(S& s, V& v) {
        v("kind", s.kind, Bounds{0, 5});
        v("instancePath", s.instancePath);
        v("body", s.body);
        v("element", s.element);
        v("id", s.id);
    }
};

// ---- misc data --------------------------------------------------------------------------

struct Property {
    std::string name;
    std::int32_t type = 1;
    std::string value;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
        v("type", s.type);
        v("value", s.value);
    }
};
struct PropertyGroup {
    std::string name;
    std::vector<Property> properties;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
        v("properties", s.properties);
    }
};
struct BimProperty {
    std::string name;
    std::int32_t type = 1;
    std::string value;
    std::string unit;
    std::int32_t valueType = 0;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
        v("type", s.type);
        v("value", s.value);
        v("unit", s.unit);
        v("valueType", s.valueType);
    }
};
struct BimPropertyGroup {
    std::string name;
    std::vector<BimProperty> properties;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
        v("properties", s.properties);
    }
};
// Misc data of the product structure, a reference or an instance.
struct StructureMiscData {
    std::string configurationName;  // instances only
    std::vector<PropertyGroup> userProperties;
    std::vector<BimPropertyGroup> bimProperties;
    template <class S, class V> static void members(S& s, V& v) {
        v("configurationName", s.configurationName);
        v("userProperties", s.userProperties);
        v("bimProperties", s.bimProperties);
    }
};

struct WcsAxis {
    Vec3d origin{0, 0, 0};
    Vec3d x{1, 0, 0};
    Vec3d y{0, 1, 0};
    Vec3d z{0, 0, 1};
    template <class S, class V> static void members(S& s, V& v) {
        v("origin", s.origin);
        v("x", s.x);
        v("y", s.y);
        v("z", s.z);
    }
};
struct Wcs {
    std::optional<WcsAxis> axis;
    std::optional<std::array<std::uint32_t, 4>> color;  // R, G, B, A
    bool active = false;
    std::string id;
    std::string name;
    bool shown = false;
    std::int32_t layer = 0;
    template <class S, class V> static void members(S& s, V& v) {
        v("axis", s.axis);
        v("color", s.color);
        v("active", s.active);
        v("id", s.id);
        v("name", s.name);
        v("shown", s.shown);
        v("layer", s.layer);
    }
};
struct Layer {
    std::int32_t id = 0;
    std::optional<std::string> name;
    std::optional<Rgb16> rgb;
    std::optional<std::uint16_t> alpha;
    bool current = false;
    std::vector<EntityRef> entities;
    template <class S, class V> static void members(S& s, V& v) {
        v("id", s.id);
        v("name", s.name);
        v("rgb", s.rgb);
        v("alpha", s.alpha);
        v("current", s.current);
        v("entities", s.entities);
    }
};
struct LayerFilter {
    std::string name;
    std::int32_t type = 0;
    bool current = false;
    std::vector<std::int32_t> layerIds;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
        v("type", s.type);
        v("current", s.current);
        v("layerIds", s.layerIds);
    }
};
// The unit of a material value: the components of the unit and its text.
struct MaterialUnit {
    std::int32_t mass = 0;
    std::int32_t length = 0;
    std::int32_t time = 0;
    std::int32_t temperature = 0;
    std::string text;
    template <class S, class V> static void members(S& s, V& v) {
        v("mass", s.mass);
        v("length", s.length);
        v("time", s.time);
        v("temperature", s.temperature);
        v("text", s.text);
    }
};
struct MaterialValue {
    double value = 0;
    MaterialUnit unit;
    template <class S, class V> static void members(S& s, V& v) {
        v("value", s.value);
        v("unit", s.unit);
    }
};
struct Material {
    std::string name;
    bool partLevel = true;
    std::optional<MaterialValue> density;
    std::optional<MaterialValue> youngsModulus;
    std::optional<MaterialValue> yieldStrength;
    std::optional<MaterialValue> thermalExpansionCoefficient;
    std::optional<MaterialValue> thermalConductivity;
    std::optional<MaterialValue> specificHeat;
    std::optional<MaterialValue> shearModulus;
    std::optional<MaterialValue> poissonsRatio;
    std::vector<EntityRef> entities;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
        v("partLevel", s.partLevel);
        v("density", s.density);
        v("youngsModulus", s.youngsModulus);
        v("yieldStrength", s.yieldStrength);
        v("thermalExpansionCoefficient", s.thermalExpansionCoefficient);
        v("thermalConductivity", s.thermalConductivity);
        v("specificHeat", s.specificHeat);
        v("shearModulus", s.shearModulus);
        v("poissonsRatio", s.poissonsRatio);
        v("entities", s.entities);
    }
};
struct NoteParameters {
    std::string name;
    std::vector<Property> parameters;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
        v("parameters", s.parameters);
    }
};
struct Placement {
    std::array<double, 9> matrix = kIdentity3d;  // rows, outermost index first
    Vec3d translation{0, 0, 0};
    template <class S, class V> static void members(S& s, V& v) {
        v("matrix", s.matrix);
        v("translation", s.translation);
    }
};
struct Symmetry {
    std::int32_t transformMode = 0;
    std::optional<Placement> transform;
    std::optional<EntityRef> linkedElement;
    template <class S, class V> static void members(S& s, V& v) {
        v("transformMode", s.transformMode);
        v("transform", s.transform);
        v("linkedElement", s.linkedElement);
    }
};
struct DisplaySet {
    std::string name;
    bool active = false;
    std::vector<EntityRef> entities;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
        v("active", s.active);
        v("entities", s.entities);
    }
};
// Misc data of a part.
struct MiscData {
    std::vector<PropertyGroup> userProperties;
    std::vector<BimPropertyGroup> bimProperties;
    std::vector<PropertyGroup> groups;
    std::vector<Wcs> coordinateSystems;
    std::vector<Layer> layers;
    std::vector<LayerFilter> layerFilters;
    std::vector<Material> materials;
    std::vector<NoteParameters> noteParameters;
    std::vector<Symmetry> symmetries;
    std::vector<DisplaySet> displaySets;
    template <class S, class V> static void members(S& s, V& v) {
        v("userProperties", s.userProperties);
        v("bimProperties", s.bimProperties);
        v("groups", s.groups);
        v("coordinateSystems", s.coordinateSystems);
        v("layers", s.layers);
        v("layerFilters", s.layerFilters);
        v("materials", s.materials);
        v("noteParameters", s.noteParameters);
        v("symmetries", s.symmetries);
        v("displaySets", s.displaySets);
    }
};

// ---- visualization ----------------------------------------------------------------------

struct VisuFont {
    std::string name;
    std::optional<float> textHeight;
    std::optional<std::int32_t> pitch;
    std::optional<float> spacingFactor;
    std::optional<float> widthScalingFactor;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
        v("textHeight", s.textHeight);
        v("pitch", s.pitch);
        v("spacingFactor", s.spacingFactor);
        v("widthScalingFactor", s.widthScalingFactor);
    }
};
struct VisuLineAttribute {
    std::int32_t style = 1;
    std::optional<float> width;
    template <class S, class V> static void members(S& s, V& v) {
        v("style", s.style);
        v("width", s.width);
    }
};
struct VisuTexture {
    std::int32_t kind = 1;  // the texture getter, 1 ambient colour ... 9 normal
    std::int32_t method = 0;
    std::array<std::int32_t, 2> wrapMode{0, 0};
    std::int32_t mappingMode = 0;
    std::array<std::int32_t, 2> filter{0, 0};
    float alpha = 1;
    std::string filePath;
    std::string uvName;
    std::string name;
    std::array<float, 2> translation{0, 0};
    std::array<float, 2> scale{1, 1};
    Vec3f rotation{0, 0, 0};
    bool swapUV = false;
    bool useMaterial = false;
    template <class S, class V> static void members(S& s, V& v) {
        v("kind", s.kind, Bounds{1, 9});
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
struct VisuMaterial {
    using Rgba = std::array<float, 4>;
    std::string name;
    std::optional<Rgba> ambientColor, diffuseColor, specularColor, emissiveColor, transparencyColor,
        reflectionColor;
    std::optional<float> ambientCoefficient, diffuseCoefficient, specularCoefficient, emissiveCoefficient,
        transparencyCoefficient, reflectionCoefficient;
    std::vector<VisuTexture> textures;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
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
        v("textures", s.textures);
    }
};
struct VisuAttributes {
    std::optional<Rgb16> rgb;
    std::optional<std::uint16_t> alpha;
    std::optional<bool> hidden;
    std::optional<VisuFont> font;
    std::vector<VisuMaterial> materials;
    std::optional<VisuLineAttribute> lineAttribute;
    template <class S, class V> static void members(S& s, V& v) {
        v("rgb", s.rgb);
        v("alpha", s.alpha);
        v("hidden", s.hidden);
        v("font", s.font);
        v("materials", s.materials);
        v("lineAttribute", s.lineAttribute);
    }
};
struct VisuPolygon {
    std::int32_t type = 0;
    std::vector<std::int32_t> indices;
    template <class S, class V> static void members(S& s, V& v) {
        v("type", s.type);
        v("indices", s.indices);
    }
};
struct VisuFace {
    std::vector<float> vertices;  // 3 per vertex
    std::vector<float> normals;   // 3 per normal
    std::vector<VisuPolygon> polygons;
    std::optional<VisuAttributes> attributes;  // what the node answers for this face
    template <class S, class V> static void members(S& s, V& v) {
        v("vertices", s.vertices);
        v("normals", s.normals);
        v("polygons", s.polygons);
        v("attributes", s.attributes);
    }
};
struct VisuEdge {
    std::vector<float> points;  // 3 per point
    std::int32_t lineType = 0;
    std::vector<std::int32_t> indices;
    std::optional<VisuAttributes> attributes;
    template <class S, class V> static void members(S& s, V& v) {
        v("points", s.points);
        v("lineType", s.lineType);
        v("indices", s.indices);
        v("attributes", s.attributes);
    }
};
struct VisuPoints {
    std::vector<float> points;  // floats, not points
    std::vector<std::int32_t> indices;
    std::optional<Rgb16> rgb;
    std::optional<std::uint16_t> alpha;
    template <class S, class V> static void members(S& s, V& v) {
        v("points", s.points);
        v("indices", s.indices);
        v("rgb", s.rgb);
        v("alpha", s.alpha);
    }
};
struct VisuText {
    std::string text;
    Vec3f anchor{0, 0, 0};
    Vec3f direction{0, 0, 0};
    Vec3f normal{0, 0, 0};
    std::optional<VisuFont> font;
    std::optional<Rgb16> rgb;
    std::optional<std::uint16_t> alpha;
    template <class S, class V> static void members(S& s, V& v) {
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
    std::vector<VisuFace> faces;          // mesh
    std::vector<VisuEdge> edges;          // mesh, wire, PMI
    std::vector<VisuPoints> pointSets;    // point set
    std::vector<VisuText> texts;          // PMI
    std::vector<EntityRef> linkedElements;  // PMI
    template <class S, class V> static void members(S& s, V& v) {
        v("displayName", s.displayName);
        v("id", s.id);
        v("mechanicalId", s.mechanicalId);
        v("geometryType", s.geometryType);
        v("faces", s.faces);
        v("edges", s.edges);
        v("pointSets", s.pointSets);
        v("texts", s.texts);
        v("linkedElements", s.linkedElements);
    }
};
struct NodeTransform {
    std::optional<std::array<float, 9>> matrix;  // a null matrix pointer when absent
    std::optional<Vec3f> translation;
    template <class S, class V> static void members(S& s, V& v) {
        v("matrix", s.matrix);
        v("translation", s.translation);
    }
};
struct VisuNode {
    std::int32_t type = 1;
    std::string groupName;
    VisuAttributes attributes;
    std::optional<NodeTransform> transform;
    std::optional<VisuLeaf> leaf;  // present exactly for a leaf (IsLeaf)
    std::vector<VisuNode> children;
    template <class S, class V> static void members(S& s, V& v) {
        v("type", s.type);
        v("groupName", s.groupName);
        v("attributes", s.attributes);
        v("transform", s.transform);
        v("leaf", s.leaf);
        v("children", s.children);
    }
};
struct ViewAxis {
    Vec3f origin{0, 0, 0};
    Vec3f u{1, 0, 0};
    Vec3f v{0, 1, 0};
    template <class S, class V> static void members(S& s, V& v) {
        v("origin", s.origin);
        v("u", s.u);
        v("v", s.v);
    }
};
struct VisuView {
    std::string displayName;
    std::optional<std::string> id;
    std::optional<std::string> mechanicalId;
    std::optional<bool> hidden;
    std::optional<ViewAxis> axis;
    std::vector<std::string> annotationIds;
    template <class S, class V> static void members(S& s, V& v) {
        v("displayName", s.displayName);
        v("id", s.id);
        v("mechanicalId", s.mechanicalId);
        v("hidden", s.hidden);
        v("axis", s.axis);
        v("annotationIds", s.annotationIds);
    }
};
struct CameraOrientation {
    Vec3f eye{0, 0, 1};
    Vec3f target{0, 0, 0};
    Vec3f up{0, 1, 0};
    template <class S, class V> static void members(S& s, V& v) {
        v("eye", s.eye);
        v("target", s.target);
        v("up", s.up);
    }
};
struct Camera {
    std::int32_t type = 1;  // 1 perspective, 2 orthographic
    float perspectiveViewAngle = 45;
    float orthographicZoomFactor = 1;
    std::string name;
    std::optional<CameraOrientation> orientation;
    template <class S, class V> static void members(S& s, V& v) {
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
    template <class S, class V> static void members(S& s, V& v) {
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
    std::vector<VisuNode> scene;
    std::vector<VisuView> views;
    std::vector<VisuCapture> captures;
    template <class S, class V> static void members(S& s, V& v) {
        v("units", s.units);
        v("scene", s.scene);
        v("views", s.views);
        v("captures", s.captures);
    }
};

// ---- PMI and features -------------------------------------------------------------------

// One PMI annotation: its category (dimension, tolerance, datum, note, roughness ...) and the
// members every category shares.
struct PmiAnnotation {
    std::string id;
    std::string name;
    std::int32_t category = 0;
    std::int32_t type = 0;
    std::string text;
    std::optional<double> value;
    std::optional<std::int32_t> unit;
    std::vector<EntityRef> linkedElements;
    template <class S, class V> static void members(S& s, V& v) {
        v("id", s.id);
        v("name", s.name);
        v("category", s.category);
        v("type", s.type);
        v("text", s.text);
        v("value", s.value);
        v("unit", s.unit);
        v("linkedElements", s.linkedElements);
    }
};
struct PmiData {
    std::vector<PmiAnnotation> annotations;
    template <class S, class V> static void members(S& s, V& v) { v("annotations", s.annotations); }
};
// One manufacturing feature (a hole or thread of one of the engine's kinds).
struct Feature {
    std::string id;
    std::string name;
    std::int32_t kind = 0;  // 0 simple hole, 1 taper, 2 counterbore, 3 countersink,
                            // 4 counterdrill, 5 internal thread, 6 external thread, 7 unclassified
    std::optional<double> diameter;
    std::optional<double> depth;
    std::optional<double> angleDegrees;
    std::optional<std::int32_t> bottomType;
    std::vector<EntityRef> faces;
    template <class S, class V> static void members(S& s, V& v) {
        v("id", s.id);
        v("name", s.name);
        v("kind", s.kind, Bounds{0, 7});
        v("diameter", s.diameter);
        v("depth", s.depth);
        v("angleDegrees", s.angleDegrees);
        v("bottomType", s.bottomType);
        v("faces", s.faces);
    }
};

// ---- structure --------------------------------------------------------------------------

struct Instance {
    std::optional<std::string> guid;
    std::optional<std::string> persistentId;
    std::optional<std::string> persistentName;
    std::string name;
    std::uint32_t target = 0;  // the id of the reference it places
    std::array<double, 9> matrix = kIdentity3d;
    Vec3d translation{0, 0, 0};
    std::optional<Rgb16> rgb;
    std::optional<std::uint16_t> alpha;
    bool hidden = false;
    bool suppressed = false;
    std::optional<StructureMiscData> misc;
    static constexpr bool kRecordsOffset = true;
    template <class S, class V> static void members(S& s, V& v) {
        v("guid", s.guid);
        v("persistentId", s.persistentId);
        v("persistentName", s.persistentName);
        v("name", s.name);
        v("target", s.target);
        v("matrix", s.matrix);
        v("translation", s.translation);
        v("rgb", s.rgb);
        v("alpha", s.alpha);
        v("hidden", s.hidden);
        v("suppressed", s.suppressed);
        v("misc", s.misc);
    }
};
struct Reference {
    std::uint32_t id = 1;  // the engine's unique id, the block id of the import
    std::string name;
    std::string storageName;
    bool part = true;
    std::optional<std::int32_t> worldOrientation;
    std::optional<StructureMiscData> misc;
    std::optional<FileName> file;  // content in another model file of the same folder
    std::vector<Instance> instances;
    static constexpr bool kRecordsOffset = true;
    template <class S, class V> static void members(S& s, V& v) {
        v("id", s.id, Bounds{1, 0xFFFFFFFF});
        v("name", s.name);
        v("storageName", s.storageName);
        v("part", s.part);
        v("worldOrientation", s.worldOrientation);
        v("misc", s.misc);
        v("file", s.file);
        v("instances", s.instances);
    }
};
// A named configuration: the instances it hides or suppresses, each by its instance path.
struct Configuration {
    std::string name;
    std::vector<std::vector<std::string>> hides;
    std::vector<std::vector<std::string>> suppresses;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
        v("hides", s.hides);
        v("suppresses", s.suppresses);
    }
};
struct Structure {
    std::string productName;
    std::string productConfigurationName;
    std::optional<std::int32_t> worldOrientation;
    std::optional<StructureMiscData> misc;
    std::vector<Reference> references;
    std::vector<Instance> roots;
    std::vector<Configuration> configurations;
    std::vector<std::string> missingFiles;
    template <class S, class V> static void members(S& s, V& v) {
        v("productName", s.productName);
        v("productConfigurationName", s.productConfigurationName);
        v("worldOrientation", s.worldOrientation);
        v("misc", s.misc);
        v("references", s.references);
        v("roots", s.roots);
        v("configurations", s.configurations);
        v("missingFiles", s.missingFiles);
    }
};

// ---- parts ------------------------------------------------------------------------------

struct Body {
    KernelData kernel;  // bodies with their colours, named attributes and workplane marks
    template <class S, class V> static void members(S& s, V& v) { v("kernel", s.kernel); }
};
struct Part {
    std::uint32_t reference = 1;  // the id of the reference whose content this is
    std::vector<Body> bodies;
    std::optional<VisuData> visualization;
    std::optional<PmiData> pmi;
    std::vector<Feature> features;
    std::optional<MiscData> misc;
    std::vector<std::string> log;  // the engine's log lines for this part
    static constexpr bool kRecordsOffset = true;
    template <class S, class V> static void members(S& s, V& v) {
        v("reference", s.reference, Bounds{1, 0xFFFFFFFF});
        v("bodies", s.bodies);
        v("visualization", s.visualization);
        v("pmi", s.pmi);
        v("features", s.features);
        v("misc", s.misc);
        v("log", s.log);
    }
};

// ---- what a writer recorded ---------------------------------------------------------------

enum OptionType : std::int32_t { TextOption = 0, IntegerOption = 1, RealOption = 2, FlagOption = 3 };
struct TypedOption {
    std::string name;
    std::int32_t type = TextOption;
    std::string value;
    template <class S, class V> static void members(S& s, V& v) {
        v("name", s.name);
        v("type", s.type, Bounds{0, 3});
        v("value", s.value);
    }
};
struct OptionsObject {
    std::string className;
    std::vector<TypedOption> values;
    template <class S, class V> static void members(S& s, V& v) {
        v("className", s.className);
        v("values", s.values);
    }
};
struct WriterRecord {
    std::vector<TypedOption> legacyOptions;  // older API: the text options in order
    std::vector<OptionsObject> options;      // newer API: one object per options class
    std::int32_t units = 4;
    std::string saveVersion;
    template <class S, class V> static void members(S& s, V& v) {
        v("legacyOptions", s.legacyOptions);
        v("options", s.options);
        v("units", s.units);
        v("saveVersion", s.saveVersion);
    }
};

// ---- the script -------------------------------------------------------------------------

// What one engine call does while it runs.
struct ScriptCall {
    std::string call;  // "QOBOstTeskPartImporter::Import"
    std::optional<std::uint32_t> reference;
    std::vector<double> progress;  // fractions reported, in order
    std::uint32_t delayMs = 0;
    std::vector<std::string> log;
    std::vector<std::string> warnings;
    template <class S, class V> static void members(S& s, V& v) {
        v("call", s.call);
        v("reference", s.reference);
        v("progress", s.progress);
        v("delayMs", s.delayMs);
        v("log", s.log);
        v("warnings", s.warnings);
    }
};
struct LegacyResult {
    std::uint32_t code = 1;
    std::uint32_t criticity = 0x1000000;
    std::string message;
    template <class S, class V> static void members(S& s, V& v) {
        v("code", s.code, Bounds{1, 0xFFFFFFFF});
        v("criticity", s.criticity);
        v("message", s.message);
    }
};
// A failure at a named call or getter; with a reference, only for that reference; with nth,
// only its nth call (from 1).
struct ScriptFailure {
    std::string call;
    std::optional<std::uint32_t> reference;
    std::optional<std::uint32_t> nth;
    std::int32_t errorId = 1;
    std::string request;
    std::string advice;
    std::string diagnostic;
    std::optional<LegacyResult> legacyResult;
    template <class S, class V> static void members(S& s, V& v) {
        v("call", s.call);
        v("reference", s.reference);
        v("nth", s.nth, Bounds{1, 0xFFFFFFFF});
        v("errorId", s.errorId);
        v("request", s.request);
        v("advice", s.advice);
        v("diagnostic", s.diagnostic);
        v("legacyResult", s.legacyResult);
    }
};
// How many "not ready" answers the spooler gives before it hands out a reference.
struct SpoolerWait {
    std::uint32_t reference = 1;
    std::uint32_t notReady = 0;
    template <class S, class V> static void members(S& s, V& v) {
        v("reference", s.reference, Bounds{1, 0xFFFFFFFF});
        v("notReady", s.notReady);
    }
};
struct Spooler {
    bool canStart = true;
    std::vector<SpoolerWait> waits;
    template <class S, class V> static void members(S& s, V& v) {
        v("canStart", s.canStart);
        v("waits", s.waits);
    }
};
struct Script {
    std::vector<ScriptCall> calls;
    std::vector<ScriptFailure> failures;
    Spooler spooler;
    template <class S, class V> static void members(S& s, V& v) {
        v("calls", s.calls);
        v("failures", s.failures);
        v("spooler", s.spooler);
    }
};

// ---- the whole file -----------------------------------------------------------------------

struct LegacyDocument {
    std::string fileName;
    std::optional<std::string> activeConfiguration;
    template <class S, class V> static void members(S& s, V& v) {
        v("fileName", s.fileName);
        v("activeConfiguration", s.activeConfiguration);
    }
};

struct Model {
    // The signature line (every byte before the first line feed) and the format it names.
    // Not a JSON member: it is the head of the file.
    Signature signature;

    std::int32_t version = kModelVersion;
    std::int32_t units = 4;  // QOBOstLengthUnitType
    LegacyDocument document;
    Structure structure;
    std::vector<Part> parts;
    std::optional<VisuData> rootVisualization;  // absent: the file holds none
    std::optional<PmiData> rootPmi;
    std::optional<WriterRecord> written;
    std::optional<Script> script;
    template <class S, class V> static void members(S& s, V& v) {
        v("version", s.version, Bounds{1, kModelVersion});
        v("units", s.units);
        v("document", s.document);
        v("structure", s.structure);
        v("parts", s.parts);
        v("rootVisualization", s.rootVisualization);
        v("rootPmi", s.rootPmi);
        v("written", s.written);
        v("script", s.script);
    }
};

// A script standing alone in a file, for engines that write.
struct ScriptFile {
    std::int32_t version = kModelVersion;
    Script script;
    template <class S, class V> static void members(S& s, V& v) {
        v("version", s.version, Bounds{1, kModelVersion});
        v("script", s.script);
    }
};

}  // namespace ostrel::model
