// The older-API driver through the real worker, checked against the model file it imports and
// the engine's journal: assembly models (numbering, shared models, colour, placement), the
// fallback to entities and its failure, engine failures, progress, interruptions, the save
// version over several commands, what a worker leaves in the kernel, and a kernel file whose
// material collections form a ring.
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "import_e2e_support.h"
#include "ostrel/model/generator.h"
#include "parent/import_run.h"
#include "real_worker_test.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "tesk/topology.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/format_options.h"

namespace {

namespace om = ostrel::model;
using importe2e::Journal;
using ::testing::ElementsAre;

// How one IMPORT is asked for and lived.
struct ImportWish {
    // Left empty, no version is set on the options and the default applies.
    std::optional<std::int32_t> saveVersion;
    bool threads = false;
    // Sets the interruption flag at the first arrival it answers true for.
    std::function<bool(const parent::Arrival&)> interruptWhen;
};

// Fixture around one worker that can take several imports in a row. write() puts a generated model
// into the test's folder, import() sends it and collects what arrives, and the tests then read the
// journal or the log for what the arrivals can't show.
class ConnectDriver : public e2e::RealWorkerTest {
protected:
    ConnectDriver() : RealWorkerTest("cdriver", 1) {}

    // Writes the generated TESK set under the file name (its ending chooses the mode).
    std::filesystem::path write(const std::string& fileName, om::GeneratorOptions options,
                                const std::function<void(om::Model&)>& edit = {}) {
        // The kind is forced to Tesk whatever the caller's options say; the other options pass
        // through unchanged.
        options.kind = om::LineKind::Tesk;
        // The set is generated under the bare stem, "tree" for tree.akvt. The line after it gives
        // the first file its full name back, so the ending and its case reach the disk as the test
        // wrote them.
        auto set = om::generateSet(options, std::filesystem::path(fileName).stem().string());
        set.front().name = fileName;
        // The edit has to run between generating and writing; a change made later would not be in
        // the file the worker reads.
        if (edit) edit(set.front().model);
        return om::writeSet(set, m_folder).front();
    }

    // Sends one import and waits for its result. Callers may read outcome.result without testing
    // it first, because a missing result is filled in below.
    parent::ImportOutcome import(const std::filesystem::path& file, const ImportWish& how = ImportWish()) {
        auto options = std::make_shared<zqk::ImportOptions>();
        options->setPath(mp::utf8ToWide(file.string()));
        if (how.saveVersion) options->setTeskSaveVersion(*how.saveVersion);
        auto outcome = m_worker->import(options, how.threads, how.interruptWhen, kCommandWait);
        // A missing result is recorded as a failure and then replaced by code -1, which no test
        // expects, so the caller's own checks fail as well instead of reading an empty optional.
        if (!outcome.result) {
            ADD_FAILURE() << "no result came";
            outcome.result.emplace();
            outcome.result->code = -1;
        }
        return outcome;
    }
};

// One letter an arrival, progress left out: S structure, E<n> stage end, G geometry,
// D block mechanical data, V block visualization, M message.
std::string sequenceOf(const parent::ImportOutcome& outcome) {
    // Classes outside this table, ExcProgress among them, add no letter, so the number of progress
    // arrivals can't disturb a comparison.
    static const std::map<std::wstring, std::string> letters{{L"ExcProductStructure", "S"},
                                                             {L"ExcBlockGeometry", "G"},
                                                             {L"ExcBlockMechanicalData", "D"},
                                                             {L"ExcBlockVisualization", "V"},
                                                             {L"ExcMessage", "M"}};
    std::string sequence;
    for (const auto& arrival : outcome.arrivals) {
        // Stage ends stay out of the table because they carry a number: a structure, the end of
        // stage 1 and one geometry read "SE1G".
        if (arrival.className == L"ExcStageFinished") {
            sequence += "E" + std::to_string(arrival.stage);
        } else if (auto letter = letters.find(arrival.className); letter != letters.end()) {
            sequence += letter->second;
        }
    }
    return sequence;
}

// The pointer leads into outcome.arrivals and holds only as long as the outcome lives unchanged;
// it is null when no arrival has that class.
const parent::Arrival* firstOf(const parent::ImportOutcome& outcome, const std::wstring& className) {
    for (const auto& arrival : outcome.arrivals)
        if (arrival.className == className) return &arrival;
    return nullptr;
}

// Shared uses are set to 0 here; a test that wants materials or PMI sets misc or pmi on the
// returned options before writing.
om::GeneratorOptions parts(std::size_t count, std::size_t depth) {
    om::GeneratorOptions options;
    options.parts = count;
    options.depth = depth;
    options.sharedUses = 0;
    return options;
}

// ---- assembly models ---------------------------------------------------------------------

// A -> (B, C), C -> (D, D): B and D are the two generated parts, D used twice. C's use is
// coloured (1, .5, 0) and turned a quarter about z and moved; the second use of D only moved.
constexpr std::array<double, 9> kQuarterTurn{0, 1, 0, -1, 0, 0, 0, 0, 1};

// The defaults give a use without any placement, so use(b) stands where its target stands. No
// colour is set; the caller adds one where needed.
om::Instance use(std::uint32_t target, const om::Vec3d& translation = {0, 0, 0},
                 const std::array<double, 9>& matrix = om::kIdentity3d) {
    om::Instance instance;
    instance.target = target;
    instance.translation = translation;
    instance.matrix = matrix;
    return instance;
}

// part = false marks the reference as an assembly, the same flag by which shapeTree tells the
// generated parts from the generated assemblies.
om::Reference assembly(std::uint32_t id, const char* name, std::vector<om::Instance> instances) {
    om::Reference reference;
    reference.id = id;
    reference.name = name;
    reference.part = false;
    reference.instances = std::move(instances);
    return reference;
}

// Replaces the generated tree but keeps its parts: only part references are carried over, two new
// assemblies join them, and A becomes the single root. The model needs at least two parts, or at()
// throws. The ids 900 and 901 must not be in use by the generated parts.
void shapeTree(om::Model& model) {
    const std::uint32_t b = model.parts.at(0).reference;
    const std::uint32_t d = model.parts.at(1).reference;
    std::vector<om::Reference> references;
    for (auto reference : model.structure.references) {
        if (!reference.part) continue;
        reference.name = reference.id == b ? "B" : "D";
        references.push_back(reference);
    }
    // Targets are ids and not positions in the list, so this use can name 901 before that
    // reference is added.
    om::Instance useC = use(901, {1, 2, 3}, kQuarterTurn);
    useC.rgb = om::Rgb16{65535, 32768, 0};
    references.push_back(assembly(900, "A", {use(b), useC}));
    references.push_back(assembly(901, "C", {use(d), use(d, {0, 0, -7.5})}));
    model.structure.references = references;
    // The root is a use of A, whose own uses come out as the root block references in the test
    // below.
    model.structure.roots = {use(900)};
}

// The expected matrix is flat and row by row: element row * 3 + column is compared with
// affine()[row][column]. For the quarter turn, element 1 is 1 and belongs to row 0, column 1, and
// element 3 is -1 and belongs to row 1, column 0.
void expectPlacement(const zqk::ExcBlockReference& reference, const std::array<double, 9>& matrix,
                     const om::Vec3d& translation) {
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column)
            EXPECT_NEAR(reference.transformation().affine()[row][column], matrix[row * 3 + column], 1e-12);
        EXPECT_NEAR(reference.transformation().translation()[row], translation[row], 1e-12);
    }
}

// Runs the same tree under a lower-case and an upper-case ending; both must choose the assembly
// import and give identical numbering, colour and placement.
TEST_F(ConnectDriver, AssemblyFilesOfEitherCaseNumberModelsDepthFirstWithColourAndPlacement) {
    for (const char* name : {"tree.akvt", "TREE.AKVT"}) {
        SCOPED_TRACE(name);
        auto options = parts(2, 2);
        options.misc = 2;  // materials on the parts: an assembly import sends none
        options.pmi = 1;
        const auto outcome = import(write(name, options, shapeTree));
        ASSERT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
        // Two geometries for three part uses, since D is sent once although it is used twice.
        // There is no D letter in the sequence even though the parts carry materials and PMI.
        EXPECT_EQ(sequenceOf(outcome), "SE1GGVE2E3E4E5");

        const parent::Arrival* structure = firstOf(outcome, L"ExcProductStructure");
        ASSERT_TRUE(structure && structure->structure);
        std::map<std::wstring, std::uint64_t> ids;
        for (const auto& block : structure->structure->blocks()) ids[block->name()] = block->id();
        // C gets 1 and its child D gets 2 before B gets 3, although B comes first among A's uses.
        // A has no block of its own.
        EXPECT_EQ(ids, (std::map<std::wstring, std::uint64_t>{{L"C", 1}, {L"D", 2}, {L"B", 3}}));

        const auto& roots = structure->structure->rootBlockReferences();
        // The root references keep the order of A's uses, B and then C, whatever the order of
        // their block ids.
        ASSERT_EQ(roots.size(), 2U);
        EXPECT_EQ(roots[0]->blockId(), 3U);
        EXPECT_EQ(roots[1]->blockId(), 1U);
        EXPECT_FALSE(roots[0]->color().hasRGB());
        EXPECT_TRUE(roots[1]->color().hasRGB());
        // The 16-bit channels are scaled to 8 bits and cut, not rounded: 32768 * 255 / 65535 is
        // about 127.5 and comes out as 127.
        EXPECT_THAT((std::vector<int>{roots[1]->color()[0], roots[1]->color()[1], roots[1]->color()[2]}),
                    ElementsAre(255, 127, 0));
        expectPlacement(*roots[1], kQuarterTurn, {1, 2, 3});

        const auto c = structure->structure->getBlockById(1);
        ASSERT_TRUE(c);
        ASSERT_EQ(c->blockReferences().size(), 2U) << "the shared D: one block, two references";
        EXPECT_EQ(c->blockReferences()[0]->blockId(), 2U);
        EXPECT_EQ(c->blockReferences()[1]->blockId(), 2U);
        expectPlacement(*c->blockReferences()[1], om::kIdentity3d, {0, 0, -7.5});

        std::vector<std::uint64_t> geometryBlocks;
        for (const auto& arrival : outcome.arrivals) {
            if (arrival.className != L"ExcBlockGeometry") continue;
            // A geometry that arrives without a block id is noted as 0, which is no expected id,
            // so it fails the comparison after the loop.
            geometryBlocks.push_back(arrival.blockId.value_or(0));
            EXPECT_TRUE(arrival.geometry.restored);
            EXPECT_EQ(arrival.geometry.bodies, 1U);
        }
        // The geometries come in the order of their block ids, 2 for D and 3 for B; the assembly
        // C, block 1, has none.
        EXPECT_THAT(geometryBlocks, ElementsAre(2, 3));
    }
}

// ---- the fallback to entities --------------------------------------------------------------

om::ScriptFailure failureOf(const char* call, const char* message, const char* answer = "") {
    // Scripts a failure of one engine call in the main conversion. The message travels in the
    // legacy result, whose code keeps its default unless the caller changes it. The answer tells
    // how the call fails beyond that: the cases below also use "absent" for a missing list and
    // "throw" for an exception.
    om::ScriptFailure failure;
    failure.call = call;
    failure.conversion = "main";
    failure.legacyAnswer = answer;
    om::LegacyResult result;
    result.message = message;
    failure.legacyResult = result;
    return failure;
}

// Three ways to end up without an assembly: the call for the models fails, it gives no list, or
// the file holds only parts. The import must still succeed, as one block with id 1.
TEST_F(ConnectDriver, AnAssemblyFileThatGivesNoAssemblyFallsBackToEntitiesAsBlockOne) {
    const std::wstring warning = L"The model can't be imported as an assembly model. It's imported as entities\n";
    const struct {
        const char* name;
        std::size_t depth;
        std::vector<om::ScriptFailure> failures;
        // Null where the engine gave no message of its own; then only the start of the text is
        // checked.
        const wchar_t* reason;  // after the warning line
    } cases[] = {
        {"failing_models.akvt", 2, {failureOf("QOBITeskDocument::GetModels", "no models today")}, L"no models today"},
        {"null_list.akvt", 2, {failureOf("QOBITeskDocument::GetModels", "", "absent")}, nullptr},
        {"part_only.akvt", 1, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = write(c.name, parts(2, c.depth),
                                [&](om::Model& model) { importe2e::scriptOf(model).failures = c.failures; });
        const auto outcome = import(file);
        ASSERT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
        // The warning comes before the structure. Two parts were generated, yet a single geometry
        // follows, because all entities go into one block.
        EXPECT_EQ(sequenceOf(outcome), "MSE1GVE2E3E4E5");
        const parent::Arrival* message = firstOf(outcome, L"ExcMessage");
        ASSERT_TRUE(message);
        // rfind with position 0 can match only at the very start, so this tests for a prefix
        // without searching the rest of the text.
        EXPECT_EQ(message->text.rfind(warning, 0), 0U) << mp::wideToAnsi(message->text);
        if (c.reason) {
            EXPECT_EQ(message->text.substr(warning.size()), c.reason);
        }
        const parent::Arrival* structure = firstOf(outcome, L"ExcProductStructure");
        ASSERT_TRUE(structure && structure->structure);
        ASSERT_EQ(structure->structure->blocks().size(), 1U);
        EXPECT_EQ(structure->structure->blocks()[0]->id(), 1U);
        // Both arrivals must name block 1, the only block in the structure; a missing id reads as
        // 0 and fails.
        for (const wchar_t* className : {L"ExcBlockGeometry", L"ExcBlockVisualization"}) {
            const parent::Arrival* arrival = firstOf(outcome, className);
            ASSERT_TRUE(arrival) << mp::wideToAnsi(className);
            EXPECT_EQ(arrival->blockId.value_or(0), 1U) << mp::wideToAnsi(className);
        }
    }
}

// Both calls are scripted to fail, so the assembly route and the fallback break one after the
// other. The result carries the message of the second failure, not the one that started the
// fallback.
TEST_F(ConnectDriver, AFailingFallbackEndsWithCodeThreeAndTheEnginesMessage) {
    const auto file = write("fallback_fails.akvt", parts(2, 2), [](om::Model& model) {
        importe2e::scriptOf(model).failures = {failureOf("QOBITeskDocument::GetModels", "no models"),
                                               failureOf("QOBITeskDocument::GetEntities", "no entities either")};
    });
    const auto outcome = import(file);
    EXPECT_EQ(outcome.result->code, 3);
    EXPECT_EQ(outcome.result->message, L"no entities either");
    EXPECT_EQ(sequenceOf(outcome), "M") << "the warning, then nothing of the fallback";
}

// ---- engine failures -----------------------------------------------------------------------

TEST_F(ConnectDriver, EngineFailuresEndWithCodeThreeAndSendNothingWhileValidBoxResultsGoOn) {
    // A Convert failure that differs from the "conversion" case below only in its message and its
    // result code. The code alone decides whether the import goes on.
    auto validBox = [](std::uint32_t code) {
        om::ScriptFailure failure = failureOf("QOBIConverter::Convert", "outside the valid box");
        failure.legacyResult->code = code;
        return failure;
    };
    const struct {
        const char* name;
        om::ScriptFailure failure;
        int code;
        // Null marks a case that must succeed, and the checks then expect a complete stream
        // instead of a message.
        const wchar_t* message;
    } cases[] = {
        {"conversion", failureOf("QOBIConverter::Convert", "cannot convert"), 3, L"cannot convert"},
        {"options", failureOf("QOBIConverter::SetOptions", "bad options"), 3, L"bad options"},
        {"callback", failureOf("QOBIConverter::SetProgressCallback", "no callbacks"), 3, L"no callbacks"},
        {"systemError", failureOf("QOBIConverter::Convert", "engine down", "throw"), 3, L"engine down"},
        {"boxTooBig", validBox(0x1000011), 1, nullptr},
        {"boxTooSmall", validBox(0x1000012), 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The .kvb ending chooses the entities import, so neither the assembly route nor its
        // fallback warning plays a part in these sequences.
        const auto file = write(std::string(c.name) + ".kvb", parts(1, 1),
                                [&](om::Model& model) { importe2e::scriptOf(model).failures = {c.failure}; });
        const auto outcome = import(file);
        EXPECT_EQ(outcome.result->code, c.code) << mp::wideToAnsi(outcome.result->message);
        if (c.message) {
            EXPECT_EQ(outcome.result->message, c.message);
            EXPECT_EQ(sequenceOf(outcome), "");
        } else {
            // The sequence has no M: a result outside the valid box is passed over without a
            // message to the parent.
            EXPECT_EQ(sequenceOf(outcome), "SE1GVE2E3E4E5");
        }
    }
}

// ---- progress and interruptions ------------------------------------------------------------

void scriptConversion(om::Model& model, std::vector<double> fractions, std::uint32_t delayMs = 0) {
    // Replaces the model's scripted calls with a single Convert that reports the given fractions
    // and takes the given delay. Failures are scripted in a separate list and stay as they are.
    om::ScriptCall convert;
    convert.call = "QOBIConverter::Convert";
    convert.progress = std::move(fractions);
    convert.delayMs = delayMs;
    importe2e::scriptOf(model).calls = {convert};
}

// Percentages are cut to whole numbers, so 0.999 gives 99 and only a full 1.0 gives 100.
TEST_F(ConnectDriver, EngineFractionsBecomeWholePercentOfAHundredImporting) {
    const auto file = write("progress.kvb", parts(1, 1), [](om::Model& model) {
        scriptConversion(model, {0.0, 0.5, 0.999, 1.0});
    });
    const auto outcome = import(file);
    ASSERT_EQ(outcome.result->code, 1);
    std::vector<int> values;
    for (const auto& arrival : outcome.arrivals) {
        if (arrival.className != L"ExcProgress") continue;
        values.push_back(arrival.progress);
        EXPECT_EQ(arrival.maximum, 100);
        EXPECT_EQ(arrival.text, L"Importing...");
    }
    EXPECT_THAT(values, ElementsAre(0, 50, 99, 100));
}

// The two interruption tests use this to pick their moment: 0 lies inside the conversion, 100 at
// its end.
bool isProgress(const parent::Arrival& arrival, int value) {
    return arrival.className == L"ExcProgress" && arrival.progress == value;
}

// The scripted delay of 5000 ms leaves the flag, set when 0 percent arrives, time to reach a
// conversion that is still running. The engine's journal then has to show that conversion as
// aborted.
TEST_F(ConnectDriver, AnInterruptionInsideTheConversionEndsWithCodeFourAndNoStages) {
    const auto file = write("slow.akvt", parts(2, 2), [](om::Model& model) {
        scriptConversion(model, {0.0, 1.0}, 5000);
    });
    ImportWish run;
    run.interruptWhen = [](const parent::Arrival& arrival) { return isProgress(arrival, 0); };
    const auto outcome = import(file, run);
    EXPECT_EQ(outcome.result->code, 4);
    EXPECT_EQ(sequenceOf(outcome), "") << "no fallback warning, no structure, no stages";
    const Journal journal(journalFile());
    const auto converts = journal.lines("convert");
    // The count is asserted before the first line is read, since an empty list has no element 0.
    ASSERT_EQ(converts.size(), 1U) << "no second conversion";
    EXPECT_TRUE((*converts[0])["aborted"].GetBool());
}

// Covers the stretch after the engine is done and before the structure goes out. The result looks
// the same as for an interrupted conversion, so the journal and the log are needed to tell the two
// apart.
TEST_F(ConnectDriver, AnInterruptionWhileTheModelBlocksAreMadeEndsWithCodeFourBeforeTheStructure) {
    // Many part models: making their blocks and geometries outlasts the parent's answer to
    // the conversion's last fraction by far.
    const auto file = write("many.akvt", parts(1500, 2));
    ImportWish run;
    run.interruptWhen = [](const parent::Arrival& arrival) { return isProgress(arrival, 100); };
    const auto outcome = import(file, run);
    EXPECT_EQ(outcome.result->code, 4);
    EXPECT_EQ(sequenceOf(outcome), "") << "no structure, no stages";
    const Journal journal(journalFile());
    const auto converts = journal.lines("convert");
    ASSERT_EQ(converts.size(), 1U);
    EXPECT_FALSE((*converts[0])["aborted"].GetBool()) << "the conversion itself ran to its end";
    // The log is read last because closing ends the worker, which can take no import after that.
    EXPECT_GE(e2e::linesWith(closeAndReadLog(), "Application interrupted"), 1U);
}

// ---- save versions over several commands ---------------------------------------------------

TEST_F(ConnectDriver, EachCommandSavesGeometryInItsOwnVersionWithOrWithoutThreads) {
    // One file and one worker serve all six commands, so a version left over from an earlier
    // command would show in a later one.
    const auto file = write("versions.kvb", parts(1, 1));
    const struct {
        std::optional<std::int32_t> asked;
        // The command without a wish follows the one for 25 and must still save in 31, which shows
        // that 25 did not stick. A wish for 40 ends at 33.
        int saved;
    } commands[] = {{25, 25}, {std::nullopt, 31}, {40, 33}};
    // Indexed by the bool threads: 0 collects the sequences without threads, 1 those with them.
    std::vector<std::string> streams[2];
    for (bool threads : {false, true}) {
        SCOPED_TRACE(threads ? "threads" : "main thread only");
        for (const auto& command : commands) {
            ImportWish run;
            run.saveVersion = command.asked;
            run.threads = threads;
            const auto outcome = import(file, run);
            ASSERT_EQ(outcome.result->code, 1);
            const parent::Arrival* geometry = firstOf(outcome, L"ExcBlockGeometry");
            ASSERT_TRUE(geometry);
            ASSERT_TRUE(geometry->geometry.restored);
            EXPECT_EQ(geometry->geometry.saveVersion, command.saved);
            streams[threads].push_back(sequenceOf(outcome));
        }
    }
    // Threads may change how the work is done but not the order in which the parent receives it.
    EXPECT_EQ(streams[0], streams[1]);
}

// ---- what a worker leaves behind ---------------------------------------------------------

struct LeftBehindCase {
    // Also the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    const char* file;
    std::size_t depth;
    std::vector<om::ScriptFailure> failures;
};

// Joins the worker fixture with the parameter interface, so write() and import() serve the
// parameterised tests too.
class KernelLeftBehind : public ConnectDriver, public ::testing::WithParamInterface<LeftBehindCase> {};

// Runs two imports in one worker, the second with threads, and judges the kernel only when the
// engine has ended. Materials are switched on so that more than bare bodies has to be freed.
TEST_P(KernelLeftBehind, EveryImportFreesItsModelsAndEntitiesOnTheMainThread) {
    const LeftBehindCase& c = GetParam();
    auto options = parts(3, c.depth);
    options.misc = 2;
    const auto file = write(c.file, options,
                            [&](om::Model& model) { importe2e::scriptOf(model).failures = c.failures; });
    for (bool threads : {false, true}) {
        ImportWish run;
        run.threads = threads;
        const auto outcome = import(file, run);
        EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
    }
    // Closing has to come before the journal is opened: the "end" line with the kernel's counts is
    // written when the engine ends.
    closeAndReadLog();
    const Journal journal(journalFile());
    journal.expectNothingLive();
    const auto ends = journal.lines("end");
    // A single "end" line means that both imports ran within one engine session.
    ASSERT_EQ(ends.size(), 1U);
    EXPECT_EQ(Journal::text(*ends[0], "thread"), "main");
    ASSERT_TRUE(ends[0]->HasMember("kernel")) << "the engine's end writes the kernel's state";
    const auto& kernel = (*ends[0])["kernel"];
    EXPECT_EQ(kernel["entities"].GetUint64(), 0U) << "kernel entities left alive";
    EXPECT_EQ(kernel["models"].GetUint64(), 0U) << "kernel models left alive";
    // Keeps the zeros around it from passing emptily: entities did exist and were deleted on this
    // thread.
    EXPECT_GT(kernel["deletedHere"].GetUint64(), 0U);
    EXPECT_EQ(kernel["deletedElsewhere"].GetUint64(), 0U) << "entities deleted off the main thread";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KernelLeftBehind,
    ::testing::Values(LeftBehindCase{"entities", "part.kvb", 1, {}}, LeftBehindCase{"assembly", "tree.akvt", 3, {}},
                      LeftBehindCase{
                          "fallback", "fallback.akvt", 3, {failureOf("QOBITeskDocument::GetModels", "no models")}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a kernel file of our own ------------------------------------------------------------

// A box and two material collections that list each other: members are not owners, so a
// kernel file holds such a ring.
void writeMaterialRing(const std::filesystem::path& file) {
    // Returns void because the ASSERT macros need it. A failed assertion leaves only this
    // function, and the calling test runs on. The modeller scope has to outlive all the kernel
    // calls below.
    tesk::testing::ModellerScope modeller;
    BODY* box = tesk::testing::makeBox();
    // Both collections get the same group type and differ in their name only, so either can stand
    // anywhere in the ring.
    auto material = [](const wchar_t* name) {
        auto* collection = new QOBCOLLECTION();
        new ATTRIB_GEN_INTEGER(collection, "ATTRIB_XTESK_GROUP_TYPE", 7);
        new ATTRIB_GEN_WSTRING(collection, "QOBATTRIB_MATERIAL_NAME", name);
        return collection;
    };
    QOBCOLLECTION* outer = material(L"Outer");
    QOBCOLLECTION* inner = material(L"Inner");
    outer->add_member(box);
    outer->add_member(inner);
    // This line closes the ring: outer lists inner, and inner lists outer.
    inner->add_member(outer);
    // The three entities are listed one by one, and the same list serves for saving and then for
    // deleting them.
    ENTITY_LIST list;
    list.add(box);
    list.add(outer);
    list.add(inner);
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    ASSERT_TRUE(out);
    // The outcome is kept and asserted at the end, so that a failed save still closes the file and
    // deletes the entities.
    const bool saved = api_save_entity_list(out, 0, list).ok();
    std::fclose(out);
    api_del_entity_list(list);
    ASSERT_TRUE(saved);
}

// The import must come to an end on a ring and still deliver the materials, instead of following
// the members round and round.
TEST_F(ConnectDriver, AKernelFileWhoseMaterialCollectionsFormARingImportsItsMaterials) {
    const auto file = m_folder / "ring.kvb";
    writeMaterialRing(file);
    const auto outcome = import(file);
    ASSERT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
    const std::string sequence = sequenceOf(outcome);
    // Only the start and the end of the sequence are fixed: one geometry with mechanical data
    // behind it, and the four last stage ends. What comes between them is left open.
    EXPECT_EQ(sequence.rfind("SE1GD", 0), 0U) << sequence;
    EXPECT_EQ(sequence.substr(sequence.size() - 8), "E2E3E4E5");
    const parent::Arrival* materials = firstOf(outcome, L"ExcBlockMechanicalData");
    ASSERT_TRUE(materials && materials->mechanical && materials->mechanical->miscData());
    EXPECT_FALSE(materials->mechanical->miscData()->materials().empty());
    const parent::Arrival* structure = firstOf(outcome, L"ExcProductStructure");
    ASSERT_TRUE(structure && structure->structure);
    EXPECT_EQ(structure->structure->blocks().at(0)->name(), L"ring") << "no header: the input stem";
    // The log line shows that the walk really came back to a collection it had visited and stopped
    // there.
    EXPECT_GE(e2e::linesWith(closeAndReadLog(), "Material collection met again on its walk; skipped"), 1U);
}

}  // namespace
