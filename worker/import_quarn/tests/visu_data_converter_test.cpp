// The visualization converter on a generated part whose visualization each case shapes: the
// type's filter, transformations, fonts, materials and textures, faces, edges and points,
// views, captures and cameras, colours, and what an interruption or an engine error leaves.
#include "visu_part.h"

#include "core/frame/exceptions.h"
#include "mz_voy/testing/log_capture.h"
#include "ostrel/quarn/tesk_error.h"

#include <gmock/gmock.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zqk::ostrel::quarn {
namespace {

using ::testing::ElementsAre;
using testing::leafNode;
using testing::plainNode;
using testing::VisuPart;
namespace visu = ::ostrel::model;

using VisuDataConverter = VisuPart;

// Shapes the visualization of a generated part, converts it and compares the resulting exchange
// objects with what was put in. Many tests run a table of cases through one fixture, each case
// overwriting the scene or the captures of the one before. sceneOf places the given nodes under a
// single scene root, and convert or convertFirstNode then gives the converted tree or node.
// Enumerations are compared as integers through number, so the tables can name values that the
// target type does not know and the 0 they fall back to.
template <class E>
std::int32_t number(E value) {
    return static_cast<std::int32_t>(value);
}

// Which payloads the leaves of the generated part carry, by group name.
struct Payloads {
    // Gathering the flags in one value lets a case compare them all at once and show the whole
    // pattern when it fails.
    bool mesh, wire, pointSet, pmi, viewsAndCaptures;
    bool operator==(const Payloads&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Payloads; without it a failure would print raw bytes.
void PrintTo(const Payloads& p, std::ostream* out) {
    *out << "mesh " << p.mesh << " wire " << p.wire << " pointSet " << p.pointSet << " pmi " << p.pmi
         << " views and captures " << p.viewsAndCaptures;
}

TEST_F(VisuDataConverter, TheTypeKeepsTheWholeSceneTreeAndLeavesOutPayloadsViewsAndCaptures) {
    // Type 1 keeps only the PMI, type 2 keeps all but the PMI, and 3 keeps everything. 0 and 7
    // behave like 3, so a value outside 1 to 3 filters nothing.
    const struct {
        std::int32_t type;
        Payloads payloads;
    } cases[] = {
        {1, {false, false, false, true, false}}, {2, {true, true, true, false, true}},
        {3, {true, true, true, true, true}},     {0, {true, true, true, true, true}},
        {7, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto tree = convert(static_cast<EVisualizationType>(c.type));
        ASSERT_EQ(tree->sceneRootNodes().size(), 1u);
        const auto& leaves = tree->sceneRootNodes()[0]->childNodes();
        // mesh, wire, point set, PMI: every leaf node stays with its header.
        ASSERT_EQ(leaves.size(), 4u);
        for (const auto& leaf : leaves) {
            EXPECT_TRUE(leaf->isLeaf());
            EXPECT_TRUE(leaf->attributes());
            EXPECT_FALSE(leaf->groupName().empty());
        }
        // The node type does not depend on the filter: under type 1 the mesh leaf has lost its
        // mesh but still says 5.
        EXPECT_EQ(number(leaves[0]->type()), 5);
        // Payloads are looked up by position: 0 mesh, 1 wire, 2 point set, 3 PMI.
        const Payloads payloads{leaves[0]->mesh() != nullptr, leaves[1]->wire() != nullptr,
                                leaves[2]->pointSet() != nullptr, leaves[3]->pmi() != nullptr,
                                !tree->views().empty() && !tree->captures().empty()};
        EXPECT_EQ(payloads, c.payloads);
        // The last flag is also false when just one of the two lists is empty. Equal sizes rule
        // that out, so under type 1 both must be empty.
        EXPECT_EQ(tree->views().size(), tree->captures().size());
    }
}

TEST_F(VisuDataConverter, ALeafOfAnotherTypeIsReadAsPmiAndItsNodeTypeStillTranslates) {
    auto note = leafNode(12, "note");
    // The first vector is the anchor and the third the normal, as the checks below show; the
    // vector between them is not checked.
    note.leaf->texts.push_back({"text", {1, 2, 3}, {1, 0, 0}, {0, 0, 1}, std::nullopt, std::nullopt, std::nullopt});
    auto unknown = leafNode(61, "unknown");
    sceneOf({note, unknown});
    const auto tree = convert();
    const auto& leaves = tree->sceneRootNodes()[0]->childNodes();
    ASSERT_EQ(leaves.size(), 2u);
    ASSERT_TRUE(leaves[0]->pmi());
    EXPECT_FALSE(leaves[0]->mesh());
    EXPECT_EQ(number(leaves[0]->type()), 12);
    ASSERT_EQ(leaves[0]->pmi()->texts().size(), 1u);
    const ExcVisuText& text = *leaves[0]->pmi()->texts()[0];
    EXPECT_EQ(text.text(), L"text");
    EXPECT_EQ(text.anchorPoint(), ExcVector3d(1, 2, 3));
    EXPECT_EQ(text.normal(), ExcVector3d(0, 0, 1));
    EXPECT_EQ(text.font().textHeight(), 10.0);  // no font: the record's own
    // This leaf holds no texts at all, yet it still gets a PMI object. Its type 61 has no
    // counterpart and becomes 0, while 12 above is kept.
    ASSERT_TRUE(leaves[1]->pmi());
    EXPECT_EQ(number(leaves[1]->type()), 0);
}

TEST_F(VisuDataConverter, DataWithoutScenesViewsOrCapturesGivesTheUnitsAlone) {
    // 13 is a unit the target knows and passes through; 14 is not and becomes 0.
    for (const std::int32_t units : {13, 14}) {
        SCOPED_TRACE(units);
        visualization() = visu::VisuData{units, {}, {}, {}};
        const auto tree = convert();
        EXPECT_EQ(number(tree->units()), units == 13 ? 13 : 0);
        EXPECT_TRUE(tree->sceneRootNodes().empty());
        EXPECT_TRUE(tree->views().empty());
        EXPECT_TRUE(tree->captures().empty());
    }
}

TEST_F(VisuDataConverter, ATransformGivesWhatItsPointersHoldAndNoneWhenTheEngineHasNone) {
    // The floats fill the result three at a time: 0 1 0 goes to m[0] and -1 0 0 to m[1]. The
    // expected matrix leaves m[2] at its default, which has to equal the last three, 0 0 1.
    const std::array<float, 9> matrix{0, 1, 0, -1, 0, 0, 0, 0, 1};
    const struct {
        const char* name;
        // There are two levels of absence: the whole transform may be missing, or it may be there
        // with a missing matrix or translation.
        std::optional<visu::NodeTransform> transform;
        bool present;
        ExcMatrix3d affine;
        ExcVector3d translation;
    } cases[] = {
        {"matrix and translation", visu::NodeTransform{matrix, visu::Vec3f{1, 2, 3}}, true,
         [] {
             ExcMatrix3d m;
             m[0] = ExcVector3d(0, 1, 0);
             m[1] = ExcVector3d(-1, 0, 0);
             return m;
         }(),
         ExcVector3d(1, 2, 3)},
        {"null matrix", visu::NodeTransform{std::nullopt, visu::Vec3f{4, 5, 6}}, true, ExcMatrix3d(),
         ExcVector3d(4, 5, 6)},
        {"both null", visu::NodeTransform{std::nullopt, std::nullopt}, true, ExcMatrix3d(), ExcVector3d()},
        {"no transform", std::nullopt, false, ExcMatrix3d(), ExcVector3d()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = plainNode();
        node.transform = c.transform;
        sceneOf({node});
        const auto converted = convertFirstNode();
        // With both parts null the node still gets a transformation object holding default values;
        // only a missing transform gives a null pointer.
        ASSERT_EQ(converted->transformation() != nullptr, c.present);
        // Nothing is left to compare, and the lines below would dereference null.
        if (!c.present) continue;
        EXPECT_EQ(converted->transformation()->affine(), c.affine);
        EXPECT_EQ(converted->transformation()->translation(), c.translation);
    }
}

TEST_F(VisuDataConverter, FontPitchZeroStaysUnsetOneIsFixedAndAnyOtherIsVariable) {
    const struct {
        // An unreported pitch and a reported 0 end the same way, as 0, while 7 ends as 2 just like
        // 2 itself.
        std::optional<std::int32_t> pitch;
        std::int32_t expected;
    } cases[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {2, 2}, {7, 2}};
    for (const auto& c : cases) {
        // -1 in the trace stands for a pitch that is not reported.
        SCOPED_TRACE(c.pitch.value_or(-1));
        auto node = plainNode();
        node.attributes.font = visu::VisuFont{"Arial", 3.5f, c.pitch, std::nullopt, 0.5f};
        sceneOf({node});
        const auto attributes = convertFirstNode()->attributes();
        ASSERT_TRUE(attributes && attributes->font());
        const ExcVisuFont& font = *attributes->font();
        EXPECT_EQ(number(font.pitch()), c.expected);
        EXPECT_EQ(font.name(), L"Arial");
        // 3.5 and 0.5 have exact float representations, so the widened values can be compared for
        // equality.
        EXPECT_EQ(font.textHeight(), 3.5);
        EXPECT_EQ(font.spacingFactor(), 1.0);  // not reported: the record's default
        EXPECT_EQ(font.widthScalingFactor(), 0.5);
    }
}

TEST_F(VisuDataConverter, TextureModesAndFiltersKeepTheirRangesAndTheFiltersFiveAndSixTradePlaces) {
    const struct {
        // In the first case 5 and 6 come out as 6 and 5. The other cases show 1 and 4 kept, while
        // 7 and -1 fall back to 0.
        std::array<std::int32_t, 2> filter;
        std::array<std::int32_t, 2> expectedFilter;
        // The wrap mode has no swap: 5 stays 5, and 6 is already out of range and becomes 0, as
        // does -2.
        std::array<std::int32_t, 2> wrap;
        std::array<std::int32_t, 2> expectedWrap;
        // The upper limits differ: mapping keeps 6 and drops 7 to 0, method keeps 4 and drops 5 to
        // 0.
        std::int32_t mapping, expectedMapping, method, expectedMethod;
    } cases[] = {
        {{5, 6}, {6, 5}, {5, 6}, {5, 0}, 6, 6, 4, 4},
        {{7, 4}, {0, 4}, {1, 0}, {1, 0}, 7, 0, 5, 0},
        {{1, -1}, {1, 0}, {-2, 3}, {0, 3}, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter[0]);
        visu::VisuTexture texture;
        texture.filter = c.filter;
        texture.wrapMode = c.wrap;
        texture.mappingMode = c.mapping;
        texture.method = c.method;
        texture.alpha = 0.25f;
        texture.scale = visu::Vec2f{3, 4};
        auto node = plainNode();
        visu::VisuMaterial material;
        // The list that holds the texture decides its key in the converted material, here Normal.
        material.normalTextures = {texture};
        node.attributes.materials = {material};
        sceneOf({node});
        const auto attributes = convertFirstNode()->attributes();
        ASSERT_TRUE(attributes);
        ASSERT_EQ(attributes->materials().size(), 1u);
        const auto& textures = attributes->materials()[0]->textures();
        ASSERT_EQ(textures.size(), 1u);
        EXPECT_EQ(textures.begin()->first, ExcVisuMaterial::ETextureType::Normal);
        const ExcVisuTexture& converted = *textures.begin()->second;
        // Entry 0 of the engine's pair is the magnification filter and entry 1 the minification
        // filter; mixing them up would look much like the swap of 5 and 6.
        EXPECT_EQ(number(converted.magnificationFilter()), c.expectedFilter[0]);
        EXPECT_EQ(number(converted.minificationFilter()), c.expectedFilter[1]);
        EXPECT_EQ(number(converted.wrapMode(0)), c.expectedWrap[0]);
        EXPECT_EQ(number(converted.wrapMode(1)), c.expectedWrap[1]);
        EXPECT_EQ(number(converted.mappingMode()), c.expectedMapping);
        EXPECT_EQ(number(converted.method()), c.expectedMethod);
        EXPECT_EQ(converted.alpha(), 0.25);
        EXPECT_EQ(converted.scale(0), 3.0);
        EXPECT_EQ(converted.scale(1), 4.0);
        EXPECT_EQ(converted.translation(0), 0.0);  // not reported
        EXPECT_TRUE(converted.filPath().empty());
    }
}

TEST_F(VisuDataConverter, MaterialColoursAndTexturesGetAnEntryOnlyForWhatTheEngineReports) {
    visu::VisuTexture first, second;
    first.name = "first";
    second.name = "second";
    visu::VisuMaterial onlyCoefficient;
    onlyCoefficient.name = "paint";
    onlyCoefficient.diffuseCoefficient = 0.5f;
    // Three textures are reported for one kind, but the result has a single entry a kind, and the
    // first one wins.
    onlyCoefficient.diffuseColorTextures = {first, second, second};
    onlyCoefficient.emissiveCoefficientTextures.emplace();  // true, with a count of 0
    visu::VisuMaterial colourAndCoefficient;
    // Specular has both colour and coefficient, reflection only a colour; together with the
    // diffuse coefficient above, this covers the three ways an entry can come about.
    colourAndCoefficient.specularColor = visu::Rgb16{1, 2, 70};
    colourAndCoefficient.specularCoefficient = 0.25f;
    colourAndCoefficient.reflectionColor = visu::Rgb16{4, 5, 6};
    colourAndCoefficient.bump = visu::Vec3f{1, 2, 3};
    colourAndCoefficient.normalMap = visu::Vec3f{0, 0, 1};
    auto node = plainNode();
    node.attributes.materials = {onlyCoefficient, colourAndCoefficient};
    sceneOf({node});
    const auto attributes = convertFirstNode()->attributes();
    ASSERT_TRUE(attributes);
    ASSERT_EQ(attributes->materials().size(), 2u);

    const ExcVisuMaterial& paint = *attributes->materials()[0];
    EXPECT_EQ(paint.name(), L"paint");
    ASSERT_EQ(paint.colors().size(), 1u);
    // A coefficient alone is enough for an entry; its colour then stays 0 0 0.
    const auto& diffuse = paint.colors().at(ExcVisuMaterial::EColorType::Diffuse);
    EXPECT_EQ(diffuse.coefficient(), 0.5);
    EXPECT_EQ(diffuse.red() + diffuse.green() + diffuse.blue(), 0);
    // One entry proves two things: the further diffuse textures are dropped, and the emissive list
    // with a count of 0 adds nothing.
    ASSERT_EQ(paint.textures().size(), 1u);
    EXPECT_EQ(paint.textures().begin()->first, ExcVisuMaterial::ETextureType::DiffuseColor);
    EXPECT_EQ(paint.textures().begin()->second->name(), L"first");

    const ExcVisuMaterial& other = *attributes->materials()[1];
    // Kinds for which neither colour nor coefficient was reported must have no entry, not one
    // filled with zeros.
    ASSERT_EQ(other.colors().size(), 2u);
    const auto& specular = other.colors().at(ExcVisuMaterial::EColorType::Specular);
    EXPECT_EQ(specular.blue(), 70);
    EXPECT_EQ(specular.coefficient(), 0.25);
    // The reverse of the diffuse case: the colour alone makes the entry, and the missing
    // coefficient reads 0.
    EXPECT_EQ(other.colors().at(ExcVisuMaterial::EColorType::Reflection).coefficient(), 0.0);
    EXPECT_EQ(other.bump(), (ExcVisuMaterial::Triple{1, 2, 3}));
    EXPECT_EQ(other.normalMap(), ExcVector3d(0, 0, 1));
    EXPECT_EQ(other.shininess(), 0.0);
    EXPECT_TRUE(other.textures().empty());
}

TEST_F(VisuDataConverter, PointsCountFloatsWhileEdgesAndFacesCountTriples) {
    auto mesh = leafNode(5, "mesh");
    visu::VisuFace face;
    face.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    face.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    face.polygons = {{1, {0, 1, 2}}};
    mesh.leaf->faces = {face};
    visu::VisuEdge edge;
    // 18 floats are six triples. If that six were taken for a number of floats, only the first two
    // points would arrive; size 18 and the last value 17 show that the whole array was read.
    edge.points.resize(18);
    for (std::size_t i = 0; i < 18; ++i) edge.points[i] = static_cast<float>(i);
    edge.indices = {0, 1, 2, 3, 4, 5};
    // Line type 4 is not carried over: the converted edge is expected to say 0.
    edge.lineType = 4;
    mesh.leaf->edges = {edge};
    auto points = leafNode(9, "points");
    // Here six floats make two points, and the count is already in floats. Treated as a count of
    // triples it would ask for 18 floats, far past the end of the data.
    points.leaf->pointSets = {{{1, 2, 3, 4, 5, 6}, {0, 1}, 42, std::nullopt, std::nullopt, {}}};
    sceneOf({mesh, points});
    const auto tree = convert();
    const auto& leaves = tree->sceneRootNodes()[0]->childNodes();
    ASSERT_EQ(leaves.size(), 2u);
    ASSERT_TRUE(leaves[0]->mesh());
    ASSERT_EQ(leaves[0]->mesh()->faces().size(), 1u);
    EXPECT_EQ(leaves[0]->mesh()->faces()[0]->vertices().size(), 9u);
    ASSERT_EQ(leaves[0]->mesh()->edges().size(), 1u);
    const ExcVisuEdge& converted = *leaves[0]->mesh()->edges()[0];
    EXPECT_EQ(converted.points().size(), 18u);
    EXPECT_EQ(converted.points()[17], 17.0f);
    EXPECT_THAT(converted.lineIndices(), ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_EQ(number(converted.lineType()), 0);
    ASSERT_TRUE(leaves[1]->pointSet());
    ASSERT_EQ(leaves[1]->pointSet()->points().size(), 1u);
    const ExcVisuPoints& set = *leaves[1]->pointSet()->points()[0];
    EXPECT_THAT(set.points(), ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_THAT(set.pointIndices(), ElementsAre(0, 1));
    EXPECT_EQ(number(set.markerStyle()), 42);  // passes unchanged
}

TEST_F(VisuDataConverter, PolygonsHaveTheIteratorsCountOfEntriesAndOnlyTypesOneToThree) {
    const struct {
        const char* name;
        std::vector<visu::VisuPolygon> polygons;
        // When set, this is the count the iterator claims, whatever it really yields. The first
        // case leaves it unset and gets one entry for each of its five polygons.
        std::optional<std::int32_t> count;
        std::vector<std::int32_t> types;
        // Types 4 and unreported turn into 0 but keep their three indices. A claimed count of 3
        // with one polygon gives two blank entries after it, and a count of 1 with two polygons
        // drops the second.
        std::vector<std::size_t> indexCounts;
    } cases[] = {
        {"types 1 to 4 and unreported",
         {{1, {0, 1, 2}}, {2, {0}}, {3, {}}, {4, {1, 2, 0}}, {std::nullopt, {2, 1, 0}}},
         std::nullopt,
         {1, 2, 3, 0, 0},
         {3, 1, 0, 3, 3}},
        {"count above what is yielded", {{1, {0, 1, 2}}}, 3, {1, 0, 0}, {3, 0, 0}},
        {"count below what is yielded", {{2, {0, 1, 2}}, {3, {2, 1, 0}}}, 1, {2}, {3}},
        {"count 0", {{1, {0, 1, 2}}}, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = leafNode(5, "mesh");
        visu::VisuFace face;
        face.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        face.polygons = c.polygons;
        face.polygonCount = c.count;
        mesh.leaf->faces = {face};
        sceneOf({mesh});
        const auto converted = convertFirstNode();
        ASSERT_TRUE(converted->mesh());
        ASSERT_EQ(converted->mesh()->faces().size(), 1u);
        const auto& polygons = converted->mesh()->faces()[0]->polygons();
        std::vector<std::int32_t> types;
        std::vector<std::size_t> indexCounts;
        for (const auto& polygon : polygons) {
            types.push_back(number(polygon.type()));
            indexCounts.push_back(polygon.indices().size());
        }
        // Types and index counts are gathered first and compared as whole lists, so a failure
        // shows every entry of the face.
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(indexCounts, c.indexCounts);
    }
}

TEST_F(VisuDataConverter, CamerasOfTypeOneAndTwoKeepTheirValueAndAnyOtherKeepsNeither) {
    const struct {
        std::int32_t type;
        std::int32_t expected;
        // The engine data below carries both an angle of 30 and a zoom of 2 in every case. Type 1
        // keeps just the angle, type 2 just the zoom, and 3 and 0 keep neither.
        double angle, zoom;
    } cases[] = {{1, 1, 30, 0}, {2, 2, 0, 2}, {3, 0, 0, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        visu::VisuCapture capture;
        capture.camera.type = c.type;
        capture.camera.perspectiveViewAngle = 30;
        capture.camera.orthographicZoomFactor = 2;
        capture.camera.name = "cam";
        // Only the captures are replaced; the scene tree of the generated part stays and is
        // converted along with them.
        visualization().captures = {capture};
        const auto tree = convert();
        ASSERT_EQ(tree->captures().size(), 1u);
        const ExcCamera& camera = tree->captures()[0]->camera();
        EXPECT_EQ(number(camera.type()), c.expected);
        EXPECT_EQ(camera.perspectiveViewAngle(), c.angle);
        EXPECT_EQ(camera.orthographicZoomFactor(), c.zoom);
        EXPECT_EQ(camera.name(), L"cam");
        EXPECT_EQ(camera.eye(), ExcVector3d());  // no orientation reported
    }
}

TEST_F(VisuDataConverter, AClippingPlaneAndItsCoefficientsComeEachWithoutTheOther) {
    const struct {
        const char* name;
        std::optional<visu::ViewAxis> plane;
        // Coefficients are not derived from a plane, nor a plane from coefficients: each flag
        // follows its own input alone.
        std::optional<std::array<float, 4>> coefficients;
    } cases[] = {
        {"coefficients alone", std::nullopt, std::array<float, 4>{1, 2, 3, -4}},
        {"plane alone", visu::ViewAxis{{1, 2, 3}, {1, 0, 0}, {0, 1, 0}}, std::nullopt},
        {"neither", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        visu::VisuCapture capture;
        capture.clippingPlane = c.plane;
        capture.clippingCoefficients = c.coefficients;
        visualization().captures = {capture};
        const auto tree = convert();
        ASSERT_EQ(tree->captures().size(), 1u);
        const ExcClippingPlane& plane = tree->captures()[0]->clippingPlane();
        EXPECT_EQ(plane.hasPlane(), c.plane.has_value());
        EXPECT_EQ(plane.hasCoefficients(), c.coefficients.has_value());
        if (c.plane) {
            EXPECT_EQ(plane.origin(), ExcVector3d(1, 2, 3));
        }
        // Coefficients can be read even when none were reported and then give 0.0, so
        // hasCoefficients is what tells a real zero from a missing value.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(plane.coefficient(i), c.coefficients ? (*c.coefficients)[i] : 0.0);
    }
}

TEST_F(VisuDataConverter, EveryAttributesFaceAndEdgeCarriesAColourWhoseFlagsTellWhatTheEngineReported) {
    auto mesh = leafNode(5, "mesh");
    // The node keeps its attributes but reports neither colour nor alpha, so the converted colour
    // object must exist with both flags off.
    mesh.attributes.rgb.reset();
    mesh.attributes.alpha.reset();
    // The first face has no attributes at all, the second has them with colour and alpha. Both
    // must come out with a colour.
    visu::VisuFace bare, coloured;
    bare.vertices = coloured.vertices = {0, 0, 0};
    coloured.attributes.emplace();
    coloured.attributes->rgb = visu::Rgb16{65535, 2, 3};
    coloured.attributes->alpha = 9;
    mesh.leaf->faces = {bare, coloured};
    sceneOf({mesh});
    const auto converted = convertFirstNode();
    ASSERT_TRUE(converted->attributes());
    ASSERT_TRUE(converted->attributes()->color());
    EXPECT_FALSE(converted->attributes()->color()->hasRGB());
    EXPECT_FALSE(converted->attributes()->color()->hasAlpha());
    ASSERT_TRUE(converted->mesh());
    ASSERT_EQ(converted->mesh()->faces().size(), 2u);
    const ExcColor& none = converted->mesh()->faces()[0]->color();
    EXPECT_FALSE(none.hasRGB());
    EXPECT_FALSE(none.hasAlpha());
    const ExcColor& face = converted->mesh()->faces()[1]->color();
    EXPECT_TRUE(face.hasRGB());
    EXPECT_TRUE(face.hasAlpha());
    // The channel keeps its full 16-bit range; 65535 is not scaled down to 8 bits. Index 3 below
    // is the alpha.
    EXPECT_EQ(face[0], 65535);
    EXPECT_EQ(face[3], 9);
}

TEST_F(VisuDataConverter, ViewsAndCapturesCarryTheirHeaderIdsAndLinkedBodies) {
    // Nothing is shaped here: the expected names and ids are those of the generated part itself.
    const auto tree = convert();
    ASSERT_EQ(tree->views().size(), 1u);
    const ExcVisuView& view = *tree->views()[0];
    EXPECT_EQ(view.displayName(), L"View-0");
    EXPECT_EQ(view.id(), L"view-0");
    EXPECT_EQ(view.mechanicalId(), L"mech-view-0");
    EXPECT_EQ(view.directionU(), ExcVector3d(1, 0, 0));
    EXPECT_THAT(view.annotationIds(), ElementsAre(L"pmi-0"));
    ASSERT_EQ(tree->captures().size(), 1u);
    const ExcVisuCapture& capture = *tree->captures()[0];
    EXPECT_EQ(capture.displayName(), L"Capture-0");
    EXPECT_TRUE(capture.isActive());
    EXPECT_EQ(capture.hiddenText(), L"hidden");
    EXPECT_THAT(capture.ftaConstructedGeometryIds(), ElementsAre(L"fta-0"));
    ASSERT_EQ(capture.linkedElements().size(), 1u);
    // The link must hold an object; a null entry would pass the size check above.
    EXPECT_TRUE(capture.linkedElements()[0]);
}

// A chain of plain nodes `depth` deep ending in the given leaf.
visu::VisuNode chain(std::size_t depth, visu::VisuNode leaf) {
    visu::VisuNode node = std::move(leaf);
    // Builds from the leaf upwards, so the last round makes the outermost node: a depth of 40 has
    // level-39 on top and level-0 just above the leaf. Moving keeps each round from copying the
    // whole subtree.
    for (std::size_t i = 0; i < depth; ++i) {
        visu::VisuNode parent = plainNode(1, "level-" + std::to_string(i));
        parent.children.push_back(std::move(node));
        node = std::move(parent);
    }
    return node;
}

TEST_F(VisuDataConverter, ATreeIsFollowedToTheDepthTheModelAllows) {
    sceneOf({chain(40, leafNode(5, "deep"))});
    const auto tree = convert();
    std::shared_ptr<ExcVisuNode> node = tree->sceneRootNodes()[0];
    std::size_t depth = 0;
    while (!node->childNodes().empty()) {
        node = node->childNodes()[0];
        ++depth;
    }
    // One step leads from the scene root to the top of the chain and 40 more down to the leaf.
    EXPECT_EQ(depth, 41u);
    EXPECT_TRUE(node->mesh());
}

TEST_F(VisuDataConverter, AnInterruptionOrAnEngineErrorInADeepSubtreeReachesTheCallerWithNoTree) {
    // Type 20 is not a mesh, wire or point set, so the leaf is read as PMI and the getter that
    // fails below is reached at the very bottom.
    sceneOf({chain(30, leafNode(20, "deep"))});
    const QOBOstVisuData& data = importVisualization();
    {
        // The capture lives only in this block, so the log count covers the interrupted conversion
        // and not the engine error after it.
        mz_voy::testing::LogCapture log;
        task.application.requestStop();
        EXPECT_THROW(QOBOstVisuDataConverter(importer.entities()).convert(data, EVisualizationType::Everything),
                     mp::InterruptedException);
        // Without this the second conversion would end with the interruption again and never reach
        // the failing getter.
        task.application.clearStop();
        // Logged once, not once for each level the exception passes.
        EXPECT_EQ(log.count(2, "Application interrupted"), 1u);
    }
    // The engine fails the PMI leaf's getter at the bottom of the tree.
    ::ostrel::testing::failCall("QOBOstVisuNode::GetPMI");
    // Declared outside the macro so it can be checked after the throw: the assignment never takes
    // place and it stays null.
    std::shared_ptr<ExcVisualizationData> tree;
    EXPECT_THROW(tree = QOBOstVisuDataConverter(importer.entities()).convert(data, EVisualizationType::Everything),
                 QOBOstTeskError);
    EXPECT_FALSE(tree);
    // The failed getter is not tried a second time while the error travels up.
    EXPECT_EQ(::ostrel::testing::callCount("QOBOstVisuNode::GetPMI"), 1u);
}

}  // namespace
}  // namespace zqk::ostrel::quarn
