// The older-API format importers in process: what INFO and the lookup see of them, and what
// applyFormatOptions makes of the command's path and record: the engine's text options in
// list order with their kinds and values, the import mode, and the log lines.
#include "import_connect/grivelt_importer.h"
#include "import_connect/iges_importer.h"
#include "import_connect/inventor_importer.h"
#include "import_connect/jt_importer.h"
#include "import_connect/step_importer.h"
#include "import_connect/velkor_v4_importer.h"
#include "import_connect/velkor_v5_importer.h"
#include "import_connect/xqrm_importer.h"
#include "mz_voy/testing/log_capture.h"
#include "option_entries_view.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/options/import_records.h"
#include "zqk_api/parasolid_format_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>

namespace zqk::ostrel::connect {
namespace {

using testing::Apply;
using testing::applyFresh;
using testing::Choice;
using testing::importOptions;
using testing::mode;
using testing::record;
using Lines = std::vector<std::string>;

using Hidden = ETranslateHiddenEntitiesModeType;
using Suppressed = ETranslateSuppressedEntitiesModeType;
using PathPreference = EAssemblyPathPrefType;

// ---- identity ------------------------------------------------------------------------------

std::vector<std::wstring> formatNames(const FormatList& formats) {
    // Formats are compared by name, in list order, because comparing the pointers would ask for
    // the same objects rather than the same formats.
    std::vector<std::wstring> names;
    for (const FormatPtr& format : formats) names.push_back(format->name());
    return names;
}

// Checks what each importer says about itself before it gets a command, and that create gives a
// separate importer of the same class.
TEST(ConnectFormatImporters, NameFormatsListingAndFreshInstances) {
    struct Case {
        std::function<std::shared_ptr<IImporter>()> make;
        const wchar_t* name;
        FormatList formats;
        // Whether INFO shows the importer. In this table IGES and STEP are available but not
        // listed.
        bool listed;
    };
    const Case cases[] = {
        {[] { return std::make_shared<VelkorV4Importer>(); }, L"VELKOR V4 importer (Connect)",
         ImporterFormats::velkorV4(), true},
        {[] { return std::make_shared<VelkorV5Importer>(); }, L"VELKOR V5 importer (Connect)",
         ImporterFormats::velkorV5(), true},
        {[] { return std::make_shared<IgesImporter>(); }, L"IGES importer (Connect)", ImporterFormats::iges(), false},
        {[] { return std::make_shared<InventorImporter>(); }, L"Inventor importer (Connect)",
         ImporterFormats::inventor(), true},
        {[] { return std::make_shared<JTImporter>(); }, L"JT importer (Connect)", ImporterFormats::jt(), true},
        {[] { return std::make_shared<GriveltImporter>(); }, L"Grivelt importer (Connect)", ImporterFormats::grivelt(),
         true},
        {[] { return std::make_shared<StepImporter>(); }, L"STEP importer (Connect)", ImporterFormats::step(), false},
    };
    for (const Case& c : cases) {
        const auto importer = c.make();
        SCOPED_TRACE(mp::wideToAnsi(c.name));
        EXPECT_EQ(importer->name(), c.name);
        EXPECT_EQ(formatNames(importer->formats()), formatNames(c.formats));
        // Two empty lists would pass the comparison above, so emptiness is ruled out separately.
        EXPECT_FALSE(importer->formats().empty());
        EXPECT_TRUE(importer->isAvailable());
        EXPECT_EQ(importer->isListedInInfo(), c.listed);
        const auto fresh = importer->create();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh.get(), importer.get());
        // typeid on the dereferenced pointers gives the dynamic type, so a create inherited from
        // another importer and returning that class would fail.
        EXPECT_EQ(typeid(*fresh), typeid(*importer));
    }
}

// ---- entries and modes ---------------------------------------------------------------------

struct OptionsCase {
    const char* name;
    // Applies the options to an importer and returns the resulting entries and mode as a Choice.
    Apply apply;
    std::wstring path;
    std::vector<FormatOptionsPtr> records;
    // The expected entries in order, each as "name kind value", for example "Flatten flag true".
    Lines entries;
    // The expected import mode as a number. In these tables it is 0 for part files, 2 for
    // assemblies and for IGES, STEP and JT, and 1 for XQRM.
    std::int32_t mode;
};

// Runs each row and compares the whole list, so an extra, missing or moved entry fails. The checks
// are EXPECTs, so one bad row does not hide the ones after it.
void expectChoices(const std::vector<OptionsCase>& cases) {
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Choice choice = c.apply(importOptions(c.path, c.records));
        EXPECT_EQ(choice.entries, c.entries);
        EXPECT_EQ(choice.mode, c.mode);
    }
}

// Shows which entries come from the record and which from the path: the file's ending picks the
// representation, the flatten flag and the mode, while the record sets the rest.
TEST(ConnectFormatImporters, VelkorEntriesFollowTheRecordAndThePath) {
    // Hidden mode 1 gives the flag true. The next record uses 2, which gives false.
    const auto v4Hidden = record<imp::OptionsVelkorV4>([](auto& r) { r.setHiddenEntitiesMode(mode<Hidden>(1)); });
    const auto v4Shown = record<imp::OptionsVelkorV4>([](auto& r) { r.setHiddenEntitiesMode(mode<Hidden>(2)); });
    // Each value here ends up in v5Tail: hidden 1 becomes true, suppressed 2 becomes false, edge
    // mode 4 becomes int 1 and path preference 1 becomes int 0.
    const auto v5 = record<imp::OptionsVelkorV5>([](auto& r) {
        r.setHiddenEntitiesMode(mode<Hidden>(1));
        r.setSuppressedEntitiesMode(mode<Suppressed>(2));
        r.setEdgeAttributeMode(mode<EEdgeAttributeModeType>(4));
        r.setAssemblyPathPreference(mode<PathPreference>(1));
    });
    // Sets neither the edge mode nor the path preference, so the expected list for this record has
    // no entry for them.
    const auto v5Visualization = record<imp::OptionsVelkorV5>([](auto& r) {
        r.setImportVisualization(true);
        r.setSuppressedEntitiesMode(mode<Suppressed>(1));
    });
    const Lines v5Tail = {"TranslateSuppressedEntities flag false", "TranslateHiddenEntities flag true",
                          "ImportEdgeAttributes int 1", "AssemblyPathPref int 0", "FileVersionSupportMode int 2"};
    // Builds the eight entries expected for the `v5` record: three that open the list, then the
    // five of v5Tail. Only the representation and the flatten flag differ between the paths.
    auto v5Entries = [&](const char* representation, bool flatten) {
        Lines lines = {std::string("Representation text ") + representation,
                       std::string("Flatten flag ") + (flatten ? "true" : "false"),
                       "TranslateLayersAndFilters flag true"};
        lines.insert(lines.end(), v5Tail.begin(), v5Tail.end());
        return lines;
    };
    // The ending is matched without regard to case, as A.QVR shows. Only the product path turns
    // flattening off and gives mode 2; wanting visualization replaces BRep there but keeps
    // Assembly and PMI.
    expectChoices({
        {"V4 hidden kept",
         applyFresh<VelkorV4Importer>,
         L"/m/a.vlk4",
         {v4Hidden},
         {"Representation text BRep", "TranslateHiddenEntities flag true"},
         0},
        {"V4 hidden mode other than 1",
         applyFresh<VelkorV4Importer>,
         L"/m/a.vlk4",
         {v4Shown},
         {"Representation text BRep", "TranslateHiddenEntities flag false"},
         0},
        {"V5 part", applyFresh<VelkorV5Importer>, L"/m/a.vlkpart", {v5}, v5Entries("BRep+PMI", true), 0},
        // Saved visualization needs no wish: a qvr file is visualization, yet stays mode 0.
        {"V5 qvr, visualization off",
         applyFresh<VelkorV5Importer>,
         L"/m/a.qvr",
         {v5},
         v5Entries("Visualization+PMI", true),
         0},
        {"V5 upper-case qvr", applyFresh<VelkorV5Importer>, L"/m/A.QVR", {v5}, v5Entries("Visualization+PMI", true), 0},
        {"V5 product",
         applyFresh<VelkorV5Importer>,
         L"/m/a.vlkproduct",
         {v5},
         v5Entries("BRep+Assembly+PMI", false),
         2},
        // No dot is needed before the letters.
        {"V5 product without a dot",
         applyFresh<VelkorV5Importer>,
         L"/m/avlkproduct",
         {v5},
         v5Entries("BRep+Assembly+PMI", false),
         2},
        {"V5 product, visualization wanted",
         applyFresh<VelkorV5Importer>,
         L"/m/a.vlkproduct",
         {v5Visualization},
         {"Representation text Visualization+Assembly+PMI", "Flatten flag false", "TranslateLayersAndFilters flag true",
          "TranslateSuppressedEntities flag true", "TranslateHiddenEntities flag false",
          "FileVersionSupportMode int 2"},
         2},
    });
}

// The mapping is a table and not a shift: 1, 2, 3, 4 become 0, 3, 2, 1. The values just outside, 0
// and 5, add no entry.
TEST(ConnectFormatImporters, VelkorV5EdgeAttributeModesMapOrAddNothing) {
    const struct {
        int mode;
        const char* entry;  // null: none
    } cases[] = {{0, nullptr},
                 {1, "ImportEdgeAttributes int 0"},
                 {2, "ImportEdgeAttributes int 3"},
                 {3, "ImportEdgeAttributes int 2"},
                 {4, "ImportEdgeAttributes int 1"},
                 {5, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const int edgeMode = c.mode;
        // A new record for each case with just the edge mode set, so nothing carries over from the
        // case before.
        auto v5 = std::make_shared<imp::OptionsVelkorV5>();
        v5->setEdgeAttributeMode(mode<EEdgeAttributeModeType>(edgeMode));
        const Lines entries = applyFresh<VelkorV5Importer>(importOptions(L"/m/a.vlkpart", {v5})).entries;
        // Looks for the name alone, so an entry with a wrong kind or value is still found and then
        // fails the comparison with its text.
        const auto found = std::find_if(entries.begin(), entries.end(), [](const std::string& line) {
            return line.rfind("ImportEdgeAttributes", 0) == 0;
        });
        if (c.entry) {
            ASSERT_NE(found, entries.end());
            EXPECT_EQ(*found, c.entry);
            // Between the hidden flag and the version mode.
            EXPECT_EQ(found - entries.begin(), 5);
        } else {
            EXPECT_EQ(found, entries.end());
        }
    }
}

// Every importer that maps the preference maps it alike: 1 to 3 become 0 to 2, others add
// nothing, and the entry keeps its place.
TEST(ConnectFormatImporters, AssemblyPathPreferencesMapOrAddNothing) {
    const struct {
        const char* importer;
        Apply apply;
        std::wstring path;
        // Makes the importer's own kind of record with only the given preference set. The record
        // types differ, so the shared loop needs this function.
        std::function<FormatOptionsPtr(PathPreference)> record;
        // Counted from 0. For VELKOR V5 it is 5, because the unset edge mode adds nothing before
        // it; for Inventor and Grivelt six entries come first, so it is 6.
        std::size_t place;  // of the entry, when added
    } importers[] = {
        {"VELKOR V5", applyFresh<VelkorV5Importer>, L"/m/a.vlkpart",
         [](PathPreference p) {
             return record<imp::OptionsVelkorV5>([p](auto& r) { r.setAssemblyPathPreference(p); });
         },
         5},
        {"Inventor", applyFresh<InventorImporter>, L"/m/a.ipt",
         [](PathPreference p) {
             return record<imp::OptionsInventor>([p](auto& r) { r.setAssemblyPathPreference(p); });
         },
         6},
        {"Grivelt", applyFresh<GriveltImporter>, L"/m/a.grvpart",
         [](PathPreference p) { return record<imp::OptionsGrivelt>([p](auto& r) { r.setAssemblyPathPreference(p); }); },
         6},
    };
    // The three mapped values with one unmapped value on each side, 0 and 4, so an off-by-one in
    // the range would show.
    const struct {
        int preference;
        const char* entry;
    } preferences[] = {{0, nullptr},
                       {1, "AssemblyPathPref int 0"},
                       {2, "AssemblyPathPref int 1"},
                       {3, "AssemblyPathPref int 2"},
                       {4, nullptr}};
    for (const auto& importer : importers) {
        // Each of the three importers is tried with each of the five preferences, and the trace
        // names the pair.
        for (const auto& p : preferences) {
            SCOPED_TRACE(std::string(importer.importer) + " preference " + std::to_string(p.preference));
            const Lines entries = importer
                                      .apply(importOptions(importer.path,
                                                           {importer.record(mode<PathPreference>(p.preference))}))
                                      .entries;
            const auto found = std::find_if(entries.begin(), entries.end(), [](const std::string& line) {
                return line.rfind("AssemblyPathPref", 0) == 0;
            });
            if (p.entry) {
                ASSERT_NE(found, entries.end());
                EXPECT_EQ(*found, p.entry);
                // The distance between iterators is signed and the place is not, hence the cast.
                // The entry was found, so the distance is not negative.
                EXPECT_EQ(static_cast<std::size_t>(found - entries.begin()), importer.place);
            } else {
                EXPECT_EQ(found, entries.end());
            }
        }
    }
}

TEST(ConnectFormatImporters, IgesAndStepEntries) {
    // The hidden mode is fixed at 1 and only the copious mode varies, so the difference between
    // the IGES rows comes from that mode alone.
    auto iges = [](int copious) {
        return record<imp::OptionsIGES>([copious](auto& r) {
            r.setHiddenEntitiesMode(mode<Hidden>(1));
            r.setCopiousDataMode(mode<ECopiousDataModeType>(copious));
        });
    };
    // The three entries common to the IGES rows. A copious mode that maps adds one more after
    // them.
    const Lines igesHead = {"Representation text BRep+Assembly", "Flatten flag false",
                            "TranslateHiddenEntities flag true"};
    // Takes the lines by value, so igesHead and stepTail stay unchanged for the rows that follow.
    auto withTail = [](Lines lines, const Lines& tail) {
        lines.insert(lines.end(), tail.begin(), tail.end());
        return lines;
    };
    // Visualization and the PMI mode are set together because both shape the same representation
    // text.
    auto step = [](bool visualization, int pmi) {
        return record<imp::OptionsSTEP>([visualization, pmi](auto& r) {
            r.setImportVisualization(visualization);
            r.setVisuPMIProcessingMode(mode<EVisuPMIProcessingMode>(pmi));
        });
    };
    const Lines stepTail = {"Flatten flag false", "TranslateLayersAndFilters flag true"};
    // Copious 2 and 3 each add their own flag, while 0, 1 and 4 add none. For STEP, PMI mode 1
    // appends "+PMI" with or without visualization, and 0 and 2 leave it out. A plain .igs or .stp
    // path is already enough for mode 2.
    expectChoices({
        {"IGES copious 2",
         applyFresh<IgesImporter>,
         L"/m/a.igs",
         {iges(2)},
         withTail(igesHead, {"CopiousToManyCurves flag true"}),
         2},
        {"IGES copious 3",
         applyFresh<IgesImporter>,
         L"/m/a.igs",
         {iges(3)},
         withTail(igesHead, {"CopiousToStraightCurves flag true"}),
         2},
        {"IGES copious 0", applyFresh<IgesImporter>, L"/m/a.igs", {iges(0)}, igesHead, 2},
        {"IGES copious 1", applyFresh<IgesImporter>, L"/m/a.igs", {iges(1)}, igesHead, 2},
        {"IGES copious 4", applyFresh<IgesImporter>, L"/m/a.igs", {iges(4)}, igesHead, 2},
        {"STEP visualization, PMI 1",
         applyFresh<StepImporter>,
         L"/m/a.stp",
         {step(true, 1)},
         withTail({"Representation text Assembly+Visualization+PMI"}, stepTail),
         2},
        {"STEP visualization, PMI 2",
         applyFresh<StepImporter>,
         L"/m/a.stp",
         {step(true, 2)},
         withTail({"Representation text Assembly+Visualization"}, stepTail),
         2},
        {"STEP neither",
         applyFresh<StepImporter>,
         L"/m/a.stp",
         {step(false, 0)},
         withTail({"Representation text Assembly"}, stepTail),
         2},
        {"STEP PMI without visualization",
         applyFresh<StepImporter>,
         L"/m/a.stp",
         {step(false, 1)},
         withTail({"Representation text Assembly+PMI"}, stepTail),
         2},
    });
}

// The engine gets one search text joined with ";". The record's paths come first and the folder of
// the imported file is added at the end, for parts as well as assemblies.
TEST(ConnectFormatImporters, InventorAndGriveltSearchTheRecordsPathsFirstAndTheFilesFolderLast) {
    // Active state mode 2 gives TranslateAllStates true; the assembly record below uses 1, which
    // gives false.
    const auto inventorPart = record<imp::OptionsInventor>([](auto& r) {
        r.setHiddenEntitiesMode(mode<Hidden>(1));
        r.setSuppressedEntitiesMode(mode<Suppressed>(1));
        r.setActiveStateProcessingMode(mode<EActiveStateProcessingModeType>(2));
    });
    // "/lib/a;/lib/b" and the file /m/sub/A.IAM give "/lib/a;/lib/b;/m/sub". The hidden and
    // suppressed modes are left unset and come out as false flags, not as missing entries.
    const auto inventorAssembly = record<imp::OptionsInventor>([](auto& r) {
        r.setActiveStateProcessingMode(mode<EActiveStateProcessingModeType>(1));
        r.setAssemblySearchPaths(L"/lib/a;/lib/b");
        r.setAssemblyPathPreference(mode<PathPreference>(3));
    });
    // No search paths, preference or configuration: the search text is then the folder /m alone
    // and the last two entries are absent.
    const auto griveltPart = record<imp::OptionsGrivelt>([](auto& r) { r.setHiddenEntitiesMode(mode<Hidden>(1)); });
    // Sets each option that the Grivelt part record leaves out. The accented configuration name
    // checks that wide text keeps letters outside ASCII.
    const auto griveltAssembly = record<imp::OptionsGrivelt>([](auto& r) {
        r.setImportVisualization(true);
        r.setSuppressedEntitiesMode(mode<Suppressed>(1));
        r.setAssemblySearchPaths(L"/lib");
        r.setAssemblyPathPreference(mode<PathPreference>(2));
        r.setImportConfiguration(L"Léger");
    });
    // A.IAM shows that the assembly ending is matched in upper case too. For both formats a part
    // flattens with mode 0 and an assembly does not, with mode 2. Grivelt puts the version mode
    // between the search path and the preference.
    expectChoices({
        // An empty search text gives the folder alone, with no ";" before it.
        {"Inventor part, no search paths",
         applyFresh<InventorImporter>,
         L"/m/sub/a.ipt",
         {inventorPart},
         {"Representation text BRep+PMI", "Flatten flag true", "TranslateHiddenEntities flag true",
          "TranslateSuppressedEntities flag true", "TranslateAllStates flag true", "AssemblySearchPath wide /m/sub"},
         0},
        {"Inventor assembly",
         applyFresh<InventorImporter>,
         L"/m/sub/A.IAM",
         {inventorAssembly},
         {"Representation text BRep+Assembly+PMI", "Flatten flag false", "TranslateHiddenEntities flag false",
          "TranslateSuppressedEntities flag false", "TranslateAllStates flag false",
          "AssemblySearchPath wide /lib/a;/lib/b;/m/sub", "AssemblyPathPref int 2"},
         2},
        // An empty configuration adds no name.
        {"Grivelt part",
         applyFresh<GriveltImporter>,
         L"/m/a.grvpart",
         {griveltPart},
         {"Representation text BRep+PMI", "Flatten flag true", "TranslateHiddenEntities flag true",
          "TranslateSuppressedEntities flag false", "AssemblySearchPath wide /m", "FileVersionSupportMode int 2"},
         0},
        {"Grivelt assembly",
         applyFresh<GriveltImporter>,
         L"/m/a.grvasm",
         {griveltAssembly},
         {"Representation text Visualization+Assembly+PMI", "Flatten flag false", "TranslateHiddenEntities flag false",
          "TranslateSuppressedEntities flag true", "AssemblySearchPath wide /lib;/m", "FileVersionSupportMode int 2",
          "AssemblyPathPref int 1", "ConfigName wide Léger"},
         2},
    });
}

// Both formats build their representation from the same two wishes, BRep before Visualization,
// with "+Assembly" always at the end. They differ in the mode: 2 for JT, 1 for XQRM.
TEST(ConnectFormatImporters, JTAndXqrmJoinGeometryAndVisualizationBeforeTheAssembly) {
    // The return type is spelled out so that the lambda gives the general options pointer that the
    // case rows hold.
    auto jt = [](bool geometry, bool visualization) -> FormatOptionsPtr {
        return record<imp::OptionsJT>([=](auto& r) {
            r.setImportGeometry(geometry);
            r.setImportVisualization(visualization);
        });
    };
    auto xqrm = [](bool geometry, bool visualization) -> FormatOptionsPtr {
        return record<imp::OptionsXQRM>([=](auto& r) {
            r.setImportGeometry(geometry);
            r.setImportVisualization(visualization);
        });
    };
    // Shared by the rows: neither format flattens, whatever the two wishes are.
    const char* flatten = "Flatten flag false";
    // With both wishes off the part before the assembly is empty, so the text begins with the plus
    // sign: "+Assembly".
    expectChoices({
        {"JT neither",
         applyFresh<JTImporter>,
         L"/m/a.jt",
         {jt(false, false)},
         {"Representation text +Assembly", flatten},
         2},
        {"JT both",
         applyFresh<JTImporter>,
         L"/m/a.jt",
         {jt(true, true)},
         {"Representation text BRep+Visualization+Assembly", flatten},
         2},
        {"JT visualization",
         applyFresh<JTImporter>,
         L"/m/a.jt",
         {jt(false, true)},
         {"Representation text Visualization+Assembly", flatten},
         2},
        {"JT geometry",
         applyFresh<JTImporter>,
         L"/m/a.jt",
         {jt(true, false)},
         {"Representation text BRep+Assembly", flatten},
         2},
        {"XQRM both",
         applyFresh<XqrmImporter>,
         L"/m/a.xqrm",
         {xqrm(true, true)},
         {"Representation text BRep+Visualization+Assembly", flatten},
         1},
        {"XQRM neither",
         applyFresh<XqrmImporter>,
         L"/m/a.xqrm",
         {xqrm(false, false)},
         {"Representation text +Assembly", flatten},
         1},
    });
}

// ---- a missing record ----------------------------------------------------------------------

// Without its record an importer adds nothing and keeps mode 0, even where the record would
// have asked for the E-BOM (IGES, STEP, a product or an assembly path); another format's
// record does not count.
TEST(ConnectFormatImporters, WithoutItsRecordAnImporterLogsItAndAddsNothingInModeZero) {
    // With this record the list is not empty, so the importer has to look for its own type and
    // cannot simply take the first record.
    const FormatOptionsPtr foreign = std::make_shared<imp::OptionsParasolid>();
    // The start line and the missing record line are given in full for each importer, because the
    // wording is not uniform: JT and Grivelt say "Direct", and the first row writes "VelkorV4" as
    // one word.
    const struct {
        Apply apply;
        std::wstring path;
        const char* started;
        const char* absent;
    } cases[] = {
        {applyFresh<VelkorV4Importer>, L"/m/a.vlk4", "VELKOR V4 importer started (Connect)",
         "VelkorV4 format options are absent"},
        {applyFresh<VelkorV5Importer>, L"/m/a.vlkproduct", "VELKOR V5 importer started (Connect)",
         "VELKOR V5 format options are absent"},
        {applyFresh<IgesImporter>, L"/m/a.igs", "IGES importer started (Connect)", "IGES format options are absent"},
        {applyFresh<InventorImporter>, L"/m/a.iam", "Inventor importer started (Connect)",
         "Inventor format options are absent"},
        {applyFresh<JTImporter>, L"/m/a.jt", "JT Direct importer started (Connect)", "JT format options are absent"},
        {applyFresh<GriveltImporter>, L"/m/a.grvasm", "Grivelt Direct importer started (Connect)",
         "Grivelt format options are absent"},
        {applyFresh<StepImporter>, L"/m/a.stp", "STEP importer started (Connect)", "STEP format options are absent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.started);
        // A new capture for each case, made before the importer runs, so the counts below cover
        // this importer alone.
        mz_voy::testing::LogCapture log;
        const Choice choice = c.apply(importOptions(c.path, {foreign}));
        EXPECT_TRUE(choice.entries.empty()) << ::testing::PrintToString(choice.entries);
        // The .vlkproduct path gives mode 2 when its record is there, so the 0 here shows that the
        // path is not looked at alone.
        EXPECT_EQ(choice.mode, 0);
        // The start line is logged at level 4 even though the record is missing; the absence
        // follows as one line at level 2.
        EXPECT_EQ(log.count(4, c.started), 1u) << log.text();
        EXPECT_EQ(log.count(2, c.absent), 1u) << log.text();
        // No representation is chosen without a record, so none may be logged.
        EXPECT_EQ(log.count("Representation = "), 0u);
    }
}

// ---- log lines -----------------------------------------------------------------------------

TEST(ConnectFormatImporters, TheRepresentationIsLoggedAtLevelFiveAfterTheStartLine) {
    // Must exist before the importer is applied, since the lines are written during that call.
    mz_voy::testing::LogCapture log;
    // A record with nothing set is enough: the representation of IGES does not depend on its
    // options in these tests.
    const auto iges = std::make_shared<imp::OptionsIGES>();
    applyFresh<IgesImporter>(importOptions(L"/m/a.igs", {iges}));
    std::vector<std::pair<int, std::string>> seen;
    for (const auto& line : log.lines()) {
        // Keeps only the lines this test is about, so other log output made during the call does
        // not upset the exact match below.
        if (line.text.find("IGES") != std::string::npos || line.text.find("Representation") != std::string::npos)
            seen.emplace_back(line.level, line.text);
    }
    // ElementsAre wants exactly these two lines in this order, so a repeated start line or a
    // representation logged first would fail.
    EXPECT_THAT(seen,
                ::testing::ElementsAre(::testing::Pair(4, ::testing::HasSubstr("IGES importer started (Connect)")),
                                       ::testing::Pair(5, ::testing::HasSubstr("Representation = BRep+Assembly"))));
}

// Sets the process-wide Parasolid mode for one scope. The end of the scope puts it back to direct,
// not to what it was before, so nesting two of these would not restore the outer mode.
class ParasolidMode {
public:
    // Takes an int so that a test can loop over plain numbers; the value is cast without a range
    // check.
    explicit ParasolidMode(int mode) { ParasolidFormatSupport::setParasolidMode(static_cast<EParasolidMode>(mode)); }
    ~ParasolidMode() { ParasolidFormatSupport::setParasolidMode(eParasolidDirect); }
    // Not copyable, because the end of a copy would reset the mode while the first object still
    // needs it.
    ParasolidMode(const ParasolidMode&) = delete;
    ParasolidMode& operator=(const ParasolidMode&) = delete;
};

// The support mode is asked on every call and names the variant in the start line; it
// changes no entry.
TEST(ConnectFormatImporters, TheParasolidModeChangesOnlyTheStartLine) {
    // Each record sets one option, so that the entries compared below are more than defaults.
    const auto jt = record<imp::OptionsJT>([](auto& r) { r.setImportGeometry(true); });
    const auto grivelt = record<imp::OptionsGrivelt>([](auto& r) { r.setImportConfiguration(L"Light"); });
    const struct {
        Apply apply;
        std::wstring path;
        FormatOptionsPtr record;
        const char* format;
    } importers[] = {
        {applyFresh<JTImporter>, L"/m/a.jt", jt, "JT"},
        {applyFresh<GriveltImporter>, L"/m/a.grvasm", grivelt, "Grivelt"},
    };
    for (const auto& importer : importers) {
        SCOPED_TRACE(importer.format);
        // Kept outside the block so that the result outlives the first log capture and serves as
        // the reference for both kernel modes.
        Choice direct;
        {
            mz_voy::testing::LogCapture log;
            // Runs before a mode is set here, so it relies on the support being in direct mode,
            // which the guard also restores after each use.
            direct = importer.apply(importOptions(importer.path, {importer.record}));
            EXPECT_EQ(log.count(4, std::string(importer.format) + " Direct importer started (Connect)"), 1u);
        }
        // Both values lead to the same "Parasolid Kernel" wording in the start line.
        for (const int kernelMode : {1, 2}) {
            SCOPED_TRACE(kernelMode);
            // Made before the importer runs, as the mode is read during the call, and undone at
            // the end of each pass, so the next importer starts in direct mode again.
            ParasolidMode support(kernelMode);
            mz_voy::testing::LogCapture log;
            const Choice kernel = importer.apply(importOptions(importer.path, {importer.record}));
            // Compared with the direct run instead of a written list, so this test holds even when
            // the entries of a format change.
            EXPECT_EQ(kernel.entries, direct.entries);
            EXPECT_EQ(kernel.mode, direct.mode);
            EXPECT_EQ(log.count(4, std::string(importer.format) + " Parasolid Kernel importer started (Connect)"), 1u)
                << log.text();
            // The kernel wording must replace the direct one, not be logged beside it.
            EXPECT_EQ(log.count("Direct importer"), 0u);
        }
    }
}

}  // namespace
}  // namespace zqk::ostrel::connect
