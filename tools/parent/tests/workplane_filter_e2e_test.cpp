// The workplanes of a Solid Edge assembly through the real worker: a record whose free-planes
// mode is not 1 drops them from every part, and they are released all the same, never before
// their part's result is converted (its references may resolve to them until then);
// otherwise they go on with the part's other bodies.
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "import_e2e_support.h"
#include "zqk_api/options/import_records.h"

namespace {

using namespace importe2e;

constexpr std::size_t kParts = 3;
// With four bodies a part has each of the generator's bodies, one of them a workplane.
constexpr int kBodies = 4;

int intOf(const rapidjson::Value& line, const char* member) {
    auto found = line.FindMember(member);
    return found != line.MemberEnd() && found->value.IsInt() ? found->value.GetInt() : -1;
}

struct FreePlanesCase {
    const char* name;
    std::optional<int> freePlanesMode;  // none: no Solid Edge record
    bool dropped;
};

void PrintTo(const FreePlanesCase& c, std::ostream* out) { *out << c.name; }

class WorkplaneFilter : public ::testing::TestWithParam<std::tuple<FreePlanesCase, bool>> {
protected:
    clitest::TestFolder folder{"zqk-workplanes"};
};

TEST_P(WorkplaneFilter, DroppedWorkplanesAreReleasedApartAndNothingOutlivesTheImport) {
    const auto& [c, threads] = GetParam();
    ostrel::model::GeneratorOptions shape;
    shape.kind = LineKind::SolidEdge;
    shape.parts = kParts;
    shape.depth = 2;
    shape.bodies = kBodies;
    const auto file = writeModel(folder, shape);
    ImportWorker worker(folder);
    auto options = ImportWorker::optionsFor(file);
    if (c.freePlanesMode) {
        auto record = std::make_shared<zqk::imp::OptionsSolidEdge>();
        record->setTranslateFreePlanesMode(static_cast<zqk::ETranslateFreePlanesModeType>(*c.freePlanesMode));
        options->setFormatOptions(record);
    }
    const parent::ImportOutcome outcome = worker.import(options, threads);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
    const auto ends = stageEnds(outcome);
    EXPECT_NE(std::find(ends.begin(), ends.end(), 5), ends.end()) << ::testing::PrintToString(ends);
    worker.close();

    const Journal journal = worker.journal();
    // The engine hands every body of every part over, workplanes included.
    std::vector<int> imported;
    for (const auto* line : journal.lines("call", "QOBOstTeskPartImporter::"))
        imported.push_back(intOf(*line, "entities"));
    EXPECT_EQ(imported, std::vector<int>(kParts, kBodies));

    // Dropped workplanes come back as lists of their own, one a part, beside the converted
    // bodies; kept ones go back with the others.
    std::vector<int> listed;
    std::size_t convertedLists = 0;
    std::size_t workplaneLists = 0;
    for (const auto* line : journal.lines("release")) {
        listed.push_back(intOf(*line, "listed"));
        EXPECT_EQ(intOf(*line, "released"), intOf(*line, "listed"));
        // A part's workplanes go back after (or with) its converted bodies, never ahead of them.
        (listed.back() == 1 ? workplaneLists : convertedLists) += 1;
        EXPECT_LE(workplaneLists, convertedLists) << "release " << listed.size();
    }
    std::sort(listed.begin(), listed.end());
    std::vector<int> expected;
    if (c.dropped) {
        expected.assign(kParts, 1);
        expected.insert(expected.end(), kParts, kBodies - 1);
    } else {
        expected.assign(kParts, kBodies);
    }
    EXPECT_EQ(listed, expected);
    journal.expectNothingLive();
}

const FreePlanesCase kFreePlanesCases[] = {
    {"NoRecordKeepsThem", std::nullopt, false},
    {"ModeOneKeepsThem", 1, false},
    {"ModeZeroDropsThem", 0, true},
    {"ModeTwoDropsThem", 2, true},
};

INSTANTIATE_TEST_SUITE_P(FreePlanes, WorkplaneFilter,
                         ::testing::Combine(::testing::ValuesIn(kFreePlanesCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<FreePlanesCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithThreads" : "WithoutThreads");
                         });

}  // namespace
