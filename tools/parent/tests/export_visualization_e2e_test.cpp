// Visualization through the newer-API exporters of the real worker (interface 0), read back
// from the written model file: per format the visualization of parts on their output parts,
// of an assembly on its reference and the root's, with their units translated, inline and on
// kernel threads; one tree holding every case the conversion tells apart (empty entries, leaves
// without payload or of no drawable type, face colours, point counts, fonts of every pitch,
// an empty linked element among others); and engine refusals, each one message with the file
// still written from the other objects.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "core/frame/testing/test_names.h"
#include "expected_visualization.h"
#include "import_e2e_support.h"
#include "ostrel/model/model_io.h"
#include "parent/export_stream.h"
#include "parent/visualization_records.h"
#include "quarn_export_worker.h"
#include "tesk/test_builder.h"

namespace {

namespace om = ostrel::model;
namespace visu = parent::visu;
using parent::ExportStreamBuilder;

// These constants are raw unit numbers cast to the enum. A unit the table knows comes back from
// the file with the same number, so inches sent as 8 are expected as units 8.
constexpr zqk::ELengthUnitType kInch = zqk::ELengthUnitType(8);
constexpr zqk::ELengthUnitType kMillimetre = zqk::ELengthUnitType(4);

// Differences between what a file holds and what was sent, by member path; empty: the same.
std::vector<std::string> differences(const om::VisuData& written, const zqk::ExcVisualizationData& sent) {
    // The arguments change places: the helper takes the expected data first, and the sent records
    // must first be turned into the model's form to be comparable with what was read.
    return e2e::visu::differences(e2e::visu::data(sent), written);
}

// Comparing the joined text with "" instead of asking whether the list is empty makes a failed
// expectation print each differing member path on its own line.
std::string listed(const std::vector<std::string>& paths) {
    std::string text;
    for (const auto& path : paths) text += path + "\n";
    return text;
}

// Runs one worker per test. start() must come before exportAndRead(), since m_worker is null and
// m_folder empty until then. Fixtures with a fixed set-up call it from SetUp; a test whose script
// depends on block ids calls it from its body.
class VisualizationExport : public ::testing::Test {
protected:
    // A kernelThreads of 0 writes the file inline. The script, when given, makes chosen engine
    // calls fail; without one the engine refuses nothing on request.
    void start(int kernelThreads, const std::optional<om::Script>& script = std::nullopt) {
        m_folder = e2e::testFolder();
        m_worker = std::make_unique<e2e::QuarnExportWorker>(m_folder, kernelThreads, script);
        // Called from SetUp, this fatal failure makes googletest skip the test body, so no export
        // is tried on a worker that did not start.
        ASSERT_TRUE(m_worker->started());
    }

    // Exports to a file in the test's folder and reads it back. Meant for exports that must
    // succeed without a single message; a test that expects refusals has to call exportStream
    // itself and look at the outcome.
    om::Model exportAndRead(const ExportStreamBuilder& builder, const std::string& file) {
        const parent::ExportOutcome outcome = m_worker->exportStream(m_folder / file, builder.stream());
        EXPECT_TRUE(outcome.result);
        // ASSERT macros need a function returning void and this one returns the model, so the
        // missing result is reported above and guarded against here before it is dereferenced.
        if (outcome.result) {
            EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
        }
        EXPECT_TRUE(e2e::messagesOf(outcome).empty());
        return om::readModelFile(m_folder / file);
    }

    // Declared before the worker, so it is built first and destroyed last. It also exists before
    // any test body runs, which the builders need as soon as a part is added.
    tesk::testing::ModellerScope modeller;  // the stream builder makes its bodies here
    std::filesystem::path m_folder;
    std::unique_ptr<e2e::QuarnExportWorker> m_worker;
};

// The parameter is a file name and whether kernel threads are used. WithParamInterface is the
// mixin form, needed because the fixture already has ::testing::Test as a base through
// VisualizationExport.
class FormatVisualization : public VisualizationExport,
                            public ::testing::WithParamInterface<std::tuple<const char*, bool>> {
protected:
    // The flag chooses between 4 kernel threads and 0, the inline run.
    void SetUp() override { start(std::get<1>(GetParam()) ? 4 : 0); }
    std::string file() const { return std::get<0>(GetParam()); }
};

TEST_P(FormatVisualization, PartsAssembliesAndTheRootHoldTheirVisualizationWithTheUnitsTranslated) {
    // The tree is root, then sub, then bolt and washer under sub. The second argument is false for
    // a product with assemblies; the test of a single part structure passes true.
    ExportStreamBuilder builder(L"product", false, kInch);
    const auto sub = builder.addAssembly(L"sub");
    const auto bolt = builder.addPart(L"Bolt", {2.0});
    const auto washer = builder.addPart(L"Washer");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, bolt);
    builder.addReference(sub, washer);
    // Each object gets its own texts, and bolt, washer, sub and root the units 8, 4, 2 and 42, so
    // visualization landing on the wrong object shows up as a difference.
    const auto boltVisualization = visu::everyKind(L"bolt", kInch);
    const auto washerVisualization = visu::data(
        kMillimetre, {visu::group(2, {visu::leaf(visu::grid({L"wm", L"wi", L"washer"}, 3, 1.5))})});
    const auto subVisualization = visu::everyKind(L"sub", zqk::ELengthUnitType(2));
    // 42 is deliberately outside the unit table: the file must then hold 0, while the rest of the
    // root's visualization still arrives.
    const auto rootVisualization = visu::everyKind(L"root", zqk::ELengthUnitType(42));
    builder.addBlockVisualization(bolt, boltVisualization);
    builder.addBlockVisualization(washer, washerVisualization);
    builder.addBlockVisualization(sub, subVisualization);
    // None of the blocks added above has the id 777. The export must drop this entry with a log
    // line and no message, and must not create a part or reference for it, which the counts
    // further down check.
    builder.addBlockVisualization(777, visu::everyKind(L"lost", kMillimetre));
    builder.addRootVisualization(rootVisualization);

    // The prefix goes in front so that the ending stays last: the format is given by nothing but
    // the file name, for example "asm-a.kvb".
    const om::Model model = exportAndRead(builder, "asm-" + file());
    const om::Part* boltPart = e2e::writtenPart(model, bolt);
    const om::Part* washerPart = e2e::writtenPart(model, washer);
    ASSERT_TRUE(boltPart && washerPart);
    EXPECT_EQ(boltPart->visualization.units, 8);
    EXPECT_EQ(listed(differences(boltPart->visualization, *boltVisualization)), "");
    EXPECT_EQ(listed(differences(washerPart->visualization, *washerVisualization)), "");
    // An assembly has no geometry of its own. Its visualization is held by part data hanging on
    // its reference, which is why a part is found under the assembly's id and why it must have no
    // bodies.
    const om::Part* subReference = e2e::writtenPart(model, sub);
    ASSERT_TRUE(subReference) << "an assembly's visualization goes to its reference";
    EXPECT_TRUE(subReference->bodies.empty());
    EXPECT_EQ(subReference->visualization.units, 2);
    EXPECT_EQ(listed(differences(subReference->visualization, *subVisualization)), "");
    ASSERT_TRUE(model.rootVisualization);
    EXPECT_EQ(model.rootVisualization->units, 0) << "a unit outside the table becomes 0";
    EXPECT_EQ(listed(differences(*model.rootVisualization, *rootVisualization)), "");
    EXPECT_EQ(model.structure.references.size(), 3u) << "the visualization of no block adds nothing";
    // The three are bolt, washer and the part data that carries the visualization of sub.
    EXPECT_EQ(model.parts.size(), 3u);
    // The worker is closed before its log is read, an order the other log checks here keep too.
    m_worker->close();
    EXPECT_NE(m_worker->log().find("Cannot export visualization of null instance of PS block"), std::string::npos);
}

TEST_P(FormatVisualization, APartStructuresVisualizationIsOnItsOnePart) {
    // With true the product is a part structure: one part directly under the root, so the file
    // must hold exactly one part and the visualization must be on it.
    ExportStreamBuilder builder(L"single", true, kInch);
    const auto part = builder.addPart(L"single");
    builder.addReference(ExportStreamBuilder::kRoot, part);
    const auto sent = visu::everyKind(L"single", kInch);
    builder.addBlockVisualization(part, sent);
    const om::Model model = exportAndRead(builder, "part-" + file());
    ASSERT_EQ(model.parts.size(), 1u);
    EXPECT_EQ(listed(differences(model.parts[0].visualization, *sent)), "");
}

// Eleven file names times two thread settings give 22 instances of each TEST_P above.
INSTANTIATE_TEST_SUITE_P(Formats, FormatVisualization,
                         ::testing::Combine(::testing::Values("a.kvb", "a.akvb", "a.vlk4", "a.vlkpart", "a.vlkproduct",
                                                              "a.igs", "a.x_t", "a.stp", "a.vda", "a.xqrm", "a.pdf"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             // googletest accepts only letters, digits and underscores in these
                             // names and wants them unique, so the file name with its dot goes
                             // through caseName, and the suffix tells the two runs of one format
                             // apart.
                             return mp::testing::caseName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_kernelThreads" : "_inline");
                         });

// Runs on 2 kernel threads without a format parameter, for a conversion case that is checked once.
class OneWorker : public VisualizationExport {
protected:
    void SetUp() override { start(2); }
};

// Every case the conversion tells apart, in one tree: what it skips, with the line it logs.
std::shared_ptr<zqk::ExcVisualizationData> everyCase() {
    // Three points as x, y, z triples: (0,0,0), (2,0,0) and (0,2,0). The polygons below may
    // therefore name only the points 0 to 2.
    const std::vector<float> nine{0, 0, 0, 2, 0, 0, 0, 2, 0};
    const zqk::ExcColor none = visu::color(std::nullopt);
    // The null second face is dropped, so written indexes shift: "alpha only", third here, is
    // faces[1] in the file, and "both" is faces[2].
    auto mesh = visu::mesh(
        {L"cases mech", L"cases id", L"cases"},
        {visu::face(L"neither", L"f1", nine, nine, {visu::polygon(1, {0, 1, 2})}, none), nullptr,
         visu::face(L"alpha only", L"f2", nine, {}, {visu::polygon(4, {2, 1, 0})}, visu::color(std::nullopt, 1234)),
         visu::face(L"both", L"f3", nine, {}, {visu::polygon(3, {0, 1, 2}), visu::polygon(2, {1, 2})},
                    visu::color(visu::Rgb{1, 2, 3}, 4))},
        {nullptr, visu::edge(L"rgb edge", {0, 0, 0, 1, 1, 1}, 5, {0, 1}, visu::color(visu::Rgb{9, 8, 7}))});
    auto wire = visu::wire({L"w mech", L"w id", L"w"}, {nullptr, visu::edge(L"w edge", {0, 0, 0, 0, 0, 1}, 2, {0, 1})});
    auto points = visu::pointSet({L"p mech", L"p id", L"p"}, {nullptr, visu::points(nine, {0, 1, 2}, 4)});
    // The third argument is the pitch. This font covers 3, which is written as 2; the fonts named
    // after pitch zero, one and two below cover the other values.
    const auto pitchThree = visu::font(L"Pitch three", 5, 3, 1.5, 0.5);
    // Texts, edges and linked elements each hold one null. The one among the linked elements sits
    // in the middle, so "third" arriving at index 1 shows that the conversion goes on after a
    // skipped entry.
    auto pmi = visu::pmi({L"pmi mech", L"pmi id", L"pmi"},
                         {nullptr, visu::text(L"note", zqk::ExcVector3d(1, 2, 3), zqk::ExcVector3d(1, 0, 0),
                                              zqk::ExcVector3d(0, 0, 1), *pitchThree, visu::color(std::nullopt, 77))},
                         {nullptr, visu::edge(L"leader", {0, 0, 0, 3, 3, 3}, 1, {0, 1})},
                         {visu::linkedElement(L"first"), nullptr, visu::linkedElement(L"third")});
    // Eight entries, one of them null, give seven written children: 0 mesh, 1 empty mesh leaf, 2
    // empty leaf of type 6, 3 wire, 4 points, 5 PMI, 6 empty PMI leaf. The test reads children by
    // these indexes, so a change of order here must be followed there.
    auto leaves = visu::group(3,
                              {visu::leaf(mesh), nullptr, visu::emptyLeaf(visu::kMeshLeaf), visu::emptyLeaf(6),
                               visu::leaf(wire), visu::leaf(points), visu::leaf(pmi), visu::emptyLeaf(visu::kPMILeaf)},
                              visu::attributes(visu::font(L"Pitch zero", 1, 0), std::nullopt, true));
    // Type 61 is outside the node type table. This group is the second child of the first written
    // root, where the test expects type 0.
    auto pitches = visu::group(61,
                               {visu::group(4, {}, visu::attributes(visu::font(L"Pitch one", 2, 1), std::nullopt)),
                                visu::group(4, {}, visu::attributes(visu::font(L"Pitch two", 3, 2), std::nullopt))});
    // One null root among three and one null view among two leave two roots and one view in the
    // file.
    return visu::data(kMillimetre, {nullptr, visu::group(1, {leaves, pitches}), visu::group(2, {})},
                      {nullptr, visu::view(L"top", {L"pmi id", L"other"}, zqk::ExcVector3d(0, 0, 5),
                                           zqk::ExcVector3d(1, 0, 0), zqk::ExcVector3d(0, 1, 0))});
}

TEST_F(OneWorker, EveryCaseOfTheConversionReachesTheFileAndEachSkippedEntryIsLogged) {
    ExportStreamBuilder builder(L"cases");
    const auto sub = builder.addAssembly(L"sub");
    const auto part = builder.addPart(L"part");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, part);
    const auto sent = everyCase();
    builder.addBlockVisualization(part, sent);
    const om::Model model = exportAndRead(builder, "cases.xqrm");
    const om::Part* written = e2e::writtenPart(model, part);
    ASSERT_TRUE(written);
    EXPECT_EQ(listed(differences(written->visualization, *sent)), "");

    // The cases spelt out, beside the comparison with what the records give.
    const om::VisuData& data = written->visualization;
    ASSERT_EQ(data.scene.size(), 2u) << "an empty scene root is skipped";
    ASSERT_EQ(data.views.size(), 1u) << "an empty view is skipped";
    // scene[0] is the second root that was sent, as the null one before it is gone; its first
    // child is the group of leaves.
    const om::VisuNode& leaves = data.scene[0].children.at(0);
    ASSERT_EQ(leaves.children.size(), 7u) << "an empty child is skipped; leaves without payload stay nodes";
    const om::VisuLeaf& mesh = leaves.children[0].leaf.value();
    ASSERT_EQ(mesh.faces.size(), 3u);
    EXPECT_FALSE(mesh.faces[0].attributes) << "a face with neither colour gets no attributes";
    ASSERT_TRUE(mesh.faces[1].attributes);
    EXPECT_EQ(mesh.faces[1].attributes->alpha, std::optional<std::uint16_t>(1234));
    EXPECT_FALSE(mesh.faces[1].attributes->rgb) << "alpha only";
    EXPECT_EQ(mesh.faces[0].vertices.size(), 9u) << "nine floats, three points";
    const om::VisuLeaf& points = leaves.children[4].leaf.value();
    ASSERT_EQ(points.pointSets.size(), 1u);
    EXPECT_EQ(points.pointSets[0].points.size(), 9u) << "a points element counts floats";
    const om::VisuLeaf& pmi = leaves.children[5].leaf.value();
    ASSERT_EQ(pmi.linkedElements.size(), 2u) << "the empty linked element alone is skipped";
    EXPECT_EQ(pmi.linkedElements[1].id, std::optional<std::string>("third"));
    ASSERT_EQ(pmi.texts.size(), 1u);
    EXPECT_EQ(pmi.texts[0].font.value().pitch, std::optional<std::int32_t>(2)) << "pitch 3 becomes 2";
    EXPECT_FALSE(leaves.attributes.font.value().pitch) << "pitch 0 leaves the pitch unset";
    EXPECT_EQ(data.scene[0].children.at(1).type, 0) << "a node type outside the table becomes 0";

    m_worker->close();
    const std::string log = m_worker->log();
    // The counts are exact, so a line missing or logged twice fails. Each is 1 because everyCase()
    // holds one null of each kind; another null there needs its count raised here. The invalid
    // type line too is expected once, although three leaves have no payload.
    for (const auto& [line, count] : std::vector<std::pair<std::string, std::size_t>>{
             {"Cannot export null instance of root node of visualization scene.", 1},
             {"Cannot export null instance of visualization view.", 1},
             {"Cannot export null instance of child node of visualization scene.", 1},
             {"Invalid visu node type. No graphic data at leaf node.", 1},
             {"Cannot export null instance of mesh face (graphics).", 1},
             {"Cannot export null instance of mesh edge (graphics).", 1},
             {"Cannot export null instance of wire edge (graphics).", 1},
             {"Cannot export null instance of points in point set", 1},
             {"Cannot convert null instance of PMI text.", 1},
             {"Cannot convert null instance of PMI edge.", 1},
             {"Cannot assign mesh id to graphic PMI: null entity reference", 1}})
        EXPECT_EQ(importe2e::countOf(log, line), count) << line;
}

// The engine refusing a setter of each kind, and a face it cannot draw.
class RefusingEngine : public VisualizationExport {
protected:
    // Error id and request are the same for each failure, so the diagnostic alone tells the
    // resulting messages apart. A reference ties the failure to calls for that block id.
    static om::ScriptFailure refusal(const char* call, const char* diagnostic,
                                     std::optional<std::uint32_t> reference = std::nullopt) {
        om::ScriptFailure failure;
        failure.call = call;
        failure.reference = reference;
        failure.errorId = 2004;
        failure.request = "refused";
        failure.diagnostic = diagnostic;
        return failure;
    }
};

TEST_F(RefusingEngine, EachRefusalIsOneMessageAndTheFileIsWrittenFromTheOtherObjects) {
    // Two assemblies with one part each: kept holds part, refused holds drawn. The pairs let the
    // test show that a refusal for one object leaves its neighbour untouched.
    ExportStreamBuilder builder(L"refusals");
    const auto kept = builder.addAssembly(L"kept");
    const auto refused = builder.addAssembly(L"refused");
    const auto part = builder.addPart(L"part");
    const auto drawn = builder.addPart(L"drawn");
    builder.addReference(ExportStreamBuilder::kRoot, kept);
    builder.addReference(ExportStreamBuilder::kRoot, refused);
    builder.addReference(kept, part);
    builder.addReference(refused, drawn);
    om::Script script;
    script.failures = {
        refusal("QOBOstOutputPart::SetVisualizationOutputData", "part", std::nullopt),
        refusal("QOBOstOutputPSReference::SetOutputVisualization", "reference", static_cast<std::uint32_t>(refused)),
        refusal("QOBOstOutputProductStructure::SetRootOutputVisualization", "root")};
    // The failure names no block, so it goes by call order: the first call of the part setter.
    // This hits the intended part on several kernel threads only because no second call of that
    // setter takes place.
    script.failures[0].nth = 1;
    // Started here and not in SetUp because the script needs the id that the builder gave to the
    // refused assembly.
    start(2, script);
    const auto keptVisualization = visu::everyKind(L"kept", kMillimetre);
    builder.addBlockVisualization(part, visu::everyKind(L"part", kMillimetre));
    builder.addBlockVisualization(kept, keptVisualization);
    builder.addBlockVisualization(refused, visu::everyKind(L"refused", kMillimetre));
    builder.addRootVisualization(visu::everyKind(L"root", kMillimetre));
    // A face naming a point it does not have: the conversion ends before the part's setter,
    // so the one call of that setter is the other part's.
    builder.addBlockVisualization(
        drawn, visu::data(kMillimetre,
                          {visu::group(2, {visu::leaf(visu::mesh({L"m", L"i", L"n"},
                                                                 {visu::face(L"f", L"f", {0, 0, 0, 1, 0, 0, 0, 1, 0},
                                                                             {}, {visu::polygon(1, {0, 1, 3})})}))})}));

    // Called directly, since exportAndRead() would fail on the messages this test is about.
    const parent::ExportOutcome outcome = m_worker->exportStream(m_folder / "refused.xqrm", builder.stream());
    ASSERT_TRUE(outcome.result);
    // Refused visualization does not fail the export: the result code is the same 1 as for an
    // export without messages.
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
    const auto messages = e2e::messagesOf(outcome);
    // Three scripted refusals and one message for the face of the drawn part, whose polygon names
    // point 3 where only 0 to 2 exist. The text of that fourth message is not compared.
    ASSERT_EQ(messages.size(), 4u);
    for (const char* diagnostic : {"part", "reference", "root"}) {
        // The whole message is compared, line breaks included, and must occur once; the order of
        // messages is left open.
        const std::wstring text = L"Error id: 2004\nDescription: refused\nDiagnostic: " + mp::utf8ToWide(diagnostic) +
                                  L"\n";
        EXPECT_EQ(std::count(messages.begin(), messages.end(), text), 1) << diagnostic;
    }
    const om::Model model = om::readModelFile(m_folder / "refused.xqrm");
    // The three are part, drawn and the part data of kept. The refused assembly adds none, as the
    // lookup by its id confirms below.
    ASSERT_EQ(model.parts.size(), 3u) << "both parts, and the part data of the assembly's own visualization";
    const om::Part* drawnPart = e2e::writtenPart(model, drawn);
    const om::Part* plainPart = e2e::writtenPart(model, part);
    ASSERT_TRUE(drawnPart && plainPart);
    EXPECT_TRUE(drawnPart->visualization.scene.empty()) << "the face the engine cannot draw leaves the part without";
    EXPECT_TRUE(plainPart->visualization.scene.empty()) << "its setter was refused";
    EXPECT_EQ(plainPart->bodies.size(), 1u) << "the part's other objects are written";
    const om::Part* keptReference = e2e::writtenPart(model, kept);
    ASSERT_TRUE(keptReference);
    // The refusal was bound to the other assembly's id, so the same setter must have worked fully
    // for this one.
    EXPECT_EQ(listed(differences(keptReference->visualization, *keptVisualization)), "");
    EXPECT_FALSE(e2e::writtenPart(model, refused)) << "its one visualization was refused";
    // A refused root setter leaves the optional itself unset, not a root visualization with an
    // empty scene.
    EXPECT_FALSE(model.rootVisualization);
}

}  // namespace
