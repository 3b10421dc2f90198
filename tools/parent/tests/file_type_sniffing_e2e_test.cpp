// The shared Creo, NX and Solid Edge importer in the real worker: which records its file name
// and file head choose, seen in the worker's log and in the option classes the engine
// journals, one import each.
#include <optional>

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "import_e2e_support.h"
#include "ostrel/model/formats.h"
#include "zqk_api/options/import_records.h"

namespace {

using namespace importe2e;

enum class System { Creo, NX, SolidEdge };

// The system of a per-format engine options class the journal names (a Direct class and its
// kernel class alike), or none for the general options.
std::optional<System> systemOf(const std::string& className) {
    if (className.rfind("QOBOstImportOptionsCreo", 0) == 0) return System::Creo;
    if (className.rfind("QOBOstImportOptionsNX", 0) == 0) return System::NX;
    if (className.rfind("QOBOstImportOptionsSolidEdge", 0) == 0) return System::SolidEdge;
    return std::nullopt;
}

// The systems whose options reached the engine, in the order they were first written.
std::vector<System> systemsWritten(const Journal& journal) {
    std::vector<System> order;
    for (const auto* line : journal.lines("option")) {
        const auto system = systemOf(Journal::text(*line, "class"));
        if (system && std::find(order.begin(), order.end(), *system) == order.end()) order.push_back(*system);
    }
    return order;
}

void PrintTo(System system, std::ostream* out) {
    *out << (system == System::Creo ? "Creo" : system == System::NX ? "NX" : "Solid Edge");
}

// A record of each system, so that every applier the importer calls writes engine options.
zqk::ImportOptionsPtr withEveryRecord(const std::filesystem::path& file) {
    auto options = ImportWorker::optionsFor(file);
    options->setFormatOptions(std::make_shared<zqk::imp::OptionsCreo>());
    options->setFormatOptions(std::make_shared<zqk::imp::OptionsNX>());
    options->setFormatOptions(std::make_shared<zqk::imp::OptionsSolidEdge>());
    return options;
}

struct SniffCase {
    const char* name;
    const char* fileName;
    std::optional<LineKind> line;  // none: no file there
    std::size_t markerAt;
    std::vector<System> systems;
    bool multiProcess;
    const char* splmsstr;  // the SPLMSSTR line's answer; null: no such line
};

void PrintTo(const SniffCase& c, std::ostream* out) { *out << c.name; }

// clang-format off
const SniffCase kSniffCases[] = {
    // Versioned names are Creo's alone and never opened: no file there, and no complaint.
    {"VersionedAssembly", "Model.ASM.3", std::nullopt, 0, {System::Creo}, true, nullptr},
    {"SolidEdgePartInCapitals", "Part.PAR", LineKind::SolidEdge, 0, {System::SolidEdge}, false, nullptr},
    {"SolidEdgeSheetMetal", "sheet.psm", LineKind::SolidEdge, 0, {System::SolidEdge}, true, nullptr},
    {"AssemblyWithTheCreoMarker", "a.asm", LineKind::CreoAssembly, 0, {System::Creo}, true, nullptr},
    {"AssemblyWithoutAMarker", "a.asm", LineKind::SolidEdge, 0, {System::Creo, System::SolidEdge}, true, nullptr},
    {"PartWithTheCreoMarker", "a.prt", LineKind::CreoPart, 0, {System::Creo}, false, nullptr},
    {"PartWithoutAMarker", "a.prt", LineKind::Nx, 0, {System::Creo, System::NX}, false, "true"},
    {"VersionedPart", "model.prt.12", LineKind::CreoPart, 0, {System::Creo}, false, nullptr},
    {"UnopenablePart", "gone.prt", std::nullopt, 0, {System::Creo, System::NX}, false, "false"},
    // Only 31 bytes of the head are read: a marker ending on byte 32 is not there, one byte
    // earlier it is.
    {"AssemblyMarkerEndingOnByte32", "late.asm", LineKind::CreoAssembly, 24, {System::Creo, System::SolidEdge}, true,
     nullptr},
    {"AssemblyMarkerEndingOnByte31", "late.asm", LineKind::CreoAssembly, 23, {System::Creo}, true, nullptr},
    {"PartMarkerEndingOnByte32", "late.prt", LineKind::CreoPart, 28, {System::Creo, System::NX}, false, "false"},
};
// clang-format on

class FileTypeSniffing : public ::testing::TestWithParam<SniffCase> {
protected:
    clitest::TestFolder folder{"zqk-sniffing"};
};

TEST_P(FileTypeSniffing, NameAndHeadChooseTheRecordsTheEngineGets) {
    const SniffCase& c = GetParam();
    const auto file = folder / c.fileName;
    if (c.line) {
        ostrel::model::GeneratorOptions options;
        options.kind = *c.line;
        options.parts = 2;
        options.depth = 2;
        options.markerAt = c.markerAt;
        auto set = ostrel::model::generateSet(options);
        ASSERT_EQ(set.size(), 1u);
        ostrel::model::writeModelFile(set.front().model, file);
        if (c.markerAt > 0) {
            const std::string head = mp::testing::readFile(file).substr(0, 40);
            const std::string marker = c.line == LineKind::CreoAssembly ? "ASSEMBLY" : "PART";
            ASSERT_EQ(head.find(marker), c.markerAt) << "the marker is not where the case needs it";
        }
    }
    ImportWorker worker(folder);
    const parent::ImportOutcome outcome = worker.import(withEveryRecord(file), false);
    ASSERT_TRUE(outcome.result);
    if (c.line) {
        EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
        const auto ends = stageEnds(outcome);
        EXPECT_NE(std::find(ends.begin(), ends.end(), 5), ends.end()) << ::testing::PrintToString(ends);
    }
    const std::string log = worker.close();

    EXPECT_EQ(systemsWritten(worker.journal()), c.systems);
    EXPECT_EQ(countOf(log, "Common importer for Creo, NX and Solid Edge started"), 1u) << log;
    EXPECT_EQ(countOf(log, "Ostrel Quarn Multi-Processed Mode"), c.multiProcess ? 1u : 0u);
    EXPECT_EQ(countOf(log, "Ostrel Quarn Single-Processed Mode"), c.multiProcess ? 0u : 1u);
    // A missing file is complained about only when the importer looks into it, which a
    // versioned name spares it.
    const bool complained = !c.line && c.systems.size() > 1;
    EXPECT_EQ(countOf(log, "Cannot open input file: " + file.string()), complained ? 1u : 0u) << log;
    if (c.splmsstr) {
        EXPECT_EQ(countOf(log, std::string("first 32 bytes has SPLMSSTR: ") + c.splmsstr), 1u) << log;
    } else {
        EXPECT_EQ(countOf(log, "first 32 bytes has SPLMSSTR"), 0u) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileTypeSniffing, ::testing::ValuesIn(kSniffCases),
                         [](const ::testing::TestParamInfo<SniffCase>& info) { return std::string(info.param.name); });

// The registry's Creo endings take only digits after the version dot, so such a name never
// reaches the shared importer's own head test.
TEST(FileTypeSniffingOfOtherNames, ADigitsAndLettersSuffixIsTurnedAwayBeforeAnyImporterStarts) {
    clitest::TestFolder folder{"zqk-sniffing"};
    const auto file = folder / "a.prt.12abc";
    ostrel::model::GeneratorOptions options;
    options.kind = LineKind::CreoPart;
    ostrel::model::writeModelFile(ostrel::model::generateSet(options).front().model, file);
    ImportWorker worker(folder);
    const parent::ImportOutcome outcome = worker.import(withEveryRecord(file), false);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 3);
    EXPECT_EQ(outcome.result->message, L"Unsupported file type.");
    const std::string log = worker.close();
    EXPECT_EQ(countOf(log, "Cannot find importer for file: " + file.string()), 1u) << log;
    EXPECT_EQ(countOf(log, "Common importer for Creo, NX and Solid Edge started"), 0u);
    EXPECT_TRUE(systemsWritten(worker.journal()).empty());
}

}  // namespace
