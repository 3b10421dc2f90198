// Imports through the real worker (zqk_ost) on generated models, with and without the
// kernel's worker threads: the order of the stage ends, progress, engine errors,
// interruptions, the multi-process spooler, and zqk-parent on the demo model.
#include <algorithm>

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "import_e2e_support.h"
#include "zqk_api/exc/block_geometry.h"

namespace {

using namespace importe2e;
using ostrel::model::GeneratorOptions;

// Sets only the shape of the model and leaves the other generator options at their defaults; a
// caller that needs more, such as a missing file, sets it on the returned value.
GeneratorOptions assembly(LineKind kind, std::size_t parts = 4, std::size_t depth = 3) {
    GeneratorOptions options;
    options.kind = kind;
    options.parts = parts;
    options.depth = depth;
    return options;
}

// These names end up in the test names. The default branch answers Tesk, so a new kind needs its
// own case here, or its tests would share a name with the Tesk ones.
const char* kindName(LineKind kind) {
    switch (kind) {
        case LineKind::Stl: return "Stl";
        case LineKind::VdaFs: return "VdaFs";
        default: return "Tesk";
    }
}

// Decides which stage ends a test expects: every kind but Stl also ends the stages 4 and 5, while
// a complete Stl import ends only 1 and 3.
bool geometryKind(LineKind kind) { return kind != LineKind::Stl; }

// The stage ends of a geometry import: 1, an empty 3, then 4 and 5 in either order.
bool geometryOrder(const std::vector<std::int32_t>& ends) {
    // Whole lists are compared, so a missing, repeated or additional end fails as well as a wrong
    // order: {1, 4, 3, 5} and {1, 3, 4} are both refused.
    return ends == std::vector<std::int32_t>{1, 3, 4, 5} || ends == std::vector<std::int32_t>{1, 3, 5, 4};
}

// Each stage of a geometry import ended once, whatever the order.
bool everyGeometryStageOnce(std::vector<std::int32_t> ends) {
    // Sorts its own copy, so the caller's list keeps the order of arrival for the failure text.
    // {4, 1, 3, 5} passes here, {1, 3, 4, 4, 5} does not.
    std::sort(ends.begin(), ends.end());
    return ends == std::vector<std::int32_t>{1, 3, 4, 5};
}

// The first message, which comes before the end of stage 1.
std::wstring firstMessageBeforeStageOneEnds(const parent::ImportOutcome& outcome) {
    const auto at = positions(outcome, L"ExcMessage");
    const auto ends = positions(outcome, L"ExcStageFinished", 1);
    EXPECT_FALSE(at.empty() || ends.empty()) << "no message, or no end of stage 1";
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // above and this return keeps front() away from an empty list.
    if (at.empty() || ends.empty()) return {};
    // Positions are indexes into the arrivals, so the smaller one came first.
    EXPECT_LT(at.front(), ends.front());
    return outcome.arrivals[at.front()].text;
}

// A script entry for the part import of one reference, with or without the policy.
void scriptPartImport(Model& model, std::uint32_t reference, std::vector<double> progress, std::uint32_t delayMs = 0) {
    // The same entry goes in under both names, so the progress and the delay apply whichever of
    // the two calls the import makes.
    for (const char* name : {"QOBOstTeskPartImporter::ImportWithPolicy", "QOBOstTeskPartImporter::Import"}) {
        ostrel::model::ScriptCall part;
        part.call = name;
        part.reference = reference;
        part.progress = progress;
        part.delayMs = delayMs;
        scriptOf(model).calls.push_back(part);
    }
}

struct KindAndThreads {
    LineKind kind;
    bool threads;
};

void PrintTo(const KindAndThreads& c, std::ostream* out) {
    *out << kindName(c.kind) << (c.threads ? " with threads" : " without threads");
}

// GoogleTest allows no spaces in a test name, so the text of PrintTo cannot serve here: Stl with
// threads becomes StlWithThreads.
std::string caseName(const ::testing::TestParamInfo<KindAndThreads>& info) {
    return std::string(kindName(info.param.kind)) + (info.param.threads ? "WithThreads" : "WithoutThreads");
}

const auto kEveryKind = ::testing::Values(
    KindAndThreads{LineKind::Tesk, false}, KindAndThreads{LineKind::Tesk, true}, KindAndThreads{LineKind::Stl, false},
    KindAndThreads{LineKind::Stl, true}, KindAndThreads{LineKind::VdaFs, false}, KindAndThreads{LineKind::VdaFs, true});

class ImportE2e : public ::testing::TestWithParam<KindAndThreads> {
protected:
    // Made anew for each test. As a fixture member it outlives the ImportWorker in the test body,
    // whose destructor still closes the worker and reads its log from this folder.
    clitest::TestFolder folder{"zqk-import-e2e"};
};

TEST_P(ImportE2e, StagesEndInTheirOrderWithTheStructureFirstAndEveryBufferRemoved) {
    const auto [kind, threads] = GetParam();
    const auto file = writeModel(folder, assembly(kind));
    ImportWorker worker(folder);
    const parent::ImportOutcome outcome = worker.import(file, threads);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
    EXPECT_TRUE(outcome.unreadable.empty());

    const auto ends = stageEnds(outcome);
    if (geometryKind(kind)) {
        // The empty stage 3 ends before the mechanical stages, which end in either order.
        EXPECT_TRUE(geometryOrder(ends)) << ::testing::PrintToString(ends);
    } else {
        EXPECT_EQ(ends, (std::vector<std::int32_t>{1, 3}));
    }
    const auto structures = positions(outcome, L"ExcProductStructure");
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_LT(structures.front(), positions(outcome, L"ExcStageFinished", 1).front());

    const auto summary = parent::summarize(outcome.arrivals);
    EXPECT_EQ(summary.geometryBuffersNotWhole, 0u);
    // Looked at while the worker is still running: the buffers must be gone once the import has
    // returned, not merely after the worker's exit. Arrivals without geometry carry no buffer name
    // and are skipped.
    for (const auto& arrival : outcome.arrivals) {
        if (!arrival.bufferName.empty()) {
            EXPECT_FALSE(zqk::ExcBlockGeometry::bufferExists(arrival.bufferName));
        }
    }
    // close() waits for the worker's exit, so the journal is read when nothing more is written to
    // it; expectNothingLive() fails if it finds no end line.
    worker.close();
    worker.journal().expectNothingLive();
}

TEST_P(ImportE2e, AMissingFileIsAMessageBeforeTheEndOfStageOneAndCodeTwo) {
    const auto [kind, threads] = GetParam();
    GeneratorOptions options = assembly(kind);
    options.missingFiles = 1;
    Model written;
    // The callback runs after the generation and before the files are written, which makes it the
    // one place to learn the generated names. The model is copied because the set inside
    // writeModel is gone when it returns.
    const auto file = writeModel(folder, options, [&](Model& model) { written = model; });
    ImportWorker worker(folder);
    const parent::ImportOutcome outcome = worker.import(file, threads);
    ASSERT_TRUE(outcome.result);
    ASSERT_FALSE(written.structure.missingFiles.empty());
    // The newline at the end makes the match cover the end of the name too. The same line has to
    // appear twice: in the result's message and in the message sent during stage 1.
    const std::wstring line = L"Missing file: " + mp::utf8ToWide(written.structure.missingFiles.front()) + L"\n";
    EXPECT_EQ(outcome.result->code, 2);
    EXPECT_NE(outcome.result->message.find(line), std::wstring::npos) << mp::wideToAnsi(outcome.result->message);
    EXPECT_NE(firstMessageBeforeStageOneEnds(outcome).find(line), std::wstring::npos);
}

TEST_P(ImportE2e, AnEngineErrorInStageOneReachesTheParentWithItsTextIntact) {
    const auto [kind, threads] = GetParam();
    const auto file = writeModel(folder, assembly(kind), [](Model& model) {
        ostrel::model::ScriptFailure failure;
        failure.call = "QOBOstProductStructureImporter::ImportWithPolicy";
        failure.errorId = 3107;
        failure.request = "Struktur lesen";
        // The diagnostic below is split into two literals because a hex escape takes every hex
        // digit that follows it: without the split, the d of "digt" would be read as part of \xa4.
        failure.diagnostic =
            "Datei besch\xc3\xa4"
            "digt \xe2\x9c\x93 \xe6\xbc\xa2";
        scriptOf(model).failures.push_back(failure);
    });
    ImportWorker worker(folder);
    const parent::ImportOutcome outcome = worker.import(file, threads);
    ASSERT_TRUE(outcome.result);
    const std::wstring text = firstMessageBeforeStageOneEnds(outcome);
    // rfind with position 0 tests for a prefix: the text has to begin with these two lines, not
    // just contain them.
    EXPECT_EQ(text.rfind(L"Product structure importer threw an error\nError id: 3107\n", 0), 0u)
        << mp::wideToAnsi(text);
    EXPECT_NE(text.find(L"Description: Struktur lesen\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"Diagnostic: Datei besch\u00e4digt \u2713 \u6f22\n"), std::wstring::npos);
    // Stage 1 ends without a structure.
    EXPECT_TRUE(positions(outcome, L"ExcProductStructure").empty());
}

TEST_P(ImportE2e, InterruptedInStageOnesEngineCallTheStageStillEnds) {
    const auto [kind, threads] = GetParam();
    const auto file = writeModel(folder, assembly(kind), [](Model& model) {
        ostrel::model::ScriptCall call;
        call.call = "QOBOstProductStructureImporter::ImportWithPolicy";
        call.progress = {0.0, 1.0};
        // Must stay well above the 15 seconds allowed below: an interruption that waited for these
        // 20 seconds to pass would then break the limit.
        call.delayMs = 20000;
        scriptOf(model).calls.push_back(call);
    });
    ImportWorker worker(folder);
    // Taken after the worker's start and handshake, so only the import itself counts against the
    // limit.
    const auto started = std::chrono::steady_clock::now();
    // The import helper sets the interruption flag at the first arrival this accepts. Waiting for
    // a progress report of stage 1 keeps the flag from being raised before that stage is under
    // way.
    const auto outcome = worker.import(file, threads, [](const parent::Arrival& arrival) {
        return arrival.className == L"ExcProgress" && arrival.text == L"Importing product structure";
    });
    // The engine's abort ends the call long before its delay would have.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    ASSERT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.interruptionSet);
    // The aborted engine call also shows up as an error message, with id 2005 below, yet the
    // result has to be 4 for interrupted and not 3 for an error.
    EXPECT_EQ(outcome.result->code, 4);
    const std::wstring text = firstMessageBeforeStageOneEnds(outcome);
    EXPECT_EQ(text.rfind(L"Product structure importer threw an error\nError id: 2005\n", 0), 0u)
        << mp::wideToAnsi(text);
    // The empty stage 3 of a geometry import has a finalizer without an interruption check.
    const std::vector<std::int32_t> expected = geometryKind(kind) ? std::vector<std::int32_t>{1, 3}
                                                                  : std::vector<std::int32_t>{1};
    // The whole list is compared, so an end of stage 4 or 5 after the interruption would fail
    // here.
    EXPECT_EQ(stageEnds(outcome), expected);
    worker.close();
    worker.journal().expectNothingLive();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImportE2e, kEveryKind, caseName);

// The parameter goes to import() as its `threads` argument. The models are all of the Tesk kind,
// so each test differs between its two runs only in the threading.
class ImportE2eThreads : public ::testing::TestWithParam<bool> {
protected:
    clitest::TestFolder folder{"zqk-import-e2e"};
};

TEST_P(ImportE2eThreads, ProgressOfStageOneAndOfThePartsAsTheEngineReportsIt) {
    // These pointers lead into the model handed to the callback, which is gone once writeModel
    // returns. Only the callback may follow them; what the checks need later is copied into
    // `second`, `secondName` and `count`.
    std::vector<const ostrel::model::Reference*> order;
    std::size_t second = 0;
    std::string secondName;
    std::size_t count = 0;
    const auto file = writeModel(folder, assembly(LineKind::Tesk, 3, 2), [&](Model& model) {
        auto& script = scriptOf(model);
        ostrel::model::ScriptCall structure;
        structure.call = "QOBOstProductStructureImporter::ImportWithPolicy";
        structure.progress = {0.25, 0.5};
        script.calls.push_back(structure);
        order = uniqueReferences(model);
        count = order.size();
        // The second part in the engine's order, wherever it stands among the references.
        std::size_t parts = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            // The counter moves only for references that have a part, but `second` is the index
            // among all references. With an assembly followed by two parts, the second part gives
            // index 2, not 1.
            if (order[i]->part && ++parts == 2) {
                second = i;
                secondName = order[i]->name;
            }
        }
        // 0.999 shows that the percentage is cut off and not rounded: the check below expects 99,
        // where rounding would give 100.
        scriptPartImport(model, order[second]->id, {0.5, 0.999});
    });
    ASSERT_GE(count, 2u);
    ImportWorker worker(folder);
    const auto outcome = worker.import(file, GetParam());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1);

    std::vector<std::tuple<int, int, std::wstring>> progress;
    for (const auto& arrival : outcome.arrivals)
        if (arrival.className == L"ExcProgress") progress.emplace_back(arrival.progress, arrival.maximum, arrival.text);
    const std::wstring structureText = L"Importing product structure";
    // Needed before the range of four below, which would otherwise run past the end of a shorter
    // list.
    ASSERT_GE(progress.size(), 4u);
    // The scripted 0.25 and 0.5 arrive as 25 and 50 of 100. The 0 in front of them and the closing
    // 0 of 100 with an empty text are not in the script and have to come as well.
    EXPECT_EQ(std::vector(progress.begin(), progress.begin() + 4),
              (std::vector<std::tuple<int, int, std::wstring>>{
                  {0, 100, structureText}, {25, 100, structureText}, {50, 100, structureText}, {0, 100, L""}}));
    // Every reference takes 100 steps, assemblies included. With three references and the second
    // part at index 2, the maximum is 300, the base is 200, and the two scripted reports arrive as
    // 250 and 299.
    const int maximum = static_cast<int>(count) * 100;
    const std::wstring partText = L"Importing geometry: " + mp::utf8ToWide(secondName);
    const int base = static_cast<int>(second) * 100;
    // These three reports are only looked up, not tied to a position, because reports of other
    // references may stand between them.
    EXPECT_NE(
        std::find(progress.begin(), progress.end(), std::make_tuple(0, maximum, std::wstring(L"Importing geometry"))),
        progress.end());
    EXPECT_NE(std::find(progress.begin(), progress.end(), std::make_tuple(base + 50, maximum, partText)),
              progress.end());
    EXPECT_NE(std::find(progress.begin(), progress.end(), std::make_tuple(base + 99, maximum, partText)),
              progress.end());
    EXPECT_EQ(progress.back(), std::make_tuple(100, 100, std::wstring()));
}

TEST_P(ImportE2eThreads, AStructureWithoutReferencesGivesZeroOfZeroThenAHundredOfAHundred) {
    const auto file = writeModel(folder, assembly(LineKind::Tesk), [](Model& model) {
        // The roots and the parts name references by their ids, so they are cleared together with
        // the references. With none left, 100 steps for each reference make a maximum of 0.
        model.structure.references.clear();
        model.structure.roots.clear();
        model.structure.configurations.clear();
        model.parts.clear();
    });
    ImportWorker worker(folder);
    const auto outcome = worker.import(file, GetParam());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1);
    EXPECT_TRUE(everyGeometryStageOnce(stageEnds(outcome))) << ::testing::PrintToString(stageEnds(outcome));
    // Stage 5 reports 0 of 0 with its text, then 100 of 100, then ends; ends of the other
    // stages, sent by their own tasks, may come in between.
    std::vector<std::tuple<int, int, std::wstring>> fromStageFive;
    bool started = false;
    std::size_t lastProgress = 0;
    for (std::size_t i = 0; i < outcome.arrivals.size(); ++i) {
        const auto& arrival = outcome.arrivals[i];
        if (arrival.className != L"ExcProgress") continue;
        lastProgress = i;
        // Once set it stays set, so the closing report is collected although its text is empty,
        // while the reports of stage 1 that come earlier are left out.
        started = started || arrival.text == L"Importing geometry";
        if (started) fromStageFive.emplace_back(arrival.progress, arrival.maximum, arrival.text);
    }
    EXPECT_EQ(fromStageFive,
              (std::vector<std::tuple<int, int, std::wstring>>{{0, 0, L"Importing geometry"}, {100, 100, L""}}));
    ASSERT_EQ(positions(outcome, L"ExcStageFinished", 5).size(), 1u);
    // `lastProgress` is the last report of the whole import, so a progress report sent after the
    // end of stage 5 would fail here.
    EXPECT_GT(positions(outcome, L"ExcStageFinished", 5).front(), lastProgress);
}

TEST_P(ImportE2eThreads, AssembliesAndAPartWithoutEntitiesGiveNoResultAndTheStageStillEnds) {
    // Has the form of Journal::partImports() so that the two can be compared directly: a part
    // imported twice would show a 2, and an imported assembly would show up as an additional key.
    std::map<std::uint32_t, int> everyPartOnce;
    std::uint32_t emptyPart = 0;
    const auto file = writeModel(folder, assembly(LineKind::Tesk, 4, 3), [&](Model& model) {
        // The first part keeps its reference but loses its part data: its entity list is empty.
        ASSERT_GE(model.parts.size(), 2u);
        // The id has to be read before the erase, after which front() is a different part.
        emptyPart = model.parts.front().reference;
        model.parts.erase(model.parts.begin());
        // The emptied part still counts here, because its reference keeps its `part` mark: it has
        // to be imported once like the others, only without a result.
        for (const auto* reference : uniqueReferences(model))
            if (reference->part) everyPartOnce[reference->id] = 1;
    });
    ImportWorker worker(folder);
    const auto outcome = worker.import(file, GetParam());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1);
    EXPECT_EQ(positions(outcome, L"ExcStageFinished", 5).size(), 1u);
    const std::string log = worker.close();
    EXPECT_NE(log.find(" is not a part"), std::string::npos);
    // No modeller group came with the options: said, and the import went on.
    EXPECT_NE(log.find("Modeler options are absent"), std::string::npos);

    // Assemblies are never imported as parts; the empty part gives nothing to release, every
    // other part's entities are released once.
    const Journal journal = worker.journal();
    EXPECT_EQ(journal.partImports(), everyPartOnce);
    int released = 0;
    for (const auto* line : journal.lines("release")) released += (*line)["released"].GetInt();
    // One less than the part imports, for the emptied part: four imported parts make three
    // releases. The time line in the log is still expected for all four.
    EXPECT_EQ(released, static_cast<int>(everyPartOnce.size()) - 1);
    EXPECT_EQ(countOf(log, "[TIME] Geometry from"), everyPartOnce.size());
    // Makes sure the emptied part can be reached from the roots. If it could not, it would not be
    // in the map, and the minus one above would be wrong.
    EXPECT_TRUE(everyPartOnce.count(emptyPart));
    journal.expectNothingLive();
}

TEST_P(ImportE2eThreads, InterruptedDuringAPartsDelayInStageFiveTheRunEndsWithoutItsEnd) {
    const auto file = writeModel(folder, assembly(LineKind::Tesk), [](Model& model) {
        const auto order = uniqueReferences(model);
        // Assemblies are passed over, since a part import scripted for one of them would not be
        // called and the delay would have no effect.
        const auto firstPart = std::find_if(order.begin(), order.end(), [](const auto* r) { return r->part; });
        scriptPartImport(model, (*firstPart)->id, {0.0, 1.0}, 20000);
    });
    ImportWorker worker(folder);
    const auto started = std::chrono::steady_clock::now();
    const auto outcome = worker.import(file, GetParam(), [](const parent::Arrival& arrival) {
        // The colon and the space matter: the stage's opening report reads "Importing geometry"
        // without them, and only a report that names a part should set off the interruption.
        return arrival.className == L"ExcProgress" && arrival.text.rfind(L"Importing geometry: ", 0) == 0;
    });
    // Well before the delay would have run out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 4);
    EXPECT_EQ(outcome.result->message, L"Interrupted");
    // Unlike an interruption in stage 1, which still ends that stage, one in stage 5 leaves it
    // without an end.
    EXPECT_TRUE(positions(outcome, L"ExcStageFinished", 5).empty());
    const std::string log = worker.close();
    // Expected in both runs, with and without the kernel's threads.
    EXPECT_NE(log.find("Worker threads finished their work in"), std::string::npos);
    EXPECT_EQ(log.find("Ostrel finished in"), std::string::npos);
    worker.journal().expectNothingLive();
}

// An import with the multi-process wish, closed, and what it left.
struct SpoolerRun {
    parent::ImportOutcome outcome;
    std::string log;
    Journal journal;
    std::map<std::uint32_t, int> everyPartOnce;  // what the journal's part imports should be
};

SpoolerRun importWithTheMultiProcessWish(const std::filesystem::path& folder, const GeneratorOptions& generator,
                                         bool threads, const std::function<void(Model&)>& edit = {}) {
    std::map<std::uint32_t, int> everyPartOnce;
    const auto file = writeModel(folder, generator, [&](Model& model) {
        // Runs before the expected imports are gathered, so they describe the model as edited. An
        // edit may also add to the script, as the callers do for the spooler.
        if (edit) edit(model);
        for (const auto* reference : uniqueReferences(model))
            if (reference->part) everyPartOnce[reference->id] = 1;
    });
    ImportWorker worker(folder);
    auto options = ImportWorker::optionsFor(file);
    // The import overload that takes a path builds its options itself and has no room for this
    // wish, so the options are made here and passed on.
    options->setMultiProcess(true);
    auto outcome = worker.import(options, threads);
    // Closing here also checks for a clean exit and lets the journal be read in full below. The
    // worker remembers that it is closed, so its destructor does not close it again.
    std::string log = worker.close();
    return {std::move(outcome), std::move(log), worker.journal(), std::move(everyPartOnce)};
}

TEST_P(ImportE2eThreads, TheMultiProcessWishImportsEveryPartOnceThroughTheSpooler) {
    const SpoolerRun run = importWithTheMultiProcessWish(folder, assembly(LineKind::Tesk, 5, 3), GetParam());
    ASSERT_TRUE(run.outcome.result);
    EXPECT_EQ(run.outcome.result->code, 1);
    EXPECT_TRUE(everyGeometryStageOnce(stageEnds(run.outcome))) << ::testing::PrintToString(stageEnds(run.outcome));
    // The part imports alone would look the same if the stage had run in process. This line and
    // the spooler calls in the journal show that the spooler was really used.
    EXPECT_NE(run.log.find("Ostrel Quarn Multi-Processed Mode"), std::string::npos);
    EXPECT_FALSE(run.journal.lines("call", "QOBOstMultiProcessSpoolerEx::").empty());
    EXPECT_EQ(run.journal.partImports(), run.everyPartOnce);
    run.journal.expectNothingLive();
}

TEST_P(ImportE2eThreads, ASpoolerThatCannotStartRunsTheStageInProcessWithOneEnd) {
    const SpoolerRun run = importWithTheMultiProcessWish(
        folder, assembly(LineKind::Tesk), GetParam(), [](Model& model) { scriptOf(model).spooler.canStart = false; });
    ASSERT_TRUE(run.outcome.result);
    EXPECT_EQ(run.outcome.result->code, 1);
    // The failed start and the run that replaces it belong to one stage, so together they may send
    // a single end.
    EXPECT_EQ(positions(run.outcome, L"ExcStageFinished", 5).size(), 1u);
    EXPECT_NE(run.log.find("QOBOstMultiProcessSpoolerEx failed to initiate conversion"), std::string::npos);
    EXPECT_EQ(run.journal.partImports(), run.everyPartOnce);
}

TEST_P(ImportE2eThreads, FiveNotReadyAnswersThenAPartThenTheEnd) {
    const SpoolerRun run = importWithTheMultiProcessWish(
        folder, assembly(LineKind::Tesk, 1, 1), GetParam(), [](Model& model) {
            const auto order = uniqueReferences(model);
            // This leaves only the callback, not the test. A single reference is needed so that
            // every wait is about the same part.
            ASSERT_EQ(order.size(), 1u);
            // The reference's id and the number of not-ready answers that come before it.
            scriptOf(model).spooler.waits.push_back({order.front()->id, 5});
        });
    ASSERT_TRUE(run.outcome.result);
    EXPECT_EQ(run.outcome.result->code, 1);
    EXPECT_EQ(run.journal.partImports(), run.everyPartOnce);
    // Five scripted answers of 1, a wait that may also run out while the spooler's thread
    // prepares the part, then the part, then 0.
    const auto waits = run.journal.lines("call", "QOBOstMultiProcessSpoolerEx::WaitForNextAvailableReference");
    // Five not-ready answers, one wait that yields the part and one that tells the end make seven;
    // waits that run out add to that.
    ASSERT_GE(waits.size(), 7u);
    // Only the last wait but one may carry a reference: index 5 of seven, or index 7 of nine when
    // two more waits ran out.
    for (std::size_t i = 0; i < waits.size(); ++i)
        EXPECT_EQ(waits[i]->HasMember("reference"), i + 2 == waits.size()) << "wait " << i;
}

TEST_P(ImportE2eThreads, OptionGroupsInTheirTextFormReachTheEnginePolicyAsTheJournalShows) {
    const auto file = writeModel(folder, assembly(LineKind::Tesk));
    // Edge values: memory management 255 and a logging mode of 0 keep the engine's values, a
    // tolerance of 0 keeps its tolerance, a tessellation mode of 0 its mode, heal type 5 is -1.
    auto options = parent::readImportOptions(
        LR"({"records": [
        {"number": 1, "class": "OptionsGeneral", "data": {"logEventLevel": 2, "logFileEncoding": 2,
            "loggingMode": 0, "loggingOutputDirectory": "logs", "logFileName": "x.log", "memoryManagementMode": 255}},
        {"number": 25, "class": "OptionsGraphical", "data": {"tesselationMaxChordalDeviation": 0.25,
            "visuBRepTessellationMode": 0}},
        {"number": 27, "class": "OptionsModeler", "data": {"teskSplineResurfacingMode": 2,
            "splineResurfacingTolerance": 0.0, "teskHealType": 5, "modelerUnits": 2}}]})");
    // The text form holds only the option groups, so the path is added afterwards.
    options->setPath(mp::utf8ToWide(file.string()));
    ImportWorker worker(folder);
    const auto outcome = worker.import(options, GetParam());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1);
    const std::string log = worker.close();
    // The records hold a modeller group but no mechanical one, so the log must complain about the
    // second and not about the first.
    EXPECT_EQ(log.find("Modeler options are absent"), std::string::npos);
    EXPECT_NE(log.find("Mechanical options are absent"), std::string::npos);

    std::map<std::string, std::map<std::string, std::string>> written;  // the last write of each class
    const Journal journal = worker.journal();
    for (const auto* line : journal.lines("option")) {
        auto& values = written[Journal::text(*line, "class")];
        // Without this, a member missing from the last write would keep the value of an earlier
        // one.
        values.clear();
        for (auto member = (*line)["values"].MemberBegin(); member != (*line)["values"].MemberEnd(); ++member)
            values[member->name.GetString()] = member->value.GetString();
    }
    const std::map<std::string, std::map<std::string, std::string>> expected = {
        {"QOBOstGeneralOptions",
         {{"loggingSettings.logEventLevel", "2"},
          {"loggingSettings.logFileEncoding", "2"},
          {"loggingSettings.loggingMode", "1"},
          {"loggingSettings.loggingOutputDirectory", ""},
          {"loggingSettings.logFileName", ""},
          {"memoryManagementMode", "0"}}},
        {"QOBOstGraphicalOptions",
         {{"bRepTessellationSettings.maxChordalDeviation", "0.25"}, {"visuTessellationMode", "1"}}},
        {"QOBOstModelerOptionsTesk",
         {{"splineResurfacingSetting.splineResurfacingMode", "2"},
          {"splineResurfacingSetting.splineResurfacingTolerance", "0.01"},
          {"healingType", "-1"},
          {"modelerUnits", "2"}}}};
    // Only the members listed above are compared; others that the journal shows for a class are
    // ignored.
    for (const auto& [className, values] : expected) {
        // Checked first because written[className] would quietly add an empty entry for an absent
        // class, and the failure would then look like wrong values.
        ASSERT_TRUE(written.count(className)) << className << " was never written into the policy";
        for (const auto& [name, value] : values) EXPECT_EQ(written[className][name], value) << className << " " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(KernelThreads, ImportE2eThreads, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithThreads" : "WithoutThreads"; });

// The buffers a worker sent, as its level-5 log shows the texts.
std::vector<std::string> sentBuffers(const std::string& log) {
    std::vector<std::string> names;
    const std::string key = "\"buffer\":\"";
    // Collects the text between the key and the next quote: "buffer":"ab1" gives ab1. A buffer
    // mentioned several times is listed as often, which does no harm to a check for existence.
    for (std::size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
        const std::size_t start = at + key.size();
        const std::string name = log.substr(start, log.find('"', start) - start);
        // An empty name would later turn into the path /dev/shm/ itself, which exists, and the
        // check for leftovers would fail without any buffer being left.
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

TEST(ImportCliE2e, TheDemoModelImportsWithProgressAndSummaryAndLeavesNoSharedMemory) {
    const clitest::TestFolder folder("zqk-import-e2e");
    // What scripts/demo writes: ostrel-model -k TESK -p 4 -d 3.
    const auto file = writeModel(folder, assembly(LineKind::Tesk, 4, 3));
    // The process id keeps runs at the same time apart, so the search of /dev/shm below finds only
    // what belongs to this run.
    const std::string task = "demo" + std::to_string(::getpid());
    // Log level 5 is needed for more than diagnosis: sentBuffers() takes the buffer names from the
    // texts that the log shows at that level.
    clitest::CliProcess cli(
        folder, {"--worker", ZQK_OST, "--log-level", "5", "--task", task, "import", file.string(), "--threads"});
    const auto status = cli.finish(kImportTime);
    const std::string output = cli.output();
    EXPECT_TRUE(clitest::exitedWith(status, 0)) << output;
    EXPECT_NE(output.find("progress 0 of 100: Importing product structure\n"), std::string::npos) << output;
    EXPECT_NE(output.find("stage 1 finished\n"), std::string::npos) << output;
    EXPECT_NE(output.find("received:\n"), std::string::npos) << output;
    EXPECT_NE(output.find("  ExcProductStructure: 1\n"), std::string::npos) << output;
    EXPECT_NE(output.find("IMPORT: code 1 (success), finished"), std::string::npos) << output;

    const std::string log = mp::testing::readFile(folder / "zqk_ost.log");
    // --threads asked for the kernel's worker threads.
    EXPECT_NE(log.find("Halvern TESK thread pool started."), std::string::npos);
    // Whatever geometry buffers the worker sent, none is left.
    const auto buffers = sentBuffers(log);
    for (const auto& name : buffers) EXPECT_FALSE(std::filesystem::exists("/dev/shm/" + name)) << name;
    // Does not depend on the log: it also finds shared memory that carries the task's name but was
    // not listed among the sent buffers. On Linux, POSIX shared memory appears as files in this
    // directory.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm"))
        EXPECT_EQ(entry.path().filename().string().find(task), std::string::npos) << entry.path();
}

}  // namespace
