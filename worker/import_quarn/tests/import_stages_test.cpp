// The stages of an import through the base's run, conversions inline on the main thread:
// their progress, their failures, the parts they skip and the two part loops.
#include "core/frame/encoding.h"
#include "import_run_fixture.h"
#include "model_files.h"
#include "ostrel/quarn/tesk_error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zqk::ostrel::quarn {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::StartsWith;
namespace model = ::ostrel::model;

// An empty `reference` is passed on as it is, so the entry names no particular reference; the part
// progress test passes an id to aim at one part.
model::ScriptCall scriptCall(const std::string& call, std::optional<std::uint32_t> reference,
                             std::vector<double> progress) {
    model::ScriptCall entry;
    entry.call = call;
    entry.reference = reference;
    entry.progress = std::move(progress);
    return entry;
}

// Creates the script on first use and answers the same one afterwards, so several edits of a model
// add to one script instead of replacing each other.
model::Script& scriptOf(model::Model& model) {
    if (!model.script) model.script.emplace();
    return *model.script;
}

// GoogleTest builds the fixture anew for each test, so each has its own ImportRun with fresh
// hooks, journal and received objects. With the conversions inline, whole event sequences can be
// compared letter by letter.
class ImportStages : public ::testing::Test {
protected:
    ImportRun run{Threads::Off};
};

// ---- progress ------------------------------------------------------------------------------

TEST_F(ImportStages, ProductStructureProgressIsZeroTheEnginesValuesThenZeroWithoutText) {
    const auto file = run.writeFlat(1, [](model::Model& m) {
        scriptOf(m).calls.push_back(scriptCall("QOBOstProductStructureImporter::ImportWithPolicy", {}, {0.25, 0.999}));
    });
    ASSERT_FALSE(run.import(file, {}));
    const Received& received = run.received();
    const std::wstring text = L"Importing product structure";
    // Guards the begin() + 4 below, which needs at least four entries.
    ASSERT_GE(received.progress.size(), 4u);
    // Fractions become whole percents by truncation: 0.25 gives 25, and 0.999 gives 99 rather than
    // 100. The closing zero with an empty text clears the stage's display.
    EXPECT_THAT(std::vector<ReceivedProgress>(received.progress.begin(), received.progress.begin() + 4),
                ElementsAre(ReceivedProgress{0, 100, text}, ReceivedProgress{25, 100, text},
                            ReceivedProgress{99, 100, text}, ReceivedProgress{0, 100, L""}));
    EXPECT_THAT(received.sequence, StartsWith("PPPPSE")) << "the structure comes before the end of stage 1";
    EXPECT_EQ(received.stageEnds.front(), 1);
    EXPECT_EQ(run.log.count(2, "Modeler options are absent"), 1u) << "a command without groups imports all the same";
}

TEST_F(ImportStages, PartProgressCountsHundredPerPartTruncated) {
    std::wstring secondName;
    // The edit runs inside writeFlat before the file is written, so secondName is filled by the
    // time the call returns, and capturing it by reference is enough.
    const auto file = run.writeFlat(3, [&](model::Model& m) {
        // writeFlat has already replaced the roots with one instance per part in part order, so
        // index 1 is the second part. The script entry below is bound to its id and leaves the
        // other two parts alone.
        const std::uint32_t second = m.structure.roots[1].target;
        for (const auto& reference : m.structure.references)
            if (reference.id == second) secondName = mp::utf8ToWide(reference.name);
        scriptOf(m).calls.push_back(scriptCall("QOBOstTeskPartImporter::ImportWithPolicy", second, {0.5, 0.999}));
    });
    ASSERT_FALSE(run.import(file, {}));
    const auto& progress = run.received().progress;
    const std::wstring partText = L"Importing geometry: " + secondName;
    // Three parts make a maximum of 300, and the second part starts at 100. Its 0.5 gives 100 + 50
    // = 150, and its 0.999 gives 199.9, cut to 199, so a part never shows the next one's start
    // before it is done.
    EXPECT_THAT(progress, IsSupersetOf({ReceivedProgress{0, 300, L"Importing geometry"},
                                        ReceivedProgress{150, 300, partText}, ReceivedProgress{199, 300, partText}}));
    EXPECT_EQ(progress.back(), (ReceivedProgress{100, 100, L""}));
}

TEST_F(ImportStages, NoPartsReportZeroOfZeroThenAHundredOfAHundred) {
    ASSERT_FALSE(run.import(modelFile("no_roots.vlkproduct"), {}));
    const Received& received = run.received();
    // The search is for the exact entry 0 of 0, the maximum being a hundred times no parts. Both
    // the entry and its successor are checked against end() before start[1] is read.
    const auto start = std::find(received.progress.begin(), received.progress.end(),
                                 ReceivedProgress{0, 0, L"Importing geometry"});
    ASSERT_NE(start, received.progress.end());
    ASSERT_NE(start + 1, received.progress.end());
    EXPECT_EQ(start[1], (ReceivedProgress{100, 100, L""}));
    // Stage 5 must end even without a part to import, or the parent would miss an end it gets in
    // other runs.
    EXPECT_THAT(received.stageEnds, Contains(5));
}

// ---- failures ------------------------------------------------------------------------------

TEST_F(ImportStages, EngineErrorInStageOneIsAMessageAndTheStageStillEnds) {
    // The request and diagnostic are UTF-8 with characters outside ASCII, so the comparison below
    // also covers their conversion to wide text.
    model::ScriptFailure failure;
    failure.call = "QOBOstProductStructureImporter::ImportWithPolicy";
    failure.errorId = 4711;
    failure.request = "Lecture de la structure \xE2\x9C\x93";
    failure.diagnostic = "Baugruppe \xC3\xBC";
    const auto file = run.writeFlat(2, [&](model::Model& m) { scriptOf(m).failures.push_back(failure); });
    // The engine error does not leave run(): the stage catches it, sends it as a message and goes
    // on to its end.
    ASSERT_FALSE(run.import(file, {}));

    const Received& received = run.received();
    const QOBOstTeskError expected(4711, mp::utf8ToWide(failure.request), L"", mp::utf8ToWide(failure.diagnostic));
    ASSERT_FALSE(received.messages.empty());
    EXPECT_EQ(received.messages.front(), L"Product structure importer threw an error\n" + getEngineErrorText(expected));
    EXPECT_TRUE(received.structures.empty());
    // front() on an empty list is undefined, so the test stops here if no stage ended.
    ASSERT_FALSE(received.stageEnds.empty());
    EXPECT_EQ(received.stageEnds.front(), 1);
    EXPECT_THAT(received.sequence, StartsWith("PME")) << "the stage's progress, the report, the end";
}

TEST_F(ImportStages, AConversionThatFailsIsReportedAndItsStageStillEnds) {
    const auto file = run.writeFlat(1);
    ::ostrel::testing::failCall("QOBOstInputProductStructure::GetProductName");
    // The failing call was set after the fixture's constructor, which calls
    // ::ostrel::testing::reset(), and the destructor calls reset() again. Here it is the
    // conversion of the result that fails, not the engine's import, hence another message than in
    // the test above, yet the run still returns normally.
    ASSERT_FALSE(run.import(file, {}));

    const Received& received = run.received();
    EXPECT_THAT(received.messages, Contains(StartsWith(L"Result conversion failed\nError id: 2004")));
    EXPECT_TRUE(received.structures.empty());
    ASSERT_FALSE(received.stageEnds.empty());
    EXPECT_EQ(received.stageEnds.front(), 1);
}

TEST_F(ImportStages, EngineErrorInTheOptionsFailsTheRunWithTheEngineText) {
    FormatChoice choice;
    const QOBOstTeskError error(2004, L"R\u00E9glage \u2713", L"", L"options");
    // Throws while the format options are set up, before a stage has begun. Unlike an engine error
    // inside stage one, this one leaves run() and ends the import.
    choice.duringFormatOptions = [&] { throw error; };
    const auto failure = run.import(run.writeFlat(1), choice);

    // The exception that leaves run() carries the engine's text narrowed by wideToAnsi, so the
    // expected text takes the same conversion.
    EXPECT_EQ(ImportRun::failureText(failure), mp::wideToAnsi(getEngineErrorText(error)));
    EXPECT_THAT(ImportRun::failureText(failure), StartsWith("Error id: "));
    EXPECT_TRUE(run.received().stageEnds.empty());
    // The workers are wound up even when the run fails, so their line is logged once, while the
    // line that closes a completed engine run must be absent.
    EXPECT_EQ(run.log.count(5, "Worker threads finished their work in "), 1u);
    EXPECT_EQ(run.log.count("Ostrel finished in "), 0u);
}

TEST_F(ImportStages, ARepresentationOutsideOneToThreeFailsAfterStageOne) {
    FormatChoice choice;
    choice.representation = 4;
    const auto failure = run.import(run.writeFlat(1), choice);
    EXPECT_EQ(ImportRun::failureText(failure), "Wrong import representation");
    // The representation is judged only after the structure has been imported and sent: the parent
    // holds one structure and the end of stage 1 when the failure comes.
    EXPECT_EQ(run.received().stageEnds, std::vector<int>{1});
    EXPECT_EQ(run.received().structures.size(), 1u);
}

TEST_F(ImportStages, NonPartReferencesAndEmptyPartsGiveNoResultAndTheStageEnds) {
    // Three parts under assemblies; the first part has no bodies.
    std::vector<std::uint32_t> assemblies;
    // Uses write() and not writeFlat(), which would drop the assembly instances from the roots and
    // leave no reference without a part to test.
    const auto file = run.write(flatParts(3), [&](model::Model& m) {
        for (const auto& reference : m.structure.references)
            if (!reference.part) assemblies.push_back(reference.id);
        m.parts.front().bodies.clear();
    });
    // Without an assembly the loop below would check nothing and pass.
    ASSERT_FALSE(assemblies.empty());
    ASSERT_FALSE(run.import(file, {}));

    for (std::uint32_t assembly : assemblies)
        EXPECT_EQ(run.log.count(3, "QOBOstInputPSReference " + std::to_string(assembly) + " is not a part"), 1u);
    // Together with the loop this shows that each assembly is reported once and that no part is
    // reported by mistake.
    EXPECT_EQ(run.log.count(3, " is not a part"), assemblies.size());
    // The empty part is still imported and timed, giving three lines, but it has no result to
    // submit, so only two subtasks follow.
    EXPECT_EQ(run.log.count(5, "[TIME] Geometry from \""), 3u);
    EXPECT_EQ(run.log.count(5, "Submitted subtask, data id: 6"), 2u);
    EXPECT_THAT(run.received().stageEnds, Contains(5));
}

// ---- the wrapped single part ---------------------------------------------------------------

struct WrappedCase {
    const char* name;
    bool visuPMI;
    std::string productName;   // empty: as the generator wrapped it
    std::string instanceName;  // empty: as the generator wrapped it
    // Handed to the generator's wrapByInstanceName; the two dummy rows expect the same outcome for
    // either way of wrapping.
    bool byInstanceName;
    // How often stage 3 must end: twice when visualization PMI is wanted and the wrapping is
    // recognised, else once.
    std::size_t stageThrees;
};

// Adds WithParamInterface to the existing fixture. Deriving from TestWithParam as well would bring
// in ::testing::Test a second time and make the base ambiguous.
class WrappedSinglePart : public ImportStages, public ::testing::WithParamInterface<WrappedCase> {};

TEST_P(WrappedSinglePart, VisualizationPmiGivesASecondStageThree) {
    const WrappedCase& row = GetParam();
    model::GeneratorOptions options = flatParts(1);
    // Overrides the depth of 2 from flatParts, so that the generator wraps the single part instead
    // of placing it in an assembly tree.
    options.depth = 1;
    options.wrapByInstanceName = row.byInstanceName;
    const auto file = run.write(options, [&](model::Model& m) {
        // The names are replaced after generation, so a near miss differs from a recognised file
        // in just that one name.
        if (!row.productName.empty()) m.structure.productName = row.productName;
        if (!row.instanceName.empty()) m.structure.roots.at(0).name = row.instanceName;
    });
    FormatChoice choice;
    choice.visuPMI = row.visuPMI;
    ASSERT_FALSE(run.import(file, choice));
    const auto& ends = run.received().stageEnds;
    EXPECT_EQ(static_cast<std::size_t>(std::count(ends.begin(), ends.end(), 3)), row.stageThrees);
    // Four ends are normal, one of them stage 3. A second stage 3 comes on top and replaces
    // nothing: 4 + 2 - 1 = 5.
    EXPECT_EQ(ends.size(), 4 + row.stageThrees - 1);
}

// The first two rows are recognised wrappers. The name rows change only the case or the length by
// one character and must fall back to one stage 3, so the match has to be exact and
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrappedSinglePart,
    ::testing::Values(WrappedCase{"dummyProduct", true, "", "", false, 2},
                      WrappedCase{"dummyInstance", true, "", "", true, 2},
                      WrappedCase{"withoutVisualizationPmi", false, "", "", false, 1},
                      WrappedCase{"productNameInOtherCase", true, "qobxostpsproductdummyreference", "", false, 1},
                      WrappedCase{"productNameOneLonger", true, "QOBXOstPSProductDummyReferences", "", false, 1},
                      WrappedCase{"instanceNameInOtherCase", true, "", "QOBXOstPSPartDummyInstancE", true, 1},
                      WrappedCase{"instanceNameOneShorter", true, "", "QOBXOstPSPartDummyInstanc", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the spooler ---------------------------------------------------------------------------

// The part imports, spooler waits and releases of the journal, in order: P, W and R.
std::string partLoopCalls(const EngineJournal& journal, std::vector<std::string>* references = nullptr) {
    std::string calls;
    for (const JournalLine& line : journal.lines()) {
        // rfind with position 0 tests the start of the string only, so both Import and
        // ImportWithPolicy count as P.
        if (line.call.rfind("QOBOstTeskPartImporter::", 0) == 0) {
            calls += 'P';
            // Keeps the full call name beside the reference, which lets a caller tell the
            // spooler's Import from the in-process ImportWithPolicy.
            if (references) references->push_back(line.call + " " + line.reference);
        } else if (line.call == "QOBOstMultiProcessSpoolerEx::WaitForNextAvailableReference") {
            calls += 'W';
        } else if (line.kind == "release") {
            calls += 'R';
        }
    }
    return calls;
}

TEST_F(ImportStages, MultiProcessWishImportsEveryPartOnceThroughTheSpooler) {
    std::vector<std::uint32_t> parts;
    const auto file = run.writeFlat(3, [&](model::Model& m) {
        for (const auto& root : m.structure.roots) parts.push_back(root.target);
    });
    ImportOptions options;
    // Here the wish comes from the import options; the later spooler tests set it through the
    // FormatChoice instead.
    options.setMultiProcess(true);
    ASSERT_FALSE(run.import(file, {}, options));

    EXPECT_EQ(run.log.count(4, "Ostrel Quarn Multi-Processed Mode"), 1u);
    std::vector<std::string> imported;
    // Only the collected references matter here, so the letters are dropped. They are compared
    // without order below, since the spooler decides which part is ready next.
    partLoopCalls(run.journal(), &imported);
    std::vector<std::string> expected;
    for (std::uint32_t part : parts) expected.push_back("QOBOstTeskPartImporter::Import " + std::to_string(part));
    EXPECT_THAT(imported, ::testing::UnorderedElementsAreArray(expected));
    const auto& progress = run.received().progress;
    // Through the spooler progress counts whole parts, so three parts give a maximum of 3 and not
    // the 300 of the in-process loop.
    EXPECT_THAT(progress, Contains(ReceivedProgress{0, 3, L"Importing geometry"}));
    // Besides the opening entry there must be three more with this maximum, one for each part.
    EXPECT_EQ(
        std::count_if(progress.begin(), progress.end(),
                      [](const ReceivedProgress& p) { return p.maximum == 3 && p.stage != L"Importing geometry"; }),
        3);
    const auto& ends = run.received().stageEnds;
    EXPECT_EQ(std::count(ends.begin(), ends.end(), 5), 1);
}

TEST_F(ImportStages, ASpoolerThatCannotStartRunsTheStageInProcess) {
    const auto file = run.writeFlat(3, [](model::Model& m) { scriptOf(m).spooler.canStart = false; });
    FormatChoice choice;
    choice.multiProcess = true;
    ASSERT_FALSE(run.import(file, choice));

    EXPECT_EQ(run.log.count(2, "QOBOstMultiProcessSpoolerEx failed to initiate conversion"), 1u);
    std::vector<std::string> imported;
    // Each part's entities are released before the next import begins, so those of one part at
    // most are held at a time. No W appears because the spooler never started.
    EXPECT_EQ(partLoopCalls(run.journal(), &imported), "PRPRPR");
    for (const auto& call : imported) EXPECT_THAT(call, StartsWith("QOBOstTeskPartImporter::ImportWithPolicy "));
    const auto& ends = run.received().stageEnds;
    EXPECT_EQ(std::count(ends.begin(), ends.end(), 5), 1);
}

// The in-process loop decodes the name's control directives; the spooler's loop shows it as
// the engine gives it.
TEST_F(ImportStages, PartTextsDecodeNamesOnlyInProcess) {
    for (const bool throughSpooler : {false, true}) {
        SCOPED_TRACE(throughSpooler ? "spooler" : "in process");
        const auto file = run.writeFlat(1, [](model::Model& m) {
            // The literal holds the characters Rad\X\E4. In process the directive with the hex
            // value E4 becomes the single character U+00E4.
            for (auto& reference : m.structure.references) reference.name = "Rad\\X\\E4";
        });
        FormatChoice choice;
        choice.multiProcess = throughSpooler;
        ASSERT_FALSE(run.import(file, choice));
        const std::wstring expected = throughSpooler ? L"Importing geometry: Rad\\X\\E4"
                                                     : L"Importing geometry: Rad\u00E4";
        const auto& progress = run.received().progress;
        EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                                [&](const ReceivedProgress& p) { return p.stage == expected; }));
    }
}

TEST_F(ImportStages, NotReadyAnswersAreWaitedOutWithAReleaseBeforeEveryWait) {
    // The script answers "not ready" five times for this part. The sixth wait yields it, and one
    // more wait after the import finds nothing left, which makes seven W in all.
    const auto file = run.writeFlat(1, [](model::Model& m) {
        scriptOf(m).spooler.waits.push_back({m.structure.roots[0].target, 5});
    });
    FormatChoice choice;
    choice.multiProcess = true;
    ASSERT_FALSE(run.import(file, choice));
    // Five "not ready", the part, its list released before the last wait answers 0.
    EXPECT_EQ(partLoopCalls(run.journal()), "WWWWWWPRW");
    EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u);
}

}  // namespace
}  // namespace zqk::ostrel::quarn
