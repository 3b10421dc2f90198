// Every option record of the library: its number, kind, defaults and text form.
#include "zqk_api/options/export_records.h"
#include "zqk_api/options/import_records.h"
#include "zqk_api/options/option_groups.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace zqk {
namespace {

// Sets every field of a record away from its default, from the record's field table.
template <class T>
void setAway(T& value) {
    // The branches are tried in order at compile time. bool must come before the integral branch,
    // because std::is_integral_v is true for it as well. A type that matches no named branch is
    // taken for a container and needs a value_type.
    if constexpr (std::is_same_v<T, bool>) value = true;
    else if constexpr (std::is_same_v<T, double>) value = 0.125;
    else if constexpr (std::is_same_v<T, std::wstring>) value = L"C:\\Teile;D:\\Gr\u00fc\u00dfe \U0001F600";
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) value = static_cast<T>(2);
    else if constexpr (std::is_same_v<T, ExcColor>) {
        // A colour's default text has both flags false and four zero channels. One flag and the
        // channels are changed, which is enough to make the member as a whole differ.
        value.setHasRGB(true);
        value.setChannels({1, 2, 255, 7});
    } else value = {static_cast<typename T::value_type>(16), static_cast<typename T::value_type>(1)};
}

// Unpacks the tuple from jsonFields() and calls setAway on each field through its member pointer.
// A field added to that table is therefore filled without a change here, as long as setAway can
// handle its type.
template <class Record>
FormatOptionsPtr makeFilled() {
    auto record = std::make_shared<Record>();
    std::apply([&](const auto&... field) { (setAway((*record).*(field.member)), ...); }, Record::jsonFields());
    return record;
}

// The text keeps the members in the order the record writes them, so comparing two such texts also
// compares member order.
std::wstring textOf(const IJsonObject& record) {
    JsonDocument document;
    record.writeObject(document, document.GetAllocator());
    return toJsonText(document);
}

// Writes `document`'s member `key` as a value of the wrong JSON type.
void mistype(JsonDocument& document, const wchar_t* key) {
    // The key must exist, because rapidjson's operator[] asserts on a missing member. A string
    // turns into the number 7, and a number, bool, array or object turns into a string, so the
    // JSON type changes in either case.
    JsonValue& value = document[key];
    if (value.IsString()) value.SetInt(7);
    else value.SetString(L"wrong", document.GetAllocator());
}

// Says which option kinds accept a record. It is kept apart from OptionsKind, which has no value
// for a record that serves both.
enum class Kinds { ImportOnly, ExportOnly, Both };

// One row of the expectations. It carries functions that make records, not records, so a test can
// ask for as many independent ones as it needs and changes cannot leak from one test to another.
// The two text pointers refer to string literals, which live as long as the program.
struct RecordCase {
    int number;
    const wchar_t* className;
    Kinds kinds;
    std::function<FormatOptionsPtr()> makeFresh;
    std::function<FormatOptionsPtr()> makeFilled;
    const wchar_t* defaults;
};

// The number is taken from Record::kNumber, so the tests compare optionsNumber() with that
// constant. Class name, kinds and default text are stated by hand and are independent of the
// record's own code.
template <class Record>
RecordCase recordCase(const wchar_t* className, Kinds kinds, const wchar_t* defaults) {
    return {Record::kNumber, className, kinds, [] { return std::make_shared<Record>(); }, makeFilled<Record>, defaults};
}

// The one list behind the parameterised suite and the factory test below. Each default text is
// compared character by character, so members must stand in the order they are written, doubles
// need their ".0" and there may be no spaces. A new record type gets no coverage here until it has
// a row.
std::vector<RecordCase> allRecords() {
    return {
        recordCase<OptionsGeneral>(L"OptionsGeneral", Kinds::Both,
                                   LR"({"logEventLevel":0,"logFileEncoding":0,"loggingMode":0,)"
                                   LR"("loggingOutputDirectory":"","logFileName":"","memoryManagementMode":0})"),
        recordCase<OptionsGraphical>(L"OptionsGraphical", Kinds::Both,
                                     LR"({"tesselationMaxChordalDeviation":0.0,"translateReferenceGeometryMode":0,)"
                                     LR"("visuBRepTessellationMode":0,"visuTextDataMode":0,"visuTextStrokingMode":0})"),
        recordCase<OptionsMechanical>(L"OptionsMechanical", Kinds::Both,
                                      LR"({"featureToleranceProcessingMode":0,"miscDataProcessingMode":0})"),
        recordCase<OptionsModeler>(L"OptionsModeler", Kinds::Both,
                                   LR"({"teskSplineResurfacingMode":0,"splineResurfacingTolerance":0.0,)"
                                   LR"("attributeProcessingMode":0,"teskHealType":0,"modelerUnits":0,)"
                                   LR"("preserveMfgMode":0,"preserveModelAssociativityMode":0,"preservePMIMode":0,)"
                                   LR"("topologicalEntityInspectorMode":0})"),
        recordCase<imp::OptionsParasolid>(L"imp::OptionsParasolid", Kinds::ImportOnly, LR"({"hiddenEntitiesMode":0})"),
        recordCase<imp::OptionsVelkorV5>(
            L"imp::OptionsVelkorV5", Kinds::ImportOnly,
            LR"({"importVisualization":false,"visuPMIProcessingMode":0,"importRootVisualization":false,)"
            LR"("importPreviewGraphics":false,"hiddenEntitiesMode":0,"suppressedEntitiesMode":0,)"
            LR"("processInWorkObject":0,"assemblyUnfoldedViewMode":0,"processMfgDataMode":0,)"
            LR"("nameProcessingMode":0,"edgeAttributeMode":0,"assemblyPathPreference":0,"persistentNameModes":[]})"),
        recordCase<imp::OptionsVelkorV4>(L"imp::OptionsVelkorV4", Kinds::ImportOnly,
                                         LR"({"layerFilter":"","hiddenEntitiesMode":0})"),
        recordCase<imp::OptionsIGES>(L"imp::OptionsIGES", Kinds::ImportOnly,
                                     LR"({"importEntities":0,"hiddenEntitiesMode":0,"copiousDataMode":0,)"
                                     LR"("trimCurveImportPreferenceMode":0})"),
        recordCase<imp::OptionsSTEP>(
            L"imp::OptionsSTEP", Kinds::ImportOnly,
            LR"({"importVisualization":false,"visuPMIProcessingMode":0,"importGeometry":false})"),
        recordCase<imp::OptionsCreo>(
            L"imp::OptionsCreo", Kinds::ImportOnly,
            LR"({"importVisualization":false,"visuPMIProcessingMode":0,"importRootVisualization":false,)"
            LR"("importPreviewGraphics":false,"hiddenEntitiesMode":0,"suppressedEntitiesMode":0,)"
            LR"("translateConstructionGeometriesMode":0,"alternateSearchPaths":"","importConfiguration":"",)"
            LR"("persistentNameModes":[]})"),
        recordCase<imp::OptionsNX>(
            L"imp::OptionsNX", Kinds::ImportOnly,
            LR"({"importVisualization":false,"visuPMIProcessingMode":0,"importGeometry":false,)"
            LR"("hiddenEntitiesMode":0,"suppressedEntitiesMode":0,"translateFreeCurvesMode":0,)"
            LR"("translateFreePointsMode":0,"assemblySearchPaths":"","assemblyPathPreference":0,)"
            LR"("importConfiguration":"","persistentNameModes":[]})"),
        recordCase<imp::OptionsGrivelt>(
            L"imp::OptionsGrivelt", Kinds::ImportOnly,
            LR"({"importVisualization":false,"visuPMIProcessingMode":0,"importRootVisualization":false,)"
            LR"("importPreviewGraphics":false,"hiddenEntitiesMode":0,"suppressedEntitiesMode":0,)"
            LR"("productStructureMode":0,"assemblySearchPaths":"","assemblyPathPreference":0,)"
            LR"("importConfiguration":"","persistentNameModes":[]})"),
        recordCase<imp::OptionsSolidEdge>(
            L"imp::OptionsSolidEdge", Kinds::ImportOnly,
            LR"({"importVisualization":false,"visuPMIProcessingMode":0,"importRootVisualization":false,)"
            LR"("importPreviewGraphics":false,"hiddenEntitiesMode":0,"translateFreeCurvesMode":0,)"
            LR"("translateFreePlanesMode":0,"assemblySearchPaths":"","assemblyPathPreference":0,)"
            LR"("persistentNameModes":[]})"),
        recordCase<imp::OptionsJT>(L"imp::OptionsJT", Kinds::ImportOnly,
                                   LR"({"importVisualization":false,"visuPMIProcessingMode":0,"importGeometry":false,)"
                                   LR"("importEdgesMode":0,"importVisuLOD":"","userPropertiesMode":0})"),
        recordCase<imp::OptionsInventor>(
            L"imp::OptionsInventor", Kinds::ImportOnly,
            LR"({"importVisualization":false,"visuPMIProcessingMode":0,"importRootVisualization":false,)"
            LR"("importPreviewGraphics":false,"hiddenEntitiesMode":0,"suppressedEntitiesMode":0,)"
            LR"("activeStateProcessingMode":0,"assemblySearchPaths":"","assemblyPathPreference":0,)"
            LR"("persistentNameModes":[]})"),
        recordCase<imp::OptionsXQRM>(
            L"imp::OptionsXQRM", Kinds::ImportOnly,
            LR"({"importVisualization":false,"visuPMIProcessingMode":0,"importGeometry":false})"),
        recordCase<exp::OptionsTesk>(L"exp::OptionsTesk", Kinds::ExportOnly, LR"({"version":0,"units":0})"),
        recordCase<exp::OptionsParasolid>(L"exp::OptionsParasolid", Kinds::ExportOnly, LR"({"version":0})"),
        recordCase<exp::OptionsVelkorV5>(L"exp::OptionsVelkorV5", Kinds::ExportOnly, LR"({"version":0})"),
        recordCase<exp::OptionsVelkorV4>(L"exp::OptionsVelkorV4", Kinds::ExportOnly,
                                         LR"({"authorName":"","modelName":"","version":0,"edgeCurveMode":0})"),
        recordCase<exp::OptionsIGES>(L"exp::OptionsIGES", Kinds::ExportOnly, LR"({"units":0})"),
        recordCase<exp::OptionsSTEP>(L"exp::OptionsSTEP", Kinds::ExportOnly,
                                     LR"({"units":0,"version":0,"fileTolerance":0.0})"),
        recordCase<exp::OptionsPDF>(L"exp::OptionsPDF", Kinds::ExportOnly,
                                    LR"({"backgroundColor":{"hasRGB":false,"hasAlpha":false,"channels":[0,0,0,0]}})"),
        recordCase<exp::OptionsXQRM>(L"exp::OptionsXQRM", Kinds::ExportOnly, LR"({"version":0})"),
    };
}

// For a record of one kind, both comparisons must agree. ImportOnly with Import gives true == true
// and ExportOnly with Export gives false == false, so both are held; ImportOnly with Export gives
// true == false and is not.
bool holds(Kinds kinds, OptionsKind kind) {
    return kinds == Kinds::Both || (kinds == Kinds::ImportOnly) == (kind == OptionsKind::Import);
}

class OptionRecord : public ::testing::TestWithParam<RecordCase> {};

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique. Dropping the colons turns "imp::OptionsSTEP" into "impOptionsSTEP", and the namespace
// part that stays keeps it distinct from "expOptionsSTEP".
std::string caseName(const ::testing::TestParamInfo<RecordCase>& info) {
    std::string name;
    for (const wchar_t* c = info.param.className; *c; ++c) {
        if (std::iswalnum(*c)) name += static_cast<char>(*c);
    }
    return name;
}

// A fresh record must agree with its row in every respect. Both kinds are asked, so a record that
// wrongly belongs to the other kind fails as well as one that is missing from its own.
TEST_P(OptionRecord, NumberClassAndDefaults) {
    const RecordCase& c = GetParam();
    FormatOptionsPtr record = c.makeFresh();
    EXPECT_EQ(record->optionsNumber(), c.number);
    EXPECT_EQ(record->optionsClassName(), c.className);
    EXPECT_EQ(record->belongsTo(OptionsKind::Import), holds(c.kinds, OptionsKind::Import));
    EXPECT_EQ(record->belongsTo(OptionsKind::Export), holds(c.kinds, OptionsKind::Export));
    EXPECT_EQ(textOf(*record), c.defaults);
}

// Filled record to text, text to a fresh record, and back to text: the two texts must be equal.
TEST_P(OptionRecord, FullTextReadsBackUnchangedAndEveryMemberCounts) {
    const RecordCase& c = GetParam();
    const std::wstring full = textOf(*c.makeFilled());
    JsonDocument fullDocument;
    parseJson(full, fullDocument);
    JsonDocument defaults;
    parseJson(c.defaults, defaults);
    // Makes the comparison below mean something. If a filled member still had its default, a
    // reader that ignored it would produce the same text and pass.
    for (const auto& member : fullDocument.GetObject()) {
        EXPECT_NE(member.value, defaults[member.name]) << "not away from its default: " << member.name.GetString();
    }

    FormatOptionsPtr read = c.makeFresh();
    // The target is a fresh record, so whatever differs from the defaults afterwards must have
    // come from the document.
    read->readObject(fullDocument);
    EXPECT_EQ(textOf(*read), full);

    // Members it does not know leave the rest as read.
    fullDocument.AddMember(L"memberOfALaterVersion", 5, fullDocument.GetAllocator());
    FormatOptionsPtr withUnknown = c.makeFresh();
    withUnknown->readObject(fullDocument);
    EXPECT_EQ(textOf(*withUnknown), full);
}

// Spoils one member at a time and expects exactly that member to stay at its default. This shows
// that a bad member neither stops the reading nor disturbs its neighbours.
TEST_P(OptionRecord, WrongTypedMemberKeepsItsValueAndTheOthersAreRead) {
    const RecordCase& c = GetParam();
    const std::wstring full = textOf(*c.makeFilled());
    JsonDocument keys;
    parseJson(full, keys);
    for (const auto& member : keys.GetObject()) {
        // Copied into a string because the key is used to look up members in three other
        // documents.
        const std::wstring key(member.name.GetString(), member.name.GetStringLength());
        JsonDocument text;
        // Parsed anew for each key, so that only one member is mistyped at a time.
        parseJson(full, text);
        mistype(text, key.c_str());
        FormatOptionsPtr read = c.makeFresh();
        read->readObject(text);

        JsonDocument expected;
        parseJson(full, expected);
        JsonDocument defaults;
        parseJson(c.defaults, defaults);
        // The expected text is the full one with a single member put back. For exp::OptionsSTEP
        // with "units" mistyped, {"units":2,"version":2,"fileTolerance":0.125} becomes
        // {"units":0,"version":2,"fileTolerance":0.125}. CopyFrom makes a deep copy with the
        // allocator of `expected`, since the source belongs to another document, and the member
        // keeps its place, so the texts can be compared directly.
        expected[key.c_str()].CopyFrom(defaults[key.c_str()], expected.GetAllocator());
        EXPECT_EQ(textOf(*read), toJsonText(expected)) << "mistyped member " << key;
    }
    // A record value that is no object leaves the record as it was.
    FormatOptionsPtr filled = c.makeFilled();
    // The record is a filled one here: on a fresh record, a reader that reset everything to
    // defaults would go unnoticed.
    JsonDocument notObject;
    parseJson(L"[1,2]", notObject);
    filled->readObject(notObject);
    EXPECT_EQ(textOf(*filled), full);
}

// {"path": ..., "records": [the record under its number and class]}
std::wstring optionsText(const RecordCase& c, const std::wstring& data) {
    // `data` is inserted as it stands, without quotes, so it must itself be JSON text. The doubled
    // backslashes are JSON escapes inside a raw literal; the path that is read has single ones.
    return LR"({"path":"C:\\m\\a.x","records":[{"number":)" + std::to_wstring(c.number) + LR"(,"class":")" +
           c.className + LR"(","data":)" + data + L"}]}";
}

// Gives the same document to import and export options. Each must take the record when it belongs
// to that kind and otherwise end up without it.
TEST_P(OptionRecord, OptionsOfEachKindHoldOnlyItsRecords) {
    const RecordCase& c = GetParam();
    const std::wstring full = textOf(*c.makeFilled());
    JsonDocument document;
    parseJson(optionsText(c, full), document);

    ImportOptions imported;
    imported.readObject(document);
    ExportOptions exported;
    exported.readObject(document);
    // The casts give both pointers one common type, which the braced list needs for the loop.
    for (ConverterOptions* options :
         {static_cast<ConverterOptions*>(&imported), static_cast<ConverterOptions*>(&exported)}) {
        FormatOptionsPtr held = options->formatOptions(c.number);
        if (holds(c.kinds, options->kind())) {
            // An ASSERT, because the next lines dereference the record.
            ASSERT_TRUE(held);
            EXPECT_EQ(held->optionsClassName(), c.className);
            EXPECT_EQ(textOf(*held), full);
        } else {
            EXPECT_FALSE(held);
            // The document lists a single record, so a count of zero shows that it was dropped,
            // not stored somewhere formatOptions() does not look.
            EXPECT_EQ(options->recordCount(), 0u);
        }
    }

    // Set in code, a record of the other kind does not count either.
    ImportOptions setImport;
    setImport.setFormatOptions(c.makeFilled());
    // The conversion of a shared pointer to bool is explicit, hence the cast before the comparison
    // with holds().
    EXPECT_EQ(static_cast<bool>(setImport.formatOptions(c.number)), holds(c.kinds, OptionsKind::Import));
    ExportOptions setExport;
    setExport.setFormatOptions(c.makeFilled());
    EXPECT_EQ(static_cast<bool>(setExport.formatOptions(c.number)), holds(c.kinds, OptionsKind::Export));
}

// The rows are copied into the suite when the tests are registered, and each TEST_P above runs
// once per row.
INSTANTIATE_TEST_SUITE_P(EveryRecord, OptionRecord, ::testing::ValuesIn(allRecords()), caseName);

// Import and export share some numbers, so the factory needs the kind as well as the number to
// choose a class.
TEST(OptionRecords, EachKindMakesItsOwnClassForASharedNumber) {
    auto& factory = FormatOptionsFactory::instance();
    for (const RecordCase& c : allRecords()) {
        for (OptionsKind kind : {OptionsKind::Import, OptionsKind::Export}) {
            // Nothing can be said here about the other kind: the factory may return null for it,
            // as for import number 3, or a different class, as for number 4.
            if (!holds(c.kinds, kind)) continue;
            FormatOptionsPtr made = factory.create(kind, c.number);
            ASSERT_TRUE(made) << c.number;
            EXPECT_EQ(made->optionsClassName(), c.className);
        }
    }
    // 3 and 18 are export numbers only.
    EXPECT_FALSE(factory.create(OptionsKind::Import, 3));
    EXPECT_FALSE(factory.create(OptionsKind::Import, 18));
    // The numbers that both kinds use name two classes.
    for (int number : {4, 5, 7, 8, 9, 24}) {
        // The first five characters are the whole namespace prefix, "imp::" or "exp::", so this
        // tells which of the two classes was made.
        EXPECT_EQ(factory.create(OptionsKind::Import, number)->optionsClassName().substr(0, 5), L"imp::") << number;
        EXPECT_EQ(factory.create(OptionsKind::Export, number)->optionsClassName().substr(0, 5), L"exp::") << number;
    }
}

// The order and repeats of the input do not survive: 16, 1, 16, 0 is written back as [0,1,16].
TEST(OptionRecords, PersistentNameModesAreASetInAscendingOrder) {
    JsonDocument document;
    parseJson(LR"({"persistentNameModes":[16,1,16,0]})", document);
    imp::OptionsCreo creo;
    creo.readObject(document);
    EXPECT_NE(textOf(creo).find(LR"("persistentNameModes":[0,1,16])"), std::wstring::npos) << textOf(creo);

    // Elements that are no 16-bit numbers are left out; the others are kept.
    parseJson(LR"({"persistentNameModes":[4,"x",70000,-1,2]})", document);
    imp::OptionsCreo mixed;
    mixed.readObject(document);
    // "x" is no number, 70000 is above 65535 and -1 is below 0, so three of the five elements go.
    // The 2 comes after them and is still read, which shows that a bad element does not end the
    // list.
    EXPECT_EQ(mixed.persistentNameModes(),
              (std::set<EPersistentNameProcessingModeType>{EPersistentNameProcessingModeType{2},
                                                           EPersistentNameProcessingModeType{4}}));
}

TEST(OptionRecords, ValuesOutsideAnEnumsTableAreKeptForTheTranslation) {
    // The importers' tables give their own answer (0, -1, 255) for such values, so the
    // record must not clamp or drop them.
    JsonDocument document;
    parseJson(LR"({"teskHealType":9,"modelerUnits":-3,"splineResurfacingTolerance":-1e-300})", document);
    OptionsModeler modeler;
    modeler.readObject(document);
    // Compared as plain integers, since the values need not have enumerators of their own.
    EXPECT_EQ(static_cast<int>(modeler.teskHealType()), 9);
    EXPECT_EQ(static_cast<int>(modeler.modelerUnits()), -3);
    // Exact equality is intended: the tiny negative tolerance may be neither rounded to zero nor
    // made positive.
    EXPECT_EQ(modeler.splineResurfacingTolerance(), -1e-300);

    // Parsing into the same document replaces what it held, so the members read above are gone.
    parseJson(LR"({"memoryManagementMode":65791})", document);
    OptionsGeneral general;
    general.readObject(document);
    // 65791 is 65536 + 255. A reader that narrowed the value to 16 bits would return 255 here.
    EXPECT_EQ(general.memoryManagementMode(), 65791);
}

}  // namespace
}  // namespace zqk
