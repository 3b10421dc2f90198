// The older-API format importers (interface 1) in the real worker: the text options each
// path and record give, in order with their kinds and values, as the engine journals the
// main conversion; the import mode each asks for; and the log lines of each importer and of
// the shared Creo, NX and Solid Edge dispatch.
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "import_e2e_support.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/options/import_records.h"

namespace {

using namespace importe2e;
using Lines = std::vector<std::string>;

// A real worker on interface 1, with the Parasolid support mode of the installation when
// one is given.
ImportWorker connectWorker(const std::filesystem::path& folder, std::optional<int> parasolidMode) {
    // Without a mode the variable is still listed for the worker, but with an empty optional for
    // its value.
    std::optional<std::string> setting;
    if (parasolidMode) setting = std::to_string(*parasolidMode);
    return ImportWorker(folder, 1, {{"ZQK_PARASOLID_MODE", setting}});
}

// Hands over the records one after another on the same options object, then imports without
// threads. Records that don't belong to the file's format may be among them; several cases depend
// on that.
parent::ImportOutcome importWith(ImportWorker& worker, const std::filesystem::path& file,
                                 const std::vector<zqk::FormatOptionsPtr>& records) {
    auto options = ImportWorker::optionsFor(file);
    for (const auto& record : records) options->setFormatOptions(record);
    return worker.import(options, false);
}

// Short form for reading a text member of a journal line.
std::string member(const rapidjson::Value& object, const char* name) { return Journal::text(object, name); }

// The main conversion: the first one the engine journals of the input file.
const rapidjson::Value* mainConversion(const Journal& journal, const std::filesystem::path& file) {
    // Conversions whose source is not a file, or is another file, are passed over. Paths are
    // compared as text, so the file must be given here exactly as it was given to the worker. The
    // pointer leads into the journal, which has to outlive it; null means that no conversion was
    // journaled.
    for (const auto* line : journal.lines("convert")) {
        const auto& source = (*line)["source"];
        if (member(source, "kind") == "file" && member(source, "path") == file.string()) return line;
    }
    return nullptr;
}

// Its options as "name kind value" lines, in list order (wide text as UTF-8).
Lines optionLines(const rapidjson::Value& conversion) {
    Lines lines;
    // The list order is kept and nothing is merged, so an option set twice gives two lines. A flag
    // named Flatten with the value true becomes "Flatten flag true".
    for (const auto& option : conversion["options"].GetArray()) {
        const std::string kind = member(option, "kind");
        const auto& value = option["value"];
        // A kind outside the four handled here is shown by its name without a value, which matches
        // no expected line and so fails the comparison readably.
        std::string text;
        if (kind == "text") text = "text " + std::string(value.GetString());
        else if (kind == "wideText") text = "wide " + std::string(value.GetString());
        else if (kind == "flag") text = std::string("flag ") + (value.GetBool() ? "true" : "false");
        else if (kind == "int") text = "int " + std::to_string(value.GetInt());
        else text = kind;
        lines.push_back(member(option, "name") + " " + text);
    }
    return lines;
}

// Works on its own copy, so the case tables keep their marks. Each round searches from the start
// again, which ends only because the folder's path does not itself contain the mark. The 8 is the
// length of "{folder}".
Lines withFolder(Lines lines, const std::string& folder) {
    for (std::string& line : lines) {
        for (std::size_t at = line.find("{folder}"); at != std::string::npos; at = line.find("{folder}"))
            line.replace(at, 8, folder);
    }
    return lines;
}

// The modes the case tables expect. They choose the checks and are not sent to the worker, which
// finds the mode from the file and its records.
constexpr std::int32_t kEntitiesMode = 0;
constexpr std::int32_t kEbomMode = 2;

// The E-BOM import converts the input into the engine's "ebom.xml", once an importer took
// the file.
void expectEbomMode(const parent::ImportOutcome& outcome, const rapidjson::Value* conversion, const std::string& log) {
    // Only the arrival of a result is required here, not its code; the target's name is what shows
    // the mode. The assertions leave just this helper, so the calling test goes on to its log
    // checks.
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(countOf(log, "Cannot find importer for file"), 0u);
    // Asserted before the target is read, because mainConversion gives null when nothing was
    // journaled.
    ASSERT_NE(conversion, nullptr);
    const std::string target = member((*conversion)["target"], "path");
    EXPECT_TRUE(target.ends_with("ebom.xml")) << target;
}

// Mode 0: the engine converted into a kernel document, and the one part block went out.
void expectEntitiesMode(const parent::ImportOutcome& outcome, const rapidjson::Value* conversion) {
    // Stricter than the E-BOM check: the import must succeed and send exactly one structure with
    // one block, followed through all five stages.
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
    ASSERT_NE(conversion, nullptr);
    EXPECT_EQ(member((*conversion)["target"], "kind"), "tesk");
    const auto structures = positions(outcome, L"ExcProductStructure");
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_EQ(outcome.arrivals[structures.front()].blocks, 1u);
    // Compares the whole list, so a stage that is missing, repeated or out of order fails.
    EXPECT_EQ(stageEnds(outcome), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

// Builds a record of the given type, lets fill set it up, and returns it as the common pointer
// type so that different records fit into one list.
template <class Record, class Fill>
zqk::FormatOptionsPtr record(Fill fill) {
    auto made = std::make_shared<Record>();
    fill(*made);
    return made;
}
// Without a fill the record keeps its defaults, which is what the cases with neither wish nor
// setting rely on.
template <class Record>
zqk::FormatOptionsPtr record() {
    return std::make_shared<Record>();
}
// Lets the tables give enum values as plain numbers, including ones for which the importer is
// expected to add no entry at all. Nothing checks the range.
template <class Enum>
Enum mode(int value) {
    return static_cast<Enum>(value);
}

// One import and everything it must leave behind: the options the engine received, the mode, and
// the log lines that must and must not appear.
struct OptionsCase {
    const char* name;
    std::optional<LineKind> kind;  // none: no file there
    const char* fileName;
    // Counted from zero: 28 puts the marker on bytes 29 to 32.
    std::size_t markerAt;
    std::vector<zqk::FormatOptionsPtr> records;
    Lines entries;  // "{folder}" stands for the file's folder
    std::int32_t mode;
    Lines logged;     // each once
    Lines notLogged;  // none of them
    std::optional<int> parasolidMode = std::nullopt;
};

// GoogleTest finds this by its name and argument type and prints the case's name in messages
// instead of the bytes of the struct.
void PrintTo(const OptionsCase& c, std::ostream* out) { *out << c.name; }

using Hidden = zqk::ETranslateHiddenEntitiesModeType;
using Suppressed = zqk::ETranslateSuppressedEntitiesModeType;

// The edge mode and the path preference reach the engine one lower than set here: v5(1, 2) gives
// ImportEdgeAttributes 0 and AssemblyPathPref 1, and v5(3, 3) gives 2 and 2. The values 0, edge
// mode 5 and preference 4 give no entry.
zqk::FormatOptionsPtr v5(int edgeMode, int preference, bool visualization = false) {
    return record<zqk::imp::OptionsVelkorV5>([=](auto& r) {
        r.setImportVisualization(visualization);
        r.setHiddenEntitiesMode(mode<Hidden>(1));
        r.setEdgeAttributeMode(mode<zqk::EEdgeAttributeModeType>(edgeMode));
        r.setAssemblyPathPreference(mode<zqk::EAssemblyPathPrefType>(preference));
    });
}
// The middle part holds the entries that depend on the record. They belong between the
// hidden-entities flag and the file version, and the comparison depends on that place.
Lines v5Entries(const char* representation, bool flatten, Lines middle) {
    Lines lines = {std::string("Representation text ") + representation,
                   std::string("Flatten flag ") + (flatten ? "true" : "false"), "TranslateLayersAndFilters flag true",
                   "TranslateSuppressedEntities flag false", "TranslateHiddenEntities flag true"};
    lines.insert(lines.end(), middle.begin(), middle.end());
    lines.push_back("FileVersionSupportMode int 2");
    return lines;
}
// The copious mode decides about one extra entry: 2 asks for many curves, 3 for straight curves,
// and 1 adds nothing.
zqk::FormatOptionsPtr iges(int copious) {
    return record<zqk::imp::OptionsIGES>(
        [=](auto& r) { r.setCopiousDataMode(mode<zqk::ECopiousDataModeType>(copious)); });
}
// With the record present, IGES is always expected as an unflattened assembly; the copious entry,
// if there is one, comes last.
Lines igesEntries(Lines copious) {
    Lines lines = {"Representation text BRep+Assembly", "Flatten flag false", "TranslateHiddenEntities flag false"};
    lines.insert(lines.end(), copious.begin(), copious.end());
    return lines;
}
// The two wishes build the front of the representation. With both on it is
// "BRep+Visualization+Assembly"; with both off the front is empty and "+Assembly" remains, leading
// plus sign included.
zqk::FormatOptionsPtr jt(bool geometry, bool visualization) {
    return record<zqk::imp::OptionsJT>([=](auto& r) {
        r.setImportGeometry(geometry);
        r.setImportVisualization(visualization);
    });
}
// Visualization is on in each case, so the PMI mode alone makes the difference: 1 gives
// "Assembly+Visualization+PMI" and 2 gives "Assembly+Visualization".
zqk::FormatOptionsPtr step(int pmi) {
    return record<zqk::imp::OptionsSTEP>([=](auto& r) {
        r.setImportVisualization(true);
        r.setVisuPMIProcessingMode(mode<zqk::EVisuPMIProcessingMode>(pmi));
    });
}
// These entries are the same for both PMI modes and follow the representation.
const Lines kStepTail = {"Flatten flag false", "TranslateLayersAndFilters flag true"};
Lines stepEntries(const char* representation) {
    Lines lines = {std::string("Representation text ") + representation};
    lines.insert(lines.end(), kStepTail.begin(), kStepTail.end());
    return lines;
}
// An empty configuration gives no ConfigName entry, while "Light" adds "ConfigName wide Light" at
// the end of the list.
zqk::FormatOptionsPtr grivelt(const wchar_t* configuration) {
    return record<zqk::imp::OptionsGrivelt>([=](auto& r) {
        r.setHiddenEntitiesMode(mode<Hidden>(1));
        r.setImportConfiguration(configuration);
    });
}
// Expected both with and without the Parasolid support mode; for a part, that mode changes the
// importer's log line and not the options.
const Lines kGriveltPart = {"Representation text BRep+PMI",      "Flatten flag true",
                            "TranslateHiddenEntities flag true", "TranslateSuppressedEntities flag false",
                            "AssemblySearchPath wide {folder}",  "FileVersionSupportMode int 2"};

// The three products' records for the dispatch, telling their entries apart.
zqk::FormatOptionsPtr creo() {
    // The search path set here goes in front of the file's folder, joined by a semicolon:
    // "/creo;{folder}".
    return record<zqk::imp::OptionsCreo>([](auto& r) {
        r.setHiddenEntitiesMode(mode<Hidden>(1));
        r.setAlternateSearchPaths(L"/creo");
    });
}
// Hidden entities and free curves are left alone and are expected as false, next to suppressed
// entities and free points, which are switched on. The preference 3 arrives as 2.
zqk::FormatOptionsPtr nx() {
    return record<zqk::imp::OptionsNX>([](auto& r) {
        r.setImportGeometry(true);
        r.setSuppressedEntitiesMode(mode<Suppressed>(1));
        r.setTranslateFreePointsMode(mode<zqk::ETranslateFreePointsModeType>(1));
        r.setAssemblySearchPaths(L"/nx");
        r.setAssemblyPathPreference(mode<zqk::EAssemblyPathPrefType>(3));
    });
}
// The single free-curves setting is expected to switch on the curves and the points alike. With no
// search path set, the file's folder stands alone in that entry.
zqk::FormatOptionsPtr solidEdge() {
    return record<zqk::imp::OptionsSolidEdge>([](auto& r) {
        r.setTranslateFreeCurvesMode(mode<zqk::ETranslateFreeCurvesModeType>(1));
        r.setAssemblyPathPreference(mode<zqk::EAssemblyPathPrefType>(1));
    });
}
// An assembly and a part differ in the first two entries only: the representation and, with it,
// the flatten flag.
Lines creoEntries(bool assembly) {
    return {assembly ? "Representation text Assembly" : "Representation text BRep+PMI",
            assembly ? "Flatten flag false" : "Flatten flag true",
            "TranslateHiddenEntities flag true",
            "TranslateSuppressedEntities flag false",
            "AssemblySearchPath wide /creo;{folder}",
            "FileVersionSupportMode int 2"};
}
// Unlike the Creo and Solid Edge lists, this one has no Flatten entry. When it follows the Creo
// list, the flag set there is the only one.
const Lines kNxEntries = {
    "Representation text BRep+PMI",   "TranslateHiddenEntities flag false", "TranslateSuppressedEntities flag true",
    "TranslateFreeCurves flag false", "TranslateFreePoints flag true",      "AssemblySearchPath wide /nx;{folder}",
    "AssemblyPathPref int 2"};
// AssemblyPathPref is 0 because the record asks for 1, one lower as with the other formats.
Lines solidEdgeEntries(bool assembly) {
    return {assembly ? "Representation text Assembly" : "Representation text BRep+PMI",
            assembly ? "Flatten flag false" : "Flatten flag true",
            "AssemblySearchPath wide {folder}",
            "AssemblyPathPref int 0",
            "TranslateConstructionGeometries flag false",
            "TranslateFreeCurves flag true",
            "TranslateFreePoints flag true"};
}
// Where two products' options are applied to one file, the second set is added behind the first.
// Names such as Representation then appear twice, and the expected list has to show both in that
// order.
Lines joined(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
// Gives all three records at once, so that the choice between them must come from the file. New
// records are made on each call, and no case shares them with another.
std::vector<zqk::FormatOptionsPtr> allThree() { return {creo(), nx(), solidEdge()}; }

// Logged once for a file that goes to the shared dispatch, before any product's options are
// applied.
const char* const kDispatchStarted = "Common importer for Creo, NX and Solid Edge started (Connect)";

// The first part covers formats with an importer of their own, the second the shared dispatch. A
// format whose record is missing is expected to reach the engine with an empty option list in
// entities mode.
std::vector<OptionsCase> optionsCases() {
    using K = LineKind;
    // In the dispatch, .par and .psm get the Solid Edge options alone. An .asm or .prt gets the
    // Creo options first; if the Creo marker is not found, Solid Edge follows for .asm and NX for
    // .prt. A version number behind the ending, as in part.prt.3, means Creo without a look for
    // the marker of NX. A file that can't be opened is treated like one without the Creo marker,
    // and a missing record just drops its share of the entries.
    return {
        {"VelkorV4",
         K::VelkorV4,
         "part.vlk4",
         0,
         {record<zqk::imp::OptionsVelkorV4>([](auto& r) { r.setHiddenEntitiesMode(mode<Hidden>(1)); })},
         {"Representation text BRep", "TranslateHiddenEntities flag true"},
         kEntitiesMode,
         {"VELKOR V4 importer started (Connect)", "Representation = BRep"},
         {}},
        {"VelkorV5QvrWithVisualizationOff",
         K::VelkorV5Visu,
         "view.qvr",
         0,
         {v5(1, 2)},
         v5Entries("Visualization+PMI", true, {"ImportEdgeAttributes int 0", "AssemblyPathPref int 1"}),
         kEntitiesMode,
         {"VELKOR V5 importer started (Connect)", "Representation = Visualization+PMI"},
         {}},
        {"VelkorV5Product",
         K::VelkorV5Product,
         "car.vlkproduct",
         0,
         {v5(3, 3)},
         v5Entries("BRep+Assembly+PMI", false, {"ImportEdgeAttributes int 2", "AssemblyPathPref int 2"}),
         kEbomMode,
         {"Representation = BRep+Assembly+PMI"},
         {}},
        {"VelkorV5PathPreference0AndEdgeMode0",
         K::VelkorV5Part,
         "p0.vlkpart",
         0,
         {v5(0, 0)},
         v5Entries("BRep+PMI", true, {}),
         kEntitiesMode,
         {},
         {}},
        {"VelkorV5PathPreference4AndEdgeMode5",
         K::VelkorV5Part,
         "p4.vlkpart",
         0,
         {v5(5, 4)},
         v5Entries("BRep+PMI", true, {}),
         kEntitiesMode,
         {},
         {}},
        {"IgesWithoutItsRecord",
         K::Iges,
         "plate.igs",
         0,
         {record<zqk::imp::OptionsSTEP>()},
         {},
         kEntitiesMode,
         {"IGES importer started (Connect)", "IGES format options are absent"},
         {"Representation = "}},
        {"IgesCopious2",
         K::Iges,
         "plate.igs",
         0,
         {iges(2)},
         igesEntries({"CopiousToManyCurves flag true"}),
         kEbomMode,
         {"Representation = BRep+Assembly"},
         {"IGES format options are absent"}},
        {"IgesCopious3",
         K::Iges,
         "plate.igs",
         0,
         {iges(3)},
         igesEntries({"CopiousToStraightCurves flag true"}),
         kEbomMode,
         {},
         {}},
        {"IgesCopious1", K::Iges, "plate.igs", 0, {iges(1)}, igesEntries({}), kEbomMode, {}, {}},
        {"StepWithoutItsRecord",
         K::Step,
         "box.stp",
         0,
         {},
         {},
         kEntitiesMode,
         {"STEP importer started (Connect)", "STEP format options are absent"},
         {"Representation = "}},
        {"StepPmi1",
         K::Step,
         "box.stp",
         0,
         {step(1)},
         stepEntries("Assembly+Visualization+PMI"),
         kEbomMode,
         {"Representation = Assembly+Visualization+PMI"},
         {}},
        {"StepPmi2",
         K::Step,
         "box.stp",
         0,
         {step(2)},
         stepEntries("Assembly+Visualization"),
         kEbomMode,
         {"Representation = Assembly+Visualization"},
         {}},
        {"InventorEmptySearchPath",
         K::Inventor,
         "bolt.ipt",
         0,
         {record<zqk::imp::OptionsInventor>([](auto& r) { r.setHiddenEntitiesMode(mode<Hidden>(1)); })},
         {"Representation text BRep+PMI", "Flatten flag true", "TranslateHiddenEntities flag true",
          "TranslateSuppressedEntities flag false", "TranslateAllStates flag false",
          "AssemblySearchPath wide {folder}"},
         kEntitiesMode,
         {"Inventor importer started (Connect)"},
         {}},
        {"JTNeither",
         K::Jt,
         "car.jt",
         0,
         {jt(false, false)},
         {"Representation text +Assembly", "Flatten flag false"},
         kEbomMode,
         {"JT Direct importer started (Connect)", "Representation = +Assembly"},
         {}},
        {"JTBoth",
         K::Jt,
         "car.jt",
         0,
         {jt(true, true)},
         {"Representation text BRep+Visualization+Assembly", "Flatten flag false"},
         kEbomMode,
         {"Representation = BRep+Visualization+Assembly"},
         {}},
        {"GriveltEmptyConfiguration",
         K::GriveltPart,
         "gear.grvpart",
         0,
         {grivelt(L"")},
         kGriveltPart,
         kEntitiesMode,
         {"Grivelt Direct importer started (Connect)"},
         {}},
        {"GriveltUnderTheParasolidKernel",
         K::GriveltPart,
         "gear.grvpart",
         0,
         {grivelt(L"")},
         kGriveltPart,
         kEntitiesMode,
         {"Grivelt Parasolid Kernel importer started (Connect)"},
         {"Grivelt Direct"},
         1},
        {"GriveltAssemblyUnderTheParasolidKernel",
         K::GriveltAssembly,
         "gears.grvasm",
         0,
         {grivelt(L"Light")},
         {"Representation text BRep+Assembly+PMI", "Flatten flag false", "TranslateHiddenEntities flag true",
          "TranslateSuppressedEntities flag false", "AssemblySearchPath wide {folder}", "FileVersionSupportMode int 2",
          "ConfigName wide Light"},
         kEbomMode,
         {"Grivelt Parasolid Kernel importer started (Connect)"},
         {"Grivelt Direct"},
         1},
        // The dispatch.
        {"CreoVersionedPart",
         K::CreoPart,
         "part.prt.3",
         0,
         allThree(),
         creoEntries(false),
         kEntitiesMode,
         {kDispatchStarted, "Applying Creo options to Ostrel (Connect)"},
         {"first 32 bytes has SPLMSSTR", "Applying NX", "Applying Solid Edge", "Cannot open input file"}},
        {"CreoVersionedAssembly",
         K::CreoAssembly,
         "model.asm.12",
         0,
         allThree(),
         creoEntries(true),
         kEbomMode,
         {kDispatchStarted, "Representation = Assembly"},
         {"Applying NX", "Applying Solid Edge"}},
        {"SolidEdgePart",
         K::SolidEdge,
         "bracket.par",
         0,
         allThree(),
         solidEdgeEntries(false),
         kEntitiesMode,
         {"Applying Solid Edge Direct options to Ostrel (Connect)"},
         {"Applying Creo", "Cannot open input file"}},
        {"SolidEdgeSheetMetal",
         K::SolidEdge,
         "sheet.psm",
         0,
         allThree(),
         solidEdgeEntries(false),
         kEntitiesMode,
         {"Applying Solid Edge Direct options to Ostrel (Connect)"},
         {"Applying Creo"}},
        {"AssemblyWithTheCreoMarker",
         K::CreoAssembly,
         "unit.asm",
         0,
         allThree(),
         creoEntries(true),
         kEbomMode,
         {"Applying Creo options to Ostrel (Connect)"},
         {"Applying Solid Edge"}},
        {"AssemblyWithoutTheMarker",
         K::SolidEdge,
         "unit.asm",
         0,
         allThree(),
         joined(creoEntries(true), solidEdgeEntries(true)),
         kEbomMode,
         {"Applying Creo options to Ostrel (Connect)", "Applying Solid Edge Direct options to Ostrel (Connect)"},
         {}},
        {"PartWithTheMarker",
         K::CreoPart,
         "shaft.prt",
         0,
         allThree(),
         creoEntries(false),
         kEntitiesMode,
         {},
         {"first 32 bytes has SPLMSSTR", "Applying NX"}},
        {"PartWithoutTheMarker",
         K::Nx,
         "shaft.prt",
         0,
         allThree(),
         joined(creoEntries(false), kNxEntries),
         kEntitiesMode,
         {"first 32 bytes has SPLMSSTR: true", "Applying NX Direct options to Ostrel (Connect)"},
         {}},
        {"PartMarkerOnBytes29To32",
         K::CreoPart,
         "late.prt",
         28,
         allThree(),
         creoEntries(false),
         kEntitiesMode,
         {},
         {"Applying NX"}},
        {"UpperCaseAssemblyName",
         K::CreoAssembly,
         "MODEL.ASM",
         0,
         allThree(),
         creoEntries(true),
         kEbomMode,
         {"Representation = Assembly"},
         {"Applying Solid Edge"}},
        {"UnopenableAssembly",
         std::nullopt,
         "gone.asm",
         0,
         allThree(),
         joined(creoEntries(true), solidEdgeEntries(true)),
         kEbomMode,
         {"Cannot open input file: {folder}/gone.asm"},
         {}},
        {"UnopenablePart",
         std::nullopt,
         "gone.prt",
         0,
         allThree(),
         joined(creoEntries(false), kNxEntries),
         kEntitiesMode,
         {"Cannot open input file: {folder}/gone.prt", "first 32 bytes has SPLMSSTR: false"},
         {}},
        {"NXWithNeitherWish",
         K::Nx,
         "shaft.prt",
         0,
         {record<zqk::imp::OptionsNX>()},
         {"Representation text +PMI", "TranslateHiddenEntities flag false", "TranslateSuppressedEntities flag false",
          "TranslateFreeCurves flag false", "TranslateFreePoints flag false", "AssemblySearchPath wide {folder}"},
         kEntitiesMode,
         {"Creo format options were not provided", "Representation = +PMI"},
         {}},
        {"NXUnderTheParasolidKernel",
         K::Nx,
         "shaft.prt",
         0,
         allThree(),
         joined(creoEntries(false), kNxEntries),
         kEntitiesMode,
         {"Applying NX Parasolid Kernel options to Ostrel (Connect)"},
         {"Applying NX Direct"},
         1},
        {"MissingCreoRecord",
         K::SolidEdge,
         "unit.asm",
         0,
         {nx(), solidEdge()},
         solidEdgeEntries(true),
         kEbomMode,
         {"Creo format options were not provided"},
         {"Applying Creo"}},
        {"MissingSolidEdgeRecord",
         K::SolidEdge,
         "part.par",
         0,
         {creo(), nx()},
         {},
         kEntitiesMode,
         {"Solid Edge format options were not provided"},
         {"Representation = "}},
        {"MissingNXRecord",
         K::Nx,
         "shaft.prt",
         0,
         {creo(), solidEdge()},
         creoEntries(false),
         kEntitiesMode,
         {"NX format options were not provided", "first 32 bytes has SPLMSSTR: true"},
         {"Applying NX"}},
    };
}

class ConnectFormatOptions : public ::testing::TestWithParam<OptionsCase> {
protected:
    // As a member it outlives the worker, which is local to the test body, so the folder is
    // removed only after the worker is gone.
    clitest::TestFolder folder{"zqk-connect-options"};
};

// Runs one import and compares three records of it: the arrivals at the parent, the engine's
// journal and the worker's log.
TEST_P(ConnectFormatOptions, TheEngineGetsTheEntriesInOrderAndTheImportRunsInItsMode) {
    const OptionsCase& c = GetParam();
    const auto file = folder / c.fileName;
    // Without a kind nothing is written, and the path leads to a file that does not exist.
    if (c.kind) {
        ostrel::model::GeneratorOptions options;
        options.kind = *c.kind;
        // One part at depth 1 even for the assembly kinds: the options and the mode are under test
        // here, not the tree.
        options.parts = 1;
        options.depth = 1;
        options.markerAt = c.markerAt;
        auto set = ostrel::model::generateSet(options);
        ostrel::model::writeModelFile(set.front().model, file);
    }
    ImportWorker worker = connectWorker(folder, c.parasolidMode);
    const parent::ImportOutcome outcome = importWith(worker, file, c.records);
    // The worker is closed before the journal is read, so that both the log and the journal are
    // complete.
    const std::string log = worker.close();
    const Journal journal = worker.journal();
    const rapidjson::Value* conversion = mainConversion(journal, file);

    const std::string folderText = folder.path().string();
    // A missing conversion does not slip through here, because each branch below demands one.
    if (conversion) {
        EXPECT_EQ(optionLines(*conversion), withFolder(c.entries, folderText));
    }
    // The mode is asked before the kind, so the assembly that can't be opened is checked here as
    // well. That works because this check does not look at the result's code.
    if (c.mode == kEbomMode) {
        expectEbomMode(outcome, conversion, log);
    } else if (c.kind) {
        expectEntitiesMode(outcome, conversion);
    } else {
        // Nothing to convert: the engine's failure, after it was given the options.
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->code, 3);
        EXPECT_NE(conversion, nullptr);
    }
    // Exactly once: a line logged twice would mean that an importer or a product's options ran
    // twice.
    for (const std::string& line : withFolder(c.logged, folderText))
        EXPECT_EQ(countOf(log, line), 1u) << line << "\n" << log;
    // These lines are taken as written, so a case can't use the folder mark in them.
    for (const std::string& line : c.notLogged) EXPECT_EQ(countOf(log, line), 0u) << line << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectFormatOptions, ::testing::ValuesIn(optionsCases()),
                         [](const ::testing::TestParamInfo<OptionsCase>& info) {
                             // GoogleTest needs unique names of letters, digits and underscores
                             // here, and the case names keep to that.
                             return std::string(info.param.name);
                         });

// ---- streams -------------------------------------------------------------------------------

struct StreamCase {
    const char* name;
    LineKind kind;
    const char* fileName;
    // 1 in the cases that expect a part block, 2 in those that expect the E-BOM import.
    std::size_t depth;
    std::vector<zqk::FormatOptionsPtr> records;
    std::int32_t mode;
    // False for the E-BOM cases too, where it is not looked at.
    bool pmi;  // mode 0: the representation asks for PMI
};

// Keeps failure messages down to the case's name, as for the option cases.
void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

// One part and, where the format has them, one assembly for each format, with records that ask for
// little. VelkorV4 is the one entities-mode case without PMI, as its representation is plain
// "BRep".
std::vector<StreamCase> streamCases() {
    using K = LineKind;
    auto v4 = record<zqk::imp::OptionsVelkorV4>();
    // The endings .prt and .asm each appear for two products, so the file's content and the
    // records given must lead to the right one.
    return {
        {"VelkorV4", K::VelkorV4, "m.vlk4", 1, {v4}, kEntitiesMode, false},
        {"VelkorV5Part", K::VelkorV5Part, "m.vlkpart", 1, {v5(0, 0)}, kEntitiesMode, true},
        {"VelkorV5Product", K::VelkorV5Product, "m.vlkproduct", 2, {v5(0, 0)}, kEbomMode, false},
        {"CreoPart", K::CreoPart, "m.prt", 1, allThree(), kEntitiesMode, true},
        {"CreoAssembly", K::CreoAssembly, "m.asm", 2, allThree(), kEbomMode, false},
        {"NXPart", K::Nx, "m.prt", 1, {nx()}, kEntitiesMode, true},
        {"SolidEdgePart", K::SolidEdge, "m.par", 1, {solidEdge()}, kEntitiesMode, true},
        {"SolidEdgeAssembly", K::SolidEdge, "m.asm", 2, {solidEdge()}, kEbomMode, false},
        {"InventorPart", K::Inventor, "m.ipt", 1, {record<zqk::imp::OptionsInventor>()}, kEntitiesMode, true},
        {"InventorAssembly", K::Inventor, "m.iam", 2, {record<zqk::imp::OptionsInventor>()}, kEbomMode, false},
        {"Iges", K::Iges, "m.igs", 2, {iges(0)}, kEbomMode, false},
        {"JT", K::Jt, "m.jt", 2, {jt(true, false)}, kEbomMode, false},
        {"GriveltPart", K::GriveltPart, "m.grvpart", 1, {grivelt(L"")}, kEntitiesMode, true},
        {"GriveltAssembly", K::GriveltAssembly, "m.grvasm", 2, {grivelt(L"")}, kEbomMode, false},
        {"Step", K::Step, "m.stp", 2, {step(1)}, kEbomMode, false},
    };
}

class ConnectFormatStreams : public ::testing::TestWithParam<StreamCase> {
protected:
    // Holds the good file and the wrong one side by side, together with what the worker writes.
    clitest::TestFolder folder{"zqk-connect-streams"};
};

// Mode 0 sends the one part block, its geometry, its PMI where "+PMI" asks for it, then the
// stages; a file that is not of its format ends with the engine's message and sends nothing.
TEST_P(ConnectFormatStreams, EachFormatImportsInItsModeAndRefusesAFileNotOfItsFormat) {
    const StreamCase& c = GetParam();
    const auto file = folder / c.fileName;
    ostrel::model::GeneratorOptions options;
    options.kind = c.kind;
    options.parts = 2;
    options.depth = c.depth;
    // Each model carries PMI, so where none arrives it was the representation that left it out and
    // not the model.
    options.pmi = 1;
    ostrel::model::writeModelFile(ostrel::model::generateSet(options).front().model, file);
    // The name keeps its ending, wrong_m.prt for m.prt, so the same importer is chosen and the
    // refusal has to come from the content.
    const auto wrong = folder / (std::string("wrong_") + c.fileName);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // worker opens the file.
    std::ofstream(wrong) << "not a model of any format\n";

    ImportWorker worker = connectWorker(folder, std::nullopt);
    const parent::ImportOutcome outcome = importWith(worker, file, c.records);
    // Goes to the same worker after the good import, so a leftover of the first import would show
    // among the second one's arrivals.
    const parent::ImportOutcome refused = importWith(worker, wrong, c.records);
    const std::string log = worker.close();
    const Journal journal = worker.journal();

    if (c.mode == kEbomMode) {
        expectEbomMode(outcome, mainConversion(journal, file), log);
    } else {
        expectEntitiesMode(outcome, mainConversion(journal, file));
        EXPECT_EQ(positions(outcome, L"ExcBlockGeometry").size(), 1u);
        // Counts the arrivals that carry PMI data, whatever else they hold; one at most is
        // expected, for the one part block.
        std::size_t withPmi = 0;
        for (const auto& arrival : outcome.arrivals) {
            if (arrival.mechanical && arrival.mechanical->pmiData()) ++withPmi;
        }
        EXPECT_EQ(withPmi, c.pmi ? 1u : 0u);
    }
    ASSERT_TRUE(refused.result);
    EXPECT_EQ(refused.result->code, 3);
    // Only in entities mode is the parent's message compared with the engine's. The E-BOM cases
    // are held to code 3 and an empty stream.
    if (c.mode == kEntitiesMode) {
        const rapidjson::Value* conversion = mainConversion(journal, wrong);
        ASSERT_NE(conversion, nullptr);
        const auto& result = (*conversion)["result"];
        // A conversion line is read further only if its result is an object, since the message is
        // a member of it.
        ASSERT_TRUE(result.IsObject());
        const std::string engineMessage = member(result, "message");
        // Without this, two empty messages would pass as equal on the next line.
        EXPECT_FALSE(engineMessage.empty());
        EXPECT_EQ(mp::wideToAnsi(refused.result->message), engineMessage);
    }
    // Refusing sends nothing at all, not even progress or a warning; the result alone tells the
    // parent.
    EXPECT_TRUE(refused.arrivals.empty()) << refused.arrivals.size();
}

INSTANTIATE_TEST_SUITE_P(Formats, ConnectFormatStreams, ::testing::ValuesIn(streamCases()),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

}  // namespace
