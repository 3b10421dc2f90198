/*
 * Builds the four option groups from field tables in the same way as the per-format records, but
 * with ZQK_OPTION_GROUP_RECORD, whose belongsTo answers true for whatever kind is asked. Their
 * class text has no "imp::" or "exp::" in front, so a group is written under the same name in both
 * kinds of options. The numbers come from enumerators and not from literals. Each ZQK_FIELDS table
 * lives only until its record macro has expanded it.
 */
#pragma once
// The option groups of a command, held by import and export options alike: general (1),
// graphical (25), mechanical (26) and modeler (27).
#include "zqk_api/enums/option_group_enums.h"
#include "zqk_api/enums/unit_enums.h"
#include "zqk_api/options/options_record.h"

#include <cstdint>
#include <string>

namespace zqk {

// The engine's logging and memory management.
class OptionsGeneral : public IFormatOptions {
// The three logging modes are enums, but memoryManagementMode is a plain 32-bit integer, so its
// type puts no limit on which modes can be set. The record only carries the number; a user of it
// has to compare with kKeepMemoryManagementMode before handing it on.
#define ZQK_FIELDS(F)                                                                                   \
    F(ELogEventLevelType, m_logEventLevel, logEventLevel, setLogEventLevel, L"logEventLevel")           \
    F(ELogFileEncodingType, m_logFileEncoding, logFileEncoding, setLogFileEncoding, L"logFileEncoding") \
    F(ELoggingModeType, m_loggingMode, loggingMode, setLoggingMode, L"loggingMode")                     \
    F(std::wstring, m_loggingOutputDirectory, loggingOutputDirectory, setLoggingOutputDirectory,        \
      L"loggingOutputDirectory")                                                                        \
    F(std::wstring, m_logFileName, logFileName, setLogFileName, L"logFileName")                         \
    F(std::int32_t, m_memoryManagementMode, memoryManagementMode, setMemoryManagementMode, L"memoryManagementMode")
    // The enumerator initialises the int kNumber directly, so its enum has to convert to int
    // without a cast. The class text is just "OptionsGeneral", taken from the class name, and
    // changes if the class is renamed.
    ZQK_OPTION_GROUP_RECORD(OptionsGeneral, eOptionsGeneral, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // A memory management mode of this value leaves the engine's own mode alone.
    static constexpr std::int32_t kKeepMemoryManagementMode = 255;
};

// Tessellation and the visualization of texts and reference geometry.
class OptionsGraphical : public IFormatOptions {
// Key spelling matters, because a key the record does not know is ignored without an error. The
// deviation is read from "tesselationMaxChordalDeviation", with a single l, while the mode below
// it uses "visuBRepTessellationMode", with two; a text that mixes them up leaves the old value in
// place.
#define ZQK_FIELDS(F)                                                                                              \
    F(double, m_tesselationMaxChordalDeviation, tesselationMaxChordalDeviation, setTesselationMaxChordalDeviation, \
      L"tesselationMaxChordalDeviation")                                                                           \
    F(ETranslateReferenceGeometryMode, m_translateReferenceGeometryMode, translateReferenceGeometryMode,           \
      setTranslateReferenceGeometryMode, L"translateReferenceGeometryMode")                                        \
    F(EVisuBRepTessellationModeType, m_visuBRepTessellationMode, visuBRepTessellationMode,                         \
      setVisuBRepTessellationMode, L"visuBRepTessellationMode")                                                    \
    F(EVisuTextDataMode, m_visuTextDataMode, visuTextDataMode, setVisuTextDataMode, L"visuTextDataMode")           \
    F(EVisuTextStrokingMode, m_visuTextStrokingMode, visuTextStrokingMode, setVisuTextStrokingMode,                \
      L"visuTextStrokingMode")
    ZQK_OPTION_GROUP_RECORD(OptionsGraphical, eOptionsGraphical, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Feature tolerances and misc data.
class OptionsMechanical : public IFormatOptions {
// Both entries are modes that the record only stores. Their enum types are found in zqk, where
// this class itself lives, so they need no qualification.
#define ZQK_FIELDS(F)                                                                                           \
    F(EFeatureToleranceProcessingModeType, m_featureToleranceProcessingMode, featureToleranceProcessingMode,    \
      setFeatureToleranceProcessingMode, L"featureToleranceProcessingMode")                                     \
    F(EMiscDataProcessingModeType, m_miscDataProcessingMode, miscDataProcessingMode, setMiscDataProcessingMode, \
      L"miscDataProcessingMode")
    ZQK_OPTION_GROUP_RECORD(OptionsMechanical, eOptionsMechanical, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// What the kernel makes of the engine's geometry: resurfacing, healing, units, what it keeps.
class OptionsModeler : public IFormatOptions {
// The modelerUnits entry has the same type as the units of the export records for Tesk, IGES and
// STEP, but is a separate value under its own key. Export options can hold this group beside such
// a record, and setting one does not change the other.
#define ZQK_FIELDS(F)                                                                                               \
    F(ETeskSplineResurfacingModeType, m_teskSplineResurfacingMode, teskSplineResurfacingMode,                       \
      setTeskSplineResurfacingMode, L"teskSplineResurfacingMode")                                                   \
    F(double, m_splineResurfacingTolerance, splineResurfacingTolerance, setSplineResurfacingTolerance,              \
      L"splineResurfacingTolerance")                                                                                \
    F(EAttributeProcessingModeType, m_attributeProcessingMode, attributeProcessingMode, setAttributeProcessingMode, \
      L"attributeProcessingMode")                                                                                   \
    F(ETeskHealType, m_teskHealType, teskHealType, setTeskHealType, L"teskHealType")                                \
    F(ELengthUnitType, m_modelerUnits, modelerUnits, setModelerUnits, L"modelerUnits")                              \
    F(EPreserveMfgModeType, m_preserveMfgMode, preserveMfgMode, setPreserveMfgMode, L"preserveMfgMode")             \
    F(EPreserveModelAssociativityModeType, m_preserveModelAssociativityMode, preserveModelAssociativityMode,        \
      setPreserveModelAssociativityMode, L"preserveModelAssociativityMode")                                         \
    F(EPreservePMIModeType, m_preservePMIMode, preservePMIMode, setPreservePMIMode, L"preservePMIMode")             \
    F(ETopologicalEntityInspectorModeType, m_topologicalEntityInspectorMode, topologicalEntityInspectorMode,        \
      setTopologicalEntityInspectorMode, L"topologicalEntityInspectorMode")
    // A new field needs only an entry in the table above; members, accessors and JSON form follow
    // from it. Its member name, accessor names and key must all be new within the record.
    ZQK_OPTION_GROUP_RECORD(OptionsModeler, eOptionsModeler, ZQK_FIELDS)
#undef ZQK_FIELDS
};

}  // namespace zqk
