// The stage ends a parent receives through the real worker for the representations and
// visualization wishes the format records choose: visualization and geometry together, preview
// graphics, the saved root-assembly visualization, and the visualization PMI of a single part
// the engine wraps in its dummy assembly.
#include <algorithm>

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "import_e2e_support.h"
#include "zqk_api/options/import_records.h"

namespace {

using namespace importe2e;
using ostrel::model::GeneratorOptions;

constexpr auto kPmiMode = static_cast<zqk::EVisuPMIProcessingMode>(1);

GeneratorOptions shape(LineKind kind, std::size_t depth) {
    GeneratorOptions options;
    options.kind = kind;
    options.parts = 3;
    options.depth = depth;
    options.pmiLeaves = 2;
    return options;
}

template <class Record>
zqk::FormatOptionsPtr recordOf(const std::function<void(Record&)>& fill) {
    auto record = std::make_shared<Record>();
    fill(*record);
    return record;
}

// Rule-A records asking for the saved visualizations: preview graphics and the root assembly's.
template <class Record>
zqk::FormatOptionsPtr savedVisualization(bool visualization, bool preview, bool root) {
    return recordOf<Record>([=](Record& r) {
        r.setImportVisualization(visualization);
        r.setImportPreviewGraphics(preview);
        r.setImportRootVisualization(root);
    });
}

// Rule-B records: visualization and geometry.
template <class Record>
zqk::FormatOptionsPtr visualizationAndGeometry() {
    return recordOf<Record>([](Record& r) {
        r.setImportVisualization(true);
        r.setImportGeometry(true);
    });
}

template <class Record>
zqk::FormatOptionsPtr visualizationPmi() {
    return recordOf<Record>([](Record& r) { r.setVisuPMIProcessingMode(kPmiMode); });
}

struct StageCase {
    const char* name;
    LineKind kind;
    std::size_t depth;
    bool rootVisualization;  // the model keeps a saved root-assembly visualization
    bool wrapByInstanceName;
    std::function<zqk::FormatOptionsPtr()> record;
    std::vector<std::int32_t> leading;   // the stage ends that come first, in order
    std::vector<std::int32_t> trailing;  // then these, in any order
    const char* representationLine;      // the worker's line naming the representation; null: none
    const char* visualizationLine;       // the visualization step's line; null: no step
};

void PrintTo(const StageCase& c, std::ostream* out) { *out << c.name; }

// The worker's lines naming the representation and the visualization step.
constexpr const char* kVisualizationOnly = "Importing representation: Visualization";
constexpr const char* kPreviewGraphics = "Importing representation: Mechanical with Preview Graphics";
constexpr const char* kMechanicalAndVisualization = "Importing representation: Mechanical and Visualization";
constexpr const char* kInParts = "Importing visualization in parts";
constexpr const char* kInRoot = "Importing visualization in assembly root";

// clang-format off
const StageCase kStageCases[] = {
    // Representation 3: the parts' visualization (stage 3) ends before the mechanical stages.
    {"StepVisualizationAndGeometry", LineKind::Step, 3, false, false,
     visualizationAndGeometry<zqk::imp::OptionsSTEP>, {1, 3}, {4, 5}, kMechanicalAndVisualization, kInParts},
    {"JtVisualizationAndGeometry", LineKind::Jt, 3, false, false,
     visualizationAndGeometry<zqk::imp::OptionsJT>, {1, 3}, {4, 5}, kMechanicalAndVisualization, kInParts},
    {"XqrmVisualizationAndGeometry", LineKind::Xqrm, 3, false, false,
     visualizationAndGeometry<zqk::imp::OptionsXQRM>, {1, 3}, {4, 5}, kMechanicalAndVisualization, kInParts},
    // A .prt without the Creo marker: Creo's applier, then NX's rule B over it.
    {"NxVisualizationAndGeometry", LineKind::Nx, 3, false, false,
     visualizationAndGeometry<zqk::imp::OptionsNX>, {1, 3}, {4, 5}, kMechanicalAndVisualization, kInParts},
    // Representation 2 with preview graphics imports a visualization; without, stage 3 is empty.
    {"InventorPreviewGraphics", LineKind::Inventor, 3, false, false,
     [] { return savedVisualization<zqk::imp::OptionsInventor>(false, true, false); }, {1, 3}, {4, 5},
     kPreviewGraphics, kInParts},
    {"InventorWithoutPreviewGraphics", LineKind::Inventor, 3, false, false,
     [] { return savedVisualization<zqk::imp::OptionsInventor>(false, false, false); }, {1, 3}, {4, 5},
     nullptr, nullptr},
    // The saved root-assembly visualization is stage 2, alone or before the mechanical stages.
    {"VelkorRootVisualization", LineKind::VelkorV5Product, 3, true, false,
     [] { return savedVisualization<zqk::imp::OptionsVelkorV5>(true, false, true); }, {1, 2}, {},
     kVisualizationOnly, kInRoot},
    {"InventorPreviewFromTheRoot", LineKind::Inventor, 3, true, false,
     [] { return savedVisualization<zqk::imp::OptionsInventor>(false, true, true); }, {1, 2}, {4, 5},
     kPreviewGraphics, kInRoot},
    // Visualization PMI on a single part the engine wrapped, by either of the two dummy names:
    // an empty stage 3, then a second one among the mechanical stages.
    {"StepWrappedPartWithVisualizationPmi", LineKind::Step, 1, false, false,
     visualizationPmi<zqk::imp::OptionsSTEP>, {1, 3}, {3, 4, 5}, nullptr, nullptr},
    {"StepPartWrappedByInstanceName", LineKind::Step, 1, false, true,
     visualizationPmi<zqk::imp::OptionsSTEP>, {1, 3}, {3, 4, 5}, nullptr, nullptr},
    {"CreoWrappedPartWithVisualizationPmi", LineKind::CreoPart, 1, false, false,
     visualizationPmi<zqk::imp::OptionsCreo>, {1, 3}, {3, 4, 5}, nullptr, nullptr},
    // An assembly is no wrapped part: stage 3 once.
    {"StepAssemblyWithVisualizationPmi", LineKind::Step, 3, false, false,
     visualizationPmi<zqk::imp::OptionsSTEP>, {1, 3}, {4, 5}, nullptr, nullptr},
};
// clang-format on

class FormatStageOrders : public ::testing::TestWithParam<std::tuple<StageCase, bool>> {
protected:
    clitest::TestFolder folder{"zqk-format-stages"};
};

TEST_P(FormatStageOrders, StageEndsArriveInTheOrderOfTheRepresentation) {
    const auto& [c, threads] = GetParam();
    GeneratorOptions options = shape(c.kind, c.depth);
    options.rootVisualization = c.rootVisualization;
    options.wrapByInstanceName = c.wrapByInstanceName;
    const auto file = writeModel(folder, options);
    ImportWorker worker(folder);
    auto importOptions = ImportWorker::optionsFor(file);
    importOptions->setFormatOptions(c.record());
    const parent::ImportOutcome outcome = worker.import(importOptions, threads);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);

    const auto ends = stageEnds(outcome);
    ASSERT_EQ(ends.size(), c.leading.size() + c.trailing.size()) << ::testing::PrintToString(ends);
    EXPECT_TRUE(std::equal(c.leading.begin(), c.leading.end(), ends.begin())) << ::testing::PrintToString(ends);
    std::vector<std::int32_t> rest(ends.begin() + static_cast<std::ptrdiff_t>(c.leading.size()), ends.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, c.trailing) << ::testing::PrintToString(ends);

    // The worker names the representation it imports and where the visualization comes from;
    // an empty stage 3 has neither.
    const std::string log = worker.close();
    for (const char* line : {kVisualizationOnly, kPreviewGraphics, kMechanicalAndVisualization}) {
        const bool expected = c.representationLine && std::string(line) == c.representationLine;
        EXPECT_EQ(countOf(log, std::string(line) + "\n"), expected ? 1u : 0u) << line;
    }
    for (const char* line : {kInParts, kInRoot}) {
        const bool expected = c.visualizationLine && std::string(line) == c.visualizationLine;
        EXPECT_EQ(countOf(log, line), expected ? 1u : 0u) << line;
    }
    worker.journal().expectNothingLive();
}

std::string stageCaseName(const ::testing::TestParamInfo<std::tuple<StageCase, bool>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "WithThreads" : "WithoutThreads");
}

INSTANTIATE_TEST_SUITE_P(Representations, FormatStageOrders,
                         ::testing::Combine(::testing::ValuesIn(kStageCases), ::testing::Bool()), stageCaseName);

}  // namespace
