// A stress export through the real worker on 8 kernel threads (label threads, so it also runs
// under the thread sanitizer): the model for load with objects sent twice for one engine object
// (two visualizations of an assembly block, of a part and of the root, two geometries and two
// mechanical data of one part), object tasks failing as the engine's script says, a
// visualization the engine refuses, and calls held so that tasks overlap. The run ends with one
// message per failure and code 1; each repeated engine object is written whole from one of its
// objects; every object task has finished before the file is written; and at the worker's end
// the kernel has no live entity left.
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "core/frame/testing/test_folder.h"
#include "expected_visualization.h"
#include "import_e2e_support.h"
#include "ostrel/model/model_io.h"
#include "parent/load_model.h"
#include "parent/visualization_records.h"
#include "parent/written_bodies.h"
#include "quarn_export_worker.h"
#include "tesk/test_builder.h"

namespace {

namespace om = ostrel::model;
namespace visu = parent::visu;

constexpr const char* kPartVisualizationCall = "QOBOstOutputPart::SetVisualizationOutputData";
constexpr const char* kReferenceVisualizationCall = "QOBOstOutputPSReference::SetOutputVisualization";
constexpr const char* kRootVisualizationCall = "QOBOstOutputProductStructure::SetRootOutputVisualization";

// Small enough for a few seconds under the thread sanitizer; every object is still a task.
parent::LoadModelShape stressShape() {
    parent::LoadModelShape shape;
    shape.parts = 48;
    shape.levels = 2;
    shape.branching = 3;
    shape.gridCells = 3;
    shape.duplicates = true;
    return shape;
}

om::ScriptFailure failure(const char* call, const std::string& diagnostic) {
    om::ScriptFailure made;
    made.call = call;
    made.errorId = 2004;
    made.request = "scripted";
    made.advice = "none";
    made.diagnostic = diagnostic;
    return made;
}

// The text the parent hears for a scripted failure.
std::wstring messageOf(const om::ScriptFailure& failure) {
    return L"Error id: " + std::to_wstring(failure.errorId) + L"\nDescription: " + mp::utf8ToWide(failure.request) +
           L"\nAdvise: " + mp::utf8ToWide(failure.advice) + L"\nDiagnostic: " + mp::utf8ToWide(failure.diagnostic) +
           L"\n";
}

om::ScriptCall held(const char* call, std::uint32_t delayMs, std::optional<std::uint32_t> reference = std::nullopt) {
    om::ScriptCall made;
    made.call = call;
    made.reference = reference;
    made.delayMs = delayMs;
    return made;
}

bool sameVisualization(const om::VisuData& written, const zqk::ExcVisualizationData& sent) {
    return e2e::visu::differences(e2e::visu::data(sent), written).empty();
}

// Which of two sent visualizations a file holds, whole: 1, 2, or 0 for neither.
int whichOf(const om::VisuData& written, const zqk::ExcVisualizationData& first,
            const zqk::ExcVisualizationData& second) {
    if (sameVisualization(written, first)) return 1;
    if (sameVisualization(written, second)) return 2;
    return 0;
}

// The visualizations the stream holds by block (none: the root's), in order.
using SentVisualizations =
    std::map<std::optional<std::uint64_t>, std::vector<std::shared_ptr<zqk::ExcVisualizationData>>>;
SentVisualizations sentVisualizations(const parent::ExportStream& stream) {
    SentVisualizations found;
    for (const auto& item : stream) {
        if (auto block = std::dynamic_pointer_cast<zqk::ExcBlockVisualization>(item.object))
            found[block->blockId()].push_back(block->visualizationData());
        else if (auto root = std::dynamic_pointer_cast<zqk::ExcRootAssemblyVisualization>(item.object))
            found[std::nullopt].push_back(root->visualizationData());
    }
    return found;
}

TEST(ExportStress, RepeatedObjectsAndFailingTasksOnEightKernelThreadsEndWholeAndLeaveNothingBehind) {
    tesk::testing::ModellerScope modeller;  // the stream builder makes its bodies here
    parent::LoadModel model = parent::loadModel(stressShape());
    parent::ExportStreamBuilder& builder = model.builder;
    const auto& partIds = builder.partIds();
    // A second visualization of part 1 that the engine refuses: a triangle naming a point the
    // face does not have. The part keeps its first.
    const std::uint64_t refusedPart = partIds[1];
    builder.addBlockVisualization(
        refusedPart,
        visu::data(zqk::ELengthUnitType(4),
                   {visu::group(2, {visu::leaf(visu::mesh({L"bad", L"bad", L"bad"},
                                                          {visu::face(L"bad", L"bad", {0, 0, 0, 1, 0, 0}, {},
                                                                      {visu::polygon(1, {0, 1, 5})})}))})}));
    const std::uint64_t failedAssembly = model.assemblies.front();

    om::Script script;
    // Parts' calls name no reference: the nth call of all, early in the stream, far from the
    // repeated part's objects.
    script.failures = {failure("QOBOstTeskOutputPart::SetPartEntities", "third geometry"),
                       failure("QOBOstOutputPart::SetOutputMiscData", "second misc data"),
                       failure(kRootVisualizationCall, "first root visualization"),
                       failure(kReferenceVisualizationCall, "assembly visualization")};
    script.failures[0].nth = 3;
    script.failures[1].nth = 2;
    script.failures[2].nth = 1;
    script.failures[3].reference = static_cast<std::uint32_t>(failedAssembly);
    // Held calls widen the windows in which the repeated objects' tasks meet; the held ones
    // must still be in the file, so the file was written after them.
    script.calls = {held(kReferenceVisualizationCall, 30, static_cast<std::uint32_t>(model.duplicatedAssembly)),
                    held(kPartVisualizationCall, 2), held("QOBOstTeskOutputPart::SetPartEntities", 2),
                    held(kRootVisualizationCall, 30)};

    const std::filesystem::path folder = mp::testing::testFolder("zqk-qvisu-stress");
    e2e::QuarnExportWorker worker(folder, 8, script);
    ASSERT_TRUE(worker.started());
    const std::filesystem::path target = folder / "stress.xqrm";
    const parent::ExportStream stream = builder.stream();
    const SentVisualizations sent = sentVisualizations(stream);
    const parent::ExportOutcome outcome = worker.exportStream(target, stream);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);

    std::multiset<std::wstring> expected;
    for (const auto& scripted : script.failures) expected.insert(messageOf(scripted));
    std::multiset<std::wstring> heard;
    std::size_t refusals = 0;
    for (const auto& message : e2e::messagesOf(outcome)) {
        if (expected.count(message)) heard.insert(message);
        else ++refusals;
    }
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(refusals, 1u) << "the refused visualization is one message";

    const om::Model written = om::readModelFile(target);
    std::size_t withoutBodies = 0;
    std::size_t withoutMisc = 0;
    for (std::uint64_t id : partIds) {
        const om::Part* part = e2e::writtenPart(written, id);
        ASSERT_TRUE(part) << "part " << id;
        if (id == model.duplicatedPart) {
            // One geometry whole: one box of 1 or the boxes of 3 and 4.
            std::vector<double> reach;
            for (const auto& body : part->bodies) reach.push_back(parent::largestCoordinate(body.kernel.bytes));
            EXPECT_TRUE(reach == std::vector<double>{1.0} || reach == (std::vector<double>{3.0, 4.0}));
            ASSERT_TRUE(part->misc);
            ASSERT_EQ(part->misc->userProperties.size(), 1u);
            ASSERT_EQ(part->misc->coordinateSystems.size(), 1u);
            const std::string tag = part->misc->userProperties[0].name == "load first" ? "first" : "second";
            EXPECT_EQ(part->misc->userProperties[0].name, "load " + tag);
            EXPECT_EQ(part->misc->coordinateSystems[0].name,
                      "wcs " + std::to_string(stressShape().parts / 2) + " " + tag)
                << "one misc data whole";
            const auto& twice = sent.at(id);
            ASSERT_EQ(twice.size(), 2u);
            EXPECT_NE(whichOf(part->visualization, *twice[0], *twice[1]), 0) << "one part visualization whole";
            continue;
        }
        withoutBodies += part->bodies.empty();
        withoutMisc += !part->misc;
        EXPECT_TRUE(sameVisualization(part->visualization, *sent.at(id).front())) << "part " << id;
    }
    EXPECT_EQ(withoutBodies, 1u) << "the failed geometry alone is missing";
    EXPECT_EQ(withoutMisc, 1u) << "the failed misc data alone is missing";

    for (std::uint64_t id : model.assemblies) {
        // An assembly's own visualization is written as the part data of its reference.
        const om::Part* reference = e2e::writtenPart(written, id);
        const auto& given = sent.at(id);
        if (id == failedAssembly) {
            EXPECT_FALSE(reference) << "its one visualization failed";
        } else if (id == model.duplicatedAssembly) {
            ASSERT_EQ(given.size(), 2u);
            ASSERT_TRUE(reference);
            EXPECT_NE(whichOf(reference->visualization, *given[0], *given[1]), 0) << "one assembly visualization whole";
        } else {
            ASSERT_TRUE(reference) << "assembly " << id;
            EXPECT_TRUE(sameVisualization(reference->visualization, *given.front())) << "assembly " << id;
        }
    }
    const auto& roots = sent.at(std::nullopt);
    ASSERT_EQ(roots.size(), 2u);
    ASSERT_TRUE(written.rootVisualization);
    EXPECT_NE(whichOf(*written.rootVisualization, *roots[0], *roots[1]), 0) << "one root visualization whole";

    EXPECT_EQ(worker.ping().code, 1) << "the worker serves the next command";
    worker.close();
    const importe2e::Journal journal(worker.journalFile());
    journal.expectNothingLive();
    const auto ends = journal.lines("end");
    ASSERT_FALSE(ends.empty());
    ASSERT_TRUE(ends.back()->HasMember("kernel"));
    EXPECT_EQ((*ends.back())["kernel"]["entities"].GetUint64(), 0u) << "kernel entities left alive";
}

}  // namespace
