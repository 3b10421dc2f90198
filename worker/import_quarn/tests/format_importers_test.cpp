// The format importers: what INFO and the lookup see of them, and what applyFormatOptions
// makes of the command's record: the representation and flags, and the engine options in the
// order the engine journals their setters.
#include "format_importer_support.h"
#include "import_quarn/grivelt_importer.h"
#include "import_quarn/iges_importer.h"
#include "import_quarn/intersecting_formats_importer.h"
#include "import_quarn/inventor_importer.h"
#include "import_quarn/jt_importer.h"
#include "import_quarn/parasolid_importer.h"
#include "import_quarn/step_importer.h"
#include "import_quarn/stl_importer.h"
#include "import_quarn/tesk_importer.h"
#include "import_quarn/vda_importer.h"
#include "import_quarn/velkor_v4_importer.h"
#include "import_quarn/velkor_v5_importer.h"
#include "import_quarn/xqrm_importer.h"
#include "mz_voy/testing/log_capture.h"
#include "ostrel/quarn/import_options_creo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

namespace zqk::quarn {
namespace {

using testing::Choice;
using testing::EngineJournal;
using testing::importOptions;
using testing::Opened;
using testing::OptionWrite;
using testing::ParasolidModeScope;
using testing::record;
using Values = std::vector<std::pair<std::string, std::string>>;
using PersistentNames = std::set<EPersistentNameProcessingModeType>;

// Lets the cases write settings as plain numbers, the form in which the journal shows them, and
// also pass values outside the importers' tables, such as 9 or -1.
template <class Enum>
Enum mode(int value) {
    return static_cast<Enum>(value);
}

// Being a set, the result ignores order and duplicates: 4, 1, 4 gives the same modes as 1, 4.
PersistentNames names(std::initializer_list<int> values) {
    PersistentNames set;
    for (int value : values) set.insert(mode<EPersistentNameProcessingModeType>(value));
    return set;
}

// A fresh importer of the class, its format options applied, and what it chose.
using Apply = Choice (*)(const ImportOptions&);
// Instantiated once per importer class, this gives functions of one type, so a table can list
// importers that have no common way to be built. The importer is new at each call, which keeps
// policy and flags of one case out of the next.
template <class Importer>
Choice applyFresh(const ImportOptions& options) {
    Opened<Importer> importer;
    importer.applyFormatOptions(options);
    return testing::choiceOf(importer);
}

// ---- identity ------------------------------------------------------------------------------

TEST(FormatImporters, NamesFormatsInfoFlagsAndFreshInstancesOfTheirOwnClass) {
    // What one importer is expected to tell about itself. The formats are compared as a list, so
    // their order counts too.
    struct Case {
        std::shared_ptr<IImportConverter> importer;
        const wchar_t* name;
        std::vector<std::wstring> formats;
        bool listed;
    };
    // The common importer is the one row with three formats. IGES and STEP are the two expected to
    // stay out of the INFO listing, although they are available like the others.
    const Case cases[] = {
        {std::make_shared<TeskImporter>(), L"TESK importer", {L"TESK"}, true},
        {std::make_shared<VelkorV4Importer>(), L"VELKOR V4 importer", {L"VELKOR V4"}, true},
        {std::make_shared<VelkorV5Importer>(), L"VELKOR V5 importer", {L"VELKOR V5"}, true},
        {std::make_shared<IntersectingFormatsImporter>(),
         L"Common importer for Creo Elements/Pro (Pro/ENGINEER), NX and Solid Edge formats",
         {L"Creo Elements/Pro", L"NX", L"Solid Edge"},
         true},
        {std::make_shared<IgesImporter>(), L"IGES importer", {L"IGES"}, false},
        {std::make_shared<InventorImporter>(), L"Inventor importer", {L"Inventor"}, true},
        {std::make_shared<JTImporter>(), L"JT importer", {L"JT"}, true},
        {std::make_shared<ParasolidImporter>(), L"Parasolid importer", {L"Parasolid"}, true},
        {std::make_shared<GriveltImporter>(), L"Grivelt importer", {L"Grivelt"}, true},
        {std::make_shared<StepImporter>(), L"STEP importer", {L"STEP"}, false},
        {std::make_shared<StlImporter>(), L"STL importer", {L"STL"}, true},
        {std::make_shared<VdaImporter>(), L"VDA-FS importer", {L"VDA-FS"}, true},
        {std::make_shared<XqrmImporter>(), L"XQRM importer", {L"XQRM"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mp::wideToAnsi(c.name));
        EXPECT_EQ(c.importer->name(), c.name);
        std::vector<std::wstring> formats;
        // Collects the names first, so that a mismatch prints both lists in full.
        for (const auto& format : c.importer->formats()) formats.push_back(format->name());
        EXPECT_EQ(formats, c.formats);
        EXPECT_TRUE(c.importer->isAvailable());
        EXPECT_EQ(c.importer->isListedInInfo(), c.listed);
        const auto fresh = c.importer->create();
        ASSERT_NE(fresh, nullptr);
        // create() has to give a separate object, or two imports would share one importer's state.
        EXPECT_NE(fresh.get(), c.importer.get());
        // Applied to the objects behind the pointers, typeid gives their dynamic class. This
        // catches an importer that inherits create() and so returns an object of its base.
        EXPECT_EQ(typeid(*fresh), typeid(*c.importer));
        EXPECT_EQ(fresh->message(), std::nullopt);
    }
}

// ---- without a record ----------------------------------------------------------------------

TEST(FormatImporters, WithoutARecordLogStartedAndAbsentLinesAndKeepTheDefaults) {
    // The started line is expected at level 4 and the absent line at level 2. A null absent text
    // stands for formats that go without such a line.
    struct Case {
        Apply apply;
        const wchar_t* path;
        const char* started;
        const char* absent;  // level 2; null: none
        Choice choice;
    };
    // Representation 2 with all flags off, the state expected of an importer when neither the
    // file's ending nor a record changes anything.
    const Choice defaults;
    // Differs from the defaults in the last field alone, multiProcess, which is expected for
    // assembly endings.
    const Choice spooled{2, false, false, false, true};
    // Two things move a row off the defaults here. Assembly endings such as .Iam and .GRVASM
    // switch on multiProcess whatever their case, and STL takes representation 1 by itself. TESK,
    // STL and VDA-FS have no absent line.
    const Case cases[] = {
        {&applyFresh<TeskImporter>, L"/m/a.kvt", "TESK importer started", nullptr, defaults},
        {&applyFresh<VelkorV4Importer>, L"/m/a.vlk4", "VELKOR V4 importer started",
         "VelkorV4 format options are absent", defaults},
        {&applyFresh<VelkorV5Importer>, L"/m/a.vlkpart", "VELKOR V5 importer started",
         "VELKOR V5 format options are absent", defaults},
        // A saved visualization file without a record keeps the geometry representation.
        {&applyFresh<VelkorV5Importer>, L"/m/a.qvr", "VELKOR V5 importer started",
         "VELKOR V5 format options are absent", defaults},
        // The ending decides the spooler before the record is looked for, in any case.
        {&applyFresh<VelkorV5Importer>, L"/m/A.VLKPRODUCT", "VELKOR V5 importer started",
         "VELKOR V5 format options are absent", spooled},
        {&applyFresh<IgesImporter>, L"/m/a.igs", "IGES importer started", "IGES format options are absent", defaults},
        {&applyFresh<InventorImporter>, L"/m/a.Iam", "Inventor importer started", "Inventor format options are absent",
         spooled},
        {&applyFresh<InventorImporter>, L"/m/a.ipt", "Inventor importer started", "Inventor format options are absent",
         defaults},
        {&applyFresh<JTImporter>, L"/m/a.jt", "JT Direct importer started", "JT format options are absent", defaults},
        {&applyFresh<ParasolidImporter>, L"/m/a.x_t", "Parasolid Direct importer started",
         "Parasolid format options are absent", defaults},
        {&applyFresh<GriveltImporter>, L"/m/a.GRVASM", "Grivelt Direct importer started",
         "Grivelt format options are absent", spooled},
        {&applyFresh<StepImporter>, L"/m/a.stp", "STEP importer started", "STEP format options are absent", defaults},
        {&applyFresh<StlImporter>, L"/m/a.stl", "STL importer started", nullptr, {1, false, false, false, false}},
        {&applyFresh<VdaImporter>, L"/m/a.vda", "VDA-FS importer started", nullptr, defaults},
        {&applyFresh<XqrmImporter>, L"/m/a.xqrm", "XQRM importer started", "XQRM format options are absent", defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mp::wideToAnsi(c.path));
        // Journal and log capture have to exist before the importer runs, and are new in each
        // round so that the counts below belong to one case.
        EngineJournal journal;
        mz_voy::testing::LogCapture log;
        EXPECT_EQ(c.apply(importOptions(c.path)), c.choice);
        EXPECT_EQ(log.count(4, c.started), 1u) << log.text();
        // Searches for the part of the text that the formats share. A row without an absent line
        // therefore also fails if a line naming some other format turns up.
        EXPECT_EQ(log.count("format options are absent"), c.absent ? 1u : 0u) << log.text();
        if (c.absent) {
            EXPECT_EQ(log.count(2, c.absent), 1u) << log.text();
        }
        // Without a record no options object is written into the policy, not even one filled with
        // defaults.
        EXPECT_TRUE(journal.optionWrites().empty());
    }
}

TEST(FormatImporters, ARecordOfAnotherClassUnderTheNumberCountsAsAbsent) {
    ImportOptions options = importOptions(L"/m/a.vlk4");
    // Files an IGES record under the number of VELKOR V4. A lookup by number finds something, so
    // the importer must also check the record's class before using it.
    options.setFormatOptions(imp::OptionsVelkorV4::kNumber, record<imp::OptionsIGES>());
    EngineJournal journal;
    mz_voy::testing::LogCapture log;
    // The result equals that of no record at all: default choice, one absent line and no write to
    // the engine.
    EXPECT_EQ(applyFresh<VelkorV4Importer>(options), Choice{});
    EXPECT_EQ(log.count(2, "VelkorV4 format options are absent"), 1u);
    EXPECT_TRUE(journal.optionWrites().empty());
}

// ---- rules A and B -------------------------------------------------------------------------

struct VisualizationAsked {
    // What a case asks of a record. The two makers below use different parts of it: the
    // saved-visualization one leaves out geometry, the other leaves out root visualization and
    // preview graphics.
    bool visualization;
    bool geometry;
    bool rootVisualization;
    bool previewGraphics;
    // In the cases below 1 switches the visuPMI flag on, while 0 and 2 leave it off.
    int visuPMIMode;
};

// Makes the records for rule A. These get no geometry setting, so the geometry column of the rule
// A cases has no influence on the outcome.
template <class Record>
FormatOptionsPtr savedVisualizationRecord(const VisualizationAsked& asked) {
    // Capturing by reference is enough because record() runs the function before it returns.
    return record<Record>([&](Record& r) {
        r.setImportVisualization(asked.visualization);
        r.setImportRootVisualization(asked.rootVisualization);
        r.setImportPreviewGraphics(asked.previewGraphics);
        r.setVisuPMIProcessingMode(mode<EVisuPMIProcessingMode>(asked.visuPMIMode));
    });
}

// Makes the records for rule B, where visualization and geometry together decide the
// representation.
template <class Record>
FormatOptionsPtr visualizationAndGeometryRecord(const VisualizationAsked& asked) {
    return record<Record>([&](Record& r) {
        r.setImportVisualization(asked.visualization);
        r.setImportGeometry(asked.geometry);
        r.setVisuPMIProcessingMode(mode<EVisuPMIProcessingMode>(asked.visuPMIMode));
    });
}

using MakeRecord = FormatOptionsPtr (*)(const VisualizationAsked&);

// Joins an importer with the maker of its record, so that each rule can run the same cases over
// several formats.
struct RuleFormat {
    const char* label;
    Apply apply;
    const wchar_t* path;
    MakeRecord makeRecord;
};

// Under rule A the visualization wish alone picks the representation, 1 when asked and 2 when not.
// Root visualization and preview graphics are copied over, and multiProcess stays off since none
// of the paths is an assembly.
TEST(FormatImporters, RuleASetsTheRepresentationAndEveryFlagFromTheRecord) {
    const RuleFormat formats[] = {
        {"VELKOR V5", &applyFresh<VelkorV5Importer>, L"/m/a.vlkpart", &savedVisualizationRecord<imp::OptionsVelkorV5>},
        {"Creo", &applyFresh<IntersectingFormatsImporter>, L"/m/a.prt.2", &savedVisualizationRecord<imp::OptionsCreo>},
        {"Solid Edge", &applyFresh<IntersectingFormatsImporter>, L"/m/a.par",
         &savedVisualizationRecord<imp::OptionsSolidEdge>},
        {"Inventor", &applyFresh<InventorImporter>, L"/m/a.ipt", &savedVisualizationRecord<imp::OptionsInventor>},
        {"Grivelt", &applyFresh<GriveltImporter>, L"/m/a.grvpart", &savedVisualizationRecord<imp::OptionsGrivelt>},
    };
    struct Case {
        VisualizationAsked asked;
        Choice choice;
    };
    // Mind the order of the fields: the request names root visualization before preview graphics,
    // the choice the other way round. In the second case visualization is false, which gives 2,
    // root is false and preview true, so the choice reads 2, true, false, and PMI mode 2 leaves
    // the fourth field false.
    const Case cases[] = {
        {{true, false, true, false, 1}, {1, false, true, true, false}},
        {{false, true, false, true, 2}, {2, true, false, false, false}},
        {{true, true, true, true, 0}, {1, true, true, false, false}},
    };
    // The rule is shared, so the full product of formats and cases runs, here five formats by
    // three cases.
    for (const RuleFormat& format : formats) {
        for (const Case& c : cases) {
            SCOPED_TRACE(format.label);
            EXPECT_EQ(format.apply(importOptions(format.path, {format.makeRecord(c.asked)})), c.choice);
        }
    }
}

// Rule B has three outcomes: 2, the default, without visualization; 3 for visualization with
// geometry; 1 for visualization alone.
TEST(FormatImporters, RuleBChangesTheRepresentationOnlyWhenVisualizationIsAsked) {
    // The .prt ending is shared with Creo. The NX path points to a folder that is not there, so
    // the importer has no file content to go by and the record decides.
    const RuleFormat formats[] = {
        {"NX", &applyFresh<IntersectingFormatsImporter>, L"/nowhere/a.prt",
         &visualizationAndGeometryRecord<imp::OptionsNX>},
        {"JT", &applyFresh<JTImporter>, L"/m/a.jt", &visualizationAndGeometryRecord<imp::OptionsJT>},
        {"STEP", &applyFresh<StepImporter>, L"/m/a.stp", &visualizationAndGeometryRecord<imp::OptionsSTEP>},
        {"XQRM", &applyFresh<XqrmImporter>, L"/m/a.xqrm", &visualizationAndGeometryRecord<imp::OptionsXQRM>},
    };
    struct Case {
        VisualizationAsked asked;
        Choice choice;  // preview graphics and root visualization are never touched
    };
    // In the first case neither visualization nor geometry is asked, yet the representation stays
    // 2. Its PMI mode 1 still switches the visuPMI flag on, so that flag does not depend on
    // visualization being asked.
    const Case cases[] = {
        {{false, false, true, true, 1}, {2, false, false, true, false}},
        {{false, true, true, true, 2}, {2, false, false, false, false}},
        {{true, true, false, false, 2}, {3, false, false, false, false}},
        {{true, false, false, false, 1}, {1, false, false, true, false}},
    };
    for (const RuleFormat& format : formats) {
        for (const Case& c : cases) {
            SCOPED_TRACE(format.label);
            EXPECT_EQ(format.apply(importOptions(format.path, {format.makeRecord(c.asked)})), c.choice);
        }
    }
}

TEST(FormatImporters, ASavedVelkorVisualizationFileImportsAsVisualizationWhenARecordComes) {
    // Visualization is false in this record, so a 1 below can come only from the file's ending.
    const auto geometryAsked = savedVisualizationRecord<imp::OptionsVelkorV5>({false, true, false, false, 2});
    // The three results separate the two conditions. Ending and record together give 1, the ending
    // without a record gives 2, and the same record with another ending gives 2. The upper-case
    // ending shows that case does not matter.
    EXPECT_EQ(applyFresh<VelkorV5Importer>(importOptions(L"/m/Saved.QVR", {geometryAsked})).representation, 1);
    EXPECT_EQ(applyFresh<VelkorV5Importer>(importOptions(L"/m/Saved.QVR")).representation, 2);
    EXPECT_EQ(applyFresh<VelkorV5Importer>(importOptions(L"/m/a.vlkpart", {geometryAsked})).representation, 2);
}

// The test looks at the last letters of the path, so topvlkproduct counts as an assembly just as
// top.vlkProduct does.
TEST(FormatImporters, TheFileEndingTestNeedsNoDotAndCountsWithARecord) {
    struct Case {
        Apply apply;
        const wchar_t* path;
        FormatOptionsPtr record;
        bool multiProcess;
    };
    // The first row has no record and the second has one, both with true, so the ending decides in
    // either situation. The part endings show that a record by itself does not switch multiProcess
    // on.
    const Case cases[] = {
        {&applyFresh<VelkorV5Importer>, L"/m/topvlkproduct", nullptr, true},
        {&applyFresh<VelkorV5Importer>, L"/m/top.vlkProduct", record<imp::OptionsVelkorV5>(), true},
        {&applyFresh<VelkorV5Importer>, L"/m/top.vlkpart", record<imp::OptionsVelkorV5>(), false},
        {&applyFresh<InventorImporter>, L"/m/topiam", record<imp::OptionsInventor>(), true},
        {&applyFresh<InventorImporter>, L"/m/top.ipt", record<imp::OptionsInventor>(), false},
        {&applyFresh<GriveltImporter>, L"/m/top.grvasm", record<imp::OptionsGrivelt>(), true},
        {&applyFresh<GriveltImporter>, L"/m/top.grvpart", record<imp::OptionsGrivelt>(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mp::wideToAnsi(c.path));
        std::vector<FormatOptionsPtr> records;
        // A null pointer means no record, so the list is left empty instead of carrying the null
        // into the options.
        if (c.record) records.push_back(c.record);
        EXPECT_EQ(c.apply(importOptions(c.path, records)).multiProcess, c.multiProcess);
    }
}

// The whole option mapping of the base, which applies the format's options inside.
template <class Importer>
Choice applyAllFresh(const ImportOptions& options) {
    // Goes through applyOptions, where applyFresh calls applyFormatOptions directly. The command's
    // own multiProcess setting has its effect on this longer way.
    Opened<Importer> importer;
    importer.applyOptions(options);
    return testing::choiceOf(importer);
}

// None of the paths has an assembly ending, so the format's own answer is no in all rows and a
// true can come only from the command.
TEST(FormatImporters, TheCommandsMultiProcessWishOverridesAFormatThatSaysNo) {
    struct Case {
        Apply applyAll;
        const wchar_t* path;
    };
    const Case cases[] = {
        {&applyAllFresh<TeskImporter>, L"/m/a.kvt"},
        {&applyAllFresh<VelkorV4Importer>, L"/m/a.vlk4"},
        {&applyAllFresh<VelkorV5Importer>, L"/m/a.vlkpart"},
        {&applyAllFresh<IntersectingFormatsImporter>, L"/m/a.prt.1"},
        {&applyAllFresh<IgesImporter>, L"/m/a.igs"},
        {&applyAllFresh<InventorImporter>, L"/m/a.ipt"},
        {&applyAllFresh<JTImporter>, L"/m/a.jt"},
        {&applyAllFresh<ParasolidImporter>, L"/m/a.x_t"},
        {&applyAllFresh<GriveltImporter>, L"/m/a.grvpart"},
        {&applyAllFresh<StepImporter>, L"/m/a.stp"},
        {&applyAllFresh<StlImporter>, L"/m/a.stl"},
        {&applyAllFresh<VdaImporter>, L"/m/a.vda"},
        {&applyAllFresh<XqrmImporter>, L"/m/a.xqrm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mp::wideToAnsi(c.path));
        ImportOptions options = importOptions(c.path);
        // Run first with the wish unset, to prove that the format says no. The second run changes
        // just that setting and uses a new importer, so nothing of the first run can leak in.
        EXPECT_FALSE(c.applyAll(options).multiProcess);
        options.setMultiProcess(true);
        EXPECT_TRUE(c.applyAll(options).multiProcess);
    }
}

// ---- per-format rows, as the engine journals them -------------------------------------------

// One format's record and the values its row hands the engine, in the order of the setters.
struct Row {
    // One write to the engine from end to end: the record going in, and the class and values
    // expected in the journal. Values are kept as an ordered list of pairs, not as a map, because
    // the order of the setters is part of the expectation.
    const char* label;
    Apply apply;
    const wchar_t* path;
    FormatOptionsPtr record;
    const char* engineClass;
    Values values;
};

// Most numbers pass through unchanged, so the rows that tell most are those where input and output
// differ. Some values appear although the record does not set them, such as the file version mode
// of VELKOR V5, Grivelt and Creo. Others are set on the record and do not appear.
std::vector<Row> formatRows() {
    using namespace imp;
    return {
        {"VELKOR V4",
         &applyFresh<VelkorV4Importer>,
         L"/m/a.vlk4",
         record<OptionsVelkorV4>([](OptionsVelkorV4& r) {
             // The wide text reaches the engine as UTF-8, where the accented letter becomes the
             // two bytes C3 A9. The semicolon is passed on as part of the text.
             r.setLayerFilter(L"Layer 1;Lage 2 \u00e9");
             r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(2));
         }),
         "QOBOstImportOptionsVelkorV4",
         {{"importLayerFilter", "Layer 1;Lage 2 \xc3\xa9"}, {"translateHiddenEntitiesMode", "2"}}},
        {"VELKOR V5",
         &applyFresh<VelkorV5Importer>,
         L"/m/a.vlkproduct",
         record<OptionsVelkorV5>([](OptionsVelkorV5& r) {
             // The record gives no file version mode and no search path, yet the engine gets "2"
             // for the first and an empty text for the second.
             r.setProcessInWorkObject(mode<EProcessInWorkObjectModeType>(2));
             r.setAssemblyUnfoldedViewMode(mode<EAssemblyUnfoldedViewMode>(1));
             r.setVisuPMIProcessingMode(mode<EVisuPMIProcessingMode>(2));
             r.setProcessMfgDataMode(mode<EProcessMfgDataModeType>(2));
             r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(3));
             r.setSuppressedEntitiesMode(mode<ETranslateSuppressedEntitiesModeType>(2));
             r.setNameProcessingMode(mode<ENameProcessingModeType>(1));
             r.setAssemblyPathPreference(mode<EAssemblyPathPrefType>(3));
             // The one setting of this row whose number changes on the way: 4 in the record
             // arrives as 3. A plain cast between the two enums would therefore be wrong here.
             r.setEdgeAttributeMode(mode<EEdgeAttributeModeType>(4));
             // Persistent name modes are joined into one word: 1 | 2 gives the expected 3.
             r.setPersistentNameModes(names({1, 2}));
         }),
         "QOBOstImportOptionsVelkorV5",
         {{"fileVersionSupportMode", "2"},
          {"processInWorkObject", "2"},
          {"assemblyUnfoldedViewMode", "1"},
          {"visuPMIProcessingMode", "2"},
          {"processMfgDataMode", "2"},
          {"translateHiddenEntitiesMode", "3"},
          {"translateSuppressedEntitiesMode", "2"},
          {"nameProcessingMode", "1"},
          {"assemblyPathSearchStrategy.searchPaths", ""},
          {"assemblyPathSearchStrategy.preference", "3"},
          {"edgeAttributesMode", "3"},
          {"persistentNameProcessingMode", "3"}}},
        // Values outside the tables reach the engine as the tables' defaults.
        {"VELKOR V5 unlisted values",
         &applyFresh<VelkorV5Importer>,
         L"/m/a.vlkpart",
         record<OptionsVelkorV5>([](OptionsVelkorV5& r) {
             // The row before passes 2 for this setting unchanged, while 3 falls back to 0.
             r.setProcessInWorkObject(mode<EProcessInWorkObjectModeType>(3));
             r.setAssemblyUnfoldedViewMode(mode<EAssemblyUnfoldedViewMode>(0));
             r.setVisuPMIProcessingMode(mode<EVisuPMIProcessingMode>(7));
             // Negative numbers need the fallback as well: -1 arrives as 0.
             r.setProcessMfgDataMode(mode<EProcessMfgDataModeType>(-1));
             r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(4));
             // The range differs from setting to setting. A 3 is unlisted for suppressed entities
             // and becomes 0, whereas for hidden entities the row before sends 3 through and the
             // first unlisted value tried is 4.
             r.setSuppressedEntitiesMode(mode<ETranslateSuppressedEntitiesModeType>(3));
             r.setNameProcessingMode(mode<ENameProcessingModeType>(9));
             r.setAssemblyPathPreference(mode<EAssemblyPathPrefType>(4));
             // The fallback here is -1 and not 0, so the default has to be chosen for each table.
             r.setEdgeAttributeMode(mode<EEdgeAttributeModeType>(5));
             // An unlisted persistent name mode turns into 255.
             r.setPersistentNameModes(names({8}));
         }),
         "QOBOstImportOptionsVelkorV5",
         {{"fileVersionSupportMode", "2"},
          {"processInWorkObject", "0"},
          {"assemblyUnfoldedViewMode", "0"},
          {"visuPMIProcessingMode", "0"},
          {"processMfgDataMode", "0"},
          {"translateHiddenEntitiesMode", "0"},
          {"translateSuppressedEntitiesMode", "0"},
          {"nameProcessingMode", "0"},
          {"assemblyPathSearchStrategy.searchPaths", ""},
          {"assemblyPathSearchStrategy.preference", "0"},
          {"edgeAttributesMode", "-1"},
          {"persistentNameProcessingMode", "255"}}},
        {"IGES",
         &applyFresh<IgesImporter>,
         L"/m/a.igs",
         record<OptionsIGES>([](OptionsIGES& r) {
             // The four values keep their numbers. The journal name of the last one is shorter
             // than the record's setter, which matters when searching for it.
             r.setImportEntities(mode<EImportEntities>(2));
             r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(1));
             r.setCopiousDataMode(mode<ECopiousDataModeType>(3));
             r.setTrimCurveImportPreferenceMode(mode<ETrimCurveImportPreferenceModeType>(2));
         }),
         "QOBOstImportOptionsIges",
         {{"importEntities", "2"},
          {"translateHiddenEntitiesMode", "1"},
          {"copiousDataMode", "3"},
          {"trimCurvePreferenceMode", "2"}}},
        {"Inventor",
         &applyFresh<InventorImporter>,
         L"/m/a.iam",
         record<OptionsInventor>([](OptionsInventor& r) {
             r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(2));
             r.setSuppressedEntitiesMode(mode<ETranslateSuppressedEntitiesModeType>(1));
             r.setActiveStateProcessingMode(mode<EActiveStateProcessingModeType>(2));
             // The folder of the input file is added behind the record's paths, so /lib with the
             // file /m/a.iam becomes /lib;/m.
             r.setAssemblySearchPaths(L"/lib");
             r.setAssemblyPathPreference(mode<EAssemblyPathPrefType>(2));
             // 16 is a listed mode and goes through unchanged, unlike the 8 in the row of unlisted
             // values.
             r.setPersistentNameModes(names({16}));
         }),
         "QOBOstImportOptionsInventor",
         {{"translateHiddenEntitiesMode", "2"},
          {"translateSuppressedEntitiesMode", "1"},
          {"activeStateProcessingMode", "2"},
          {"assemblyPathSearchStrategy.searchPaths", "/lib;/m"},
          {"assemblyPathSearchStrategy.preference", "2"},
          {"persistentNameProcessingMode", "16"}}},
        // An empty level-of-detail text is handed on too.
        {"JT",
         &applyFresh<JTImporter>,
         L"/m/a.jt",
         record<OptionsJT>([](OptionsJT& r) {
             // Edges and user properties are set, the level of detail is not. Its empty value
             // still has to stand between the two in the journal.
             r.setImportEdgesMode(mode<EImportEdgesModeType>(2));
             r.setUserPropertiesMode(mode<EUserPropertiesModeType>(1));
         }),
         "QOBOstImportOptionsJTDirect",
         {{"importEdgesMode", "2"}, {"importVisuLOD", ""}, {"userPropertiesMode", "1"}}},
        {"Parasolid",
         &applyFresh<ParasolidImporter>,
         L"/m/a.x_b",
         record<OptionsParasolid>(
             [](OptionsParasolid& r) { r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(3)); }),
         "QOBOstImportOptionsParasolid",
         {{"translateHiddenEntitiesMode", "3"}}},
        {"Grivelt",
         &applyFresh<GriveltImporter>,
         L"/m/a.grvasm",
         record<OptionsGrivelt>([](OptionsGrivelt& r) {
             // The record gives no search path, so the text is the input folder alone, without a
             // separator in front.
             r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(1));
             r.setSuppressedEntitiesMode(mode<ETranslateSuppressedEntitiesModeType>(2));
             r.setProductStructureMode(mode<EImportProductStructureRepresentationMode>(3));
             r.setVisuPMIProcessingMode(mode<EVisuPMIProcessingMode>(1));
             r.setAssemblyPathPreference(mode<EAssemblyPathPrefType>(1));
             r.setImportConfiguration(L"Cfg");
             // Mode 0 adds no bit to the word: 0 | 4 stays 4.
             r.setPersistentNameModes(names({0, 4}));
         }),
         "QOBOstImportOptionsGriveltDirect",
         {{"fileVersionSupportMode", "2"},
          {"translateHiddenEntitiesMode", "1"},
          {"translateSuppressedEntitiesMode", "2"},
          {"importProductStructureMode", "3"},
          {"visuPMIProcessingMode", "1"},
          {"assemblyPathSearchStrategy.searchPaths", "/m"},
          {"assemblyPathSearchStrategy.preference", "1"},
          {"importConfiguration", "Cfg"},
          {"persistentNameProcessingMode", "4"}}},
        {"STEP",
         &applyFresh<StepImporter>,
         L"/m/a.step",
         record<OptionsSTEP>([](OptionsSTEP& r) { r.setVisuPMIProcessingMode(mode<EVisuPMIProcessingMode>(2)); }),
         "QOBOstImportOptionsStep",
         {{"visuPMIProcessingMode", "2"}}},
        {"XQRM",
         &applyFresh<XqrmImporter>,
         L"/m/a.xqrm",
         record<OptionsXQRM>([](OptionsXQRM& r) { r.setVisuPMIProcessingMode(mode<EVisuPMIProcessingMode>(1)); }),
         "QOBOstImportOptionsXQRM",
         {{"visuPMIProcessingMode", "1"}}},
        {"Creo",
         &applyFresh<IntersectingFormatsImporter>,
         L"/m/a.prt.3",
         record<OptionsCreo>([](OptionsCreo& r) {
             // The number at the end of the path is a Creo file version, and a.prt.3 is recognised
             // as Creo despite the .prt that NX uses too.
             r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(2));
             r.setSuppressedEntitiesMode(mode<ETranslateSuppressedEntitiesModeType>(2));
             r.setTranslateConstructionGeometriesMode(mode<ETranslateConstructionGeometriesModeType>(1));
             r.setVisuPMIProcessingMode(mode<EVisuPMIProcessingMode>(2));
             // Creo has its own setter and its own value name for search paths, but the text is
             // built in the same way: /c and the folder /m give /c;/m. The persistent name word is
             // written as 0 although the record names no mode.
             r.setAlternateSearchPaths(L"/c");
         }),
         "QOBOstImportOptionsCreo",
         {{"fileVersionSupportMode", "2"},
          {"translateHiddenEntitiesMode", "2"},
          {"translateSuppressedEntitiesMode", "2"},
          {"translateConstructionGeometriesMode", "1"},
          {"visuPMIProcessingMode", "2"},
          {"alternatePSSearchPaths", "/c;/m"},
          {"persistentNameProcessingMode", "0"}}},
        // No file and no Creo record: only the NX record reaches the engine.
        {"NX",
         &applyFresh<IntersectingFormatsImporter>,
         L"/nowhere/a.prt",
         record<OptionsNX>([](OptionsNX& r) {
             r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(1));
             r.setSuppressedEntitiesMode(mode<ETranslateSuppressedEntitiesModeType>(1));
             r.setTranslateFreeCurvesMode(mode<ETranslateFreeCurvesModeType>(2));
             r.setTranslateFreePointsMode(mode<ETranslateFreePointsModeType>(1));
             r.setVisuPMIProcessingMode(mode<EVisuPMIProcessingMode>(1));
             // The input folder is added from the path's text, without needing the folder to
             // exist: /n becomes /n;/nowhere.
             r.setAssemblySearchPaths(L"/n");
             r.setAssemblyPathPreference(mode<EAssemblyPathPrefType>(3));
             // Named here, so the value appears in the journal. The Creo row above names no
             // configuration and its expected list has no such entry.
             r.setImportConfiguration(L"C2");
             r.setPersistentNameModes(names({2}));
         }),
         "QOBOstImportOptionsNXDirect",
         {{"translateHiddenEntitiesMode", "1"},
          {"translateSuppressedEntitiesMode", "1"},
          {"translateFreeCurvesMode", "2"},
          {"translateFreePointsMode", "1"},
          {"visuPMIProcessingMode", "1"},
          {"assemblyPathSearchStrategy.searchPaths", "/n;/nowhere"},
          {"assemblyPathSearchStrategy.preference", "3"},
          {"importConfiguration", "C2"},
          {"persistentNameProcessingMode", "2"}}},
        // No suppressed-entities, visualization-PMI or configuration value for Solid Edge.
        {"Solid Edge",
         &applyFresh<IntersectingFormatsImporter>,
         L"/m/a.psm",
         record<OptionsSolidEdge>([](OptionsSolidEdge& r) {
             r.setHiddenEntitiesMode(mode<ETranslateHiddenEntitiesModeType>(3));
             r.setTranslateFreeCurvesMode(mode<ETranslateFreeCurvesModeType>(1));
             // Set on purpose in spite of the missing engine value: for Solid Edge this mode
             // drives the importer's visuPMI flag under rule A, and the row fails if it also turns
             // up in the journal.
             r.setVisuPMIProcessingMode(mode<EVisuPMIProcessingMode>(1));
             r.setAssemblyPathPreference(mode<EAssemblyPathPrefType>(2));
             // Three separate bits, 1 | 4 | 16, give 21.
             r.setPersistentNameModes(names({1, 4, 16}));
             // This mode is not among the expected values either, so the exact comparison fails
             // should it start to reach the engine.
             r.setTranslateFreePlanesMode(mode<ETranslateFreePlanesModeType>(2));
         }),
         "QOBOstImportOptionsSolidEdgeDirect",
         {{"translateHiddenEntitiesMode", "3"},
          {"translateFreeCurvesMode", "1"},
          {"assemblyPathSearchStrategy.searchPaths", "/m"},
          {"assemblyPathSearchStrategy.preference", "2"},
          {"persistentNameProcessingMode", "21"}}},
    };
}

TEST(FormatImporters, EachRowReachesTheEngineInOrderWithTranslatedValues) {
    for (const Row& row : formatRows()) {
        SCOPED_TRACE(row.label);
        // A new journal for each row, so the single write asserted below is that row's own.
        EngineJournal journal;
        row.apply(importOptions(row.path, {row.record}));
        const std::vector<OptionWrite> writes = journal.optionWrites();
        // An assertion and not an expectation, because the lines below index the first write.
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].className, row.engineClass);
        // Compares names, values and order at once. A missing, additional or swapped setter call
        // fails just like a wrong number.
        EXPECT_EQ(writes[0].values, row.values);
    }
}

// ---- search paths, persistent names, configurations -----------------------------------------

// The formats that read search paths, persistent names or a configuration, with a record of
// each made from the values the case gives.
struct SharedFields {
    // Values that several formats read under different setters. A record class takes those it has
    // a setter for.
    std::wstring searchPaths;
    PersistentNames persistentNames;
    std::wstring configuration;
};
using MakeShared = FormatOptionsPtr (*)(const SharedFields&);

template <class Record>
FormatOptionsPtr withSharedFields(const SharedFields& fields) {
    return record<Record>([&](Record& r) {
        // The check happens when the template is instantiated: for a class without this setter the
        // branch is discarded, so the template still compiles and the field is ignored. The same
        // pattern serves the three fields below.
        if constexpr (requires { r.setAssemblySearchPaths(fields.searchPaths); })
            r.setAssemblySearchPaths(fields.searchPaths);
        // This is how Creo records receive the search paths, so cases need not know that the name
        // differs.
        if constexpr (requires { r.setAlternateSearchPaths(fields.searchPaths); })
            r.setAlternateSearchPaths(fields.searchPaths);
        if constexpr (requires { r.setPersistentNameModes(fields.persistentNames); })
            r.setPersistentNameModes(fields.persistentNames);
        // VELKOR V5 and Inventor are marked in the table below as handing on no configuration, so
        // their tests leave this field empty.
        if constexpr (requires { r.setImportConfiguration(fields.configuration); })
            r.setImportConfiguration(fields.configuration);
    });
}

struct SharedFormat {
    // Names the format in the trace, since the tests below run one loop over formats inside which
    // the cases repeat.
    const char* label;
    Apply apply;
    const wchar_t* path;
    MakeShared makeRecord;
    // Null marks VELKOR V5, for which the search path test expects an empty text instead.
    const char* searchPathValue;  // null: the format hands on no search path of its own
    // False makes the configuration test skip the format.
    bool configuration;
};

// The files share the folder /models/asm, so one expected search path text fits all formats that
// build one. A new row must keep to that folder.
const SharedFormat kSharedFormats[] = {
    {"VELKOR V5", &applyFresh<VelkorV5Importer>, L"/models/asm/top.vlkproduct", &withSharedFields<imp::OptionsVelkorV5>,
     nullptr, false},
    {"Creo", &applyFresh<IntersectingFormatsImporter>, L"/models/asm/top.asm.7", &withSharedFields<imp::OptionsCreo>,
     "alternatePSSearchPaths", true},
    {"NX", &applyFresh<IntersectingFormatsImporter>, L"/models/asm/top.prt", &withSharedFields<imp::OptionsNX>,
     "assemblyPathSearchStrategy.searchPaths", true},
    {"Solid Edge", &applyFresh<IntersectingFormatsImporter>, L"/models/asm/top.psm",
     &withSharedFields<imp::OptionsSolidEdge>, "assemblyPathSearchStrategy.searchPaths", false},
    {"Inventor", &applyFresh<InventorImporter>, L"/models/asm/top.iam", &withSharedFields<imp::OptionsInventor>,
     "assemblyPathSearchStrategy.searchPaths", false},
    {"Grivelt", &applyFresh<GriveltImporter>, L"/models/asm/top.grvasm", &withSharedFields<imp::OptionsGrivelt>,
     "assemblyPathSearchStrategy.searchPaths", true},
};

TEST(FormatImporters, TheSearchPathTextEndsInTheInputFolder) {
    struct Case {
        std::wstring paths;
        std::string text;
    };
    // An empty text must not leave a separator in front of the folder. Several paths stay in their
    // order with the folder last, and the space in a path is kept without quotes.
    const Case cases[] = {
        {L"", "/models/asm"},
        {L"/lib", "/lib;/models/asm"},
        {L"/lib;/shared parts", "/lib;/shared parts;/models/asm"},
    };
    for (const SharedFormat& format : kSharedFormats) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(format.label) + " " + c.text);
            EngineJournal journal;
            // The three fields are given by position: search paths, persistent names,
            // configuration. The two not under test stay empty.
            format.apply(importOptions(format.path, {format.makeRecord({c.paths, {}, L""})}));
            const auto writes = journal.optionWrites();
            ASSERT_EQ(writes.size(), 1u);
            if (format.searchPathValue) {
                // value() gives null for a name that was not written, so this must hold before the
                // text is read.
                ASSERT_NE(writes[0].value(format.searchPathValue), nullptr);
                EXPECT_EQ(*writes[0].value(format.searchPathValue), c.text);
            } else {
                // VELKOR V5 files name their parts' places: an empty text, whatever the record says.
                EXPECT_EQ(*writes[0].value("assemblyPathSearchStrategy.searchPaths"), "");
            }
        }
    }
}

// Each mode is translated by itself and the results are joined with a bitwise or.
TEST(FormatImporters, ThePersistentNameWordOrsTheTranslatedModes) {
    struct Case {
        std::initializer_list<int> modes;
        const char* word;
    };
    // 1 | 4 | 16 is 21. In the third case 8 translates to 255, which already contains the bit of
    // 2, so the word stays 255. A 3 is looked up as one mode and not read as 1 | 2, hence 255
    // again, and 0 adds nothing to 2.
    const Case cases[] = {{{}, "0"}, {{1, 4, 16}, "21"}, {{2, 8}, "255"}, {{3}, "255"}, {{0, 2}, "2"}};
    for (const SharedFormat& format : kSharedFormats) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(format.label) + " " + c.word);
            EngineJournal journal;
            format.apply(importOptions(format.path, {format.makeRecord({L"", names(c.modes), L""})}));
            const auto writes = journal.optionWrites();
            ASSERT_EQ(writes.size(), 1u);
            // Holds for the case without modes too: the word is then written as 0 and not left
            // out.
            ASSERT_NE(writes[0].value("persistentNameProcessingMode"), nullptr);
            EXPECT_EQ(*writes[0].value("persistentNameProcessingMode"), c.word);
        }
    }
}

// Null and empty have to be told apart here: null means that the setter was not called, an empty
// text that it was called with nothing.
TEST(FormatImporters, AConfigurationIsHandedOnOnlyWhenNamed) {
    for (const SharedFormat& format : kSharedFormats) {
        if (!format.configuration) continue;
        SCOPED_TRACE(format.label);
        // The second text has a letter outside ASCII, which the journal shows as the UTF-8 bytes
        // C3 84.
        for (const wchar_t* configuration : {L"", L"Variant \u00c4"}) {
            EngineJournal journal;
            format.apply(importOptions(format.path, {format.makeRecord({L"", {}, configuration})}));
            const auto writes = journal.optionWrites();
            ASSERT_EQ(writes.size(), 1u);
            const std::string* value = writes[0].value("importConfiguration");
            if (*configuration == L'\0') {
                // Handing on the empty text would replace a configuration that the policy already
                // holds.
                EXPECT_EQ(value, nullptr);
            } else {
                ASSERT_NE(value, nullptr);
                EXPECT_EQ(*value, "Variant \xc3\x84");
            }
        }
    }
}

TEST(FormatImporters, AValueNotSetKeepsWhatThePolicyHad) {
    EngineJournal journal;
    Opened<IntersectingFormatsImporter> importer;
    QOBOstImportOptionsCreo earlier;
    earlier.SetImportConfiguration(QOBOstWString(L"Kept"));
    // Puts a configuration into the policy before the importer runs. This is a write of its own
    // and becomes the first of the two in the journal.
    importer.policy.SetOptions(earlier);
    // The record leaves the configuration empty, so the importer does not touch that value.
    importer.applyFormatOptions(importOptions(L"/m/a.asm.2", {record<imp::OptionsCreo>()}));
    const auto writes = journal.optionWrites();
    ASSERT_EQ(writes.size(), 2u);
    ASSERT_NE(writes[1].value("importConfiguration"), nullptr);
    // The second write still carries the name, which shows that the importer changes the options
    // already in the policy. Starting from a new options object would have lost it.
    EXPECT_EQ(*writes[1].value("importConfiguration"), "Kept");
    // The persistent name word is different from the configuration: it is written even when the
    // record names no mode.
    EXPECT_EQ(*writes[1].value("persistentNameProcessingMode"), "0");
}

// ---- Direct or kernel ----------------------------------------------------------------------

TEST(FormatImporters, TheParasolidModeChoosesTheDirectOrTheKernelClass) {
    // One mode and one importer, with the log line and the engine class that the pair must lead
    // to.
    struct Case {
        EParasolidMode mode;
        Apply apply;
        const wchar_t* path;
        FormatOptionsPtr record;
        const char* line;
        const char* engineClass;
    };
    // Both NX rows use this one record, and the Solid Edge rows share the next, so between them
    // just the mode differs and must account for the other class.
    const auto nx = record<imp::OptionsNX>();
    const auto solidEdge = record<imp::OptionsSolidEdge>();
    // The import-only mode leads to the kernel class as well, shown with JT. Parasolid itself is
    // the exception: its log line changes with the mode, but the engine class is the same in both
    // rows.
    const Case cases[] = {
        {eParasolidDirect, &applyFresh<JTImporter>, L"/m/a.jt", record<imp::OptionsJT>(), "JT Direct importer started",
         "QOBOstImportOptionsJTDirect"},
        {eParasolidKernel, &applyFresh<JTImporter>, L"/m/a.jt", record<imp::OptionsJT>(),
         "JT Parasolid Kernel importer started", "QOBOstImportOptionsJT"},
        {eParasolidKernelImportOnly, &applyFresh<JTImporter>, L"/m/a.jt", record<imp::OptionsJT>(),
         "JT Parasolid Kernel importer started", "QOBOstImportOptionsJT"},
        {eParasolidDirect, &applyFresh<GriveltImporter>, L"/m/a.grvpart", record<imp::OptionsGrivelt>(),
         "Grivelt Direct importer started", "QOBOstImportOptionsGriveltDirect"},
        {eParasolidKernel, &applyFresh<GriveltImporter>, L"/m/a.grvpart", record<imp::OptionsGrivelt>(),
         "Grivelt Parasolid Kernel importer started", "QOBOstImportOptionsGrivelt"},
        {eParasolidDirect, &applyFresh<ParasolidImporter>, L"/m/a.x_t", record<imp::OptionsParasolid>(),
         "Parasolid Direct importer started", "QOBOstImportOptionsParasolid"},
        {eParasolidKernel, &applyFresh<ParasolidImporter>, L"/m/a.x_t", record<imp::OptionsParasolid>(),
         "Parasolid Kernel importer started", "QOBOstImportOptionsParasolid"},
        {eParasolidDirect, &applyFresh<IntersectingFormatsImporter>, L"/nowhere/a.prt", nx,
         "Applying NX Direct options to Ostrel", "QOBOstImportOptionsNXDirect"},
        {eParasolidKernel, &applyFresh<IntersectingFormatsImporter>, L"/nowhere/a.prt", nx,
         "Applying NX Parasolid Kernel options to Ostrel", "QOBOstImportOptionsNX"},
        {eParasolidDirect, &applyFresh<IntersectingFormatsImporter>, L"/m/a.par", solidEdge,
         "Applying Solid Edge Direct options to Ostrel", "QOBOstImportOptionsSolidEdgeDirect"},
        {eParasolidKernel, &applyFresh<IntersectingFormatsImporter>, L"/m/a.par", solidEdge,
         "Applying Solid Edge Parasolid Kernel options to Ostrel", "QOBOstImportOptionsSolidEdge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Has to be set before the importer runs. It returns to Direct at the end of each round,
        // which other tests here depend on, such as the rows expecting
        // QOBOstImportOptionsJTDirect.
        ParasolidModeScope scope(c.mode);
        EngineJournal journal;
        mz_voy::testing::LogCapture log;
        c.apply(importOptions(c.path, {c.record}));
        EXPECT_EQ(log.count(4, c.line), 1u) << log.text();
        // Compares the whole list, so a write of the other class beside the right one fails too.
        EXPECT_EQ(journal.classesWritten(), std::vector<std::string>{c.engineClass});
    }
}

}  // namespace
}  // namespace zqk::quarn
