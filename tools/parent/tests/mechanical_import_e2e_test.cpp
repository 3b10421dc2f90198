// Mechanical imports through the real worker (zqk_ost) on generated many-part models, with
// and without the kernel's worker threads: each part's geometry before its mechanical data,
// restored by the parent to the part's bodies with the numbers its misc entities name, colour
// attributes removed exactly for the blocks an instance colours, the save version each
// command asks for, and the misc record a part without misc data gets under the wish.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "parent/worker_client.h"
#include "import_e2e_support.h"
#include "parent/exchange_envelope.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/mechanical.h"

namespace {

using namespace importe2e;
using ostrel::model::GeneratorOptions;

GeneratorOptions manyParts(std::size_t parts = 24) {
    GeneratorOptions options;
    options.kind = LineKind::Tesk;
    options.parts = parts;
    options.depth = 3;
    options.bodies = 2;
    options.meshFaces = 0;
    options.misc = 1;
    options.pmi = 1;
    options.features = 1;
    options.rootPmi = 1;
    return options;
}

// The parts an instance with its own RGB colour places, at the root or inside an assembly.
std::set<std::uint32_t> colouredParts(const Model& model) {
    std::set<std::uint32_t> coloured;
    const auto note = [&](const auto& instances) {
        for (const auto& instance : instances)
            if (instance.rgb) coloured.insert(instance.target);
    };
    note(model.structure.roots);
    for (const auto& reference : model.structure.references) note(reference.instances);
    return coloured;
}

std::map<std::uint32_t, std::size_t> bodiesByPart(const Model& model) {
    std::map<std::uint32_t, std::size_t> bodies;
    for (const auto& part : model.parts) bodies[part.reference] = part.bodies.size();
    return bodies;
}

std::vector<std::uint32_t> partIds(const Model& model) {
    std::vector<std::uint32_t> ids;
    for (const auto* reference : uniqueReferences(model))
        if (reference->part) ids.push_back(reference->id);
    return ids;
}

// The kernel numbers a block's PMI, misc and feature records name: every entity path's
// sub-entity id in the record's text.
std::set<int> numbersNamed(const std::shared_ptr<const zqk::ExcBlockMechanicalData>& mechanical) {
    const std::wstring text = parent::envelopeText(std::const_pointer_cast<zqk::ExcBlockMechanicalData>(mechanical));
    std::set<int> numbers;
    const std::wregex subentity(LR"("subentId":([1-9][0-9]*))");
    for (auto it = std::wsregex_iterator(text.begin(), text.end(), subentity); it != std::wsregex_iterator(); ++it)
        numbers.insert(std::stoi((*it)[1].str()));
    return numbers;
}

// Each block's arrivals, in order.
struct BlockArrivals {
    std::vector<std::size_t> geometry;
    std::vector<std::size_t> mechanical;
};

std::map<std::uint64_t, BlockArrivals> byBlock(const parent::ImportOutcome& outcome) {
    std::map<std::uint64_t, BlockArrivals> blocks;
    for (std::size_t i = 0; i < outcome.arrivals.size(); ++i) {
        const auto& arrival = outcome.arrivals[i];
        if (!arrival.blockId) continue;
        if (arrival.className == L"ExcBlockGeometry") blocks[*arrival.blockId].geometry.push_back(i);
        if (arrival.className == L"ExcBlockMechanicalData") blocks[*arrival.blockId].mechanical.push_back(i);
    }
    return blocks;
}

std::vector<std::wstring> messages(const parent::ImportOutcome& outcome) {
    std::vector<std::wstring> texts;
    for (const auto& arrival : outcome.arrivals)
        if (arrival.className == L"ExcMessage") texts.push_back(arrival.text);
    return texts;
}

class MechanicalImportE2e : public ::testing::TestWithParam<bool> {
protected:
    clitest::TestFolder folder{"zqk-mechanical-e2e"};
};

TEST_P(MechanicalImportE2e, EachPartsGeometryPrecedesItsDataAndRestoresToItsBodiesWithTheirNumbers) {
    Model shaped;
    const auto file = writeModel(folder, manyParts(), [&](Model& model) { shaped = model; });
    const auto coloured = colouredParts(shaped);
    const auto ids = partIds(shaped);
    ASSERT_FALSE(coloured.empty());
    ASSERT_LT(coloured.size(), ids.size()) << "the model should hold uncoloured parts too";

    ImportWorker worker(folder);
    const parent::ImportOutcome outcome = worker.import(file, GetParam());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
    EXPECT_TRUE(messages(outcome).empty());

    const auto blocks = byBlock(outcome);
    const auto bodies = bodiesByPart(shaped);
    std::size_t numbersChecked = 0;
    for (std::uint32_t id : ids) {
        SCOPED_TRACE("block " + std::to_string(id));
        const auto found = blocks.find(id);
        ASSERT_NE(found, blocks.end());
        ASSERT_EQ(found->second.geometry.size(), 1u);
        ASSERT_EQ(found->second.mechanical.size(), 1u);
        EXPECT_LT(found->second.geometry[0], found->second.mechanical[0]);

        const parent::Arrival& geometry = outcome.arrivals[found->second.geometry[0]];
        ASSERT_TRUE(geometry.geometry.restored);
        EXPECT_EQ(geometry.geometry.bodies, bodies.at(id));
        EXPECT_GT(geometry.geometry.faces, 0u);
        EXPECT_EQ(geometry.geometry.colourAttributes == 0, coloured.count(id) == 1)
            << geometry.geometry.colourAttributes << " colour attributes";
        EXPECT_FALSE(zqk::ExcBlockGeometry::bufferExists(geometry.bufferName));

        const auto& mechanical = outcome.arrivals[found->second.mechanical[0]].mechanical;
        ASSERT_TRUE(mechanical);
        EXPECT_FALSE(mechanical->pmiData()->annotationSets().empty());
        EXPECT_TRUE(mechanical->manufacturingData()->hasData());
        const std::set<int> named = numbersNamed(mechanical);
        for (int number : named) EXPECT_EQ(geometry.geometry.exchangeNumbers.count(number), 1u) << number;
        numbersChecked += named.size();
    }
    EXPECT_GT(numbersChecked, ids.size()) << "the records should name kernel entities";
    EXPECT_EQ(blocks.size(), ids.size()) << "nothing for assemblies";
    const auto roots = positions(outcome, L"ExcRootMechanicalData");
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_TRUE(outcome.arrivals[roots[0]].rootMechanical->pmiData());
    EXPECT_FALSE(outcome.arrivals[roots[0]].rootMechanical->pmiData()->annotationSets().empty());
    worker.close();
    worker.journal().expectNothingLive();
}

// A pool thread keeps the version an earlier command set on it; each command's parts are saved
// in its own. A version the kernel refuses is reported once, and the parts take the kernel's.
TEST_P(MechanicalImportE2e, CommandsInOneWorkerSaveInTheVersionEachAsksFor) {
    const auto file = writeModel(folder, manyParts(32));
    ImportWorker worker(folder);
    const struct {
        int asked;
        int saved;
        bool refused;
    } commands[] = {{25, 25, false}, {33, 33, false}, {12, 33, true}, {27, 27, false}};
    for (const auto& command : commands) {
        SCOPED_TRACE("save version " + std::to_string(command.asked));
        auto options = ImportWorker::optionsFor(file);
        options->setTeskSaveVersion(command.asked);
        const parent::ImportOutcome outcome = worker.import(options, GetParam());
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
        std::set<int> versions;
        for (const auto& arrival : outcome.arrivals)
            if (arrival.className == L"ExcBlockGeometry") versions.insert(arrival.geometry.saveVersion);
        EXPECT_EQ(versions, std::set<int>{command.saved});
        const std::vector<std::wstring> expected =
            command.refused ? std::vector<std::wstring>{L"TESK save version 12 is refused by the kernel; parts are "
                                                        L"saved in version 33"}
                            : std::vector<std::wstring>{};
        EXPECT_EQ(messages(outcome), expected);
    }
    worker.close();
    worker.journal().expectNothingLive();
}

// Parts without misc data of their own: with the wish, a fresh record takes the reference's
// groups; without it, no record at all.
TEST_P(MechanicalImportE2e, APartWithoutMiscDataGetsTheReferenceGroupsOnlyUnderTheWish) {
    auto shape = manyParts(6);
    shape.misc = 0;
    shape.pmi = 0;
    shape.features = 0;
    shape.properties = 1;
    const auto file = writeModel(folder, shape);
    ImportWorker worker(folder);
    for (bool wish : {true, false}) {
        SCOPED_TRACE(wish ? "wish on" : "wish off");
        auto options = ImportWorker::optionsFor(file);
        options->setMiscData(wish);
        const parent::ImportOutcome outcome = worker.import(options, GetParam());
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->code, 1);
        std::size_t blocks = 0;
        for (const auto& arrival : outcome.arrivals) {
            if (!arrival.mechanical) continue;
            ++blocks;
            ASSERT_TRUE(arrival.mechanical->pmiData());
            EXPECT_TRUE(arrival.mechanical->pmiData()->annotationSets().empty());
            ASSERT_TRUE(arrival.mechanical->manufacturingData());
            EXPECT_FALSE(arrival.mechanical->manufacturingData()->hasData());
            const auto& misc = arrival.mechanical->miscData();
            ASSERT_EQ(misc != nullptr, wish);
            if (misc) {
                EXPECT_FALSE(misc->miscData().isEmpty());
                EXPECT_TRUE(misc->layers().empty());
            }
        }
        EXPECT_GT(blocks, 0u);
    }
    worker.close();
    worker.journal().expectNothingLive();
}

// The engine's log file: named by the root's record and by every part's when the general
// options turn logging on, empty when they do not.
TEST_P(MechanicalImportE2e, TheRootAndEveryPartNameTheEnginesLogFileWhenLoggingIsOn) {
    const auto file = writeModel(folder, manyParts(6), [](Model& model) {
        model.rootLog = {"root line"};
        for (auto& part : model.parts) part.log = {"part line"};
    });
    const std::filesystem::path logFolder = folder.path() / "engine-logs";
    std::filesystem::create_directories(logFolder);
    ImportWorker worker(folder);
    for (bool logging : {true, false}) {
        SCOPED_TRACE(logging ? "logging on" : "logging off");
        auto options = parent::readImportOptions(
            LR"({"records": [{"number": 1, "class": "OptionsGeneral", "data": {"loggingMode": )" +
            std::wstring(logging ? L"1" : L"0") + LR"(, "loggingOutputDirectory": ")" +
            mp::utf8ToWide(logFolder.string()) + LR"(", "logFileName": "import.log"}}]})");
        options->setPath(mp::utf8ToWide(file.string()));
        const parent::ImportOutcome outcome = worker.import(options, GetParam());
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->code, 1);
        const std::wstring expected = logging ? mp::utf8ToWide((logFolder / "import.log").string()) : L"";
        const auto roots = positions(outcome, L"ExcRootMechanicalData");
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(outcome.arrivals[roots[0]].text, expected);
        std::size_t blocks = 0;
        for (const auto& arrival : outcome.arrivals) {
            if (!arrival.mechanical) continue;
            ++blocks;
            EXPECT_EQ(arrival.mechanical->logFile(), expected);
        }
        EXPECT_GT(blocks, 0u);
    }
    worker.close();
    worker.journal().expectNothingLive();
}

// A result getter (the PMI, the log file) that fails by script ends that part's conversion
// before its geometry: the parent gets the engine's error and nothing of the block, the others
// come whole, and the part's entities are released all the same.
TEST_P(MechanicalImportE2e, AGetterFailingByScriptCostsOnlyItsBlockAndLeavesNothingAlive) {
    std::vector<std::uint32_t> failing;
    std::size_t parts = 0;
    const auto file = writeModel(folder, manyParts(8), [&](Model& model) {
        parts = partIds(model).size();
        failing = {partIds(model).at(2), partIds(model).at(4)};
        const char* calls[] = {"QOBOstPartImportResult::GetPMIData", "QOBOstPartImportResult::GetLogFilePath"};
        for (std::size_t i = 0; i < 2; ++i) {
            ostrel::model::ScriptFailure failure;
            failure.call = calls[i];
            failure.reference = failing[i];
            failure.diagnostic = "scripted";
            scriptOf(model).failures.push_back(failure);
        }
    });
    ImportWorker worker(folder);
    const parent::ImportOutcome outcome = worker.import(file, GetParam());
    ASSERT_TRUE(outcome.result);
    const auto texts = messages(outcome);
    ASSERT_EQ(texts.size(), 2u);
    for (const auto& text : texts)
        EXPECT_EQ(text.rfind(L"Result conversion failed\nError id: ", 0), 0u) << mp::wideToAnsi(text);
    const auto blocks = byBlock(outcome);
    for (std::uint32_t id : failing) EXPECT_EQ(blocks.count(id), 0u) << id;
    EXPECT_EQ(blocks.size(), parts - 2) << "the others whole";
    auto ends = stageEnds(outcome);
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::int32_t>{1, 3, 4, 5}));
    worker.close();
    worker.journal().expectNothingLive();
}

INSTANTIATE_TEST_SUITE_P(KernelThreads, MechanicalImportE2e, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "kernelThreads" : "inline"; });

}  // namespace
