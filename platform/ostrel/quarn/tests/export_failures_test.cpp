// Failures of the export side: targets that cannot be written, whole-or-nothing writes, and
// the failures and delays a test or the writers' script plans at the named calls.
#include "export_test_support.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <thread>

namespace quarn_test {
namespace {

using namespace std::chrono_literals;

using ExportFailures = ExportFolder;

// Covers two ways a target cannot be opened: its folder is missing, or a folder already has its
// name. The diagnostic is made of the path, a fixed phrase and the operating system's wording, and
// is compared in full.
TEST_F(ExportFailures, ATargetThatCannotBeWrittenRaisesTheSystemsText) {
    SampleStructure sample(boxes({1}));
    fs::create_directories(path("folder.kvb"));
    const struct {
        fs::path target;
        std::string diagnostic;
    } cases[] = {
        {path("missing") / "a.kvb",
         (path("missing") / "a.kvb").string() + ": cannot be written: No such file or directory"},
        {path("folder.kvb"), path("folder.kvb").string() + ": cannot be written: Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const QOBOstTeskError error = raisedBy([&] {
            QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), sample.structure, wide(c.target));
        });
        EXPECT_EQ(error.GetErrorId(), ostrel::kWriteFailedId);
        EXPECT_EQ(narrow(error.GetRequest()), "QOBOstProductStructureExporter::ExportWithPolicy");
        EXPECT_EQ(narrow(error.GetDiagnostic()), c.diagnostic);
    }
    // Just the folder made above may remain, so neither attempt left a partial file behind.
    EXPECT_EQ(entries(), std::vector<std::string>{"folder.kvb"});
}

// Makes the same export fail in three ways, checks after a failure that the old bytes and the
// single entry remain, and then lets the export through.
TEST_F(ExportFailures, AFailedWriteLeavesAnEarlierFileAsItWasAndNothingBesideIt) {
    std::ofstream(path("a.kvb"), std::ios::binary) << "earlier";
    SampleStructure sample(boxes({1}));
    // Plans are kept as functions because one must be set right before its own export; set
    // together, they would all apply to the first one.
    const std::function<void()> failures[] = {
        [] { ostrel::testing::failCall("QOBOstProductStructureExporter::ExportWithPolicy"); },
        [] { scriptFailures({failureAt("QOBOstProductStructureExporter::ExportWithPolicy")}); },
        // The kernel cannot save the part's bodies.
        [] { tesk::testing::failCall("api_save_entity_list_to_buffer"); },
    };
    for (const auto& plan : failures) {
        plan();
        EXPECT_THROW(
            QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), sample.structure, target("a.kvb")),
            QOBOstTeskError);
        EXPECT_EQ(bytesOf(path("a.kvb")), "earlier");
        EXPECT_EQ(entries(), std::vector<std::string>{"a.kvb"});
        // Takes back the script and the kernel's plan, so the next round fails by its own plan and
        // the export after the loop can succeed.
        ostrel::testing::clearExportScript();
        tesk::testing::reset();
    }
    // The exporter must still work after the failures, and success must replace the old file
    // without adding an entry.
    ASSERT_TRUE(QOBOstProductStructureExporter()
                    .ExportWithPolicy(QOBOstPolicy(), sample.structure, target("a.kvb"))
                    .IsSuccess());
    EXPECT_EQ(om::readModelFile(path("a.kvb")).structure.productName, "Sample");
    EXPECT_EQ(entries(), std::vector<std::string>{"a.kvb"});
}

// Looks at the folder while a write is held: the new file already waits beside the target, and the
// old one stays in place until the hold ends.
TEST_F(ExportFailures, WhileTheWriteIsHeldTheTargetKeepsItsEarlierFile) {
    std::ofstream(path("a.kvb"), std::ios::binary) << "earlier";
    SampleStructure sample(boxes({1}));
    // Holds the first call for 300 ms, which is the time the polling below has to catch the second
    // entry.
    ostrel::testing::delayCall("QOBOstProductStructureExporter::ExportWithPolicy", 1, 300);
    // The export runs on another thread, which opens a modeller scope of its own. The lambda uses
    // sample by reference, so sample must outlive the write; get() below waits for its end.
    auto writing = std::async(std::launch::async, [&] {
        tesk::testing::ModellerScope modeller;
        return QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), sample.structure, target("a.kvb"));
    });
    // The deadline keeps the test from hanging if no second entry shows up: polling then ends
    // after five seconds and the count check fails.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (entries().size() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(entries().size(), 2u) << "the whole file waits beside the target";
    EXPECT_EQ(bytesOf(path("a.kvb")), "earlier");
    // Once get() returns, the write is over, so the waiting file must be gone and the target must
    // hold the new model.
    EXPECT_TRUE(writing.get().IsSuccess());
    EXPECT_EQ(entries(), std::vector<std::string>{"a.kvb"});
    EXPECT_EQ(om::readModelFile(path("a.kvb")).structure.productName, "Sample");
}

TEST_F(ExportFailures, AScriptedFailureRaisesAtEachNamedCall) {
    // Each case makes one call of the export side; the script fails it.
    QOBOstOutputProductStructure structure;
    // Serves the rows that need an existing reference. It takes id 5, so nextId starts at 6 to
    // keep clear of it.
    auto reference = std::make_shared<QOBOstOutputPSReference>(structure, 5);
    QOBOstTeskOutputPart part;
    QOBOstPolicy policy;
    // Moves on with each attempt, also a failing one, so the three runs of the constructor row use
    // 6, 7 and 8 and no id is given twice.
    std::uint32_t nextId = 6;
    // The rows share structure, reference, part and policy and run in table order, so a row sees
    // what earlier successful calls left. The policy given options in the first row, for example,
    // is the one the last row exports with.
    const struct {
        const char* call;
        std::function<void()> make;
    } cases[] = {
        {"QOBOstPolicy::SetOptions", [&] { policy.SetOptions(QOBOstExportOptionsStep()); }},
        {"QOBOstExportOptionsTesk::SetExportUnits",
         [] { QOBOstExportOptionsTesk().SetExportUnits(QOBOstLengthUnitType::Inch); }},
        {"QOBOstExportOptionsStep::SetFileTolerance", [] { QOBOstExportOptionsStep().SetFileTolerance(0); }},
        {"QOBOstExportVelkorV4ModelInfo::SetAuthorName", [] { QOBOstExportVelkorV4ModelInfo().SetAuthorName(L"a"); }},
        {"QOBOstExportOptionsPDF::SetBackgroundColor", [] { QOBOstExportOptionsPDF().SetBackgroundColor(1, 2, 3); }},
        {"QOBOstOutputProductStructure::SetProductName", [&] { structure.SetProductName(L"p"); }},
        {"QOBOstOutputPSReference::QOBOstOutputPSReference", [&] { QOBOstOutputPSReference(structure, nextId++); }},
        {"QOBOstOutputPSReference::SetName", [&] { reference->SetName(L"r"); }},
        {"QOBOstOutputPSReference::SetDefined", [&] { reference->SetDefined(true); }},
        {"QOBOstOutputPSReference::SetOutputPartData", [&] { reference->SetOutputPartData(part); }},
        {"QOBOstOutputPSInstance::SetRGBColor", [&] { QOBOstOutputPSInstance(*reference).SetRGBColor(1, 2, 3); }},
        {"QOBOstOutputProductStructure::AddToRoot", [&] { structure.AddToRoot(QOBOstOutputPSInstance(*reference)); }},
        {"QOBOstTeskOutputPart::SetPartEntities", [&] { part.SetPartEntities(ENTITY_LIST()); }},
        {"QOBOstOutputPart::SetOutputMiscData", [&] { part.SetOutputMiscData(QOBOstMiscOutputPartData()); }},
        {"QOBOstPartExporter::ExportWithPolicy",
         [&] { QOBOstPartExporter().ExportWithPolicy(policy, part, target("a.kvb")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        scriptFailures({failureAt(c.call)});
        const QOBOstTeskError error = raisedBy(c.make);
        // The id and the three texts are the scripted ones, which shows that the script's failure
        // reaches the caller whole.
        EXPECT_EQ(error.GetErrorId(), 3101);
        EXPECT_EQ(narrow(error.GetRequest()), "Writing the output");
        EXPECT_EQ(narrow(error.GetAdvice()), "Try again");
        EXPECT_EQ(narrow(error.GetDiagnostic()), std::string("scripted at ") + c.call);
        ostrel::testing::clearExportScript();
        EXPECT_NO_THROW(c.make()) << "without the script the call succeeds";

        // With the script cleared, the failure can come from failCall alone, and it carries the
        // injected id instead of 3101. This is the third run of the same call.
        ostrel::testing::failCall(c.call);
        EXPECT_EQ(raisedBy(c.make).GetErrorId(), ostrel::kInjectedFailureId) << "a test's plan fails it too";
    }
}

// Tests two limits on a scripted failure: onSecond applies to reference 2, so naming reference 1
// passes, and third applies to the third call of its name.
TEST_F(ExportFailures, AFailureMeetsOnlyItsNthCallAndItsReference) {
    QOBOstOutputProductStructure structure;
    QOBOstOutputPSReference first(structure, 1);
    QOBOstOutputPSReference second(structure, 2);
    om::ScriptFailure onSecond = failureAt("QOBOstOutputPSReference::SetName");
    onSecond.reference = 2;
    om::ScriptFailure third = failureAt("QOBOstOutputPSInstance::SetHidden", 77);
    third.nth = 3;
    scriptFailures({onSecond, third});
    EXPECT_NO_THROW(first.SetName(L"one"));
    EXPECT_EQ(raisedBy([&] { second.SetName(L"two"); }).GetErrorId(), 3101);
    QOBOstOutputPSInstance instance(first);
    // With nth at 3, two calls pass, the third raises 77 and the fourth passes again, so the
    // failure is spent on one call.
    EXPECT_NO_THROW(instance.SetHidden(true));
    EXPECT_NO_THROW(instance.SetHidden(true));
    EXPECT_EQ(raisedBy([&] { instance.SetHidden(true); }).GetErrorId(), 77);
    EXPECT_NO_THROW(instance.SetHidden(true));
    // A script set again counts from its setting.
    scriptFailures({third});
    EXPECT_NO_THROW(instance.SetHidden(true));
    EXPECT_NO_THROW(instance.SetHidden(true));
    // This is the seventh SetHidden of the test but the third since the script was set again, so
    // it raises.
    EXPECT_THROW(instance.SetHidden(true), QOBOstTeskError);
}

TEST_F(ExportFailures, AScriptCanMakeAWriterAnswerAFailedResultAndWriteNothing) {
    om::ScriptFailure failed = failureAt("QOBOstProductStructureExporter::ExportWithPolicy", 4321);
    // Turns the scripted failure from a raised error into a returned result with the same id and
    // text.
    failed.failedResult = true;
    scriptFailures({failed});
    SampleStructure sample(boxes({1}));
    const QOBOstResult result = QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), sample.structure,
                                                                                  target("a.kvb"));
    EXPECT_TRUE(result.IsFailure());
    EXPECT_EQ(result.GetErrorId(), 4321);
    EXPECT_EQ(narrow(result.GetMessage()), "scripted at QOBOstProductStructureExporter::ExportWithPolicy");
    // A failed result must leave no file at all, not even one waiting beside the target.
    EXPECT_TRUE(entries().empty());
    // A call that answers no result raises all the same.
    failed.call = "QOBOstOutputProductStructure::SetProductName";
    scriptFailures({failed});
    EXPECT_EQ(raisedBy([&] { sample.structure.SetProductName(L"x"); }).GetErrorId(), 4321);
}

// Tests two ways to hold a call: an entry in the script, and delayCall with the number of the call
// and the milliseconds.
TEST_F(ExportFailures, DelaysHoldTheNamedCalls) {
    om::Script script;
    om::ScriptCall held;
    held.call = "QOBOstTeskOutputPart::SetPartEntities";
    held.delayMs = 150;
    script.calls.push_back(held);
    ostrel::testing::setExportScript(script);
    QOBOstTeskOutputPart part;
    auto started = std::chrono::steady_clock::now();
    part.SetPartEntities(ENTITY_LIST());
    // A lower bound, so a slow machine cannot break this check.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 150ms);
    ostrel::testing::clearExportScript();

    ostrel::testing::delayCall("QOBOstOutputPart::SetOutputMiscData", 2, 150);
    // The clock is not restarted between the two calls: after the first, less than 150 ms may have
    // passed, and after the second the total must reach 150.
    started = std::chrono::steady_clock::now();
    part.SetOutputMiscData(QOBOstMiscOutputPartData());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 150ms) << "only the second call is held";
    part.SetOutputMiscData(QOBOstMiscOutputPartData());
    EXPECT_GE(std::chrono::steady_clock::now() - started, 150ms);
}

// The worker's processes are steered through the environment's script file.
class EnvironmentScript : public ExportFolder {
protected:
    // The setting belongs to the process, so it is removed here before it can steer the calls of
    // later tests.
    void TearDown() override {
        ::unsetenv("OSTREL_STANDIN_EXPORT_SCRIPT");
        ExportFolder::TearDown();
    }
};

TEST_F(EnvironmentScript, TheFileTheSettingNamesSteersTheCalls) {
    om::ScriptFile file;
    file.script.failures.push_back(failureAt("QOBOstOutputPSReference::SetDefined"));
    writeBytes("script.ostrel", om::writeScriptFile(file));
    ::setenv("OSTREL_STANDIN_EXPORT_SCRIPT", path("script.ostrel").c_str(), 1);
    QOBOstOutputProductStructure structure;
    // The script names SetDefined alone, so this constructor passes although it is a named call as
    // well.
    QOBOstOutputPSReference reference(structure, 1);
    EXPECT_EQ(raisedBy([&] { reference.SetDefined(true); }).GetErrorId(), 3101);
    // A test's script stands over the file.
    ostrel::testing::setExportScript(om::Script());
    // The empty script holds no failure, so the call passes although the environment still names
    // the file that fails it.
    EXPECT_NO_THROW(reference.SetDefined(true));
}

TEST_F(EnvironmentScript, AFileThatDoesNotReadFailsTheCallsNamingTheSetting) {
    // The head line is followed by a lone opening brace, so the file exists but its content cannot
    // be read.
    writeBytes("broken.ostrel", "OSTREL-SCRIPT\n{");
    ::setenv("OSTREL_STANDIN_EXPORT_SCRIPT", path("broken.ostrel").c_str(), 1);
    const QOBOstTeskError error = raisedBy(
        [] { QOBOstExportOptionsIges().SetExportUnits(QOBOstLengthUnitType::Inch); });
    EXPECT_EQ(error.GetErrorId(), ostrel::kExportScriptUnreadableId);
    // rfind limited to position 0 asks whether the text starts with the setting's name and the
    // path; the wording after them is left open.
    EXPECT_EQ(narrow(error.GetDiagnostic()).rfind("OSTREL_STANDIN_EXPORT_SCRIPT: " + path("broken.ostrel").string(), 0),
              0u);
    // The import side's policy writes do not follow the writers' script.
    QOBOstPolicy policy;
    // The broken file is still set at this point, so a call that followed the script would raise
    // here.
    EXPECT_NO_THROW(policy.SetOptions(QOBOstGeneralOptions()));
}

}  // namespace
}  // namespace quarn_test
