/*
 * Runs importers and getters on a generated assembly whose script plans how they behave, and
 * checks that progress, aborts, failures and log lines follow that plan. A test edits the script
 * of the Model from assembly() and passes it to open(), which writes it to a file and imports it
 * into the fixture, so a script change counts only once open() runs after it. Importers report to
 * recordingCallback, which notes the call in the global seen and takes its answer from
 * seen.stopAtCall. Because seen outlives one import, SetUp clears it and so do the loops that
 * compare it.
 */
#include "ostrel/quarn/all.h"
#include "quarn_test_support.h"
#include "tesk/entity.h"
#include "tesk/test_builder.h"

#include <thread>

namespace {

using namespace quarn_test;
using ostrel::model::Model;
using ostrel::model::ScriptCall;
using ostrel::model::ScriptFailure;

// What the progress callback saw; the callback is a plain function, so it reports here.
struct Seen {
    // Grows together with threads, one element for each callback, so index i of both vectors
    // describes the same call.
    std::vector<double> fractions;
    std::vector<std::thread::id> threads;
    // Counts from 1: with 3 the first two calls go on and the third asks to stop.
    std::size_t stopAtCall = 0;  // 0: never ask to stop
};
// Shared by all tests of this program file, so what one run leaves here would be added to the next
// unless it is cleared.
Seen seen;

void recordingCallback(double fraction, bool& abort) {
    seen.fractions.push_back(fraction);
    seen.threads.push_back(std::this_thread::get_id());
    // The size already includes this call, as the fraction was pushed first. The comparison is >=
    // and not ==, so a call made after the stop was asked for gets the same answer again.
    abort = seen.stopAtCall != 0 && seen.fractions.size() >= seen.stopAtCall;
}

// Without a reference the entry holds for the named call on whichever reference it runs; with one
// it holds for that reference.
ScriptCall scripted(std::string call, std::vector<double> progress, std::optional<std::uint32_t> reference = {}) {
    ScriptCall entry;
    entry.call = std::move(call);
    entry.progress = std::move(progress);
    entry.reference = reference;
    return entry;
}

// An empty reference matches any reference and an empty nth matches every call. The three texts
// are fixed because the getter test compares them word for word with the error it catches.
ScriptFailure failure(std::string call, std::optional<std::uint32_t> reference, std::optional<std::uint32_t> nth,
                      std::int32_t errorId) {
    ScriptFailure entry;
    entry.call = std::move(call);
    entry.reference = reference;
    entry.nth = nth;
    entry.errorId = errorId;
    entry.request = "scripted request";
    entry.advice = "scripted advice";
    entry.diagnostic = "scripted diagnostic";
    return entry;
}

// A generated assembly of two parts; the script is the test's.
Model assembly() {
    ostrel::model::GeneratorOptions options;
    options.parts = 2;
    options.depth = 2;
    Model model = ostrel::model::generateSet(options).front().model;
    // Creates an empty script, so that tests can push entries through model.script straight away;
    // left unchanged it still plans nothing.
    model.script.emplace();
    return model;
}

class ScriptedCall : public EngineFolder {
public:  // the cases' lambdas reach the open assembly
    // The base class goes first, since the rest builds on its folder. A failed assertion here
    // makes the test framework skip the test body, so no case runs without a working modeller.
    void SetUp() override {
        EngineFolder::SetUp();
        seen = {};
        ASSERT_TRUE(m_modeller.ok());
    }
    void TearDown() override {
        // The structure and the document are let go by hand before counting. As members they would
        // otherwise live until the fixture's destructor, which runs after TearDown, and the counts
        // below would still see them.
        m_structure = {};
        m_document.reset();
        EXPECT_EQ(ostrel::testing::livePartEntities(), 0u);
        EXPECT_EQ(ostrel::testing::liveResults(), 0u);
        EXPECT_EQ(ostrel::testing::liveStructures(), 0u);
        EngineFolder::TearDown();
    }
    // Can be called repeatedly in one test: the same file name is written again, the new document
    // replaces the old one, and the structure is filled anew. Handles and IDs needed from the new
    // import have to be fetched after the call.
    void open(const Model& model) {
        m_document = std::make_unique<QOBOstDocument>(wide(writeModel("assembly.vlkproduct", model)));
        // No progress callback is set on this importer, so opening adds nothing to seen and cannot
        // be aborted, even where the script has an entry for this very call.
        QOBOstProductStructureImporter importer;
        importer.ImportWithPolicy(QOBOstPolicy(), *m_document, m_structure);
    }
    QOBOstInputPSReference firstPart() const {
        for (std::size_t i = 0; i < m_structure.GetUniqueReferencesCount(); ++i)
            if (m_structure.GetUniqueReference(i).IsPart()) return m_structure.GetUniqueReference(i);
        // Records a failure without ending the test, so the caller goes on with a default
        // reference.
        ADD_FAILURE() << "no part";
        return {};
    }

    // The five importers' calls on the open assembly, by their call names.
    struct Import {
        // Serves twice: as the name a script entry is matched by, and as the request text expected
        // in the abort error.
        const char* call;
        // Takes the fixture as an argument, which lets the table be built in a static method and
        // run on whichever test is current.
        std::function<void(ScriptedCall&)> run;
    };
    static std::vector<Import> everyImport() {
        return {
            {"QOBOstProductStructureImporter::ImportWithPolicy",
             [](ScriptedCall& t) {
                 QOBOstProductStructureImporter importer;
                 importer.SetProgressCallBack(recordingCallback);
                 // A structure of its own, so that importing again leaves the fixture's
                 // m_structure as open() filled it.
                 QOBOstInputProductStructure again;
                 importer.ImportWithPolicy(QOBOstPolicy(), *t.m_document, again);
             }},
            {"QOBOstVisualizationProductStructureImporter::ImportSavedVisualization",
             [](ScriptedCall& t) {
                 QOBOstVisualizationProductStructureImporter importer;
                 importer.SetProgressCallBack(recordingCallback);
                 importer.ImportSavedVisualization(QOBOstPolicy(), t.m_structure);
             }},
            {"QOBOstProductStructureDataImporter::ImportWithPolicy",
             [](ScriptedCall& t) {
                 QOBOstProductStructureDataImporter importer;
                 importer.SetProgressCallBack(recordingCallback);
                 importer.ImportWithPolicy(QOBOstPolicy(), t.m_structure);
             }},
            {"QOBOstVisualizationImporter::Import",
             [](ScriptedCall& t) {
                 QOBOstVisualizationImporter importer;
                 importer.SetProgressCallBack(recordingCallback);
                 importer.Import(t.firstPart().GetDocument());
             }},
            {"QOBOstTeskPartImporter::ImportWithPolicy",
             [](ScriptedCall& t) {
                 QOBOstTeskPartImporter importer;
                 importer.SetProgressCallBack(recordingCallback);
                 ENTITY_LIST entities;
                 importer.ImportWithPolicy(QOBOstPolicy(), t.firstPart().GetDocument(), entities);
                 // Reached only when the import returns. If it throws, nothing here releases
                 // entities, which is why the abort test checks that the importer left none alive.
                 QOBOstTeskSystem::ReleasePartEntities(entities);
             }},
        };
    }

    // Declared first and so destroyed last: the structure and the document below are gone before
    // the modeller scope ends.
    tesk::testing::ModellerScope m_modeller;
    std::unique_ptr<QOBOstDocument> m_document;
    QOBOstInputProductStructure m_structure;
};

TEST_F(ScriptedCall, EveryImporterReportsTheScriptsFractionsInOrderOnTheCallingThread) {
    for (const Import& import : everyImport()) {
        SCOPED_TRACE(import.call);
        Model model = assembly();
        model.script->calls.push_back(scripted(import.call, {0.0, 0.25, 0.5, 0.999, 1.0}));
        // An entry for a call nobody makes. Were entries applied without regard to their name, 0.7
        // would turn up among the fractions.
        model.script->calls.push_back(scripted("QOBOstOtherImporter::Import", {0.7}));
        open(model);
        seen = {};
        import.run(*this);
        EXPECT_EQ(seen.fractions, (std::vector<double>{0.0, 0.25, 0.5, 0.999, 1.0}));
        // Expects one copy of this thread's ID for each fraction seen, so a single callback from
        // another thread fails the comparison.
        EXPECT_EQ(seen.threads, std::vector<std::thread::id>(seen.fractions.size(), std::this_thread::get_id()));
    }
}

TEST_F(ScriptedCall, WithoutAScriptEntryACallReportsZeroThenOne) {
    for (const Import& import : everyImport()) {
        SCOPED_TRACE(import.call);
        open(assembly());
        seen = {};
        import.run(*this);
        EXPECT_EQ(seen.fractions, (std::vector<double>{0.0, 1.0}));
    }
}

TEST_F(ScriptedCall, AnEntryForTheReferenceWinsOverTheGeneralOne) {
    Model model = assembly();
    // This first open serves to learn the part's ID, which the second entry needs. The model is
    // then written again with the entries, and the test relies on the part keeping its ID.
    open(model);
    const std::uint32_t part = firstPart().GetUniqueID();
    model.script->calls.push_back(scripted("QOBOstVisualizationImporter::Import", {0.1}));
    // Pushed after the general entry, so taking the first match would report 0.1. The expected
    // list holds 0.2 alone, which also shows that the two entries are not joined.
    model.script->calls.push_back(scripted("QOBOstVisualizationImporter::Import", {0.2}, part));
    open(model);
    QOBOstVisualizationImporter importer;
    importer.SetProgressCallBack(recordingCallback);
    importer.Import(firstPart().GetDocument());
    EXPECT_EQ(seen.fractions, (std::vector<double>{0.2}));
}

TEST_F(ScriptedCall, AnAbortAnswerStopsTheCallAtItsNextStepWithTheAbortError) {
    struct Case {
        const char* what;
        std::vector<double> progress;
        std::uint32_t delayMs;
        std::size_t stopAtCall;
        // Equal to stopAtCall in each row, as no callback may follow the one that asked to stop.
        // In the delay row the script has just two fractions, so a third call can only come from
        // the asking during the delay.
        std::size_t callsSeen;
    };
    // During a delay the callback is asked again between short sleeps, so a stop asked for
    // then ends the call before the delay and the later fractions.
    const Case cases[] = {
        {"at the first fraction", {0.0, 0.5, 1.0}, 0, 1, 1},
        {"at the last fraction", {0.0, 0.5, 1.0}, 0, 3, 3},
        // Long against the 10 ms slices; the fixture's own structure import sleeps it whole.
        {"during a long delay", {0.0, 1.0}, 2000, 3, 3},
    };
    for (const Case& c : cases) {
        for (const Import& import : everyImport()) {
            SCOPED_TRACE(std::string(c.what) + ", " + import.call);
            Model model = assembly();
            ScriptCall entry = scripted(import.call, c.progress);
            entry.delayMs = c.delayMs;
            model.script->calls.push_back(entry);
            open(model);
            seen = {};
            // Set after seen is cleared, because the clearing puts it back to 0.
            seen.stopAtCall = c.stopAtCall;
            const QOBOstTeskError error = raisedBy([&] { import.run(*this); });
            EXPECT_EQ(error.GetErrorId(), ostrel::kAbortedId);
            EXPECT_EQ(narrow(error.GetRequest()), import.call);
            EXPECT_EQ(seen.fractions.size(), c.callsSeen);
            EXPECT_EQ(ostrel::testing::livePartEntities(), 0u);
        }
    }
}

TEST_F(ScriptedCall, AScriptedGetterFailureMeetsOnlyItsReferenceAndItsNthCall) {
    Model model = assembly();
    open(model);
    const QOBOstInputPSReference part = firstPart();
    const std::uint32_t id = part.GetUniqueID();
    // The reference behind the root instance serves as the other one; the assertion below makes
    // sure that it really differs from the part.
    const std::uint32_t other = m_structure.GetRootInstance(0).GetReference().GetUniqueID();
    ASSERT_NE(id, other);
    // Planned for the part's second call. Below, the part's first call passes, its second raises
    // 4242 and its third passes again, while the calls on the other reference in between do not
    // move the count.
    model.script->failures.push_back(failure("QOBOstInputPSReference::GetStorageName", id, 2, 4242));
    open(model);
    // Looked up again by ID, since the handle above came from the import before the script was
    // added.
    const QOBOstInputPSReference scriptedPart = m_structure.GetReferenceFromId(id);
    const QOBOstInputPSReference otherReference = m_structure.GetReferenceFromId(other);

    EXPECT_NO_THROW(otherReference.GetStorageName());  // another reference does not count
    EXPECT_NO_THROW(scriptedPart.GetStorageName());
    EXPECT_NO_THROW(otherReference.GetStorageName());
    const QOBOstTeskError error = raisedBy([&] { scriptedPart.GetStorageName(); });
    EXPECT_EQ(error.GetErrorId(), 4242);
    EXPECT_EQ(narrow(error.GetRequest()), "scripted request");
    EXPECT_EQ(narrow(error.GetAdvice()), "scripted advice");
    EXPECT_EQ(narrow(error.GetDiagnostic()), "scripted diagnostic");
    EXPECT_NO_THROW(scriptedPart.GetStorageName());    // only the nth
    EXPECT_NO_THROW(scriptedPart.GetReferenceName());  // nor another getter
}

TEST_F(ScriptedCall, ScriptedAndTestPlannedFailuresOfCallsAndGetters) {
    struct Case {
        const char* what;
        // Is given the part's ID for rows that aim at one reference; it may add to the script or
        // plan a failure through the testing functions.
        std::function<void(Model&, std::uint32_t part)> plan;
        std::function<void(ScriptedCall&)> call;
        int errorId;
    };
    const auto colour = [](ScriptedCall& t) {
        std::uint16_t r, g, b;
        t.m_structure.GetRootInstance(0).GetReference().GetInstance(0).GetRGBColor(r, g, b);
    };
    const auto visualization = [](ScriptedCall& t) {
        QOBOstVisualizationImporter().Import(t.firstPart().GetDocument());
    };
    const Case cases[] = {
        {"every call of a getter, from the script",
         [](Model& m, std::uint32_t) {
             m.script->failures.push_back(failure("QOBOstInputPSInstance::GetRGBColor", {}, {}, 5));
         },
         colour, 5},
        {"a getter, from a test",
         [](Model&, std::uint32_t) { ostrel::testing::failCall("QOBOstInputPSInstance::GetRGBColor"); }, colour,
         ostrel::kInjectedFailureId},
        {"an import for its reference, from the script",
         [](Model& m, std::uint32_t part) {
             m.script->failures.push_back(failure("QOBOstVisualizationImporter::Import", part, {}, 6));
         },
         visualization, 6},
        {"an import's first call, from the script",
         [](Model& m, std::uint32_t) {
             m.script->failures.push_back(failure("QOBOstVisualizationImporter::Import", {}, 1, 7));
         },
         visualization, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ostrel::testing::reset();
        Model model = assembly();
        open(model);
        // The plan stands between two opens: it needs the ID from the first, and what it adds to
        // the script takes effect through the second.
        c.plan(model, firstPart().GetUniqueID());
        open(model);
        EXPECT_EQ(raisedBy([&] { c.call(*this); }).GetErrorId(), c.errorId);
        // A failed import must not leave a result behind.
        EXPECT_EQ(ostrel::testing::liveResults(), 0u);
    }
}

TEST_F(ScriptedCall, LogLinesGoToTheLogOfTheDocumentTheCallRead) {
    Model model = assembly();
    ScriptCall entry = scripted("QOBOstVisualizationImporter::Import", {});
    // The expected log lists these lines first, in order, and then the warnings, each with
    // "Warning: " in front.
    entry.log = {"Reading faces", "Done"};
    entry.warnings = {"Two faces overlap"};
    model.script->calls.push_back(entry);
    open(model);
    const QOBOstDocument& partDocument = firstPart().GetDocument();
    QOBOstVisualizationImporter().Import(partDocument);
    EXPECT_EQ(partDocument.LogLines(),
              (std::vector<std::string>{"Reading faces", "Done", "Warning: Two faces overlap"}));
    // The assembly's own document stays without lines, although the part was reached through it.
    EXPECT_TRUE(m_document->LogLines().empty());
}

}  // namespace
