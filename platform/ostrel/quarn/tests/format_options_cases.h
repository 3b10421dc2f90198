/*
 * Pairs each listed options class with a row of setter calls and the journal list those calls must
 * leave, so one test loop can run them all. formatOptionsCases builds the table through writing,
 * which hides the class type behind a function on a policy: it takes the options out, runs the row
 * on them and puts them back. A row and its expected list are kept by hand in the same order,
 * because the journal lists values in the order they were first set. Changing a setter call, its
 * value or its place means changing the list with it.
 */
#pragma once
// The per-format import options classes, each with the setters of its format's row called with
// values off the defaults, for the options tests' tables.
#include <gtest/gtest.h>

#include "journal_support.h"
#include "ostrel/quarn/format_import_options.h"
#include "ostrel/quarn/policy.h"

#include <functional>
#include <utility>
#include <vector>

namespace quarn_test {

// Casts without a range check, so a row can hand over a number the enum doesn't name: -1 for the
// edge attributes mode goes to the setter as it is and is expected in the journal as "-1".
template <class E>
E enumOf(int value) {
    return static_cast<E>(value);
}

// One class: its setters called in the order the importer of its format calls them, with values
// off the defaults (and outside the enums' ranges here and there), and what the journal shows.
struct FormatOptionsCase {
    // Points at the class's own kClassName and isn't owned here; it serves as the trace label that
    // tells which class failed.
    const char* className;
    // Takes a policy and not an options object, so cases of unrelated classes fit in one vector.
    // It may run again on the same policy: the second run finds the first run's values and sets
    // them again in place.
    std::function<void(QOBOstPolicy&)> writeRow;
    // Builds a new object on each call and asks no policy for it, so values that a row stored
    // earlier can't show up.
    std::function<std::vector<ostrel::OptionValue>()> fresh;  // what a fresh object journals
    // Compared as an ordered list, so right values in the wrong order fail too.
    Values journaled;
};

// Options has to be named at the call, since it can't be deduced from a lambda passed for a
// std::function; naming it also settles what auto& is in the generic lambdas below.
template <class Options>
FormatOptionsCase writing(std::function<void(Options&)> row, Values journaled) {
    // The row is captured by value because the returned case outlives the parameters of this call.
    // The list is a copy as well, so moving it into the case leaves shared constants such as
    // kNxValues whole for the next class.
    return {Options::kClassName,
            [row](QOBOstPolicy& policy) {
                Options options = policy.GetOptions<Options>();
                row(options);
                // The row changed only the local object; without this call the policy would keep
                // what it held before.
                policy.SetOptions(options);
            },
            [] { return Options{}.JournalValues(); }, std::move(journaled)};
}

// NX, Solid Edge, JT and Grivelt call the same row on their Direct and kernel classes.
template <class Options>
void nxRow(Options& o) {
    o.SetTranslateHiddenEntitiesMode(enumOf<QOBOstTranslateHiddenEntitiesModeType>(3));
    o.SetTranslateSuppressedEntitiesMode(enumOf<QOBOstTranslateSuppressedEntitiesModeType>(2));
    o.SetTranslateFreeCurvesMode(enumOf<QOBOstTranslateFreeCurvesModeType>(2));
    o.SetTranslateFreePointsMode(enumOf<QOBOstTranslateFreePointsModeType>(0));
    o.SetVisuPMIProcessingMode(enumOf<QOBOstVisuPMIProcessingMode>(1));
    // One call gives two journal entries, the paths first and then the preference, so the eight
    // calls here stand against nine entries in kNxValues.
    o.SetAssemblyPathSearchStrategy(L"/p/a;/p/b;/in", enumOf<QOBOstAssemblyPathPrefType>(2));
    o.SetImportConfiguration(L"Lite");
    // The journal shows the word in decimal: 0x13 is 1 * 16 + 3 = 19.
    o.SetPersistentNameProcessingMode(0x13);
}
inline const Values kNxValues{{"translateHiddenEntitiesMode", "3"},
                              {"translateSuppressedEntitiesMode", "2"},
                              {"translateFreeCurvesMode", "2"},
                              {"translateFreePointsMode", "0"},
                              {"visuPMIProcessingMode", "1"},
                              {"assemblyPathSearchStrategy.searchPaths", "/p/a;/p/b;/in"},
                              {"assemblyPathSearchStrategy.preference", "2"},
                              {"importConfiguration", "Lite"},
                              {"persistentNameProcessingMode", "19"}};

template <class Options>
void solidEdgeRow(Options& o) {
    o.SetTranslateHiddenEntitiesMode(enumOf<QOBOstTranslateHiddenEntitiesModeType>(2));
    o.SetTranslateFreeCurvesMode(enumOf<QOBOstTranslateFreeCurvesModeType>(2));
    o.SetAssemblyPathSearchStrategy(L"/in", enumOf<QOBOstAssemblyPathPrefType>(0));
    // A value of 0 must be listed once it's set, although a fresh object answers 0 for this word
    // too. What counts is that the setter was called, not that the value differs from the default.
    o.SetPersistentNameProcessingMode(0);
}
inline const Values kSolidEdgeValues{{"translateHiddenEntitiesMode", "2"},
                                     {"translateFreeCurvesMode", "2"},
                                     {"assemblyPathSearchStrategy.searchPaths", "/in"},
                                     {"assemblyPathSearchStrategy.preference", "0"},
                                     {"persistentNameProcessingMode", "0"}};

template <class Options>
void jtRow(Options& o) {
    o.SetImportEdgesMode(enumOf<QOBOstImportEdgesModeType>(2));
    o.SetImportVisuLOD(L"");  // set even when empty
    o.SetUserPropertiesMode(enumOf<QOBOstUserPropertiesModeType>(2));
}
// The empty importVisuLOD keeps its place; a journal that dropped empty texts would give two
// entries here and not three.
inline const Values kJtValues{{"importEdgesMode", "2"}, {"importVisuLOD", ""}, {"userPropertiesMode", "2"}};

// The policy round-trip test also calls this row directly and checks the getters against the same
// numbers, so a value changed here has to change there and in kGriveltValues.
template <class Options>
void griveltRow(Options& o) {
    o.SetFileVersionSupportMode(enumOf<QOBOstFileVersionSupportModeType>(2));
    o.SetTranslateHiddenEntitiesMode(enumOf<QOBOstTranslateHiddenEntitiesModeType>(0));
    o.SetTranslateSuppressedEntitiesMode(enumOf<QOBOstTranslateSuppressedEntitiesModeType>(2));
    // This setter returns a result, which must be true for 3. EXPECT_TRUE doesn't end the row on
    // failure, so the setters after it still run and the journal can still be compared.
    EXPECT_TRUE(o.SetImportProductStructureMode(enumOf<QOBOstImportProductStructureMode>(3)));
    o.SetVisuPMIProcessingMode(enumOf<QOBOstVisuPMIProcessingMode>(2));
    o.SetAssemblyPathSearchStrategy(L"/in", enumOf<QOBOstAssemblyPathPrefType>(1));
    o.SetImportConfiguration(L"\u00c9t\u00e9");
    // The largest 16-bit value must show as 65535; held as a signed 16-bit number it would come
    // out as -1.
    o.SetPersistentNameProcessingMode(0xFFFF);
}
inline const Values kGriveltValues{{"fileVersionSupportMode", "2"},
                                   {"translateHiddenEntitiesMode", "0"},
                                   {"translateSuppressedEntitiesMode", "2"},
                                   {"importProductStructureMode", "3"},
                                   {"visuPMIProcessingMode", "2"},
                                   {"assemblyPathSearchStrategy.searchPaths", "/in"},
                                   {"assemblyPathSearchStrategy.preference", "1"},
                                   {"importConfiguration", "\u00c9t\u00e9"},
                                   {"persistentNameProcessingMode", "65535"}};

// Builds a new table on each call. A Direct class has an entry of its own beside its kernel class:
// the two share a row and a list but are stored in the policy as separate classes.
inline std::vector<FormatOptionsCase> formatOptionsCases() {
    return {
        writing<QOBOstImportOptionsVelkorV4>(
            [](auto& o) {
                // The semicolon belongs to the text: the filter is expected back whole as one
                // entry, not split by layer.
                o.SetImportLayerFilter(L"Layer 1;Layer \u00e9");
                o.SetTranslateHiddenEntitiesMode(enumOf<QOBOstTranslateHiddenEntitiesModeType>(3));
            },
            {{"importLayerFilter", "Layer 1;Layer \u00e9"}, {"translateHiddenEntitiesMode", "3"}}),
        writing<QOBOstImportOptionsVelkorV5>(
            [](auto& o) {
                o.SetFileVersionSupportMode(enumOf<QOBOstFileVersionSupportModeType>(2));
                o.SetProcessInWorkObject(enumOf<QOBOstProcessInWorkObjectModeType>(2));
                o.SetAssemblyUnfoldedViewMode(enumOf<QOBOstOptionAssemblyUnfoldedViewMode>(2));
                o.SetVisuPMIProcessingMode(enumOf<QOBOstVisuPMIProcessingMode>(2));
                o.SetProcessMfgDataMode(enumOf<QOBOstProcessMfgDataModeType>(0));
                o.SetTranslateHiddenEntitiesMode(enumOf<QOBOstTranslateHiddenEntitiesModeType>(2));
                o.SetTranslateSuppressedEntitiesMode(enumOf<QOBOstTranslateSuppressedEntitiesModeType>(2));
                o.SetNameProcessingMode(enumOf<QOBOstNameProcessingModeType>(2));
                // Empty paths don't suppress the call: both entries are expected, "" for the paths
                // and 3 for the preference.
                o.SetAssemblyPathSearchStrategy(L"", enumOf<QOBOstAssemblyPathPrefType>(3));
                o.SetEdgeAttributesMode(enumOf<QOBOstEdgeAttributeModeType>(-1));
                o.SetPersistentNameProcessingMode(255);
            },
            {{"fileVersionSupportMode", "2"},
             {"processInWorkObject", "2"},
             {"assemblyUnfoldedViewMode", "2"},
             {"visuPMIProcessingMode", "2"},
             {"processMfgDataMode", "0"},
             {"translateHiddenEntitiesMode", "2"},
             {"translateSuppressedEntitiesMode", "2"},
             {"nameProcessingMode", "2"},
             {"assemblyPathSearchStrategy.searchPaths", ""},
             {"assemblyPathSearchStrategy.preference", "3"},
             {"edgeAttributesMode", "-1"},
             {"persistentNameProcessingMode", "255"}}),
        writing<QOBOstImportOptionsCreo>(
            [](auto& o) {
                o.SetFileVersionSupportMode(enumOf<QOBOstFileVersionSupportModeType>(2));
                o.SetTranslateHiddenEntitiesMode(enumOf<QOBOstTranslateHiddenEntitiesModeType>(1));
                o.SetTranslateSuppressedEntitiesMode(enumOf<QOBOstTranslateSuppressedEntitiesModeType>(2));
                o.SetTranslateConstructionGeometriesMode(enumOf<QOBOstTranslateConstructionGeometriesModeType>(2));
                o.SetVisuPMIProcessingMode(enumOf<QOBOstVisuPMIProcessingMode>(1));
                // Carries paths without a preference and so gives a single entry, unlike the
                // assembly search strategy.
                o.SetAlternatePSSearchPaths(L"/alt;/in");
                o.SetImportConfiguration(L"Inst");
                o.SetPersistentNameProcessingMode(6);
            },
            {{"fileVersionSupportMode", "2"},
             {"translateHiddenEntitiesMode", "1"},
             {"translateSuppressedEntitiesMode", "2"},
             {"translateConstructionGeometriesMode", "2"},
             {"visuPMIProcessingMode", "1"},
             {"alternatePSSearchPaths", "/alt;/in"},
             {"importConfiguration", "Inst"},
             {"persistentNameProcessingMode", "6"}}),
        writing<QOBOstImportOptionsNXDirect>(nxRow<QOBOstImportOptionsNXDirect>, kNxValues),
        writing<QOBOstImportOptionsNX>(nxRow<QOBOstImportOptionsNX>, kNxValues),
        writing<QOBOstImportOptionsSolidEdgeDirect>(solidEdgeRow<QOBOstImportOptionsSolidEdgeDirect>, kSolidEdgeValues),
        writing<QOBOstImportOptionsSolidEdge>(solidEdgeRow<QOBOstImportOptionsSolidEdge>, kSolidEdgeValues),
        writing<QOBOstImportOptionsIges>(
            [](auto& o) {
                EXPECT_TRUE(o.SetImportEntities(enumOf<QOBOstOptionImportEntities>(2)));
                o.SetTranslateHiddenEntitiesMode(enumOf<QOBOstTranslateHiddenEntitiesModeType>(2));
                o.SetCopiousDataMode(enumOf<QOBOstCopiousDataModeType>(3));
                o.SetTrimCurvePreferenceMode(enumOf<QOBOstTrimCurveImportPreferenceModeType>(4));
            },
            {{"importEntities", "2"},
             {"translateHiddenEntitiesMode", "2"},
             {"copiousDataMode", "3"},
             {"trimCurvePreferenceMode", "4"}}),
        writing<QOBOstImportOptionsInventor>(
            [](auto& o) {
                o.SetTranslateHiddenEntitiesMode(enumOf<QOBOstTranslateHiddenEntitiesModeType>(2));
                o.SetTranslateSuppressedEntitiesMode(enumOf<QOBOstTranslateSuppressedEntitiesModeType>(1));
                o.SetActiveStateProcessingMode(enumOf<QOBOstActiveStateProcessingModeType>(2));
                o.SetAssemblyPathSearchStrategy(L"/lib;/in", enumOf<QOBOstAssemblyPathPrefType>(1));
                o.SetPersistentNameProcessingMode(17);
            },
            {{"translateHiddenEntitiesMode", "2"},
             {"translateSuppressedEntitiesMode", "1"},
             {"activeStateProcessingMode", "2"},
             {"assemblyPathSearchStrategy.searchPaths", "/lib;/in"},
             {"assemblyPathSearchStrategy.preference", "1"},
             {"persistentNameProcessingMode", "17"}}),
        writing<QOBOstImportOptionsJTDirect>(jtRow<QOBOstImportOptionsJTDirect>, kJtValues),
        writing<QOBOstImportOptionsJT>(jtRow<QOBOstImportOptionsJT>, kJtValues),
        writing<QOBOstImportOptionsParasolid>(
            [](auto& o) { o.SetTranslateHiddenEntitiesMode(enumOf<QOBOstTranslateHiddenEntitiesModeType>(2)); },
            {{"translateHiddenEntitiesMode", "2"}}),
        writing<QOBOstImportOptionsGriveltDirect>(griveltRow<QOBOstImportOptionsGriveltDirect>, kGriveltValues),
        writing<QOBOstImportOptionsGrivelt>(griveltRow<QOBOstImportOptionsGrivelt>, kGriveltValues),
        writing<QOBOstImportOptionsStep>(
            [](auto& o) { o.SetVisuPMIProcessingMode(enumOf<QOBOstVisuPMIProcessingMode>(2)); },
            {{"visuPMIProcessingMode", "2"}}),
        writing<QOBOstImportOptionsXQRM>(
            [](auto& o) { o.SetVisuPMIProcessingMode(enumOf<QOBOstVisuPMIProcessingMode>(1)); },
            {{"visuPMIProcessingMode", "1"}}),
    };
}

}  // namespace quarn_test
