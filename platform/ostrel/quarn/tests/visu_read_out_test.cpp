// The visualization read-out of the part and root-assembly visualization results, against a
// small hand-made model whose members each show one of the read-out's rules.
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/instance_entity.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/tesk_entity.h"
#include "ostrel/quarn/visu_data.h"
#include "ostrel/quarn/visu_entity.h"
#include "ostrel/quarn/visu_import_result.h"
#include "ostrel/quarn/visu_ps_import_result.h"
#include "ostrel/quarn/visualization_importer.h"
#include "ostrel/quarn/visualization_product_structure_importer.h"
#include "quarn_test_support.h"

#include <gmock/gmock.h>

#include <array>
#include <optional>

namespace {

using namespace quarn_test;
namespace om = ostrel::model;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Counts the successful Next calls, which suits iterators that start before their first element. A
// texture iterator already stands on its first one, so three textures would count as 2; use
// GetCount there.
template <class Iterator>
std::size_t countOf(Iterator iterator) {
    std::size_t count = 0;
    while (iterator.Next()) ++count;
    return count;
}

// The i-th element an iterator yields (0-based); an empty handle past the end.
template <class Iterator>
auto nth(Iterator iterator, std::size_t index) {
    // Runs index + 1 times because the first Next only reaches element 0: index 1 needs two calls.
    for (std::size_t i = 0; i <= index; ++i)
        if (!iterator.Next()) return decltype(iterator.Current())();
    return iterator.Current();
}

// Turns a null pointer into an empty vector, so expected values can write null as {}. The count is
// in floats, so callers holding a number of points multiply by 3 first.
std::vector<float> floats(const float* values, std::int32_t count) {
    return values ? std::vector<float>(values, values + count) : std::vector<float>();
}
std::vector<std::int32_t> ints(const std::int32_t* values, std::int32_t count) {
    return values ? std::vector<std::int32_t>(values, values + count) : std::vector<std::int32_t>();
}
std::vector<std::string> texts(QOBOstWStringIterator iterator) {
    std::vector<std::string> out;
    while (iterator.Next()) out.push_back(narrow(iterator.Current()));
    return out;
}

// Uses one name for both the node's group name and the leaf's display name, so a test can
// recognise the leaf through either getter. Id, mechanical id and geometry type stay unset unless
// the caller adds them.
om::VisuNode leaf(std::int32_t type, const std::string& name) {
    om::VisuNode node;
    node.type = type;
    node.groupName = name;
    node.leaf.emplace();
    node.leaf->displayName = name;
    return node;
}

// Sets the name alone, which is enough to check the order of a texture list.
om::VisuTexture namedTexture(const std::string& name) {
    om::VisuTexture texture;
    texture.name = name;
    return texture;
}

// The part's tree: a root (attributes of every kind, a transform with a null matrix) over a
// mesh, a wire, a point set and a PMI leaf of type 12; one view, one capture without a plane.
om::VisuData partVisualization() {
    om::VisuData v;
    // Differs from the 3 used for the root visualization, so a test can tell which of the two a
    // data handle holds.
    v.units = 7;
    om::VisuNode root;
    root.type = 1;
    root.groupName = "root";
    // Translation without matrix; the mesh below has the opposite, and the wire has no transform,
    // which covers the combinations the transform test needs.
    root.transform = om::NodeTransform{std::nullopt, om::Vec3f{1, 2, 3}};
    om::VisuAttributes& a = root.attributes;
    a.rgb = om::Rgb16{1, 2, 3};
    a.alpha = 4;
    // Present but false, which the getter must tell apart from absent: it answers true and writes
    // false.
    a.hidden = false;
    // Only the spacing factor is left out, so one font shows both given and missing members.
    a.font = om::VisuFont{"Arial", 3.5f, 7, std::nullopt, 0.75f};
    // The weight is missing and the style is given, so the two getters must answer differently on
    // the same object.
    a.lineAttribute = om::VisuLineAttribute{std::nullopt, 12};
    // Has a coefficient but no colour for diffuse, while steel below has a specular colour but no
    // coefficient. Together they show that neither member implies the other.
    om::VisuMaterial paint;
    paint.name = "paint";
    paint.diffuseCoefficient = 0.8f;
    om::VisuMaterial steel;
    steel.name = "steel";
    steel.specularColor = om::Rgb16{10, 20, 30};
    steel.bump = om::Vec3f{0.5f, 0.25f, 1};
    steel.diffuseColorTextures = {namedTexture("first"), namedTexture("second"), namedTexture("third")};
    // Creates a list that exists but holds nothing. The ambient colour list is not created at all,
    // and the texture test expects different answers for the two.
    steel.emissiveCoefficientTextures.emplace();
    // Name, scale, UV name and the use-material flag stay unset, so the texture tests can check
    // missing members beside the given ones.
    om::VisuTexture full;
    full.method = 3;
    full.wrapMode = std::array<std::int32_t, 2>{6, 2};
    full.mappingMode = 6;
    full.filter = std::array<std::int32_t, 2>{5, 7};
    full.alpha = 0.5f;
    full.filePath = "maps/steel.png";
    full.translation = om::Vec2f{0.25f, -0.5f};
    full.rotation = om::Vec3f{0, 0, 90};
    full.swapUV = true;
    steel.normalTextures = {full};
    a.materials = {paint, steel};

    om::VisuNode mesh = leaf(5, "mesh");
    mesh.transform = om::NodeTransform{std::array<float, 9>{1, 0, 0, 0, 0, -1, 0, 1, 0}, std::nullopt};
    mesh.leaf->id = "mesh-1";
    mesh.leaf->geometryType = 2;
    om::VisuFace face;
    face.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Two normals for three vertices: the counts differ on purpose, so a getter that reused the
    // vertex count for the normals would be caught.
    face.normals = {0, 0, 1, 0, 0, 1};
    // The second polygon has no type and only two indices, so type and index count have to be read
    // polygon by polygon.
    face.polygons = {{4, {0, 1, 2}}, {std::nullopt, {2, 1}}};
    // One more than the two polygons listed above, which shows whether the iterator reports this
    // stored number or the length of the list.
    face.polygonCount = 3;
    face.attributes.emplace();
    face.attributes->rgb = om::Rgb16{100, 200, 300};
    // The second face is left at its defaults, without a polygon count, to show what the getters
    // answer then.
    mesh.leaf->faces = {face, om::VisuFace{}};
    om::VisuEdge edge;
    // Eighteen floats make six points. The last point is 5, 5, 5, so its final coordinate shows
    // that the whole array can be reached.
    edge.points = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5};
    edge.lineType = 2;
    edge.indices = {0, 1, 2, 3, 4, 5};
    mesh.leaf->edges = {edge};

    om::VisuNode wire = leaf(7, "wire");
    wire.leaf->mechanicalId = "mech-wire";
    wire.leaf->edges = {om::VisuEdge{{0, 0, 0, 1, 0, 0}, 9, {0, 1}, std::nullopt, {}}};

    om::VisuNode points = leaf(9, "points");
    // Six coordinates, two indices, marker style 13, no colour, and an alpha of 7. The alpha
    // stands without a colour because the two are answered separately.
    points.leaf->pointSets = {om::VisuPoints{{1, 2, 3, 4, 5, 6}, {0, 1}, 13, std::nullopt, std::uint16_t{7}, {}}};

    om::VisuNode note = leaf(12, "note");
    om::VisuText text;
    // The doubled backslashes are C++ escapes for single ones. The read-out must return this text
    // with its backslash sequences still in it, not translated.
    text.text = "R\\X2\\00B0\\X0\\5";
    text.anchor = {1, 2, 0};
    text.direction = {1, 0, 0};
    text.normal = {0, 0, 1};
    text.font = om::VisuFont{"Mono", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    note.leaf->texts = {text};
    // Refers to an element by kind and id only; the PMI test resolves it through the entity
    // getters.
    om::EntityRef element;
    element.type = om::VisuElementEntity;
    element.id = "face-7";
    note.leaf->linkedElements = {element};

    // This order fixes the indices the tests pass to child(): 0 mesh, 1 wire, 2 points, 3 note.
    // Inserting a node before the end shifts them.
    root.children = {mesh, wire, points, note};
    v.scene = {root};

    om::VisuView view;
    view.displayName = "Front";
    view.id = "view-1";
    view.axis = om::ViewAxis{{1, 2, 3}, {0, 1, 0}, {0, 0, 1}};
    view.annotationIds = {"note", "pmi-2"};
    v.views = {view};
    om::VisuCapture capture;
    capture.displayName = "Capture";
    capture.active = true;
    // The hidden text is given while the hidden flag is not, so the text must be readable even
    // though GetHidden answers false.
    capture.hiddenText = "hidden";
    // Only the coefficients are set; the plane given by origin and axes stays absent, and its
    // getter must not derive it from these.
    capture.clippingCoefficients = std::array<float, 4>{0, 0, 1, -5};
    // The view angle and the zoom factor are left out, so the getters have to supply their
    // defaults.
    capture.camera.type = 3;
    capture.camera.name = "Camera";
    capture.camera.orientation = om::CameraOrientation{{0, 0, 9}, {0, 0, 0}, {0, 1, 0}};
    capture.ftaConstructedGeometryIds = {"fta-0"};
    om::EntityRef body;
    body.type = om::InstanceEntity;
    // Must equal the persistent id of the root instance in visuModel, or the path has nothing to
    // resolve to.
    body.instancePath = {"root-1"};
    capture.bodies = {body};
    v.captures = {capture};
    return v;
}

// A one-level assembly (reference 1, root instance "root-1") of part 2, the part holding the
// tree above; the root visualization holds one node without transform.
om::Model visuModel(bool withRootVisualization) {
    om::Model model;
    model.signature = om::makeSignature(om::LineKind::VelkorV5Product);
    om::Structure& s = model.structure;
    s.references.resize(2);
    s.references[0].id = 1;
    s.references[0].name = "Assembly";
    s.references[0].part = false;
    s.references[0].instances.emplace_back();
    // Targets are reference ids, not indices: 2 is the reference stored at index 1.
    s.references[0].instances.back().target = 2;
    s.references[0].instances.back().persistentId = "part-1";
    s.references[1].id = 2;
    s.references[1].name = "Part";
    s.roots.emplace_back();
    s.roots.back().target = 1;
    s.roots.back().persistentId = "root-1";
    om::Part part;
    // Ties the part and its visualization to reference 2, the one whose document the tests import.
    part.reference = 2;
    part.visualization = partVisualization();
    model.parts = {part};
    if (withRootVisualization) {
        model.rootVisualization.emplace();
        // A third unit value beside the part's 7 and the default, so the root's own data can be
        // recognised.
        model.rootVisualization->units = 3;
        model.rootVisualization->scene = {om::VisuNode{}};
        // Reuses the part's capture, so its body path through "root-1" is also resolved from the
        // root visualization.
        model.rootVisualization->captures = partVisualization().captures;
    }
    return model;
}

// Each test starts from freshly written and imported data. The members go from the structure over
// the import result and its data down to the scene root, each obtained from the one before.
class VisuReadOut : public EngineFolder {
protected:
    void SetUp() override {
        EngineFolder::SetUp();
        m_model = visuModel(true);
        QOBOstDocument document(wide(writeModel("assembly.vlkproduct", m_model)));
        // The structure has to be imported first, because the visualization is read from the
        // document of one of its references.
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, m_structure);
        m_part = QOBOstVisualizationImporter().Import(m_structure.GetReferenceFromId(2).GetDocument());
        m_data = m_part.GetVisualizationData();
        m_root = nth(m_data.GetSceneRootIterator(), 0);
    }
    // Members would otherwise live until the fixture is destroyed, which is after this method.
    // Emptying the handles here lets the count reach zero, and anything above zero means a handle
    // still holds a read-out.
    void TearDown() override {
        m_root = QOBOstVisuNode();
        m_data = QOBOstVisuData();
        m_part = QOBOstVisuImportResult();
        m_structure = QOBOstInputProductStructure();
        EXPECT_EQ(ostrel::testing::liveReadOuts(), 0u);
        EngineFolder::TearDown();
    }
    // Takes a new iterator for each call, so the calls do not depend on each other's position.
    QOBOstVisuNode child(std::size_t index) const { return nth(m_root.GetChildIterator(), index); }
    // Index 0 is paint and index 1 is steel, the order in which partVisualization lists them.
    QOBOstVisuMaterial material(std::size_t index) const {
        return nth(m_root.GetAttributes().GetMaterialIterator(), index);
    }

    om::Model m_model;
    QOBOstInputProductStructure m_structure;
    QOBOstVisuImportResult m_part;
    QOBOstVisuData m_data;
    QOBOstVisuNode m_root;
};

TEST_F(VisuReadOut, DataAnswersTheSectionsUnitsAndIteratorsThatStartBeforeTheFirstElement) {
    EXPECT_EQ(m_data.GetLengthUnit(), static_cast<QOBOstLengthUnitType>(7));
    EXPECT_EQ(countOf(m_data.GetSceneRootIterator()), 1u);
    EXPECT_EQ(countOf(m_data.GetViewIterator()), 1u);
    EXPECT_EQ(countOf(m_data.GetCaptureIterator()), 1u);
    QOBOstVisuChildIter children = m_root.GetChildIterator();
    // Before the first Next the iterator has no element, so Current gives an empty handle, whose
    // group name is the empty string.
    EXPECT_EQ(narrow(children.Current().GetGroupName()), "");
    std::vector<std::string> names;
    std::vector<std::int32_t> types;
    while (children.Next()) {
        names.push_back(narrow(children.Current().GetGroupName()));
        types.push_back(static_cast<std::int32_t>(children.Current().GetType()));
    }
    EXPECT_THAT(names, ElementsAre("mesh", "wire", "points", "note"));
    EXPECT_THAT(types, ElementsAre(5, 7, 9, 12));
    // Once exhausted the iterator stays so, and Current is again an empty handle rather than the
    // last child.
    EXPECT_FALSE(children.Next());
    EXPECT_FALSE(children.Current().IsLeaf());
    EXPECT_FALSE(m_root.IsLeaf());
    EXPECT_TRUE(child(0).IsLeaf());
}

// The node answers true if it has a transform at all, even with only one of its halves; the
// missing half comes back as a null pointer.
TEST_F(VisuReadOut, TransformAnswersNullPointersForWhatTheFileLeavesOut) {
    struct TransformCase {
        const char* name;
        QOBOstVisuNode node;
        bool answered;
        std::vector<float> matrix;       // empty: a null pointer
        std::vector<float> translation;  // empty: a null pointer
    };
    const TransformCase cases[] = {
        {"a translation without matrix", m_root, true, {}, {1, 2, 3}},
        {"a matrix without translation", child(0), true, {1, 0, 0, 0, 0, -1, 0, 1, 0}, {}},
        {"no transform", child(1), false, {}, {}},
        {"an empty handle", QOBOstVisuNode(), false, {}, {}},
    };
    for (const TransformCase& test : cases) {
        SCOPED_TRACE(test.name);
        const float sentinel = 0;
        const float* matrix = &sentinel;  // not null before the call
        const float* translation = &sentinel;
        // Both pointers must be overwritten even when the answer is false: the last two cases
        // expect null, not the address set above.
        EXPECT_EQ(test.node.GetTransform(matrix, translation), test.answered);
        EXPECT_EQ(floats(matrix, 9), test.matrix);
        EXPECT_EQ(floats(translation, 3), test.translation);
    }
}

TEST_F(VisuReadOut, AttributesFontAndLineAttributeAnswerOnlyWhatTheFileGives) {
    const QOBOstVisuAttributes attributes = m_root.GetAttributes();
    std::uint16_t r = 0, g = 0, b = 0, alpha = 0;
    ASSERT_TRUE(attributes.GetRGBColor(r, g, b));
    EXPECT_EQ((std::array<std::uint16_t, 3>{r, g, b}), (std::array<std::uint16_t, 3>{1, 2, 3}));
    ASSERT_TRUE(attributes.GetAlphaColor(alpha));
    EXPECT_EQ(alpha, 4);
    // Starts at the opposite of the stored value, so the check below proves that false was written
    // and not merely left there.
    bool hidden = true;
    ASSERT_TRUE(attributes.GetHidden(hidden));
    EXPECT_FALSE(hidden);

    QOBOstVisuFont font;
    ASSERT_TRUE(attributes.GetFont(font));
    EXPECT_EQ(narrow(font.GetFontName()), "Arial");
    // Spacing starts at -1 because its getter must answer false and leave the variable alone; the
    // other two start at 0 and must change.
    float height = 0, spacing = -1, width = 0;
    std::int32_t pitch = 0;
    EXPECT_TRUE(font.GetTextHeight(height));
    EXPECT_FLOAT_EQ(height, 3.5f);
    EXPECT_TRUE(font.GetPitch(pitch));
    EXPECT_EQ(pitch, 7);  // the file's number, unchecked
    EXPECT_FALSE(font.GetSpacingFactor(spacing));
    EXPECT_FLOAT_EQ(spacing, -1);
    EXPECT_TRUE(font.GetWidthScalingFactor(width));
    EXPECT_FLOAT_EQ(width, 0.75f);

    QOBOstVisuLineAttribute line;
    ASSERT_TRUE(attributes.GetLineAttribute(line));
    float weight = -1;
    EXPECT_FALSE(line.GetLineWeight(weight));
    EXPECT_FLOAT_EQ(weight, -1);
    QOBOstVisuLineStyle style{};
    EXPECT_TRUE(line.GetLineStyle(style));
    EXPECT_EQ(static_cast<std::int32_t>(style), 12);

    // A leaf's attributes without colour, font or line attribute: every getter answers false
    // and leaves its out-values alone.
    const QOBOstVisuAttributes plain = child(1).GetAttributes();
    // No stored value is 99, so a getter that wrote something despite answering false would show
    // in the comparison below.
    r = g = b = alpha = 99;
    EXPECT_FALSE(plain.GetRGBColor(r, g, b));
    EXPECT_FALSE(plain.GetAlphaColor(alpha));
    EXPECT_EQ((std::array<std::uint16_t, 4>{r, g, b, alpha}), (std::array<std::uint16_t, 4>{99, 99, 99, 99}));
    EXPECT_FALSE(plain.GetHidden(hidden));
    EXPECT_FALSE(plain.GetFont(font));
    EXPECT_FALSE(plain.GetLineAttribute(line));
    EXPECT_EQ(countOf(plain.GetMaterialIterator()), 0u);
}

// The two materials leave out opposite members, so a getter that took a coefficient as a sign of a
// colour, or the reverse, would fail on one of them.
TEST_F(VisuReadOut, MaterialAnswersEachColourAndCoefficientOnItsOwn) {
    const QOBOstVisuMaterial paint = material(0);
    EXPECT_EQ(narrow(paint.GetName()), "paint");
    std::uint16_t r = 0, g = 0, b = 0;
    float value = -1;
    EXPECT_FALSE(paint.GetDiffuseColor(r, g, b));
    ASSERT_TRUE(paint.GetDiffuseCoefficient(value));
    EXPECT_FLOAT_EQ(value, 0.8f);
    // Follows a successful read into the same variable, and only the answer is checked here.
    EXPECT_FALSE(paint.GetAmbientCoefficient(value));
    EXPECT_FALSE(paint.GetShininess(value));
    float x = 0, y = 0, z = 0;
    EXPECT_FALSE(paint.GetBump(x, y, z));
    EXPECT_FALSE(paint.GetNormalMap(x, y, z));

    const QOBOstVisuMaterial steel = material(1);
    ASSERT_TRUE(steel.GetSpecularColor(r, g, b));
    EXPECT_EQ((std::array<std::uint16_t, 3>{r, g, b}), (std::array<std::uint16_t, 3>{10, 20, 30}));
    EXPECT_FALSE(steel.GetSpecularCoefficient(value));
    ASSERT_TRUE(steel.GetBump(x, y, z));
    EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{0.5f, 0.25f, 1}));
}

// Unlike the other iterators these stand on an element at once, so reading starts with Current and
// Next moves to the second texture.
TEST_F(VisuReadOut, TextureIteratorsStandOnTheirFirstTextureOnceHandedOut) {
    const QOBOstVisuMaterial steel = material(1);
    using Getter = bool (QOBOstVisuMaterial::*)(QOBOstVisuTextureIter&) const;
    struct TextureCase {
        const char* name;
        Getter getter;
        bool answered;
        std::int32_t count;
        std::vector<std::string> names;  // Current, then after each Next
    };
    const TextureCase cases[] = {
        {"three diffuse colour textures",
         &QOBOstVisuMaterial::GetDiffuseColorTextureIterator,
         true,
         3,
         {"first", "second", "third"}},
        {"present but empty", &QOBOstVisuMaterial::GetEmissiveCoefficientTextureIterator, true, 0, {}},
        {"absent", &QOBOstVisuMaterial::GetAmbientColorTextureIterator, false, 0, {}},
        {"normal", &QOBOstVisuMaterial::GetNormalTextureIterator, true, 1, {""}},
    };
    for (const TextureCase& test : cases) {
        SCOPED_TRACE(test.name);
        QOBOstVisuTextureIter iterator;
        // The answer tells whether the list exists, not whether it has entries: present but empty
        // gives true with count 0, absent gives false with count 0.
        EXPECT_EQ((steel.*test.getter)(iterator), test.answered);
        EXPECT_EQ(iterator.GetCount(), test.count);
        std::vector<std::string> names;
        // The guard keeps Current from being read on an empty list. The loop tests at its end
        // because calling Next first would skip the first texture: three textures would give
        // "second" and "third" only.
        if (iterator.GetCount() > 0) {
            do {
                QOBOstWString textureName;
                // The answer is not checked because the normal texture has no name; its string
                // then stays empty, which is the "" in the table.
                iterator.Current().GetTextureName(textureName);
                names.push_back(narrow(textureName));
            } while (iterator.Next());
        }
        EXPECT_EQ(names, test.names);
        // Also holds for the iterator that was refused, so a caller may go on to Next without
        // checking the answer first.
        EXPECT_FALSE(iterator.Next());
    }
}

TEST_F(VisuReadOut, TextureAnswersTheFilesModesAsTheyAre) {
    QOBOstVisuTextureIter iterator;
    ASSERT_TRUE(material(1).GetNormalTextureIterator(iterator));
    const QOBOstVisuTexture texture = iterator.Current();
    std::int32_t method = 0, first = 0, second = 0, mapping = 0, magnification = 0, minification = 0;
    EXPECT_TRUE(texture.GetTextureMethod(method));
    EXPECT_TRUE(texture.GetTextureWrapMode(first, second));
    EXPECT_TRUE(texture.GetTextureMappingMode(mapping));
    EXPECT_TRUE(texture.GetTextureFilter(magnification, minification));
    // One list for four getters, with different numbers inside each pair: a swapped wrap mode
    // would read 2, 6 and a swapped filter 7, 5.
    EXPECT_THAT((std::vector<std::int32_t>{method, first, second, mapping, magnification, minification}),
                ElementsAre(3, 6, 2, 6, 5, 7));
    float alpha = 0, u = 0, v = 0, rx = 0, ry = 0, rz = 0;
    EXPECT_TRUE(texture.GetTextureAlpha(alpha));
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    EXPECT_TRUE(texture.GetTextureTranslation(u, v));
    EXPECT_EQ((std::array<float, 2>{u, v}), (std::array<float, 2>{0.25f, -0.5f}));
    // Scale is missing from the file, so both variables have to keep this 7 after the call.
    u = v = 7;
    EXPECT_FALSE(texture.GetTextureScale(u, v));
    EXPECT_EQ((std::array<float, 2>{u, v}), (std::array<float, 2>{7, 7}));
    EXPECT_TRUE(texture.GetTextureRotation(rx, ry, rz));
    EXPECT_FLOAT_EQ(rz, 90);
    QOBOstWString path, uv;
    EXPECT_TRUE(texture.GetTextureFilePath(path, false));
    EXPECT_EQ(narrow(path), "maps/steel.png");
    EXPECT_FALSE(texture.GetTextureUVName(uv));
    bool swap = false, use = false;
    EXPECT_TRUE(texture.GetTextureSwapUV(swap));
    EXPECT_TRUE(swap);
    EXPECT_FALSE(texture.GetTextureUseMaterial(use));
}

TEST_F(VisuReadOut, MeshFacesHandOutTheirArraysAndAPolygonCountAboveWhatIsYielded) {
    const QOBOstVisuNode meshNode = child(0);
    const QOBOstVisuMesh mesh = meshNode.GetMesh();
    EXPECT_EQ(narrow(mesh.GetDisplayName()), "mesh");
    // A given start text shows that a missing mechanical id leaves the caller's string as it was
    // instead of clearing it.
    QOBOstWString id, mechanical(L"unchanged");
    EXPECT_TRUE(mesh.GetID(id));
    EXPECT_EQ(narrow(id), "mesh-1");
    EXPECT_FALSE(mesh.GetMechanicalID(mechanical));
    EXPECT_EQ(narrow(mechanical), "unchanged");
    EXPECT_EQ(static_cast<std::int32_t>(mesh.GetGeometryType()), 2);
    ASSERT_EQ(countOf(mesh.GetFaceIterator()), 2u);

    const QOBOstVisuFace face = nth(mesh.GetFaceIterator(), 0);
    const float* vertices = nullptr;
    const float* normals = nullptr;
    const std::int32_t vertexCount = face.GetVertices(vertices);
    const std::int32_t normalCount = face.GetNormals(normals);
    // The getter counts vertices, not floats: 3 vertices are 9 floats. The normals have their own
    // count of 2, which gives 6.
    EXPECT_EQ(floats(vertices, 3 * vertexCount), (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(floats(normals, 3 * normalCount), (std::vector<float>{0, 0, 1, 0, 0, 1}));
    QOBOstVisuPolygonIter polygons = face.GetPolygonIterator();
    // Comes from the stored polygon count of 3, although the loop below gets only two polygons.
    // The count must therefore not be used as the number of successful Next calls.
    EXPECT_EQ(polygons.GetCount(), 3);
    std::vector<std::int32_t> types;
    std::vector<std::vector<std::int32_t>> indices;
    while (polygons.Next()) {
        std::int32_t type = -1;  // stays where the file writes no type
        // The answer is ignored on purpose: the variable keeps its -1 for the polygon without a
        // type, and that -1 is expected below.
        polygons.Current().GetType(type);
        types.push_back(type);
        const std::int32_t* at = nullptr;
        const std::int32_t count = polygons.Current().GetPolygonWithIndices(at);
        indices.push_back(ints(at, count));
    }
    EXPECT_THAT(types, ElementsAre(4, -1));
    EXPECT_THAT(indices, ElementsAre(ElementsAre(0, 1, 2), ElementsAre(2, 1)));

    // The second face is empty: zero counts, and the iterator's count is the polygons'.
    const QOBOstVisuFace empty = nth(mesh.GetFaceIterator(), 1);
    EXPECT_EQ(empty.GetVertices(vertices), 0);
    EXPECT_EQ(empty.GetPolygonIterator().GetCount(), 0);

    std::uint16_t r = 0, g = 0, b = 0;
    // Attributes are asked of the node with the face as key, not of the face itself, so the right
    // node and face handles have to go together.
    ASSERT_TRUE(meshNode.GetFaceAttributes(face).GetRGBColor(r, g, b));
    EXPECT_EQ((std::array<std::uint16_t, 3>{r, g, b}), (std::array<std::uint16_t, 3>{100, 200, 300}));
    EXPECT_FALSE(meshNode.GetFaceAttributes(empty).GetRGBColor(r, g, b));
}

TEST_F(VisuReadOut, EdgesCountPointsAndPointSetsCountFloats) {
    const QOBOstVisuNode meshNode = child(0);
    const QOBOstVisuEdge edge = nth(meshNode.GetMesh().GetEdgeIterator(), 0);
    const float* points = nullptr;
    // Edges count points, so six stands for the 18 floats read on the next line.
    EXPECT_EQ(edge.GetPoints(points), 6);
    EXPECT_EQ(floats(points, 18).back(), 5);
    const std::int32_t* indices = nullptr;
    std::int32_t lineType = 0;
    const std::int32_t indexCount = edge.GetLineIndices(indices, lineType);
    EXPECT_EQ(ints(indices, indexCount), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(lineType, 2);
    std::uint16_t r = 0, g = 0, b = 0;
    // The edge carries no attributes in the model; asking for them still gives a usable object
    // whose getters answer false.
    EXPECT_FALSE(meshNode.GetEdgeAttributes(edge).GetRGBColor(r, g, b));

    const QOBOstVisuWire wire = child(1).GetWire();
    QOBOstWString mechanical;
    EXPECT_TRUE(wire.GetMechanicalID(mechanical));
    EXPECT_EQ(narrow(mechanical), "mech-wire");
    const QOBOstVisuEdge wireEdge = nth(wire.GetEdgeIterator(), 0);
    EXPECT_EQ(wireEdge.GetLineIndices(indices, lineType), 2);
    EXPECT_EQ(lineType, 9);  // the file's number, unchecked

    const QOBOstVisuPoints group = nth(child(2).GetPointSet().GetPointsIterator(), 0);
    // A point set counts floats, not points: two points give 6. Multiplying by 3, as for an edge,
    // would read far past the array.
    const std::int32_t pointCount = group.GetPoints(points);
    const std::int32_t pointIndexCount = group.GetPointIndices(indices);
    EXPECT_EQ(floats(points, pointCount), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ints(indices, pointIndexCount), (std::vector<std::int32_t>{0, 1}));
    std::int32_t marker = 0;
    EXPECT_TRUE(group.GetMarkerStyle(marker));
    EXPECT_EQ(marker, 13);
    std::uint16_t alpha = 0;
    // The missing colour does not stop the alpha from being answered, so the two have to be asked
    // separately.
    EXPECT_FALSE(group.GetRGBColor(r, g, b));
    EXPECT_TRUE(group.GetAlphaColor(alpha));
    EXPECT_EQ(alpha, 7);
}

TEST_F(VisuReadOut, PayloadGettersAnswerTheLeafWhateverItsTypeAndNothingForABranch) {
    // The converter picks the payload by type; the node hands out any view of its leaf.
    EXPECT_EQ(narrow(child(0).GetPMI().GetDisplayName()), "mesh");
    // Viewing a wire leaf as a mesh is allowed and simply finds no faces; its edges are not taken
    // for faces.
    EXPECT_EQ(countOf(child(1).GetMesh().GetFaceIterator()), 0u);
    // The root has no leaf, so each view of it behaves like an empty handle.
    EXPECT_EQ(countOf(m_root.GetMesh().GetFaceIterator()), 0u);
    EXPECT_EQ(narrow(m_root.GetWire().GetDisplayName()), "");
    QOBOstWString id(L"unchanged");
    // Also without a leaf, the getter answers false and leaves the caller's string alone.
    EXPECT_FALSE(m_root.GetPointSet().GetID(id));
    EXPECT_EQ(narrow(id), "unchanged");
}

TEST_F(VisuReadOut, PmiLeafHandsOutTextsAndLinkedElementsThatResolveAsEntityReferences) {
    const QOBOstVisuPMI pmi = child(3).GetPMI();
    EXPECT_EQ(countOf(pmi.GetEdgeIterator()), 0u);
    const QOBOstVisuText text = nth(pmi.GetTextIterator(), 0);
    // Filled with 9, which occurs in none of the expected vectors, so each array must really be
    // written.
    float anchor[3] = {9, 9, 9}, direction[3] = {9, 9, 9}, normal[3] = {9, 9, 9};
    EXPECT_EQ(narrow(text.GetTextString(anchor, direction, normal)), "R\\X2\\00B0\\X0\\5");
    EXPECT_THAT(anchor, ElementsAre(1, 2, 0));
    EXPECT_THAT(direction, ElementsAre(1, 0, 0));
    EXPECT_THAT(normal, ElementsAre(0, 0, 1));
    QOBOstVisuFont font;
    ASSERT_TRUE(text.GetFont(font));
    float height = -1;
    // This font has only a name, so GetFont succeeds while the getters for its numbers answer
    // false.
    EXPECT_FALSE(font.GetTextHeight(height));
    std::uint16_t r = 0, g = 0, b = 0, alpha = 0;
    EXPECT_FALSE(text.GetRGBColor(r, g, b));
    EXPECT_FALSE(text.GetAlphaColor(alpha));

    QOBOstVisuEntityIter linked = pmi.GetLinkedElementIterator();
    ASSERT_TRUE(linked.Next());
    const QOBOstEntity element = linked.Current();
    EXPECT_EQ(element.GetEntityType(), QOBOstEntityType::Visu);
    QOBOstVisuEntity visu;
    // GetPartEntity is chosen by the type of its argument and succeeds only for the kind the
    // reference holds: a visualization entity is accepted here, the other kind is refused below.
    ASSERT_TRUE(element.GetPartEntity(visu));
    QOBOstWString id;
    ASSERT_TRUE(visu.GetID(id));
    EXPECT_EQ(narrow(id), "face-7");
    QOBOstTeskEntity tesk;
    EXPECT_FALSE(element.GetPartEntity(tesk));
    EXPECT_FALSE(linked.Next());
}

TEST_F(VisuReadOut, ViewsAndCapturesAnswerTheirOptionalMembersApart) {
    const QOBOstVisuView view = nth(m_data.GetViewIterator(), 0);
    EXPECT_EQ(narrow(view.GetDisplayName()), "Front");
    bool hidden = true;
    // A view without a hidden flag answers false, which means not stated and not that the view is
    // shown.
    EXPECT_FALSE(view.GetHidden(hidden));
    float origin[3] = {}, u[3] = {}, v[3] = {};
    ASSERT_TRUE(view.GetViewAxis(origin, u, v));
    EXPECT_THAT(origin, ElementsAre(1, 2, 3));
    EXPECT_THAT(v, ElementsAre(0, 0, 1));
    EXPECT_THAT(texts(view.GetAnnotationIDIterator()), ElementsAre("note", "pmi-2"));

    const QOBOstVisuCapture capture = nth(m_data.GetCaptureIterator(), 0);
    bool active = false;
    EXPECT_TRUE(capture.GetActive(active));
    EXPECT_TRUE(active);
    EXPECT_FALSE(capture.GetHidden(hidden));
    EXPECT_EQ(narrow(capture.GetHiddenText()), "hidden");
    // A marker value, to show that the refused call below does not touch the origin array.
    origin[0] = 42;
    EXPECT_FALSE(capture.GetClippingPlane(origin, u, v));  // coefficients without a plane
    EXPECT_EQ(origin[0], 42);
    float a = 0, b = 0, c = 0, d = 0;
    ASSERT_TRUE(capture.GetClippingPlaneCoeffecients(a, b, c, d));
    EXPECT_EQ((std::array<float, 4>{a, b, c, d}), (std::array<float, 4>{0, 0, 1, -5}));
    // An empty list gives an iterator whose first Next fails, so no separate check for absence is
    // needed.
    EXPECT_THAT(texts(capture.GetAnnotationIDIterator()), ElementsAre());
    EXPECT_THAT(texts(capture.GetFTACGIDIterator()), ElementsAre("fta-0"));

    const QOBOstVisuCamera camera = capture.GetCamera();
    EXPECT_EQ(camera.GetType(), 3);
    // Neither this angle nor the zoom factor below is in the model: 45 and 1 are what the read-out
    // answers when the file leaves them out.
    EXPECT_FLOAT_EQ(camera.GetPerspectiveViewAngle(), 45);
    EXPECT_FLOAT_EQ(camera.GetOrthographicZoomFactor(), 1);
    EXPECT_EQ(narrow(camera.GetCameraName()), "Camera");
    float eye[3] = {}, target[3] = {}, up[3] = {};
    ASSERT_TRUE(camera.GetOrientation(eye, target, up));
    EXPECT_THAT(eye, ElementsAre(0, 0, 9));

    // The body walks the part's own structure from its root instance.
    QOBOstVisuEntityIter bodies = capture.GetBodyIDIterator();
    ASSERT_TRUE(bodies.Next());
    // A body is given as an instance path. Its single step "root-1" leads to the root instance,
    // which targets reference 1.
    QOBOstInstanceEntity step;
    ASSERT_TRUE(bodies.Current().GetInstanceEntity(step));
    EXPECT_EQ(step.GetInstance().GetReference().GetUniqueID(), 1u);
}

// A default-constructed handle can be asked like a filled one: iterators are empty, counts are 0
// and the unit is millimetres.
TEST_F(VisuReadOut, EmptyHandlesAnswerNothing) {
    const QOBOstVisuData empty;
    EXPECT_EQ(empty.GetLengthUnit(), QOBOstLengthUnitType::Millimetre);
    EXPECT_EQ(countOf(empty.GetSceneRootIterator()), 0u);
    EXPECT_EQ(countOf(QOBOstVisuMesh().GetFaceIterator()), 0u);
    const float* values = nullptr;
    EXPECT_EQ(QOBOstVisuFace().GetVertices(values), 0);
    EXPECT_EQ(QOBOstVisuFace().GetPolygonIterator().GetCount(), 0);
    QOBOstVisuTextureIter none;
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_FALSE(none.Next());
    // The camera taken from an empty capture is itself an empty handle, so chained calls still
    // give a plain value.
    EXPECT_EQ(QOBOstVisuCapture().GetCamera().GetType(), 0);
}

TEST_F(VisuReadOut, GettersAreCountedAndFailWhenATestAsks) {
    const float* matrix = nullptr;
    const float* translation = nullptr;
    // Compared as a difference, because the counter may already hold calls made before this point.
    const std::size_t before = ostrel::testing::callCount("QOBOstVisuNode::GetTransform");
    m_root.GetTransform(matrix, translation);
    child(0).GetTransform(matrix, translation);
    EXPECT_EQ(ostrel::testing::callCount("QOBOstVisuNode::GetTransform"), before + 2);

    // Arms a failure for the next call only: the call inside raisedBy throws, and the same call
    // answers normally right after it.
    ostrel::testing::failCall("QOBOstVisuNode::GetTransform");
    const QOBOstTeskError error = raisedBy([&] { m_root.GetTransform(matrix, translation); });
    EXPECT_EQ(error.GetErrorId(), ostrel::kInjectedFailureId);
    EXPECT_TRUE(m_root.GetTransform(matrix, translation));

    ostrel::testing::failCall("QOBOstVisuImportResult::GetVisualizationData");
    // Importing is done by now, so this failure hits the getter of a result that is otherwise
    // complete.
    EXPECT_EQ(raisedBy([&] { m_part.GetVisualizationData(); }).GetErrorId(), ostrel::kInjectedFailureId);
}

// The face is a handle deep inside the tree. It alone has to keep the arrays valid after the
// structure, the result, the data and the root are dropped.
TEST_F(VisuReadOut, TheReadOutKeepsItsModelAliveAndCountsWhileAnyHandleLives) {
    const std::size_t live = ostrel::testing::liveReadOuts();
    EXPECT_GT(live, 0u);
    const QOBOstVisuFace face = nth(child(0).GetMesh().GetFaceIterator(), 0);
    m_root = QOBOstVisuNode();
    m_data = QOBOstVisuData();
    m_part = QOBOstVisuImportResult();
    m_structure = QOBOstInputProductStructure();
    // Dropping four handles must not lower the count, as the count follows read-outs still in use
    // and not the number of handles.
    EXPECT_EQ(ostrel::testing::liveReadOuts(), live);
    const float* vertices = nullptr;
    ASSERT_EQ(face.GetVertices(vertices), 3);
    // Index 3 is the x of the second vertex, (1, 0, 0); reading it through the pointer shows the
    // array is still there.
    EXPECT_EQ(vertices[3], 1);
}

TEST_F(VisuReadOut, RootResultFillsTheSavedVisualizationOnlyWhenTheFileHoldsOne) {
    struct RootCase {
        const char* name;
        bool saved;
    };
    for (const RootCase& test : {RootCase{"saved", true}, RootCase{"none saved", false}}) {
        SCOPED_TRACE(test.name);
        // The case name becomes the file name, so the two cases and the fixture's own file do not
        // overwrite each other.
        QOBOstDocument document(wide(writeModel(std::string(test.name) + ".vlkproduct", visuModel(test.saved))));
        QOBOstInputProductStructure structure;
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
        const QOBOstVisuPSImportResult result = QOBOstVisualizationProductStructureImporter().ImportSavedVisualization(
            QOBOstPolicy(), structure);
        QOBOstVisuData data = m_data;  // a filled one, left alone when there is nothing saved
        EXPECT_EQ(result.GetVisualizationData(data), test.saved);
        // 3 is the root's unit when data was filled in; 7 is the part's unit, which remains when
        // the call answered false.
        EXPECT_EQ(data.GetLengthUnit(), static_cast<QOBOstLengthUnitType>(test.saved ? 3 : 7));
        // One capture either way, since the root visualization took over the part's captures, so
        // this line does not tell the two cases apart.
        EXPECT_EQ(countOf(data.GetCaptureIterator()), 1u);
        if (!test.saved) continue;
        const QOBOstVisuNode root = nth(data.GetSceneRootIterator(), 0);
        const float* matrix = nullptr;
        const float* translation = nullptr;
        // The root visualization holds a default node, so no transform is found here, although the
        // part's root does have one.
        EXPECT_FALSE(root.GetTransform(matrix, translation));
        QOBOstVisuEntityIter bodies = nth(data.GetCaptureIterator(), 0).GetBodyIDIterator();
        ASSERT_TRUE(bodies.Next());
        QOBOstInstanceEntity step;
        // Shows that body paths also resolve when the data comes from the root result and not from
        // a part.
        EXPECT_TRUE(bodies.Current().GetInstanceEntity(step));
    }
    // An empty result behaves like a file without saved visualization and answers false.
    EXPECT_FALSE(QOBOstVisuPSImportResult().GetVisualizationData(m_data));
}

TEST_F(VisuReadOut, APartWithoutVisualizationGivesAnEmptyTree) {
    om::Model model = visuModel(false);
    // Replaces the full tree with a default one; the structure and the part stay, so the import by
    // reference id works as before.
    model.parts.front().visualization = om::VisuData{};
    QOBOstDocument document(wide(writeModel("bare.vlkproduct", model)));
    QOBOstInputProductStructure structure;
    QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
    const QOBOstVisuData data =
        QOBOstVisualizationImporter().Import(structure.GetReferenceFromId(2).GetDocument()).GetVisualizationData();
    // Without a stored unit the read-out answers millimetres, the same as an empty handle does.
    EXPECT_EQ(data.GetLengthUnit(), QOBOstLengthUnitType::Millimetre);
    EXPECT_EQ(countOf(data.GetSceneRootIterator()), 0u);
    EXPECT_EQ(countOf(data.GetViewIterator()), 0u);
    // A default-constructed result gives empty data instead of failing, so its getters can be
    // called without a check.
    EXPECT_EQ(QOBOstVisuImportResult().GetVisualizationData().GetLengthUnit(), QOBOstLengthUnitType::Millimetre);
}

}  // namespace
