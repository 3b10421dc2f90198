// The older-API exporters through the real worker and the parent's export run: what INFO of
// interface 1 lists, and how an EXPORT ends on bad input without leaving the parent blocked,
// a geometry buffer behind, or anything in the in queue for the next command.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "parent/export_stream.h"
#include "parent/worker_client.h"
#include "tesk/test_builder.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/format_lists.h"

namespace {

constexpr std::chrono::milliseconds kCommandWait{30000};
using parent::ExportStreamBuilder;

class ConnectExport : public ::testing::Test {
protected:
    void start(const char* parasolidMode = nullptr) {
        m_folder = e2e::testFolder();
        parent::SessionOptions options = e2e::sessionOptions(m_folder, "export", "5");
        options.workerProgram = ZQK_OST;
        if (parasolidMode)
            options.process.environment["ZQK_PARASOLID_MODE"] = std::string(parasolidMode);
        else
            options.process.environment["ZQK_PARASOLID_MODE"] = std::nullopt;
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        ASSERT_TRUE(m_session->handshake());
        m_client = std::make_unique<parent::WorkerClient>(*m_session);
    }
    void SetUp() override { start(); }

    std::wstring target(const std::string& name) const { return (m_folder / name).wstring(); }
    zqk::Command exportTo(const std::wstring& path) const { return parent::exportCommand(1, path, false); }

    parent::ExportOutcome exportStream(const std::wstring& path, const parent::ExportStream& stream) {
        parent::ExportRunOptions options;
        options.timeout = kCommandWait;
        return m_client->runExport(exportTo(path), stream, options);
    }

    // The worker has released the last command's exporter once it answers the next command.
    void expectWorkerStillServes() {
        const zqk::Result pong = m_client->ping();
        EXPECT_EQ(pong.code, 1) << "the in queue held what the next command would read";
    }

    std::string closeAndReadLog() {
        m_session->close();
        m_session->waitForExit(kCommandWait);
        return e2e::readLog(m_folder);
    }

    tesk::testing::ModellerScope modeller;  // the stream builder makes its bodies here
    std::filesystem::path m_folder;
    std::unique_ptr<parent::ParentSession> m_session;
    std::unique_ptr<parent::WorkerClient> m_client;
};

std::vector<std::wstring> exportFormatNames(const zqk::Result& result) {
    std::vector<std::wstring> names;
    for (const auto& format : parent::readInfo(result).exportFormats) names.push_back(format->name());
    return names;
}

TEST_F(ConnectExport, InfoListsAllButIgesAndStepAndParasolidOnlyInItsKernelMode) {
    const zqk::Result result = m_client->run(parent::infoCommand(1), kCommandWait);
    ASSERT_EQ(result.code, 1);
    EXPECT_EQ(exportFormatNames(result),
              (std::vector<std::wstring>{L"TESK", L"VELKOR V4", L"VELKOR V5", L"VDA-FS", L"XQRM", L"3D PDF"}));
    const std::string log = closeAndReadLog();
    for (const char* line : {"TESK exporter (Connect) OK", "VELKOR V4 exporter (Connect) OK",
                             "VELKOR V5 exporter (Connect) OK", "IGES exporter (Connect) OK",
                             "Parasolid exporter (Connect) NOT AVAILABLE", "STEP exporter (Connect) OK",
                             "VDA-FS exporter (Connect) OK", "XQRM exporter (Connect) OK",
                             "3D PDF exporter (Connect) OK"})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    start("1");
    const zqk::Result kernelMode = m_client->run(parent::infoCommand(1), kCommandWait);
    EXPECT_EQ(exportFormatNames(kernelMode), (std::vector<std::wstring>{L"TESK", L"VELKOR V4", L"VELKOR V5",
                                                                        L"Parasolid", L"VDA-FS", L"XQRM", L"3D PDF"}));
}

struct BadStream {
    const char* what;
    std::function<parent::ExportStream(ExportStreamBuilder&)> stream;
    std::string messagePart;
};

class BadInput : public ConnectExport, public ::testing::WithParamInterface<BadStream> {};

TEST_P(BadInput, EndsWithCodeThreeAndLeavesAnEarlierFileAsItWas) {
    const std::wstring path = target("earlier.vda");
    { std::ofstream(std::filesystem::path(path)) << "earlier\n"; }
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, builder.addPart(L"part"));
    const parent::ExportOutcome outcome = exportStream(path, GetParam().stream(builder));
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 3);
    EXPECT_NE(mp::wideToAnsi(outcome.result->message).find(GetParam().messagePart), std::string::npos)
        << mp::wideToAnsi(outcome.result->message);
    EXPECT_EQ(mp::testing::readFile(std::filesystem::path(path)), "earlier\n");
    expectWorkerStillServes();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadStream{"stage end first",
                  [](ExportStreamBuilder&) {
                      return parent::ExportStream{parent::item(std::make_shared<zqk::ExcStageFinished>(1))};
                  },
                  "No data provided for export"},
        BadStream{"unreadable envelope",
                  [](ExportStreamBuilder& builder) {
                      parent::ExportStream stream = builder.stream();
                      stream.insert(stream.begin() + 1, parent::StreamItem{nullptr, L"{\"class\": \"NoSuchRecord\"}"});
                      return stream;
                  },
                  "an exchange object envelope needs a member 'data'"},
        BadStream{"cyclic structure",
                  [](ExportStreamBuilder& builder) {
                      // "sub" (id 1) places "part" (id 2); a reference back from the root's child to itself.
                      builder.addReference(1, 1);
                      return builder.stream();
                  },
                  "Cyclic product structure: block 1 \"sub\""}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(ConnectExport, AnEarlyResultNeverBlocksTheParentAndTheRestOfTheStreamIsTakenBack) {
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, sub);  // refused before anything is built
    for (int i = 0; i < 300; ++i) {
        const auto part = builder.addPart(L"part " + std::to_wstring(i));
        builder.addReference(sub, part);
    }
    std::vector<std::wstring> buffers;
    {
        parent::ExportStream stream = builder.stream();
        for (const auto& item : stream)
            if (auto geometry = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(item.object))
                buffers.push_back(geometry->bufferName());
        // Far more envelopes than the in queue holds (64 by default).
        ASSERT_GT(stream.size(), 200u);
        const parent::ExportOutcome outcome = exportStream(target("early.vda"), stream);
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->code, 3);
        EXPECT_GT(outcome.takenBack, 0u);
        EXPECT_LT(outcome.sent, stream.size() + 1);
    }
    expectWorkerStillServes();
    for (const std::wstring& name : buffers) EXPECT_FALSE(zqk::ExcBlockGeometry::bufferExists(name));
}

TEST_F(ConnectExport, ATargetInAMissingFolderEndsWithTheSystemsText) {
    ExportStreamBuilder builder(L"product");
    builder.addReference(ExportStreamBuilder::kRoot, builder.addPart(L"part"));
    const parent::ExportOutcome outcome = exportStream(target("missing/a.vda"), builder.stream());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 3);
    EXPECT_NE(mp::wideToAnsi(outcome.result->message).find("cannot be written"), std::string::npos)
        << mp::wideToAnsi(outcome.result->message);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "missing"));
}

TEST_F(ConnectExport, ASecondStructureIsIgnoredAndTheExportSucceedsWithCodeTwo) {
    ExportStreamBuilder first(L"first");
    first.addReference(ExportStreamBuilder::kRoot, first.addPart(L"a"));
    ExportStreamBuilder second(L"second");
    second.addReference(ExportStreamBuilder::kRoot, second.addPart(L"b"));
    parent::ExportStream stream = first.stream();
    stream.insert(stream.begin() + 1, parent::item(second.structurePtr()));
    const parent::ExportOutcome outcome = exportStream(target("two.xqrm"), stream);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 2);
    EXPECT_NE(outcome.result->message.find(L"second product structure was ignored"), std::wstring::npos);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "two.xqrm"));
}

TEST_F(ConnectExport, AnInterruptionWhileTheWorkerWaitsEndsWithCodeFour) {
    ExportStreamBuilder builder(L"product");
    builder.addReference(ExportStreamBuilder::kRoot, builder.addPart(L"part"));
    const std::atomic<bool> wanted{true};
    parent::ExportRunOptions options;
    options.interruptionWanted = &wanted;
    options.timeout = kCommandWait;
    // No stage end: the worker waits for more until the flag comes.
    const parent::ExportOutcome outcome = m_client->runExport(
        exportTo(target("waiting.vda")), parent::ExportStream{parent::item(builder.structurePtr())}, options);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 4);
    EXPECT_TRUE(outcome.interruptionSet);
}

}  // namespace
