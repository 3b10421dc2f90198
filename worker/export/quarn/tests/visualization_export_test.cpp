// What the visualization tasks give the engine, read back from the written model file: each
// object on its engine object (a part block's on its output part, an assembly block's on its
// reference, the root's on the structure, one of an unknown block nowhere), units translated,
// leaf geometry chosen by node type, face and edge colours as node attributes, the counts of
// points each element takes, fonts, graphic PMI and its links, and the empty elements of a
// tree logged and skipped one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/quarn/xqrm_exporter.h"
#include "export_fixture.h"
#include "visu_trees.h"

namespace zqk::ostrel::quarn::testing {
namespace {

using ::ostrel::model::VisuData;
using ::ostrel::model::VisuNode;
using parent::ExportStreamBuilder;

// The one scene root of a written visualization.
const VisuNode& onlyRoot(const VisuData& data) {
    // A function that returns a value can't use ASSERT, so a wrong count is recorded and the
    // caller goes on: with no root it gets the static empty node, whose reference stays valid, and
    // with two it gets the first.
    EXPECT_EQ(data.scene.size(), 1u);
    static const VisuNode none;
    return data.scene.empty() ? none : data.scene.front();
}

// A root without a leaf gives an empty name, so the caller's comparison fails with a readable
// message and no missing leaf is dereferenced.
std::string leafName(const VisuData& data) {
    const VisuNode& root = onlyRoot(data);
    return root.leaf ? root.leaf->displayName : "";
}

// An assembly holding one part under the root; the stream the case adds to.
struct Assembly {
    // Members are initialized in the order they are declared, so `builder` has to stay above `sub`
    // and `part`, whose initializers call it.
    ExportStreamBuilder builder{L"product"};
    std::uint64_t sub = builder.addAssembly(L"sub");
    std::uint64_t part = builder.addPart(L"part");
    Assembly() {
        builder.addReference(ExportStreamBuilder::kRoot, sub);
        builder.addReference(sub, part);
    }
};

// The two helpers share one path: `exportWith` sends the stream, runs the exporter and reads the
// file, and `writtenForPart` wraps it for cases that need just one part. Tests that look at
// several owners or at the root call `exportWith` themselves.
class VisualizationExport : public ThreadedExport {
protected:
    // The builder's stream with `visualizations` ahead of its end, exported and read back.
    ::ostrel::model::Model exportWith(const ExportStreamBuilder& builder,
                                      const std::vector<std::shared_ptr<IExchangeObject>>& visualizations,
                                      const std::string& file) {
        send(withVisualizations(builder, visualizations));
        const RunEnd end = run<XqrmExporter>(optionsFor(target(file)));
        // The check is not fatal because the method returns a model. A failed run shows its
        // message first, then the file is read anyway.
        EXPECT_EQ(end.kind, RunEnd::Written) << end.message;
        return ::ostrel::model::readModelFile(target(file));
    }
    // What the output part got from `data` sent as its part block's visualization.
    VisuData writtenForPart(const std::shared_ptr<ExcVisualizationData>& data, const std::string& file) {
        // The result is returned by value because the model it comes from is local to this call.
        // If the part is missing, the failure is recorded and an empty `VisuData` goes back, so
        // the caller's own checks run on empty lists.
        Assembly shape;
        const auto model = exportWith(shape.builder, {blockVisualization(shape.part, data)}, file);
        const auto* part = partOf(model, shape.part);
        if (!part) ADD_FAILURE() << "no part data written";
        return part ? part->visualization : VisuData{};
    }
};

TEST_P(VisualizationExport, EachObjectLandsOnItsEngineObjectAndAnUnknownBlockIsDropped) {
    Assembly shape;
    // The four trees differ only in their display names, so the name found on an owner tells which
    // object was put there. The block id 777 stands for a block that the stream doesn't declare.
    const auto model = exportWith(shape.builder,
                                  {blockVisualization(shape.part, scene({meshLeaf({triangle()}, {}, L"on part")})),
                                   blockVisualization(shape.sub, scene({meshLeaf({triangle()}, {}, L"on sub")})),
                                   blockVisualization(777, scene({meshLeaf({triangle()}, {}, L"stray")})),
                                   rootVisualization(scene({meshLeaf({triangle()}, {}, L"on root")}))},
                                  "targets.xqrm");

    const auto* part = partOf(model, shape.part);
    ASSERT_TRUE(part);
    EXPECT_EQ(leafName(part->visualization), "on part");
    // A file keeps an assembly reference's own visualization as that reference's content.
    const auto* sub = partOf(model, shape.sub);
    ASSERT_TRUE(sub);
    EXPECT_EQ(leafName(sub->visualization), "on sub");
    // The content found under the assembly's id is there for the visualization alone, so it must
    // hold no bodies.
    EXPECT_TRUE(sub->bodies.empty());
    ASSERT_TRUE(model.rootVisualization);
    EXPECT_EQ(leafName(*model.rootVisualization), "on root");
    // Two entries are expected, the part and the content of the assembly reference. A third would
    // mean that the stray visualization had been given a place of its own.
    EXPECT_EQ(model.parts.size(), 2u) << "the stray visualization found an owner";
    // Exactly one line: the stray block is reported and the three objects with an owner are not.
    EXPECT_EQ(logCount(3, "Cannot export visualization of null instance of PS block"), 1u);
}

TEST_P(VisualizationExport, UnitsAreTranslatedIntoTheEnginesAndUnknownOnesBecomeZero) {
    struct UnitCase {
        int sent, written;
    };
    // The numbers sampled from 1 to 13 come back unchanged. 14 and -1 lie just outside them and
    // come back as 0, which is also what a sent 0 gives, so the file doesn't tell these three
    // apart.
    const std::vector<UnitCase> cases = {{1, 1}, {4, 4}, {8, 8}, {13, 13}, {0, 0}, {14, 0}, {-1, 0}};
    ExportStreamBuilder builder(L"product");
    std::vector<std::shared_ptr<IExchangeObject>> visualizations;
    std::vector<std::uint64_t> parts;
    for (const UnitCase& c : cases) {
        parts.push_back(builder.addPart(L"part " + std::to_wstring(c.sent)));
        builder.addReference(ExportStreamBuilder::kRoot, parts.back());
        // Every case has a part of its own, so one export covers all seven and `parts[i]` belongs
        // to `cases[i]`. The scene has no roots, because the units belong to the data object and
        // not to a node.
        visualizations.push_back(blockVisualization(parts.back(), scene({}, ELengthUnitType(c.sent))));
    }
    const auto model = exportWith(builder, visualizations, "units.xqrm");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto* part = partOf(model, parts[i]);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->visualization.units, cases[i].written) << "sent " << cases[i].sent;
    }
}

TEST_P(VisualizationExport, AttributesTransformAndViewsArriveAsSent) {
    auto node = meshLeaf({triangle()});
    auto attributes = std::make_shared<ExcVisuAttributes>();
    // The four channels differ from one another, so a swapped pair would show: 10, 20 and 30 must
    // come back as the colour and 40 separately as alpha.
    attributes->setColor(std::make_shared<ExcColor>(color(true, true, 10, 20, 30, 40)));
    attributes->setHidden(true);
    auto font = std::make_shared<ExcVisuFont>();
    font->setName(L"Sans");
    // The file holds floats while these literals are doubles. 2.5, 1.5 and 0.75 are exact in both,
    // so the checks below can compare for equality without a tolerance.
    font->setTextHeight(2.5);
    font->setSpacingFactor(1.5);
    font->setWidthScalingFactor(0.75);
    attributes->setFont(font);
    node->setAttributes(attributes);
    auto transformation = std::make_shared<ExcTransformation>();
    ExcMatrix3d affine;
    // The matrix is deliberately not symmetric. Written from `affine[0]` to `affine[2]` it gives 0
    // 1 0, -1 0 0, 0 0 2; transposed it would start with 0 -1 0, 1 0 0 and the comparison below
    // would fail.
    affine[0].set(0, 1, 0);
    affine[1].set(-1, 0, 0);
    affine[2].set(0, 0, 2);
    transformation->setAffine(affine);
    transformation->setTranslation(ExcVector3d(1.5, 2.5, 3.5));
    node->setTransformation(transformation);
    // The node sits below a group, so its attributes and transformation are looked for on
    // `children[0]` and not on the scene root.
    auto data = scene({group({node}, 3)});
    auto view = std::make_shared<ExcVisuView>();
    view->addAnnotationId(L"first");
    view->addAnnotationId(L"second");
    view->setOrigin(ExcVector3d(1, 2, 3));
    view->setDirectionU(ExcVector3d(1, 0, 0));
    view->setDirectionV(ExcVector3d(0, 1, 0));
    data->addView(view);
    Assembly shape;
    const auto model = exportWith(shape.builder, {rootVisualization(data)}, "attributes.xqrm");

    ASSERT_TRUE(model.rootVisualization);
    const VisuNode& root = onlyRoot(*model.rootVisualization);
    ASSERT_EQ(root.children.size(), 1u);
    const VisuNode& written = root.children[0];
    EXPECT_EQ(written.type, 5);
    ASSERT_TRUE(written.attributes.rgb);
    EXPECT_EQ(*written.attributes.rgb, (::ostrel::model::Rgb16{10, 20, 30}));
    EXPECT_EQ(written.attributes.alpha, std::optional<std::uint16_t>(40));
    EXPECT_EQ(written.attributes.hidden, std::optional<bool>(true));
    ASSERT_TRUE(written.attributes.font);
    EXPECT_EQ(written.attributes.font->name, "Sans");
    EXPECT_EQ(written.attributes.font->textHeight, std::optional<float>(2.5f));
    // No pitch was set on the font, so the field has to be absent from the file, not filled with a
    // default.
    EXPECT_FALSE(written.attributes.font->pitch);
    EXPECT_EQ(written.attributes.font->spacingFactor, std::optional<float>(1.5f));
    EXPECT_EQ(written.attributes.font->widthScalingFactor, std::optional<float>(0.75f));
    // All three levels are checked before going on, because the two lines below dereference the
    // matrix and the translation.
    ASSERT_TRUE(written.transform && written.transform->matrix && written.transform->translation);
    EXPECT_EQ(*written.transform->matrix, (std::array<float, 9>{0, 1, 0, -1, 0, 0, 0, 0, 2}));
    EXPECT_EQ(*written.transform->translation, (::ostrel::model::Vec3f{1.5f, 2.5f, 3.5f}));

    ASSERT_EQ(model.rootVisualization->views.size(), 1u);
    const auto& writtenView = model.rootVisualization->views[0];
    EXPECT_EQ(writtenView.annotationIds, (std::vector<std::string>{"first", "second"}));
    ASSERT_TRUE(writtenView.axis);
}

TEST_P(VisualizationExport, LeafGeometryFollowsTheNodeType) {
    auto withoutMesh = leaf(kMeshNode);
    auto invalid = leaf(6);
    // The payload is borrowed from a complete mesh leaf. If the exporter went by the payload and
    // not by the type, this node would get a face and the check on `children[1]` would fail.
    invalid->setMesh(meshLeaf({triangle()})->mesh());  // a payload of a type that has none
    auto wire = leaf(kWireNode);
    auto wirePayload = std::make_shared<ExcVisuWire>();
    wirePayload->setId(L"wire");
    wirePayload->addEdge(line());
    wire->setWire(wirePayload);
    auto points = leaf(kPointSetNode);
    auto pointSet = std::make_shared<ExcVisuPointSet>();
    auto element = std::make_shared<ExcVisuPoints>();
    element->setPoint({0, 0, 0, 1, 1, 1, 2, 2, 2});
    // Here too the indices count points: nine floats are three points, so 0 to 2 address them all.
    element->setPointIndices({0, 1, 2});
    element->setMarkerStyle(EVisuMarkerStyle(4));
    pointSet->addPoints(element);
    points->setPointSet(pointSet);
    // The order of this list matters: the checks below find the five leaves by position, from the
    // mesh leaf without mesh at 0 to the complete one at 4.
    const VisuData written = writtenForPart(
        scene({group({withoutMesh, invalid, wire, points, meshLeaf({triangle()})})}), "leaves.xqrm");

    const VisuNode& root = onlyRoot(written);
    ASSERT_EQ(root.children.size(), 5u);
    // A node without a leaf and a leaf with nothing in it count as the same. The display name is
    // part of the test, so a leaf that got only a name counts as having geometry.
    const auto hasGeometry = [](const VisuNode& node) {
        return node.leaf && (!node.leaf->faces.empty() || !node.leaf->edges.empty() || !node.leaf->pointSets.empty() ||
                             !node.leaf->displayName.empty());
    };
    EXPECT_FALSE(hasGeometry(root.children[0])) << "a mesh leaf without mesh adds nothing";
    EXPECT_FALSE(hasGeometry(root.children[1])) << "a type-6 leaf has no geometry";
    ASSERT_TRUE(root.children[2].leaf);
    // The edges of a wire arrive in the same list of the leaf that holds the edges of a mesh.
    EXPECT_EQ(root.children[2].leaf->edges.size(), 1u);
    ASSERT_TRUE(root.children[3].leaf);
    ASSERT_EQ(root.children[3].leaf->pointSets.size(), 1u);
    // Points elements count floats: all nine arrive.
    EXPECT_EQ(root.children[3].leaf->pointSets[0].points, (std::vector<float>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(root.children[3].leaf->pointSets[0].markerStyle, std::optional<std::int32_t>(4));
    ASSERT_TRUE(root.children[4].leaf);
    ASSERT_EQ(root.children[4].leaf->faces.size(), 1u);
    // Faces count points: nine floats are three points, all of them written.
    EXPECT_EQ(root.children[4].leaf->faces[0].vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    // The line belongs to the type-6 leaf alone. The mesh leaf without mesh has a valid type and
    // must not add a second one.
    EXPECT_EQ(logCount(3, "Invalid visu node type. No graphic data at leaf node."), 1u);
}

TEST_P(VisualizationExport, FaceAndEdgeColoursBecomeNodeAttributesOnlyWithAColour) {
    struct ColourCase {
        const char* what;
        ExcColor sent;
        std::optional<::ostrel::model::Rgb16> rgb;
        std::optional<std::uint16_t> alpha;
    };
    // The channels are the same in all four cases and only the flags change, so a difference in
    // the output can come only from the flags. With "alpha only", 1, 2 and 3 are sent but must not
    // appear, while 4 must.
    const std::vector<ColourCase> cases = {
        {"neither", color(false, false, 1, 2, 3, 4), std::nullopt, std::nullopt},
        {"alpha only", color(false, true, 1, 2, 3, 4), std::nullopt, 4},
        {"rgb only", color(true, false, 1, 2, 3, 4), ::ostrel::model::Rgb16{1, 2, 3}, std::nullopt},
        {"both", color(true, true, 1, 2, 3, 4), ::ostrel::model::Rgb16{1, 2, 3}, 4},
    };
    std::vector<std::shared_ptr<ExcVisuFace>> faces;
    std::vector<std::shared_ptr<ExcVisuEdge>> edges;
    // Each case colours one face and one edge of the same mesh, so index `i` means the same case
    // in both lists.
    for (const ColourCase& c : cases) {
        faces.push_back(triangle(c.sent));
        edges.push_back(line(c.sent));
    }
    const VisuData written = writtenForPart(scene({meshLeaf(faces, edges)}), "colours.xqrm");

    const VisuNode& root = onlyRoot(written);
    ASSERT_TRUE(root.leaf);
    ASSERT_EQ(root.leaf->faces.size(), cases.size());
    ASSERT_EQ(root.leaf->edges.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ColourCase& c = cases[i];
        // Faces and edges keep their attributes in the same kind of optional, so one loop applies
        // the same expectations to both.
        for (const auto* attributes : {&root.leaf->faces[i].attributes, &root.leaf->edges[i].attributes}) {
            if (!c.rgb && !c.alpha) {
                // With neither flag set, the attributes as a whole must be missing. An attributes
                // object with both fields empty would not pass.
                EXPECT_FALSE(*attributes) << c.what;
                continue;
            }
            ASSERT_TRUE(*attributes) << c.what;
            EXPECT_EQ((*attributes)->rgb, c.rgb) << c.what;
            EXPECT_EQ((*attributes)->alpha, c.alpha) << c.what;
        }
    }
}

TEST_P(VisualizationExport, FontPitchesBecomeTheEnginesTwoOrStayUnset) {
    struct PitchCase {
        int sent;
        std::optional<std::int32_t> written;
    };
    // 1 and 2 keep their numbers, 3 falls together with 2, and 0 leaves the field unset.
    const std::vector<PitchCase> cases = {{0, std::nullopt}, {1, 1}, {2, 2}, {3, 2}};
    auto pmiNode = leaf(kPMINode);
    auto pmi = std::make_shared<ExcVisuPMI>();
    // All pitches travel as texts of one PMI leaf, added in case order, so `texts[i]` answers
    // `cases[i]`.
    for (const PitchCase& c : cases) {
        auto text = std::make_shared<ExcVisuText>();
        text->setText(L"pitch " + std::to_wstring(c.sent));
        ExcVisuFont font;
        font.setPitch(ExcVisuFont::EPitch(c.sent));
        text->setFont(font);
        pmi->addText(text);
    }
    pmiNode->setPMI(pmi);
    const VisuData written = writtenForPart(scene({pmiNode}), "pitches.xqrm");

    const VisuNode& root = onlyRoot(written);
    ASSERT_TRUE(root.leaf);
    ASSERT_EQ(root.leaf->texts.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The font itself must be written even for pitch 0; only the pitch inside it is then
        // unset.
        ASSERT_TRUE(root.leaf->texts[i].font);
        EXPECT_EQ(root.leaf->texts[i].font->pitch, cases[i].written) << "pitch " << cases[i].sent;
    }
}

TEST_P(VisualizationExport, AnEmptyLinkedElementOfAGraphicPMILosesOnlyItsOwnMesh) {
    auto pmiNode = leaf(kPMINode);
    auto pmi = std::make_shared<ExcVisuPMI>();
    for (const wchar_t* id : {L"first", L"", L"third"}) {
        if (!*id) {
            // The null sits between two real entities, so the test also shows that the loop over
            // the links goes on after it.
            pmi->addLinkedElement(nullptr);
            continue;
        }
        auto entity = std::make_shared<ExcEntity>();
        entity->setId(id);
        pmi->addLinkedElement(entity);
    }
    pmiNode->setPMI(pmi);
    const VisuData written = writtenForPart(scene({pmiNode}), "links.xqrm");

    const VisuNode& root = onlyRoot(written);
    ASSERT_TRUE(root.leaf);
    std::vector<std::string> linked;
    for (const auto& reference : root.leaf->linkedElements) linked.push_back(reference.id.value_or(""));
    // The remaining links close up in the order they were sent: the null leaves no placeholder
    // between "first" and "third".
    EXPECT_EQ(linked, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(logCount(3, "Cannot assign mesh id to graphic PMI: null entity reference"), 1u);
}

// An empty element among two sent ones: its line once, the other two written.
struct EmptyElement {
    // `what` labels failures and also names the part that carries the case. `tree(true)` builds
    // the data with the null in it, and `written` counts the elements of that kind in what was
    // read back.
    const char* what;
    const char* line;
    std::function<std::shared_ptr<ExcVisualizationData>(bool withEmpty)> tree;
    std::function<std::size_t(const VisuData&)> written;
};

// The null goes in the middle so that the count tells the outcomes apart: stopping at it would
// leave 1 element, writing it as an empty one would give 3, and skipping only it gives 2. `T` must
// be named by the caller, as it can't be deduced from a lambda passed for a `std::function`.
template <class T>
std::vector<std::shared_ptr<T>> twoAround(bool withEmpty, const std::function<std::shared_ptr<T>()>& make) {
    std::vector<std::shared_ptr<T>> elements{make()};
    if (withEmpty) elements.push_back(nullptr);
    elements.push_back(make());
    return elements;
}

std::vector<EmptyElement> emptyElements() {
    // The static empty leaf keeps the returned reference valid. If the tree did not arrive as one
    // root with a leaf, the counts become 0 and the comparison with 2 fails cleanly. The table's
    // lambdas capture this helper by value because they are called after this function has
    // returned.
    const auto rootLeaf = [](const VisuData& data) -> const ::ostrel::model::VisuLeaf& {
        static const ::ostrel::model::VisuLeaf none;
        return data.scene.size() == 1 && data.scene[0].leaf ? *data.scene[0].leaf : none;
    };
    // `fill` adds the elements under test before the PMI is attached to its node, so a PMI case
    // has to state only its own list.
    const auto pmiWith = [](auto fill) {
        auto node = leaf(kPMINode);
        auto pmi = std::make_shared<ExcVisuPMI>();
        fill(*pmi);
        node->setPMI(pmi);
        return scene({node});
    };
    return {
        {"scene root", "Cannot export null instance of root node of visualization scene.",
         [](bool e) { return scene(twoAround<ExcVisuNode>(e, [] { return meshLeaf({triangle()}); })); },
         [](const VisuData& d) { return d.scene.size(); }},
        {"child node", "Cannot export null instance of child node of visualization scene.",
         [](bool e) { return scene({group(twoAround<ExcVisuNode>(e, [] { return meshLeaf({triangle()}); }))}); },
         [](const VisuData& d) { return d.scene.size() == 1 ? d.scene[0].children.size() : 0; }},
        {"view", "Cannot export null instance of visualization view.",
         [](bool e) {
             // No roots are needed: views belong to the data object, so nothing but the views is
             // counted.
             auto data = scene({});
             data->setViews(twoAround<ExcVisuView>(e, [] { return std::make_shared<ExcVisuView>(); }));
             return data;
         },
         [](const VisuData& d) { return d.views.size(); }},
        {"mesh face", "Cannot export null instance of mesh face (graphics).",
         [](bool e) { return scene({meshLeaf(twoAround<ExcVisuFace>(e, [] { return triangle(); }))}); },
         [rootLeaf](const VisuData& d) { return rootLeaf(d).faces.size(); }},
        {"mesh edge", "Cannot export null instance of mesh edge (graphics).",
         [](bool e) { return scene({meshLeaf({}, twoAround<ExcVisuEdge>(e, [] { return line(); }))}); },
         [rootLeaf](const VisuData& d) { return rootLeaf(d).edges.size(); }},
        {"wire edge", "Cannot export null instance of wire edge (graphics).",
         [](bool e) {
             auto node = leaf(kWireNode);
             auto wire = std::make_shared<ExcVisuWire>();
             // Wire, mesh and PMI edges are all counted in the leaf's `edges`; the log line is
             // what tells these cases apart.
             wire->setEdges(twoAround<ExcVisuEdge>(e, [] { return line(); }));
             node->setWire(wire);
             return scene({node});
         },
         [rootLeaf](const VisuData& d) { return rootLeaf(d).edges.size(); }},
        {"points", "Cannot export null instance of points in point set",
         [](bool e) {
             auto node = leaf(kPointSetNode);
             auto pointSet = std::make_shared<ExcVisuPointSet>();
             pointSet->setPoints(twoAround<ExcVisuPoints>(e, [] {
                 auto points = std::make_shared<ExcVisuPoints>();
                 // One point with index 0 is a valid element, so the two outer ones are not
                 // refused for their own content and just the null can go missing.
                 points->setPoint({0, 0, 0});
                 points->setPointIndices({0});
                 return points;
             }));
             node->setPointSet(pointSet);
             return scene({node});
         },
         [rootLeaf](const VisuData& d) { return rootLeaf(d).pointSets.size(); }},
        {"PMI text", "Cannot convert null instance of PMI text.",
         [pmiWith](bool e) {
             return pmiWith([e](ExcVisuPMI& pmi) {
                 // The two outer texts carry neither text nor font and still have to be written:
                 // bare is not the same as null.
                 pmi.setTexts(twoAround<ExcVisuText>(e, [] { return std::make_shared<ExcVisuText>(); }));
             });
         },
         [rootLeaf](const VisuData& d) { return rootLeaf(d).texts.size(); }},
        {"PMI edge", "Cannot convert null instance of PMI edge.",
         [pmiWith](bool e) {
             return pmiWith([e](ExcVisuPMI& pmi) { pmi.setEdges(twoAround<ExcVisuEdge>(e, [] { return line(); })); });
         },
         [rootLeaf](const VisuData& d) { return rootLeaf(d).edges.size(); }},
    };
}

TEST_P(VisualizationExport, EmptyElementsAreLoggedAndSkippedAlone) {
    const std::vector<EmptyElement> cases = emptyElements();
    ExportStreamBuilder builder(L"product");
    std::vector<std::shared_ptr<IExchangeObject>> visualizations;
    std::vector<std::uint64_t> parts;
    // One export carries all cases, each on a part of its own, so a null in one tree must not cost
    // another part its visualization either.
    for (const EmptyElement& c : cases) {
        parts.push_back(builder.addPart(mp::utf8ToWide(c.what)));
        builder.addReference(ExportStreamBuilder::kRoot, parts.back());
        visualizations.push_back(blockVisualization(parts.back(), c.tree(true)));
    }
    const auto model = exportWith(builder, visualizations, "empty.xqrm");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto* part = partOf(model, parts[i]);
        ASSERT_TRUE(part) << cases[i].what;
        EXPECT_EQ(cases[i].written(part->visualization), 2u) << cases[i].what;
        // The messages of the cases all differ, so a count of 1 in the shared log belongs to this
        // case alone and also shows that its null was reported once.
        EXPECT_EQ(logCount(3, cases[i].line), 1u) << cases[i].what;
    }
}

TEST_P(VisualizationExport, EmptyContainersAndDataAreLoggedAndSetNothing) {
    Assembly shape;
    // One object for a block and one for the root, both without data, so the message is expected
    // twice, once per object.
    const auto model = exportWith(shape.builder, {blockVisualization(shape.part, nullptr), rootVisualization(nullptr)},
                                  "no_data.xqrm");
    // The two owners show "nothing set" differently: the root's visualization is an optional that
    // stays empty, while the part is still written, with an empty scene.
    EXPECT_FALSE(model.rootVisualization);
    const auto* part = partOf(model, shape.part);
    ASSERT_TRUE(part);
    EXPECT_TRUE(part->visualization.scene.empty());
    EXPECT_EQ(logCount(3, "Cannot export null instance of visualization data"), 2u);
}

// Every test above runs twice, with kernel threads off and on, and must give the same result and
// the same number of log lines.
INSTANTIATE_TEST_SUITE_P(Threads, VisualizationExport, ::testing::Values(Threads::Off, Threads::On), threadsName);

}  // namespace
}  // namespace zqk::ostrel::quarn::testing
