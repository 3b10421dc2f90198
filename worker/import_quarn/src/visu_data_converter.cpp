/*
 * Turns the engine's visualization data into a tree of exchange records. convert() walks the scene
 * roots first and then, unless only PMI is wanted, the views and captures; nodes recurse into
 * their children, and a leaf's payload depends on the engine's type number and the requested type.
 * A caller makes an empty record, has a process overload fill it and then attaches it. Many engine
 * getters answer whether they have a value, and on false the record keeps its default. convert()
 * and every process overload begin with the interruption check, so an interruption abandons the
 * whole conversion.
 */
#include "import_quarn/visu_data_converter.h"

#include "import_quarn/entity_converter.h"
#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"
#include "ostrel/quarn/visu_attributes.h"
#include "ostrel/quarn/visu_camera.h"
#include "ostrel/quarn/visu_edge.h"
#include "ostrel/quarn/visu_face.h"
#include "ostrel/quarn/visu_font.h"
#include "ostrel/quarn/visu_line_attribute.h"
#include "ostrel/quarn/visu_material.h"
#include "ostrel/quarn/visu_mesh.h"
#include "ostrel/quarn/visu_pmi.h"
#include "ostrel/quarn/visu_point_set.h"
#include "ostrel/quarn/visu_points.h"
#include "ostrel/quarn/visu_polygon.h"
#include "ostrel/quarn/visu_text.h"
#include "ostrel/quarn/visu_texture.h"
#include "ostrel/quarn/visu_wire.h"
#include "zqk_api/log_line.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zqk::ostrel {
namespace {

constexpr const char* kTraceSource = "zqk_ost_import_visu_converter";

// The start of every step: the trace line, then the interruption check.
#define ZQK_VISU_STEP()                            \
    do {                                           \
        ZQK_TRACE(kTraceSource);                   \
        ::zqk::ostrel::quarn::checkInterruption(); \
    } while (false)

std::wstring wide(const QOBOstWString& text) { return text.ToWChar(); }

// Reads three floats, so the pointer must not be null and must have three elements behind it.
ExcVector3d vector(const float* v) { return ExcVector3d(v[0], v[1], v[2]); }

// The engine's number when it lies in first..last, else 0.
template <class E>
E keptOrZero(std::int32_t value, std::int32_t first, std::int32_t last) {
    // A number outside the range is replaced before the cast, so it never reaches the record: with
    // a range of 1 to 4, 3 stays 3 while 7 and -2 both become 0.
    return static_cast<E>(value >= first && value <= last ? value : 0);
}

// An engine count as a vector size; a negative one is the vector's length error.
std::size_t sizeFrom(std::int64_t count) {
    // Tested before the cast, because a negative count turned into an unsigned size would be
    // enormous: -1 would become the largest std::size_t.
    if (count < 0) throw std::length_error("vector: negative element count from the engine");
    return static_cast<std::size_t>(count);
}

// The elements at the engine's pointer in a vector of exactly that size, in one block.
template <class T>
std::vector<T> copied(const T* values, std::int64_t count) {
    // The count is of single values, so callers that hold coordinate triples multiply by three
    // first.
    const std::size_t size = sizeFrom(count);
    // Returns before the pointer is touched, so it may be null when the count is 0.
    if (size == 0) return {};
    return std::vector<T>(values, values + size);
}

// The colour rule: red, green and blue into channels 0 to 2, alpha into 3, the answers as
// the flags; values unchanged.
template <class Source>
void readColor(const Source& source, ExcColor& color) {
    // The engine writes straight into the record's channels; the two flags, not the channel
    // values, tell whether a colour or an alpha was reported.
    color.setHasRGB(source.GetRGBColor(color[0], color[1], color[2]));
    color.setHasAlpha(source.GetAlphaColor(color[3]));
}

// Texture filters: the exchange side swaps 5 and 6.
ExcVisuTexture::EFilter textureFilter(std::int32_t value) {
    // The swap comes before the range check, which lets only 1 to 4 through: 5 gives 6, 6 gives 5,
    // 3 stays 3 and 7 gives 0.
    if (value == 5) return static_cast<ExcVisuTexture::EFilter>(6);
    if (value == 6) return static_cast<ExcVisuTexture::EFilter>(5);
    return keptOrZero<ExcVisuTexture::EFilter>(value, 1, 4);
}

// The header every leaf shares: display name always, the ids when reported.
template <class Leaf, class Record>
void readLeafHeader(const Leaf& leaf, Record& record) {
    // The display name has no answer to test and is set in any case, while each id is set only if
    // its getter answers true.
    record.setDisplayName(wide(leaf.GetDisplayName()));
    QOBOstWString id;
    if (leaf.GetID(id)) record.setId(wide(id));
    QOBOstWString mechanicalId;
    if (leaf.GetMechanicalID(mechanicalId)) record.setMechanicalId(wide(mechanicalId));
}

template <class Leaf, class Record>
void readGeometryType(const Leaf& leaf, Record& record) {
    record.setGeometryType(toZqkVisuGeometryType(leaf.GetGeometryType()));
}

}  // namespace

std::shared_ptr<ExcVisualizationData> QOBOstVisuDataConverter::convert(const QOBOstVisuData& data,
                                                                       EVisualizationType type) {
    ZQK_VISU_STEP();
    auto record = std::make_shared<ExcVisualizationData>();
    record->setUnits(toZqkLengthUnitType(data.GetLengthUnit()));
    auto roots = data.GetSceneRootIterator();
    // The type is passed along because the nodes do the leaving out themselves, leaf by leaf.
    process(roots, type, record);
    // Views and captures are skipped for PMIOnly alone, so WithoutPMI still gets them, with their
    // annotation ids.
    if (type != EVisualizationType::PMIOnly) {
        auto views = data.GetViewIterator();
        process(views, record);
        auto captures = data.GetCaptureIterator();
        process(captures, record);
    }
    return record;
}

void QOBOstVisuDataConverter::process(QOBOstVisuChildIter& roots, EVisualizationType type,
                                      const std::shared_ptr<ExcVisualizationData>& record) {
    ZQK_VISU_STEP();
    // The iterator stands before its first element, so Next() must come before Current(). The
    // other loops here rely on the same order.
    while (roots.Next()) {
        auto node = std::make_shared<ExcVisuNode>();
        process(roots.Current(), type, node);
        // Attached only once it is filled, so an exception during a root's conversion leaves no
        // half-filled node in the record.
        record->addSceneRootNode(std::move(node));
    }
}

// Fills one node and, for a group, its whole subtree depth-first, handing the requested type down
// unchanged. The recursion goes as deep as the engine's tree. IsLeaf() decides between the two
// ways: a group gets children and no payload, a leaf at most one payload and no children.
void QOBOstVisuDataConverter::process(const QOBOstVisuNode& node, EVisualizationType type,
                                      const std::shared_ptr<ExcVisuNode>& record) {
    ZQK_VISU_STEP();
    record->setLeaf(node.IsLeaf());

    // Every node gets an attributes record, even when the engine reports none of the values in it.
    auto attributes = std::make_shared<ExcVisuAttributes>();
    process(node.GetAttributes(), attributes);
    record->setAttributes(std::move(attributes));

    const float* matrix = nullptr;
    const float* translation = nullptr;
    // The engine may report a transform with only one of its two parts. A pointer still null is
    // skipped, and that part of the new transformation keeps its default; without any transform
    // the node gets no transformation record.
    if (node.GetTransform(matrix, translation)) {
        auto transformation = std::make_shared<ExcTransformation>();
        // The matrix is nine floats, row after row: row 0 starts at element 0, row 1 at 3 and row
        // 2 at 6.
        if (matrix)
            for (std::size_t row = 0; row < 3; ++row) transformation->affine()[row] = vector(matrix + 3 * row);
        if (translation) transformation->translation() = vector(translation);
        record->setTransformation(std::move(transformation));
    }

    // The raw number is kept for the switch below, while the record gets the translated type.
    const auto engineType = static_cast<std::int32_t>(node.GetType());
    record->setType(toZqkVisuNodeType(node.GetType()));
    record->setGroupName(wide(node.GetGroupName()));

    // Reads back the flag stored at the start of this step, so setLeaf() has to stay above.
    if (!record->isLeaf()) {
        auto children = node.GetChildIterator();
        while (children.Next()) {
            auto child = std::make_shared<ExcVisuNode>();
            process(children.Current(), type, child);
            record->addChildNode(std::move(child));
        }
        return;
    }
    // The payload by the engine's own type value, left out as the type asks.
    const bool geometryWanted = type != EVisualizationType::PMIOnly;
    // With WithoutPMI, leaves of type 5, 7 and 9 get their payload and the others none; with
    // PMIOnly it is the other way round; any other requested type fills both. A leaf without
    // payload still stays in the tree with its attributes, transform and names.
    switch (engineType) {
        case 5:
            if (geometryWanted) {
                auto mesh = std::make_shared<ExcVisuMesh>();
                process(node, node.GetMesh(), mesh);
                record->setMesh(std::move(mesh));
            }
            break;
        case 7:
            if (geometryWanted) {
                auto wire = std::make_shared<ExcVisuWire>();
                process(node, node.GetWire(), wire);
                record->setWire(std::move(wire));
            }
            break;
        case 9:
            if (geometryWanted) {
                auto pointSet = std::make_shared<ExcVisuPointSet>();
                process(node.GetPointSet(), pointSet);
                record->setPointSet(std::move(pointSet));
            }
            break;
        // Every number other than 5, 7 and 9 is read as PMI, so a further geometry type would need
        // a case of its own above.
        default:
            if (type != EVisualizationType::WithoutPMI) {
                auto pmi = std::make_shared<ExcVisuPMI>();
                process(node, node.GetPMI(), pmi);
                record->setPMI(std::move(pmi));
            }
            break;
    }
}

void QOBOstVisuDataConverter::process(const QOBOstVisuAttributes& attributes,
                                      const std::shared_ptr<ExcVisuAttributes>& record) {
    ZQK_VISU_STEP();
    QOBOstVisuFont engineFont;
    if (attributes.GetFont(engineFont)) {
        auto font = std::make_shared<ExcVisuFont>();
        process(engineFont, font);
        record->setFont(std::move(font));
    }
    // Set whether or not a colour is reported; its two flags then say what is missing. Font and
    // line attribute, in contrast, are attached only when reported.
    auto color = std::make_shared<ExcColor>();
    readColor(attributes, *color);
    record->setColor(std::move(color));
    bool hidden = false;
    if (attributes.GetHidden(hidden)) record->setHidden(hidden);
    auto materials = attributes.GetMaterialIterator();
    while (materials.Next()) {
        auto material = std::make_shared<ExcVisuMaterial>();
        process(materials.Current(), material);
        record->addMaterial(std::move(material));
    }
    QOBOstVisuLineAttribute engineLine;
    if (attributes.GetLineAttribute(engineLine)) {
        auto line = std::make_shared<ExcVisuLineAttribute>();
        process(engineLine, line);
        record->setLineAttribute(std::move(line));
    }
}

void QOBOstVisuDataConverter::process(const QOBOstVisuFont& font, const std::shared_ptr<ExcVisuFont>& record) {
    ZQK_VISU_STEP();
    record->setName(wide(font.GetFontName()));
    float height = 0;
    if (font.GetTextHeight(height)) record->setTextHeight(height);
    std::int32_t pitch = 0;
    // Pitch 0 is treated like an unreported one and leaves the default. 1 becomes Fixed, and any
    // other number, such as 2, becomes Variable.
    if (font.GetPitch(pitch) && pitch != 0)
        record->setPitch(pitch == 1 ? ExcVisuFont::EPitch::Fixed : ExcVisuFont::EPitch::Variable);
    float spacing = 0;
    if (font.GetSpacingFactor(spacing)) record->setSpacingFactor(spacing);
    float widthScaling = 0;
    if (font.GetWidthScalingFactor(widthScaling)) record->setWidthScalingFactor(widthScaling);
}

// Reads colours and textures through two tables that pair an exchange kind with pointers to the
// engine's getters. A further kind therefore takes a new row, not new code, and a row must not mix
// the getters of two kinds.
void QOBOstVisuDataConverter::process(const QOBOstVisuMaterial& material,
                                      const std::shared_ptr<ExcVisuMaterial>& record) {
    ZQK_VISU_STEP();
    using Kind = ExcVisuMaterial::EColorType;
    record->setName(wide(material.GetName()));
    struct ColorGetters {
        Kind kind;
        bool (QOBOstVisuMaterial::*color)(std::uint16_t&, std::uint16_t&, std::uint16_t&) const;
        bool (QOBOstVisuMaterial::*coefficient)(float&) const;
    };
    static constexpr ColorGetters kColors[] = {
        {Kind::Ambient, &QOBOstVisuMaterial::GetAmbientColor, &QOBOstVisuMaterial::GetAmbientCoefficient},
        {Kind::Diffuse, &QOBOstVisuMaterial::GetDiffuseColor, &QOBOstVisuMaterial::GetDiffuseCoefficient},
        {Kind::Specular, &QOBOstVisuMaterial::GetSpecularColor, &QOBOstVisuMaterial::GetSpecularCoefficient},
        {Kind::Emissive, &QOBOstVisuMaterial::GetEmissiveColor, &QOBOstVisuMaterial::GetEmissiveCoefficient},
        {Kind::Transparency, &QOBOstVisuMaterial::GetTransparencyColor,
         &QOBOstVisuMaterial::GetTransparencyCoefficient},
        {Kind::Reflection, &QOBOstVisuMaterial::GetReflectionColor, &QOBOstVisuMaterial::GetReflectionCoefficient},
    };
    for (const auto& getters : kColors) {
        // Declared inside the loop so that each kind starts from 0 and not from the values of the
        // kind before. The channels stay 16-bit numbers and are not rescaled.
        std::uint16_t red = 0, green = 0, blue = 0;
        if ((material.*getters.color)(red, green, blue)) {
            auto& entry = record->color(getters.kind);
            entry.setRed(red);
            entry.setGreen(green);
            entry.setBlue(blue);
        }
        // Asked for apart from the colour: a kind for which only the coefficient is reported gets
        // just that, and its channels keep their defaults.
        float coefficient = 0;
        if ((material.*getters.coefficient)(coefficient)) record->color(getters.kind).setCoefficient(coefficient);
    }
    float shininess = 0;
    if (material.GetShininess(shininess)) record->setShininess(shininess);
    float bump[3] = {0, 0, 0};
    if (material.GetBump(bump[0], bump[1], bump[2])) record->setBump(bump[0], bump[1], bump[2]);
    float bumpFactor = 0;
    if (material.GetBumpCoefficient(bumpFactor)) record->setBumpFactor(bumpFactor);
    float normalMap[3] = {0, 0, 0};
    if (material.GetNormalMap(normalMap[0], normalMap[1], normalMap[2])) record->setNormalMap(vector(normalMap));

    using Texture = ExcVisuMaterial::ETextureType;
    struct TextureGetter {
        Texture kind;
        bool (QOBOstVisuMaterial::*iterator)(QOBOstVisuTextureIter&) const;
    };
    static constexpr TextureGetter kTextures[] = {
        {Texture::AmbientColor, &QOBOstVisuMaterial::GetAmbientColorTextureIterator},
        {Texture::AmbientCoefficient, &QOBOstVisuMaterial::GetAmbientCoefficientTextureIterator},
        {Texture::DiffuseColor, &QOBOstVisuMaterial::GetDiffuseColorTextureIterator},
        {Texture::DiffuseCoefficient, &QOBOstVisuMaterial::GetDiffuseCoefficientTextureIterator},
        {Texture::SpecularColor, &QOBOstVisuMaterial::GetSpecularColorTextureIterator},
        {Texture::SpecularCoefficient, &QOBOstVisuMaterial::GetSpecularCoefficientTextureIterator},
        {Texture::EmissiveColor, &QOBOstVisuMaterial::GetEmissiveColorTextureIterator},
        {Texture::EmissiveCoefficient, &QOBOstVisuMaterial::GetEmissiveCoefficientTextureIterator},
        {Texture::Normal, &QOBOstVisuMaterial::GetNormalTextureIterator},
    };
    for (const auto& getter : kTextures) {
        // A new iterator for each kind, so that no kind can see the textures of the one before.
        QOBOstVisuTextureIter textures;
        // Only the first texture of a kind: the iterator stands on it once handed out.
        if (!(material.*getter.iterator)(textures) || textures.GetCount() <= 0) continue;
        auto texture = std::make_shared<ExcVisuTexture>();
        process(textures.Current(), texture);
        record->addTexture(getter.kind, std::move(texture));
    }
}

void QOBOstVisuDataConverter::process(const QOBOstVisuTexture& texture, const std::shared_ptr<ExcVisuTexture>& record) {
    ZQK_VISU_STEP();
    std::int32_t method = 0;
    if (texture.GetTextureMethod(method)) record->setMethod(keptOrZero<ExcVisuTexture::EMethod>(method, 1, 4));
    std::int32_t wrap[2] = {0, 0};
    // Both wrap modes come from one call but are checked one by one: 2 and 9 are stored as 2 and
    // 0, and the bad second value does not spoil the first.
    if (texture.GetTextureWrapMode(wrap[0], wrap[1]))
        for (std::size_t i = 0; i < 2; ++i)
            record->setWrapMode(i, keptOrZero<ExcVisuTexture::EWrapMode>(wrap[i], 1, 5));
    std::int32_t mapping = 0;
    if (texture.GetTextureMappingMode(mapping))
        record->setMappingMode(keptOrZero<ExcVisuTexture::EMappingMode>(mapping, 1, 6));
    std::int32_t filter[2] = {0, 0};
    if (texture.GetTextureFilter(filter[0], filter[1])) {
        // The engine's first number is the magnification filter and the second the minification
        // filter. Both have the same type, so the compiler would not notice an exchange.
        record->setMagnificationFilter(textureFilter(filter[0]));
        record->setMinificationFilter(textureFilter(filter[1]));
    }
    float alpha = 0;
    if (texture.GetTextureAlpha(alpha)) record->setAlpha(alpha);
    // One string serves three getters. It is read only right after its own getter answered true,
    // so text left over from an earlier getter is not stored under the wrong name.
    QOBOstWString text;
    if (texture.GetTextureFilePath(text, false)) record->setFilPath(wide(text));
    if (texture.GetTextureUVName(text)) record->setNameUV(wide(text));
    if (texture.GetTextureName(text)) record->setName(wide(text));
    // Shared by translation and scale in the same way: each value is stored before the next getter
    // can overwrite the pair.
    float pair[2] = {0, 0};
    if (texture.GetTextureTranslation(pair[0], pair[1]))
        for (std::size_t i = 0; i < 2; ++i) record->setTranslation(i, pair[i]);
    if (texture.GetTextureScale(pair[0], pair[1]))
        for (std::size_t i = 0; i < 2; ++i) record->setScale(i, pair[i]);
    float rotation[3] = {0, 0, 0};
    if (texture.GetTextureRotation(rotation[0], rotation[1], rotation[2]))
        for (std::size_t i = 0; i < 3; ++i) record->setRotation(i, rotation[i]);
    bool flag = false;
    if (texture.GetTextureSwapUV(flag)) record->setSwapUV(flag);
    if (texture.GetTextureUseMaterial(flag)) record->setUseMaterial(flag);
}

void QOBOstVisuDataConverter::process(const QOBOstVisuLineAttribute& lineAttribute,
                                      const std::shared_ptr<ExcVisuLineAttribute>& record) {
    ZQK_VISU_STEP();
    float weight = 0;
    if (lineAttribute.GetLineWeight(weight)) record->setLineWeight(weight);
    QOBOstVisuLineStyle style{};
    if (lineAttribute.GetLineStyle(style)) record->setLineStyle(toZqkVisuLineStyle(style));
}

// The node travels along with the mesh because the colours of its faces and edges are looked up in
// the node's attributes, not in the mesh.
void QOBOstVisuDataConverter::process(const QOBOstVisuNode& node, const QOBOstVisuMesh& mesh,
                                      const std::shared_ptr<ExcVisuMesh>& record) {
    ZQK_VISU_STEP();
    readLeafHeader(mesh, *record);
    readGeometryType(mesh, *record);
    auto faces = mesh.GetFaceIterator();
    while (faces.Next()) {
        auto face = std::make_shared<ExcVisuFace>();
        process(node, faces.Current(), face);
        record->addFace(std::move(face));
    }
    auto edges = mesh.GetEdgeIterator();
    while (edges.Next()) {
        auto edge = std::make_shared<ExcVisuEdge>();
        process(node, edges.Current(), edge);
        record->addEdge(std::move(edge));
    }
}

void QOBOstVisuDataConverter::process(const QOBOstVisuNode& node, const QOBOstVisuFace& face,
                                      const std::shared_ptr<ExcVisuFace>& record) {
    ZQK_VISU_STEP();
    const float* vertices = nullptr;
    const std::int32_t vertexCount = face.GetVertices(vertices);
    // The engine counts points while the record holds single floats, hence the factor 3: 4
    // vertices give 12 values. The product is formed in 64 bits, since a count above 715827882
    // would overflow a 32-bit one.
    record->setVertices(copied(vertices, 3 * std::int64_t{vertexCount}));
    const float* normals = nullptr;
    const std::int32_t normalCount = face.GetNormals(normals);
    // Normals come with a count of their own; nothing here requires it to match the number of
    // vertices.
    record->setNormals(copied(normals, 3 * std::int64_t{normalCount}));

    // Sized once from the iterator's count; polygons yielded past it are not read.
    auto polygons = face.GetPolygonIterator();
    const std::int64_t count = polygons.GetCount();
    // If the iterator ends before its announced count, the remaining entries stay as constructed:
    // a count of 5 with only 3 polygons yielded leaves two default polygons at the end.
    std::vector<ExcVisuFace::Polygon> list(sizeFrom(count));
    // The size is tested before Next(), so the iterator is not moved on once the list is full.
    for (std::size_t i = 0; i < list.size() && polygons.Next(); ++i) {
        const auto polygon = polygons.Current();
        // Preset to 0, the same value keptOrZero gives for anything outside 1 to 3.
        std::int32_t type = 0;
        polygon.GetType(type);
        list[i].setType(keptOrZero<ExcVisuFace::Polygon::EType>(type, 1, 3));
        const std::int32_t* indices = nullptr;
        const std::int32_t indexCount = polygon.GetPolygonWithIndices(indices);
        // Indices are single numbers, so their count is used without the factor 3 of the
        // coordinates.
        list[i].setIndices(copied(indices, indexCount));
    }
    record->setPolygons(std::move(list));

    // The face's colour is asked of the node, so the node passed in has to be the one that holds
    // this mesh.
    readColor(node.GetFaceAttributes(face), record->color());
}

// Serves the edges of meshes, wires and PMI alike; in each case the node passed in supplies the
// edge's colour.
void QOBOstVisuDataConverter::process(const QOBOstVisuNode& node, const QOBOstVisuEdge& edge,
                                      const std::shared_ptr<ExcVisuEdge>& record) {
    ZQK_VISU_STEP();
    const float* points = nullptr;
    const std::int32_t pointCount = edge.GetPoints(points);
    record->setPoints(copied(points, 3 * std::int64_t{pointCount}));
    const std::int32_t* indices = nullptr;
    std::int32_t lineType = 0;
    // One call returns the index count and sets both the pointer and the line type, so it has to
    // run before either is stored.
    const std::int32_t indexCount = edge.GetLineIndices(indices, lineType);
    record->setLineType(keptOrZero<ExcVisuEdge::ELineType>(lineType, 1, 3));
    record->setLineIndices(copied(indices, indexCount));
    readColor(node.GetEdgeAttributes(edge), record->color());
}

// Works like the mesh overload without the faces, and passes the node on for the edge colours.
void QOBOstVisuDataConverter::process(const QOBOstVisuNode& node, const QOBOstVisuWire& wire,
                                      const std::shared_ptr<ExcVisuWire>& record) {
    ZQK_VISU_STEP();
    readLeafHeader(wire, *record);
    readGeometryType(wire, *record);
    auto edges = wire.GetEdgeIterator();
    while (edges.Next()) {
        auto edge = std::make_shared<ExcVisuEdge>();
        process(node, edges.Current(), edge);
        record->addEdge(std::move(edge));
    }
}

// Needs no node, unlike the mesh, wire and PMI overloads, because the points report their colour
// themselves.
void QOBOstVisuDataConverter::process(const QOBOstVisuPointSet& pointSet,
                                      const std::shared_ptr<ExcVisuPointSet>& record) {
    ZQK_VISU_STEP();
    readLeafHeader(pointSet, *record);
    readGeometryType(pointSet, *record);
    auto all = pointSet.GetPointsIterator();
    while (all.Next()) {
        auto points = std::make_shared<ExcVisuPoints>();
        process(all.Current(), points);
        record->addPoints(std::move(points));
    }
}

void QOBOstVisuDataConverter::process(const QOBOstVisuPoints& points, const std::shared_ptr<ExcVisuPoints>& record) {
    ZQK_VISU_STEP();
    const float* coordinates = nullptr;
    const std::int32_t count = points.GetPoints(coordinates);
    record->setPoint(copied(coordinates, count));
    const std::int32_t* indices = nullptr;
    const std::int32_t indexCount = points.GetPointIndices(indices);
    record->setPointIndices(copied(indices, indexCount));
    std::int32_t marker = 0;
    if (points.GetMarkerStyle(marker)) record->setMarkerStyle(static_cast<ExcVisuPoints::EMarkerStyle>(marker));
    readColor(points, record->color());
}

void QOBOstVisuDataConverter::process(const QOBOstVisuNode& node, const QOBOstVisuPMI& pmi,
                                      const std::shared_ptr<ExcVisuPMI>& record) {
    ZQK_VISU_STEP();
    // PMI gets the shared header but, unlike the geometry leaves, no geometry type.
    readLeafHeader(pmi, *record);
    auto edges = pmi.GetEdgeIterator();
    while (edges.Next()) {
        auto edge = std::make_shared<ExcVisuEdge>();
        process(node, edges.Current(), edge);
        record->addEdge(std::move(edge));
    }
    auto texts = pmi.GetTextIterator();
    while (texts.Next()) {
        auto text = std::make_shared<ExcVisuText>();
        process(texts.Current(), text);
        record->addText(std::move(text));
    }
    // Linked elements go through the same entity converter as the bodies of a capture, so both end
    // up as the same kind of record.
    auto linked = pmi.GetLinkedElementIterator();
    while (linked.Next()) record->addLinkedElement(m_entityConverter.convert(linked.Current()));
}

void QOBOstVisuDataConverter::process(const QOBOstVisuText& text, const std::shared_ptr<ExcVisuText>& record) {
    ZQK_VISU_STEP();
    // The call that returns the string also fills these three arrays, so it has to come before
    // they are read. They have no answer of their own to test and are preset to 0, which keeps the
    // stored vectors defined.
    float anchor[3] = {0, 0, 0}, direction[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    const QOBOstWString string = text.GetTextString(anchor, direction, normal);
    record->setText(wide(string));
    record->setAnchorPoint(vector(anchor));
    record->setDirection(vector(direction));
    record->setNormal(vector(normal));
    QOBOstVisuFont engineFont;
    if (text.GetFont(engineFont)) {
        auto font = std::make_shared<ExcVisuFont>();
        process(engineFont, font);
        // The text takes the font object itself, where the attributes take the shared pointer.
        record->setFont(*font);
    }
    readColor(text, record->color());
}

// Views are added in the engine's order, each one only after it is completely filled.
void QOBOstVisuDataConverter::process(QOBOstVisuViewIter& views, const std::shared_ptr<ExcVisualizationData>& record) {
    ZQK_VISU_STEP();
    while (views.Next()) {
        auto view = std::make_shared<ExcVisuView>();
        process(views.Current(), view);
        record->addView(std::move(view));
    }
}

void QOBOstVisuDataConverter::process(const QOBOstVisuView& view, const std::shared_ptr<ExcVisuView>& record) {
    ZQK_VISU_STEP();
    readLeafHeader(view, *record);
    bool hidden = false;
    if (view.GetHidden(hidden)) record->setHidden(hidden);
    // These arrays are not initialized and hold values only once GetViewAxis answers true, so they
    // must not be read outside the if.
    float origin[3], u[3], v[3];
    if (view.GetViewAxis(origin, u, v)) {
        record->setOrigin(vector(origin));
        record->setDirectionU(vector(u));
        record->setDirectionV(vector(v));
    }
    auto ids = view.GetAnnotationIDIterator();
    while (ids.Next()) record->addAnnotationId(wide(ids.Current()));
}

void QOBOstVisuDataConverter::process(QOBOstVisuCaptureIter& captures,
                                      const std::shared_ptr<ExcVisualizationData>& record) {
    ZQK_VISU_STEP();
    while (captures.Next()) {
        auto capture = std::make_shared<ExcVisuCapture>();
        process(captures.Current(), capture);
        record->addCapture(std::move(capture));
    }
}

// Gathers what a capture shows: its flags and hidden text, the clipping plane, the camera and
// three lists of related elements. Each list comes from an iterator of its own, so any of them may
// be empty without affecting the rest.
void QOBOstVisuDataConverter::process(const QOBOstVisuCapture& capture, const std::shared_ptr<ExcVisuCapture>& record) {
    ZQK_VISU_STEP();
    readLeafHeader(capture, *record);
    bool flag = false;
    if (capture.GetHidden(flag)) record->setHidden(flag);
    if (capture.GetActive(flag)) record->setActive(flag);
    record->setHiddenText(wide(capture.GetHiddenText()));

    // A reference into the record, so the setters below change the capture directly. The plane has
    // two forms, origin with two vectors and four coefficients, each with its own flag; a capture
    // may report one, both or neither.
    ExcClippingPlane& plane = record->clippingPlane();
    float origin[3], u[3], v[3];
    if (capture.GetClippingPlane(origin, u, v)) {
        plane.setHasPlane(true);
        plane.setOrigin(vector(origin));
        plane.setVectorU(vector(u));
        plane.setVectorV(vector(v));
    }
    float a = 0, b = 0, c = 0, d = 0;
    // The coefficients keep the engine's order: a goes to index 0, b to 1, c to 2 and d to 3.
    if (capture.GetClippingPlaneCoeffecients(a, b, c, d)) {
        plane.setHasCoefficients(true);
        plane.setCoefficient(0, a);
        plane.setCoefficient(1, b);
        plane.setCoefficient(2, c);
        plane.setCoefficient(3, d);
    }

    // Every capture gets a camera, whatever its type; the camera's own type field then tells
    // whether it is usable as perspective or orthographic.
    auto camera = std::make_shared<ExcCamera>();
    process(capture.GetCamera(), camera);
    record->setCamera(*camera);

    auto annotations = capture.GetAnnotationIDIterator();
    while (annotations.Next()) record->addAnnotationId(wide(annotations.Current()));
    auto geometry = capture.GetFTACGIDIterator();
    while (geometry.Next()) record->addFtaConstructedGeometryIds(wide(geometry.Current()));
    // Bodies do not stay plain text ids like the two lists above; the entity converter turns them
    // into linked elements.
    auto bodies = capture.GetBodyIDIterator();
    while (bodies.Next()) record->addLinkedElement(m_entityConverter.convert(bodies.Current()));
}

void QOBOstVisuDataConverter::process(const QOBOstVisuCamera& camera, const std::shared_ptr<ExcCamera>& record) {
    ZQK_VISU_STEP();
    // The type decides which figure is asked for: 1 reads the view angle, 2 the zoom factor, and
    // any other number reads neither and is stored as None.
    switch (camera.GetType()) {
        case 1:
            record->setType(ExcCamera::EType::Perspective);
            record->setPerspectiveViewAngle(camera.GetPerspectiveViewAngle());
            break;
        case 2:
            record->setType(ExcCamera::EType::Orthographic);
            record->setOrthographicZoomFactor(camera.GetOrthographicZoomFactor());
            break;
        default: record->setType(ExcCamera::EType::None); break;
    }
    // Name and orientation are read for every type, None included.
    record->setName(wide(camera.GetCameraName()));
    // Not initialized, so they are valid only after GetOrientation answers true; otherwise the
    // record keeps its default eye, target and up.
    float eye[3], target[3], up[3];
    if (camera.GetOrientation(eye, target, up)) {
        record->setEye(vector(eye));
        record->setTarget(vector(target));
        record->setUp(vector(up));
    }
}

}  // namespace zqk::ostrel
