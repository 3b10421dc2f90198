// Parasolid assemblies through the real worker on interface 1: the engine's E-BOM and part
// files, the structure and stage 1, one pool task per part, then stages 2 to 5; with the
// kernel's worker pool (4 threads) and without it.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <thread>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "core/frame/testing/test_folder.h"
#include "core/frame/testing/test_names.h"
#include "import_e2e_support.h"
#include "ostrel/model/generator.h"
#include "parent/import_run.h"
#include "parent/worker_client.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/options/import_records.h"

namespace {

namespace fs = std::filesystem;
namespace om = ostrel::model;

// One letter an arrival: S structure, E<n> stage end, G geometry, D mechanical data, M message.
std::string sequenceOf(const parent::ImportOutcome& outcome) {
    // The class names are compared in arrival order, so the string can be checked by prefix,
    // suffix or search. Arrivals of other classes leave no trace in it.
    std::string sequence;
    for (const auto& arrival : outcome.arrivals) {
        if (arrival.className == L"ExcProductStructure") sequence += 'S';
        if (arrival.className == L"ExcStageFinished") sequence += "E" + std::to_string(arrival.stage);
        if (arrival.className == L"ExcBlockGeometry") sequence += 'G';
        if (arrival.className == L"ExcBlockMechanicalData") sequence += 'D';
        if (arrival.className == L"ExcMessage") sequence += 'M';
    }
    return sequence;
}

}  // namespace

namespace {

// Kernel data of one box; coloured boxes carry colour attributes on the body and its faces.
om::KernelData boxData(bool coloured) {
    // Declared before the list and the body, so it outlives both of them.
    tesk::testing::ModellerScope modeller;
    ENTITY_LIST list;
    BODY* body = tesk::testing::makeBox();
    // Colouring comes before the save, because only attributes already on the body end up in the
    // saved bytes.
    if (coloured) tesk::testing::colourBodyAndFaces(body);
    list.add(body);
    om::KernelData data;
    EXPECT_TRUE(api_save_entity_list_to_buffer(list, data.bytes).ok());
    // The bytes are complete by now, so the body can go; the returned data does not depend on it.
    api_del_entity_list(list);
    return data;
}

// The target is the id of a reference, not its name. Without a colour the instance leaves rgb
// empty, which differs from placing it in black.
om::Instance placing(std::uint32_t target, const std::string& name, std::optional<om::Rgb16> rgb = std::nullopt) {
    om::Instance instance;
    instance.target = target;
    instance.name = name;
    instance.rgb = rgb;
    return instance;
}

// Parts P1, P2 and P3, each one coloured box; the assembly Root places P1 (with a colour of
// its own), P2 and the sub-assembly Sub, which places P3 and P1 again without a colour.
om::Model threePartsAndASubAssembly() {
    // The generator supplies a consistent model with three parts; the code below keeps those parts
    // but replaces their names, their bodies and the whole structure above them.
    om::GeneratorOptions options;
    options.kind = om::LineKind::ParasolidBinary;
    options.parts = 3;
    options.depth = 2;
    options.sharedUses = 0;
    options.meshFaces = 0;
    om::Model model = om::generateSet(options, "asm").front().model;
    std::vector<om::Reference> parts;
    for (const auto& reference : model.structure.references) {
        if (reference.part) parts.push_back(reference);
    }
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(parts.size(), 3U);
    // The tests look blocks up by these names, so P1 is the first part reference the generator
    // made, and so on.
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i].name = "P" + std::to_string(i + 1);
    for (auto& part : model.parts) {
        // One body per part makes the body count of an arriving geometry predictable: exactly 1.
        part.bodies.resize(1);
        part.bodies.front().kernel = boxData(true);
    }
    om::Reference sub;
    // Instances point at references by id, so 900 and 901 must not be the id of a part.
    sub.id = 900;
    sub.name = "Sub";
    sub.part = false;
    // P1 is placed here a second time through the same reference. It must still give one block and
    // one geometry, which is why the tests count five blocks and three geometries for six
    // placements.
    sub.instances = {placing(parts[2].id, "three"), placing(parts[0].id, "one again")};
    om::Reference root;
    root.id = 901;
    root.name = "Root";
    root.part = false;
    // The only instance colour in the model is full red on P1, with 16-bit channels up to 65535.
    // P2 has none and serves as the counterpart in the colour test.
    root.instances = {placing(parts[0].id, "one", om::Rgb16{65535, 0, 0}), placing(parts[1].id, "two"),
                      placing(sub.id, "sub")};
    // Replaces the generator's references, so its own assemblies disappear and only the three
    // parts, Sub and Root remain.
    model.structure.references = parts;
    model.structure.references.push_back(sub);
    model.structure.references.push_back(root);
    model.structure.roots = {placing(root.id, "root")};
    return model;
}

// The stem becomes the file name, so callers that write several models into one folder pass a
// different stem for each.
fs::path writeModel(const fs::path& folder, const std::string& stem, const om::Model& model) {
    om::GeneratedFile file{stem + ".x_b", model};
    return om::writeSet({file}, folder).front();
}

// Block ids by block name, from the structure that arrived.
std::map<std::wstring, std::uint64_t> blocksByName(const parent::ImportOutcome& outcome) {
    // A repeated name overwrites the earlier id. Callers therefore check for five entries first: a
    // missing block and a doubled name both make the map too small.
    std::map<std::wstring, std::uint64_t> ids;
    for (const auto& arrival : outcome.arrivals) {
        if (!arrival.structure) continue;
        for (const auto& block : arrival.structure->blocks()) ids[block->name()] = block->id();
    }
    return ids;
}

// Returns the first match as a pointer into the outcome, so the outcome must outlive it. Null
// means that no geometry came for the block.
const parent::Arrival* geometryOf(const parent::ImportOutcome& outcome, std::uint64_t block) {
    for (const auto& arrival : outcome.arrivals) {
        if (arrival.className == L"ExcBlockGeometry" && arrival.blockId == block) return &arrival;
    }
    return nullptr;
}

// The flag is handed to the worker's import call and decides whether parts run in the kernel's
// pool or inline.
struct PoolCase {
    bool threads;
};

// Gives a test its own folder, a private temporary folder inside it and one worker that serves all
// imports of that test. Log and journal therefore grow over the cases of a loop, and counts taken
// at the end cover them all.
class EbomImportE2E : public ::testing::TestWithParam<PoolCase> {
protected:
    EbomImportE2E() {
        // Parent and worker agree on the temporary folder: the task's named objects live there too.
        const char* previous = std::getenv("TMPDIR");
        // Copied into a string, because the pointer from getenv may no longer be valid once setenv
        // has changed the variable.
        if (previous != nullptr) m_previousTmp = previous;
        // The folder has to exist before TMPDIR names it and the worker starts.
        fs::create_directories(m_folder / "tmp");
        ::setenv("TMPDIR", (m_folder / "tmp").c_str(), 1);
        // Its temporary folder a folder of the test's own, so the E-BOM folders it makes can be
        // watched.
        m_worker = std::make_unique<importe2e::ImportWorker>(
            m_folder, 1,
            std::map<std::string, std::optional<std::string>>{{"MZ_VOY_THREADS_COUNT", std::string("4")},
                                                              {"TMPDIR", (m_folder / "tmp").string()}},
            "ebom");
    }
    ~EbomImportE2E() override {
        // The worker is closed and destroyed first, while its folder still exists and TMPDIR still
        // names the private one. Only then is the variable restored and the folder removed.
        m_worker->closeAndReadLog();
        m_worker.reset();
        if (m_previousTmp) {
            ::setenv("TMPDIR", m_previousTmp->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        // With an error code remove_all reports a failure instead of throwing, which matters in a
        // destructor.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    // An E-BOM import of the file with a Parasolid record; `watch` sees every arrival first.
    parent::ImportOutcome import(const fs::path& file, std::function<bool(const parent::Arrival&)> interruptWhen = {},
                                 std::function<void(const parent::Arrival&)> watch = {}) {
        auto options = importe2e::ImportWorker::optionsFor(file);
        options->setFormatOptions(std::make_shared<zqk::imp::OptionsParasolid>());
        // The callback runs for an arrival as it comes in. Returning true asks for the import to
        // be stopped; an empty interruptWhen gives false, so the import runs to its end.
        return m_worker->import(options, GetParam().threads, [&](const parent::Arrival& arrival) {
            if (watch) watch(arrival);
            return interruptWhen && interruptWhen(arrival);
        });
    }
    // The E-BOM folders in the worker's temporary folder now.
    std::vector<fs::path> ebomFolders() const {
        // Matches a whole name in the form of a random (version 4) UUID in lower case: the third
        // group starts with 4, the fourth with 8, 9, a or b. Other entries of the folder, such as
        // outside.kvb, are not counted.
        static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_folder / "tmp")) {
            if (std::regex_match(entry.path().filename().string(), uuid)) found.push_back(entry.path());
        }
        return found;
    }

    fs::path m_folder = mp::testing::testFolder("zqk-ebom-e2e");
    // Empty means TMPDIR was not set before the test, and the destructor then unsets it instead of
    // setting an empty value.
    std::optional<std::string> m_previousTmp;
    // A pointer, so that the worker can be created in the constructor's body, after TMPDIR has
    // been changed.
    std::unique_ptr<importe2e::ImportWorker> m_worker;
};

TEST_P(EbomImportE2E, ThreePartsAndASubAssemblyThreeTasksEachPartBetweenStageOneAndTwo) {
    const parent::ImportOutcome outcome = import(writeModel(m_folder, "asm", threePartsAndASubAssembly()));
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
    const std::string sequence = sequenceOf(outcome);
    EXPECT_EQ(sequence.rfind("SE1", 0), 0U) << sequence;
    // Guards the next line: with fewer than eight characters the subtraction would wrap around and
    // substr would throw.
    ASSERT_GE(sequence.size(), 8U);
    EXPECT_EQ(sequence.substr(sequence.size() - 8), "E2E3E4E5") << sequence;
    const auto blocks = blocksByName(outcome);
    // P1, P2, P3, Sub and Root; the second placement of P1 adds no block.
    ASSERT_EQ(blocks.size(), 5U) << sequence;
    std::vector<std::uint64_t> geometryOrder;
    std::map<std::uint64_t, std::size_t> geometryAt;
    for (std::size_t i = 0; i < outcome.arrivals.size(); ++i) {
        const auto& arrival = outcome.arrivals[i];
        if (arrival.className == L"ExcBlockGeometry") {
            geometryOrder.push_back(*arrival.blockId);
            geometryAt[*arrival.blockId] = i;
        }
        // A part's materials follow its geometry.
        if (arrival.className == L"ExcBlockMechanicalData") {
            // The loop follows arrival order, so the map holds only geometries that came earlier.
            // Material data ahead of its own geometry finds no entry and fails.
            ASSERT_TRUE(geometryAt.count(*arrival.blockId)) << sequence;
        }
    }
    EXPECT_EQ(geometryOrder.size(), 3U) << sequence;
    // An assembly has a block in the structure but sends no geometry of its own.
    EXPECT_FALSE(geometryAt.count(blocks.at(L"Sub")));
    if (!GetParam().threads) {
        // Inline, the tasks run in block order.
        std::vector<std::uint64_t> partBlocks;
        for (const auto& arrival : outcome.arrivals) {
            if (!arrival.structure) continue;
            for (const auto& block : arrival.structure->blocks())
                if (block->isPart()) partBlocks.push_back(block->id());
        }
        // Checked only without the pool, since threads may finish the parts in any order.
        EXPECT_EQ(geometryOrder, partBlocks);
    }
}

TEST_P(EbomImportE2E, APartAnInstanceColoursLosesItsBodyColoursAndNeverReachesTheEngineAgain) {
    const parent::ImportOutcome outcome = import(writeModel(m_folder, "asm", threePartsAndASubAssembly()));
    ASSERT_TRUE(outcome.result);
    const auto blocks = blocksByName(outcome);
    ASSERT_EQ(blocks.size(), 5U);
    const auto* coloured = geometryOf(outcome, blocks.at(L"P1"));
    const auto* plain = geometryOf(outcome, blocks.at(L"P2"));
    // Both pointers are dereferenced below, so a missing geometry has to end the test here.
    ASSERT_TRUE(coloured && plain);
    EXPECT_EQ(coloured->geometry.bodies, 1U);
    // The box of P1 was saved with colours on body and faces, so zero shows that they were taken
    // off during the import. P2 has the same kind of box and keeps its colours, which rules out
    // that they were lost for another reason.
    EXPECT_EQ(coloured->geometry.colourAttributes, 0U);
    EXPECT_GT(plain->geometry.colourAttributes, 0U);
    // Every part file restored through the kernel: the only conversion is the E-BOM's.
    importe2e::Journal journal(m_folder / "journal.jsonl");
    EXPECT_EQ(journal.lines("convert").size(), 1U);
}

TEST_P(EbomImportE2E, TwoImportsUseTwoOwnerOnlyFoldersGoneAfterEachResult) {
    // The first part file is held open a while, so the folder is seen while the import lives.
    om::Model held = threePartsAndASubAssembly();
    om::ScriptCall call;
    call.call = "OpenFile";
    call.delayMs = 500;
    // The script is part of the model, so the call has to be added before writeModel writes the
    // file.
    importe2e::scriptOf(held).calls.push_back(call);
    const fs::path model = writeModel(m_folder, "asm", held);
    std::vector<std::string> seen;
    for (int i = 0; i < 2; ++i) {
        std::vector<fs::path> during;
        fs::perms permissions = fs::perms::unknown;
        const parent::ImportOutcome outcome = import(model, {}, [&](const parent::Arrival& arrival) {
            // The end of stage 1 is the moment to look: the structure is out, the parts are still
            // to come, and the 500 ms delay keeps the import alive meanwhile.
            if (arrival.className != L"ExcStageFinished" || arrival.stage != 1) return;
            during = ebomFolders();
            // With no folder or several, the permissions stay unknown and the size check after the
            // import fails first.
            if (during.size() == 1) permissions = fs::status(during.front()).permissions();
        });
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->code, 1);
        ASSERT_EQ(during.size(), 1U);
        // Read, write and search for the owner and nothing for group or others, that is mode 0700.
        EXPECT_EQ(permissions, fs::perms::owner_all);
        seen.push_back(during.front().filename().string());
        // The importer, and its folder with it, goes once the result is written.
        for (int wait = 0; wait < 500 && !ebomFolders().empty(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The wait above ends as soon as the folder is gone and gives up after 500 rounds of 10
        // ms, about five seconds.
        EXPECT_TRUE(ebomFolders().empty()) << "the folder outlived the import";
    }
    // Same model and same worker in both rounds, so the folder name must be made anew for each
    // import.
    EXPECT_NE(seen[0], seen[1]);
}

std::uint32_t referenceNamed(const om::Model& model, const std::string& name) {
    for (const auto& reference : model.structure.references)
        if (reference.name == name) return reference.id;
    // Records the failure without leaving the function, so a value still has to be returned.
    ADD_FAILURE() << "no reference " << name;
    return 0;
}

TEST_P(EbomImportE2E, APartThatCannotBeImportedIsOneMessageTheOthersArriveAModelFileGoesThroughTheEngine) {
    // A kernel file beside the E-BOM's folder, outside it.
    {
        // The file holds a proper box, so a refusal must come from where it lies and not from what
        // is in it.
        const om::KernelData outside = boxData(false);
        std::ofstream(m_folder / "tmp" / "outside.kvb", std::ios::binary)
            .write(reinterpret_cast<const char*>(outside.bytes.data()),
                   static_cast<std::streamsize>(outside.bytes.size()));
    }
    const struct {
        const char* what;
        std::string form;
        // Optional, to tell a part with no path override from one whose path is given but empty;
        // the "empty" case needs the latter.
        std::optional<std::string> filePath;
        bool arrives;
        const char* reason;
    } cases[] = {
        {"missing", "missing", std::nullopt, false, "cannot be found"},
        {"corrupt", "corrupt", std::nullopt, false, "P2"},
        {"outside", "", std::string("{folder}/../outside.kvb"), false, "outside"},
        {"outside relative", "", std::string("../outside.kvb"), false, "outside"},
        {"empty", "", std::string(""), false, "no file path"},
        {"model file", "model", std::nullopt, true, nullptr},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        om::Model model = threePartsAndASubAssembly();
        om::ScriptPartFile file;
        // P2 is the part that is changed in each case, so P1 and P3 show that its neighbours are
        // unaffected.
        file.reference = referenceNamed(model, "P2");
        file.form = c.form;
        file.filePath = c.filePath;
        importe2e::scriptOf(model).partFiles.push_back(file);
        const fs::path input = writeModel(m_folder, "failing" + std::to_string(index++), model);
        const parent::ImportOutcome outcome = import(input);
        ASSERT_TRUE(outcome.result);
        // A failed part does not fail the import: the code stays 1 and the loss shows only as a
        // message and a missing geometry.
        EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
        const auto blocks = blocksByName(outcome);
        ASSERT_EQ(blocks.size(), 5U);
        EXPECT_TRUE(geometryOf(outcome, blocks.at(L"P1")));
        EXPECT_TRUE(geometryOf(outcome, blocks.at(L"P3")));
        // The pointer test gives true only if a geometry came, which must agree with the case: of
        // the six only "model file" delivers P2.
        EXPECT_EQ(geometryOf(outcome, blocks.at(L"P2")) != nullptr, c.arrives);
        std::vector<std::string> messages;
        for (const auto& arrival : outcome.arrivals)
            if (arrival.className == L"ExcMessage") messages.push_back(mp::wideToAnsi(arrival.text));
        if (c.arrives) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1U);
            // The message names the block by the id it has in the structure that was sent, so a
            // receiver can tell which part is missing.
            EXPECT_NE(messages[0].find("block " + std::to_string(blocks.at(L"P2"))), std::string::npos) << messages[0];
        }
        const std::string sequence = sequenceOf(outcome);
        EXPECT_EQ(sequence.substr(sequence.size() - 8), "E2E3E4E5") << sequence;
    }
    // Of the part files only those the kernel could not restore went to the engine (the corrupt
    // one and the model file); refused and missing ones were never opened or converted.
    importe2e::Journal journal(m_folder / "journal.jsonl");
    // The journal covers all six imports of the loop: one E-BOM conversion each makes 6, and the
    // two part files make 8.
    EXPECT_EQ(journal.lines("convert").size(), 6U + 2U);
}

TEST_P(EbomImportE2E, AStopRequestWhileAPartFileIsHeldEndsWithCodeFourAndNoStagesAfterTheParts) {
    om::Model model = threePartsAndASubAssembly();
    om::ScriptCall held;
    held.call = "OpenFile";
    // Long enough that the stop request, sent at the end of stage 1, reaches the worker while the
    // part file is still held.
    held.delayMs = 1500;
    importe2e::scriptOf(model).calls.push_back(held);
    const parent::ImportOutcome outcome = import(writeModel(m_folder, "held", model), [](const auto& arrival) {
        // Asks for the stop once the structure and stage 1 have arrived, so the interruption falls
        // into the part tasks and not into the structure phase.
        return arrival.className == L"ExcStageFinished" && arrival.stage == 1;
    });
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 4);
    const std::string sequence = sequenceOf(outcome);
    // Stage 1 was sent before the stop, so only the later stages must be missing; E2 would be the
    // first of them.
    EXPECT_EQ(sequence.find("E2"), std::string::npos) << sequence;
    EXPECT_EQ(sequence.find('M'), std::string::npos) << "an interrupted part is no failed part: " << sequence;
    // The tasks were waited for before the result went out.
    const std::string log = m_worker->log();
    const auto waited = log.find("Worker threads finished their work in");
    EXPECT_NE(waited, std::string::npos);
    EXPECT_NE(log.find("Application interrupted"), std::string::npos);
}

TEST_P(EbomImportE2E, HostileStructuresEndWithCodeThreeAndNothingSent) {
    std::string deep;
    // 600 elements opened inside each other and never closed. The parser has to give up on the
    // depth, as the expected log text shows, before it meets the missing end tags.
    for (int i = 0; i < 600; ++i) deep += "<Child>";
    const struct {
        const char* what;
        std::string ebom;
        // Null where no particular log line is expected; the cycle is then judged by result and
        // sequence alone.
        const char* logged;
    } cases[] = {
        {"cycle",
         R"(<E-BOM><Document Identifier="a" Type="Assembly"><Exposition><Structure><Root Name="r">)"
         R"(<Child Name="x"><RefLink Id="s"/><Child Name="y"><RefLink Id="s"/></Child></Child></Root>)"
         R"(<Reference Name="S" Identifier="s"/></Structure></Exposition></Document></E-BOM>)",
         nullptr},
        {"depth", "<E-BOM>" + deep, "Failed to load ebom.xml file: XML_ELEMENT_DEPTH_EXCEEDED"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        om::Model model = threePartsAndASubAssembly();
        // Puts this text in place of the E-BOM for the model. In the cycle, a child that refers to
        // "s" contains another child that refers to "s" again, so following the links would never
        // end.
        importe2e::scriptOf(model).ebom = c.ebom;
        const parent::ImportOutcome outcome = import(writeModel(m_folder, "hostile" + std::to_string(index++), model));
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->code, 3);
        EXPECT_EQ(mp::wideToAnsi(outcome.result->message), "an error occurred in product structure processing");
        // The structure is rejected before anything goes out: no structure, no stage end and no
        // message object, only the result with its text.
        EXPECT_EQ(sequenceOf(outcome), "");
        if (c.logged != nullptr) {
            EXPECT_NE(m_worker->log().find(c.logged), std::string::npos);
        }
    }
}

// Runs each test above twice, without and with the pool. The generator replaces the default
// numeric suffixes by Inline and Pool, so a failing run names its mode.
INSTANTIATE_TEST_SUITE_P(Pool, EbomImportE2E, ::testing::Values(PoolCase{false}, PoolCase{true}),
                         [](const auto& info) { return info.param.threads ? "Pool" : "Inline"; });

}  // namespace
