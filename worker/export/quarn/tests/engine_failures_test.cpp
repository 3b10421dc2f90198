// The engine failing at a named call, as its writers' script says: the write (raised, or
// answered as a failed result), the structure task's calls and an object task's. Failures of
// the write and of the structure end the command with the engine's text and leave an earlier
// file as it was; a part's failure is one message to the parent and the file is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "core/frame/testing/test_names.h"
#include "export/quarn/xqrm_exporter.h"
#include "export_fixture.h"
#include "ostrel/test_export_script.h"
#include "zqk_api/exc/control.h"

namespace zqk::ostrel::quarn::testing {
namespace {

using parent::ExportStreamBuilder;

struct EngineFailure {
    const char* what;
    const char* call;
    bool failedResult;
    bool written;          // else: code 3 with the engine's text, the earlier file kept
    std::size_t messages;  // sent to the parent
};

class EngineFailures : public QuarnExportTest,
                       public ::testing::WithParamInterface<std::tuple<EngineFailure, Threads>> {
protected:
    Threads threads() const override { return std::get<1>(GetParam()); }
    void TearDown() override {
        ::ostrel::testing::clearExportScript();
        QuarnExportTest::TearDown();
    }
};

TEST_P(EngineFailures, EndAsTheFailureDeserves) {
    const EngineFailure& c = std::get<0>(GetParam());
    ::ostrel::model::ScriptFailure failure;
    failure.call = c.call;
    failure.errorId = 4242;
    failure.diagnostic = "the engine says no";
    failure.failedResult = c.failedResult;
    ::ostrel::model::Script script;
    script.failures = {failure};
    ::ostrel::testing::setExportScript(script);

    const std::filesystem::path path = target("earlier.xqrm");
    { std::ofstream(path) << "earlier\n"; }
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, builder.addPart(L"part", {1.0, 2.0}));
    send(builder.objects());
    const RunEnd end = run<XqrmExporter>(optionsFor(path));

    EXPECT_EQ(task->parent.all<ExcMessage>().size(), c.messages);
    if (c.written) {
        EXPECT_EQ(end.kind, RunEnd::Written) << end.message;
        EXPECT_NO_THROW(::ostrel::model::readModelFile(path));
        return;
    }
    EXPECT_EQ(end.kind, RunEnd::Failed);
    EXPECT_NE(end.message.find("the engine says no"), std::string::npos) << end.message;
    EXPECT_EQ(mp::testing::readFile(path), "earlier\n");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, EngineFailures,
    ::testing::Combine(
        ::testing::Values(
            EngineFailure{"write raises", "QOBOstProductStructureExporter::ExportWithPolicy", false, false, 0},
            EngineFailure{"write answers a failed result", "QOBOstProductStructureExporter::ExportWithPolicy", true,
                          false, 0},
            EngineFailure{"structure task", "QOBOstOutputProductStructure::SetProductName", false, false, 0},
            EngineFailure{"part entities", "QOBOstTeskOutputPart::SetPartEntities", false, true, 1}),
        ::testing::Values(Threads::Off, Threads::On)),
    [](const auto& info) {
        return mp::testing::caseName(std::get<0>(info.param).what) +
               (std::get<1>(info.param) == Threads::On ? "_kernelThreads" : "_inline");
    });

}  // namespace
}  // namespace zqk::ostrel::quarn::testing
