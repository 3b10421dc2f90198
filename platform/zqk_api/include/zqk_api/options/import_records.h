/*
 * Builds the import option records by composing field tables: shared groups are macros that take
 * the entry macro F and pass it on, so a record's table can mix groups with entries of its own.
 * ZQK_IMPORT_OPTIONS_RECORD then turns the table into members, accessors and JSON form, and adds
 * the number, the "imp::" class text and a belongsTo that is true for import options only. Groups
 * can contain other groups, so a table must not name two that share an entry, or the member would
 * be declared twice. Each table is undefined after use so that the next class can define its own.
 */
#pragma once
// The per-format records of import options (namespace zqk::imp), each under its format's
// number. Export records of the same formats share some numbers; these are held by import
// options only.
#include "zqk_api/enums/import_option_enums.h"
#include "zqk_api/options/options_record.h"

#include <set>
#include <string>

// Field groups that several formats share.

// What to import: the visualization, and the visualization PMI (mode 1 asks for it).
#define ZQK_IMP_VISUALIZATION_FIELDS(F)                                                                        \
    F(bool, m_importVisualization, importVisualization, setImportVisualization, L"importVisualization")        \
    F(::zqk::EVisuPMIProcessingMode, m_visuPMIProcessingMode, visuPMIProcessingMode, setVisuPMIProcessingMode, \
      L"visuPMIProcessingMode")
// Formats whose files keep a saved root-assembly visualization and preview graphics.
#define ZQK_IMP_SAVED_VISUALIZATION_FIELDS(F)                                               \
    ZQK_IMP_VISUALIZATION_FIELDS(F)                                                         \
    F(bool, m_importRootVisualization, importRootVisualization, setImportRootVisualization, \
      L"importRootVisualization")                                                           \
    F(bool, m_importPreviewGraphics, importPreviewGraphics, setImportPreviewGraphics, L"importPreviewGraphics")
// Formats that import visualization and geometry side by side.
#define ZQK_IMP_VISUALIZATION_AND_GEOMETRY_FIELDS(F) \
    ZQK_IMP_VISUALIZATION_FIELDS(F)                  \
    F(bool, m_importGeometry, importGeometry, setImportGeometry, L"importGeometry")
// The smallest of the entity groups, for records with no mode for suppressed entities. The type is
// spelled from the global namespace, because the macro is expanded where it is used and not here.
#define ZQK_IMP_HIDDEN_FIELDS(F)                                                                                \
    F(::zqk::ETranslateHiddenEntitiesModeType, m_hiddenEntitiesMode, hiddenEntitiesMode, setHiddenEntitiesMode, \
      L"hiddenEntitiesMode")
// Already contains the hidden entities entry. A record names either this group or
// ZQK_IMP_HIDDEN_FIELDS; with both, m_hiddenEntitiesMode would be declared twice and the class
// would not compile.
#define ZQK_IMP_HIDDEN_AND_SUPPRESSED_FIELDS(F)                                                      \
    ZQK_IMP_HIDDEN_FIELDS(F)                                                                         \
    F(::zqk::ETranslateSuppressedEntitiesModeType, m_suppressedEntitiesMode, suppressedEntitiesMode, \
      setSuppressedEntitiesMode, L"suppressedEntitiesMode")
// Where the part files of an assembly are looked for: the paths (";"-separated) and which
// place is preferred.
#define ZQK_IMP_ASSEMBLY_PATH_PREFERENCE_FIELDS(F)                                                               \
    F(::zqk::EAssemblyPathPrefType, m_assemblyPathPreference, assemblyPathPreference, setAssemblyPathPreference, \
      L"assemblyPathPreference")
// Adds the search paths to the preference group above, which stays separate because
// OptionsVelkorV5 takes the preference alone. The paths are held as one text, so splitting at ";"
// is left to whoever uses the value.
#define ZQK_IMP_ASSEMBLY_SEARCH_FIELDS(F)                                                                       \
    F(std::wstring, m_assemblySearchPaths, assemblySearchPaths, setAssemblySearchPaths, L"assemblySearchPaths") \
    ZQK_IMP_ASSEMBLY_PATH_PREFERENCE_FIELDS(F)
// Being a set, the value holds a repeated mode once and is walked in enum order, whatever order
// the modes were given in. The type passes as one macro argument only because it has no comma at
// the top level; a type such as a map with two parameters would be split in two and needs an alias
// first.
#define ZQK_IMP_PERSISTENT_NAME_FIELDS(F)                                                             \
    F(std::set<::zqk::EPersistentNameProcessingModeType>, m_persistentNameModes, persistentNameModes, \
      setPersistentNameModes, L"persistentNameModes")
// The model configuration to import; empty for the file's own.
#define ZQK_IMP_CONFIGURATION_FIELDS(F) \
    F(std::wstring, m_importConfiguration, importConfiguration, setImportConfiguration, L"importConfiguration")

namespace zqk::imp {

// Shares its name and the number 4 with the export record, but is a separate type: the namespace,
// the "imp::" in the class text and belongsTo tell them apart. The number alone does not identify
// a record; 5, 7, 8, 9 and 24 are also used on both sides.
class OptionsParasolid : public IFormatOptions {
#define ZQK_FIELDS(F) ZQK_IMP_HIDDEN_FIELDS(F)
    ZQK_IMPORT_OPTIONS_RECORD(OptionsParasolid, 4, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsVelkorV5 : public IFormatOptions {
// Thirteen fields in all: four from the saved visualization group, two for hidden and suppressed
// entities, five of its own, the path preference and the persistent names. There is no
// assemblySearchPaths here, so a text that carries this key has it ignored on reading.
#define ZQK_FIELDS(F)                                                                                                  \
    ZQK_IMP_SAVED_VISUALIZATION_FIELDS(F)                                                                              \
    ZQK_IMP_HIDDEN_AND_SUPPRESSED_FIELDS(F)                                                                            \
    F(EProcessInWorkObjectModeType, m_processInWorkObject, processInWorkObject, setProcessInWorkObject,                \
      L"processInWorkObject")                                                                                          \
    F(EAssemblyUnfoldedViewMode, m_assemblyUnfoldedViewMode, assemblyUnfoldedViewMode, setAssemblyUnfoldedViewMode,    \
      L"assemblyUnfoldedViewMode")                                                                                     \
    F(EProcessMfgDataModeType, m_processMfgDataMode, processMfgDataMode, setProcessMfgDataMode, L"processMfgDataMode") \
    F(ENameProcessingModeType, m_nameProcessingMode, nameProcessingMode, setNameProcessingMode, L"nameProcessingMode") \
    F(EEdgeAttributeModeType, m_edgeAttributeMode, edgeAttributeMode, setEdgeAttributeMode, L"edgeAttributeMode")      \
    ZQK_IMP_ASSEMBLY_PATH_PREFERENCE_FIELDS(F)                                                                         \
    ZQK_IMP_PERSISTENT_NAME_FIELDS(F)
    ZQK_IMPORT_OPTIONS_RECORD(OptionsVelkorV5, 5, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsVelkorV4 : public IFormatOptions {
// The layer filter is kept as plain text; this record does not check or split it.
#define ZQK_FIELDS(F)                                                           \
    F(std::wstring, m_layerFilter, layerFilter, setLayerFilter, L"layerFilter") \
    ZQK_IMP_HIDDEN_FIELDS(F)
    ZQK_IMPORT_OPTIONS_RECORD(OptionsVelkorV4, 7, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsIGES : public IFormatOptions {
// The enum types are written without a namespace here. They are found in zqk from inside zqk::imp,
// which works because the table is expanded within the class and not where a shared group is
// defined.
#define ZQK_FIELDS(F)                                                                                     \
    F(EImportEntities, m_importEntities, importEntities, setImportEntities, L"importEntities")            \
    ZQK_IMP_HIDDEN_FIELDS(F)                                                                              \
    F(ECopiousDataModeType, m_copiousDataMode, copiousDataMode, setCopiousDataMode, L"copiousDataMode")   \
    F(ETrimCurveImportPreferenceModeType, m_trimCurveImportPreferenceMode, trimCurveImportPreferenceMode, \
      setTrimCurveImportPreferenceMode, L"trimCurveImportPreferenceMode")
    ZQK_IMPORT_OPTIONS_RECORD(OptionsIGES, 8, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsSTEP : public IFormatOptions {
// Three fields: the two visualization entries and importGeometry. The saved visualization group
// could not be added beside this one, since both bring in importVisualization and
// visuPMIProcessingMode.
#define ZQK_FIELDS(F) ZQK_IMP_VISUALIZATION_AND_GEOMETRY_FIELDS(F)
    ZQK_IMPORT_OPTIONS_RECORD(OptionsSTEP, 9, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsCreo : public IFormatOptions {
// The search paths of this record have a key and accessors of their own, alternateSearchPaths, and
// come without a path preference. Code that sets assemblySearchPaths on the other records
// therefore has to treat this one separately.
#define ZQK_FIELDS(F)                                                                                               \
    ZQK_IMP_SAVED_VISUALIZATION_FIELDS(F)                                                                           \
    ZQK_IMP_HIDDEN_AND_SUPPRESSED_FIELDS(F)                                                                         \
    F(ETranslateConstructionGeometriesModeType, m_translateConstructionGeometriesMode,                              \
      translateConstructionGeometriesMode, setTranslateConstructionGeometriesMode,                                  \
      L"translateConstructionGeometriesMode")                                                                       \
    F(std::wstring, m_alternateSearchPaths, alternateSearchPaths, setAlternateSearchPaths, L"alternateSearchPaths") \
    ZQK_IMP_CONFIGURATION_FIELDS(F)                                                                                 \
    ZQK_IMP_PERSISTENT_NAME_FIELDS(F)
    ZQK_IMPORT_OPTIONS_RECORD(OptionsCreo, 11, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsNX : public IFormatOptions {
// Takes visualization with geometry, so importRootVisualization and importPreviewGraphics are not
// among its fields. The free curves entry is written out again in OptionsSolidEdge and not shared
// through a group, so a change to its key or type has to be made in both tables.
#define ZQK_FIELDS(F)                                                                                               \
    ZQK_IMP_VISUALIZATION_AND_GEOMETRY_FIELDS(F)                                                                    \
    ZQK_IMP_HIDDEN_AND_SUPPRESSED_FIELDS(F)                                                                         \
    F(ETranslateFreeCurvesModeType, m_translateFreeCurvesMode, translateFreeCurvesMode, setTranslateFreeCurvesMode, \
      L"translateFreeCurvesMode")                                                                                   \
    F(ETranslateFreePointsModeType, m_translateFreePointsMode, translateFreePointsMode, setTranslateFreePointsMode, \
      L"translateFreePointsMode")                                                                                   \
    ZQK_IMP_ASSEMBLY_SEARCH_FIELDS(F)                                                                               \
    ZQK_IMP_CONFIGURATION_FIELDS(F)                                                                                 \
    ZQK_IMP_PERSISTENT_NAME_FIELDS(F)
    ZQK_IMPORT_OPTIONS_RECORD(OptionsNX, 12, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsGrivelt : public IFormatOptions {
// Eleven fields: 4 saved visualization, 2 entity modes, 1 product structure mode, 2 for the
// assembly search, 1 configuration and 1 set of persistent name modes. Only productStructureMode
// is particular to this record; a change to the rest belongs in the groups and reaches the other
// records that use them.
#define ZQK_FIELDS(F)                                                                          \
    ZQK_IMP_SAVED_VISUALIZATION_FIELDS(F)                                                      \
    ZQK_IMP_HIDDEN_AND_SUPPRESSED_FIELDS(F)                                                    \
    F(EImportProductStructureRepresentationMode, m_productStructureMode, productStructureMode, \
      setProductStructureMode, L"productStructureMode")                                        \
    ZQK_IMP_ASSEMBLY_SEARCH_FIELDS(F)                                                          \
    ZQK_IMP_CONFIGURATION_FIELDS(F)                                                            \
    ZQK_IMP_PERSISTENT_NAME_FIELDS(F)
    ZQK_IMPORT_OPTIONS_RECORD(OptionsGrivelt, 13, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsSolidEdge : public IFormatOptions {
// Uses the hidden entities group without the suppressed one, so a suppressedEntitiesMode in the
// text is passed over. It has modes for free curves and free planes, where OptionsNX has curves
// and points.
#define ZQK_FIELDS(F)                                                                                               \
    ZQK_IMP_SAVED_VISUALIZATION_FIELDS(F)                                                                           \
    ZQK_IMP_HIDDEN_FIELDS(F)                                                                                        \
    F(ETranslateFreeCurvesModeType, m_translateFreeCurvesMode, translateFreeCurvesMode, setTranslateFreeCurvesMode, \
      L"translateFreeCurvesMode")                                                                                   \
    F(ETranslateFreePlanesModeType, m_translateFreePlanesMode, translateFreePlanesMode, setTranslateFreePlanesMode, \
      L"translateFreePlanesMode")                                                                                   \
    ZQK_IMP_ASSEMBLY_SEARCH_FIELDS(F)                                                                               \
    ZQK_IMP_PERSISTENT_NAME_FIELDS(F)
    ZQK_IMPORT_OPTIONS_RECORD(OptionsSolidEdge, 15, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsJT : public IFormatOptions {
// The level in importVisuLOD is held as text. A JSON number such as 2 is of the wrong type there:
// it is logged and skipped and the earlier value stays, while "2" in quotes is taken.
#define ZQK_FIELDS(F)                                                                                   \
    ZQK_IMP_VISUALIZATION_AND_GEOMETRY_FIELDS(F)                                                        \
    F(EImportEdgesModeType, m_importEdgesMode, importEdgesMode, setImportEdgesMode, L"importEdgesMode") \
    F(std::wstring, m_importVisuLOD, importVisuLOD, setImportVisuLOD, L"importVisuLOD")                 \
    F(EUserPropertiesModeType, m_userPropertiesMode, userPropertiesMode, setUserPropertiesMode, L"userPropertiesMode")
    ZQK_IMPORT_OPTIONS_RECORD(OptionsJT, 16, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsInventor : public IFormatOptions {
// Like OptionsGrivelt but with activeStateProcessingMode in place of the product structure mode,
// and without the configuration group, so importConfiguration is not a key of this record.
#define ZQK_FIELDS(F)                                                                         \
    ZQK_IMP_SAVED_VISUALIZATION_FIELDS(F)                                                     \
    ZQK_IMP_HIDDEN_AND_SUPPRESSED_FIELDS(F)                                                   \
    F(EActiveStateProcessingModeType, m_activeStateProcessingMode, activeStateProcessingMode, \
      setActiveStateProcessingMode, L"activeStateProcessingMode")                             \
    ZQK_IMP_ASSEMBLY_SEARCH_FIELDS(F)                                                         \
    ZQK_IMP_PERSISTENT_NAME_FIELDS(F)
    ZQK_IMPORT_OPTIONS_RECORD(OptionsInventor, 17, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsXQRM : public IFormatOptions {
// The same table as OptionsSTEP, yet neither class derives from the other: both come straight from
// IFormatOptions, so code that handles one does not cover the other. A field added to the shared
// group appears in both, and in OptionsNX and OptionsJT.
#define ZQK_FIELDS(F) ZQK_IMP_VISUALIZATION_AND_GEOMETRY_FIELDS(F)
    ZQK_IMPORT_OPTIONS_RECORD(OptionsXQRM, 24, ZQK_FIELDS)
#undef ZQK_FIELDS
};

}  // namespace zqk::imp
