// What the part result and the product-structure data result answer beside their read-outs:
// the engine's log file the import wrote, and the scripted checkpoints of their getters.
#include "ostrel/quarn/general_options.h"
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/logging_settings.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_data_importer.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/ps_data_import_result.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "quarn_test_support.h"
#include "tesk/test_builder.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <sstream>

namespace {

using namespace quarn_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace model = ostrel::model;

// Reads the policy's general options, changes only the logging part and writes them back, so the
// other general settings keep their values. An empty directory turns logging off, and an empty
// name selects the default file name.
QOBOstPolicy loggingTo(const std::wstring& directory, const std::wstring& name) {
    QOBOstPolicy policy;
    QOBOstLoggingSettings logging;
    logging.SetLoggingOutputDirectory(directory);
    logging.SetLogFileName(name);
    QOBOstGeneralOptions general = policy.GetOptions<QOBOstGeneralOptions>();
    general.SetLoggingSettings(logging);
    policy.SetOptions(general);
    return policy;
}

// Binary mode keeps the bytes as written, so a carriage return would show up in the comparison. A
// file that cannot be opened gives an empty list, and a final newline adds no empty line.
std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Builds one script entry that tells the engine which extra lines a call logs. Without a reference
// the entry is not tied to a part, as the root data import needs.
model::ScriptCall logging(std::string call, std::optional<std::uint32_t> reference, std::vector<std::string> log,
                          std::vector<std::string> warnings) {
    model::ScriptCall entry;
    entry.call = std::move(call);
    entry.reference = reference;
    entry.log = std::move(log);
    entry.warnings = std::move(warnings);
    return entry;
}

// A generated assembly of two parts with log lines, PMI, features and misc data, its root
// PMI too; the script logs for the first part's import and for the root data import.
class MechanicalResult : public EngineFolder {
public:  // the cases' lambdas reach the import
    // Only builds the model in memory. Nothing is written until open(), so a test can still change
    // the script before the engine reads it.
    void SetUp() override {
        EngineFolder::SetUp();
        ASSERT_TRUE(m_modeller.ok());
        model::GeneratorOptions options;
        options.parts = 2;
        options.depth = 2;
        options.pmi = 1;
        options.features = 1;
        options.misc = 1;
        options.logLines = 2;
        options.rootPmi = 1;
        options.meshFaces = 0;
        m_model = model::generateSet(options).front().model;
        // The script is optional in the model and has to exist before calls are assigned here, and
        // before the tests add failures through it.
        m_model.script.emplace();
        m_model.script->calls = {
            logging("QOBOstTeskPartImporter::ImportWithPolicy", firstPart(), {"engine line"}, {"careful"}),
            logging("QOBOstProductStructureDataImporter::ImportWithPolicy", std::nullopt, {"root engine line"}, {}),
        };
    }
    // Gives back the entities, then the structure, then the document, and only then expects zero
    // live read-outs and results. A test that leaked one of these handles fails here. The base
    // class cleans up last.
    void TearDown() override {
        QOBOstTeskSystem::ReleasePartEntities(m_entities);
        m_structure = {};
        m_document.reset();
        EXPECT_EQ(ostrel::testing::liveReadOuts(), 0u);
        EXPECT_EQ(ostrel::testing::liveResults(), 0u);
        EngineFolder::TearDown();
    }

    // Reads the id from the model, so it is valid once SetUp has assigned m_model. The script and
    // the failures use it to aim at the first part.
    std::uint32_t firstPart() const { return m_model.parts[0].reference; }
    // Writes the model as it stands now, script included, and imports its structure. Script
    // changes made afterwards do not reach the engine until open() runs again, which replaces the
    // document and the structure.
    void open() {
        m_document.emplace(wide(writeModel("assembly.vlkproduct", m_model)));
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), *m_document, m_structure);
    }
    // Needs open() first, because the part's document is found through the imported structure.
    // Entities from repeated imports go into the one list that TearDown releases.
    QOBOstPartImportResult importPart(std::size_t index, const QOBOstPolicy& policy) {
        return QOBOstTeskPartImporter().ImportWithPolicy(
            policy, m_structure.GetReferenceFromId(m_model.parts[index].reference).GetDocument(), m_entities);
    }
    // The lines expected in the log for one part import: the part's own lines first, then the
    // script's log line, then its warning with the prefix \"Warning: \". Pass true for scripted
    // only for the first part imported with a policy, since the script entry names that part and
    // that call.
    std::vector<std::string> partLines(std::size_t index, bool scripted) const {
        std::vector<std::string> lines = m_model.parts[index].log;
        if (scripted) lines.insert(lines.end(), {"engine line", "Warning: careful"});
        return lines;
    }

    // Declared before the other members, so it is destroyed after them and the modeller outlives
    // the entity list.
    tesk::testing::ModellerScope m_modeller;
    model::Model m_model;
    std::optional<QOBOstDocument> m_document;
    QOBOstInputProductStructure m_structure;
    ENTITY_LIST m_entities;
};

TEST_F(MechanicalResult, APartImportWritesItsLinesWhereTheLoggingSettingsSay) {
    open();
    struct Case {
        const char* name;
        std::wstring directory;
        std::wstring fileName;
        std::optional<fs::path> file;  // none: no log file, an empty path
    };
    // The two cases that do log use different files, so each file holds the lines of a single
    // import and can be compared whole. The named case also ends its directory with a slash, and
    // the expected path is the same as without one.
    const Case cases[] = {
        {"logging off", L"", L"run.log", std::nullopt},
        {"default file name", wide(m_folder), L"", m_folder / "ostrel.log"},
        {"named file", wide(m_folder) + L"/", L"run.log", m_folder / "run.log"},
        {"folder missing", wide(m_folder / "missing"), L"run.log", std::nullopt},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The script entry has no call number, and its extra lines are expected in both logging
        // cases, not just at the first import.
        const QOBOstPartImportResult result = importPart(0, loggingTo(entry.directory, entry.fileName));
        if (!entry.file) {
            EXPECT_TRUE(result.GetLogFilePath().IsEmpty());
            continue;
        }
        EXPECT_EQ(fs::path(narrow(result.GetLogFilePath())), *entry.file);
        EXPECT_THAT(linesOf(*entry.file), ElementsAreArray(partLines(0, true)));
    }
    // A missing log folder is not created, and the import still succeeds with an empty path.
    EXPECT_FALSE(fs::exists(m_folder / "missing"));
    // Without a policy the engine logs nowhere.
    EXPECT_TRUE(QOBOstTeskPartImporter()
                    .Import(m_structure.GetReferenceFromId(firstPart()).GetDocument(), m_entities)
                    .GetLogFilePath()
                    .IsEmpty());
}

// Three imports share one policy and so one file: the first part, the second part and the root
// data. Each must append after the previous one and not replace it.
TEST_F(MechanicalResult, ImportsUnderOnePolicyAppendToOneFileInOrder) {
    open();
    const QOBOstPolicy policy = loggingTo(wide(m_folder), L"");
    const QOBOstPartImportResult first = importPart(0, policy);
    const QOBOstPartImportResult second = importPart(1, policy);
    const QOBOstPSDataImportResult root = QOBOstProductStructureDataImporter().ImportWithPolicy(policy, m_structure);
    EXPECT_EQ(narrow(first.GetLogFilePath()), narrow(second.GetLogFilePath()));
    EXPECT_EQ(narrow(root.GetLogFilePath()), (m_folder / "ostrel.log").string());
    std::vector<std::string> expected = partLines(0, true);
    // The second part brings only its own lines, because the script entry names the first part's
    // reference.
    for (const std::string& line : partLines(1, false)) expected.push_back(line);
    for (const std::string& line : m_model.rootLog) expected.push_back(line);
    expected.push_back("root engine line");
    EXPECT_THAT(linesOf(m_folder / "ostrel.log"), ElementsAreArray(expected));
    // Makes sure the root contributes lines of its own; with an empty root log the order check
    // above would prove less.
    EXPECT_EQ(m_model.rootLog.size(), 2u);
}

TEST_F(MechanicalResult, AFailedImportWritesNoLines) {
    // The failure has to be in the script before open(), which writes it into the model file.
    m_model.script->failures.push_back({});
    m_model.script->failures.back().call = "QOBOstTeskPartImporter::ImportWithPolicy";
    m_model.script->failures.back().errorId = 77;
    open();
    EXPECT_EQ(raisedBy([&] { importPart(0, loggingTo(wide(m_folder), L"")); }).GetErrorId(), 77);
    // The folder exists and logging is on, so the absent file shows that a failed import does not
    // even create it.
    EXPECT_FALSE(fs::exists(m_folder / "ostrel.log"));
}

TEST_F(MechanicalResult, ResultGettersFailAsPlannedByTheScriptAndByTests) {
    struct Case {
        const char* call;
        std::function<void(MechanicalResult&)> get;
    };
    const Case cases[] = {
        {"QOBOstPartImportResult::GetPMIData", [](MechanicalResult& t) { t.importPart(0, {}).GetPMIData(); }},
        {"QOBOstPartImportResult::GetManufacturingData",
         [](MechanicalResult& t) { t.importPart(0, {}).GetManufacturingData(); }},
        {"QOBOstPartImportResult::GetMiscData", [](MechanicalResult& t) { t.importPart(0, {}).GetMiscData(); }},
        {"QOBOstPartImportResult::GetLogFilePath", [](MechanicalResult& t) { t.importPart(0, {}).GetLogFilePath(); }},
        {"QOBOstPSDataImportResult::GetPMIData",
         [](MechanicalResult& t) {
             QOBOstProductStructureDataImporter().ImportWithPolicy(QOBOstPolicy(), t.m_structure).GetPMIData();
         }},
        {"QOBOstPSDataImportResult::GetLogFilePath",
         [](MechanicalResult& t) {
             QOBOstProductStructureDataImporter().ImportWithPolicy(QOBOstPolicy(), t.m_structure).GetLogFilePath();
         }},
    };
    // Runs parallel to cases: four part getters, then two root getters. A new case needs its entry
    // here at the same position.
    const bool partGetter[] = {true, true, true, true, false, false};
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const Case& entry = cases[c];
        SCOPED_TRACE(entry.call);
        // Drops the previous round's failure, so that the file written below plans only this one.
        m_model.script->failures.clear();
        model::ScriptFailure failure;
        failure.call = entry.call;
        failure.nth = 2;
        // A different id for each case, for example 4102 for the third, so an error from the wrong
        // getter cannot pass.
        failure.errorId = 4100 + static_cast<std::int32_t>(c);
        failure.diagnostic = "scripted getter failure";
        // A part getter's failure may name the part's reference; the root's names none.
        if (partGetter[c]) failure.reference = firstPart();
        m_model.script->failures.push_back(failure);
        // Opened again in each round because the script travels inside the written file. The
        // counters are reset afterwards, so the counting starts with the first get below.
        open();
        ostrel::testing::reset();

        entry.get(*this);  // the first call passes
        const QOBOstTeskError scripted = raisedBy([&] { entry.get(*this); });
        EXPECT_EQ(scripted.GetErrorId(), failure.errorId);
        EXPECT_EQ(narrow(scripted.GetDiagnostic()), "scripted getter failure");
        entry.get(*this);  // only the second

        // The injected failure hits the very next call and carries its own id, unlike the 4100
        // range of the script.
        ostrel::testing::failCall(entry.call);
        EXPECT_EQ(raisedBy([&] { entry.get(*this); }).GetErrorId(), 2004);
        // Two passing gets, one scripted failure and one injected failure make 4, so calls that
        // raise are counted as well.
        EXPECT_EQ(ostrel::testing::callCount(entry.call), 4u);
        EXPECT_EQ(ostrel::testing::liveReadOuts(), 0u);
        // Releases this round's entities before the next open() replaces the structure they were
        // imported from.
        QOBOstTeskSystem::ReleasePartEntities(m_entities);
    }
}

// The reference narrows the failure to one part. The first part's getter runs first and passes,
// and the second part's first getter call still raises.
TEST_F(MechanicalResult, APartGettersFailureNamingAnotherReferenceLeavesThisPartAlone) {
    model::ScriptFailure failure;
    failure.call = "QOBOstPartImportResult::GetPMIData";
    failure.reference = m_model.parts[1].reference;
    m_model.script->failures.push_back(failure);
    open();
    EXPECT_NO_THROW(importPart(0, {}).GetPMIData());
    // No id was set, so the comparison is with whatever default the script entry holds.
    EXPECT_EQ(raisedBy([&] { importPart(1, {}).GetPMIData(); }).GetErrorId(), failure.errorId);
}

}  // namespace
