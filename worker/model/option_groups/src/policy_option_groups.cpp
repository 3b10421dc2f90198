/*
 * Copies the command's option groups into the engine policy, one applier per group. Each looks up
 * its group by key and type and returns early when there is none; otherwise it takes the matching
 * options object from the policy, sets translated values on it and stores it back. Settings nested
 * inside an options object, such as logging, tessellation and resurfacing, make the same round
 * trip one level deeper, so they have to be put back before the options object is.
 */
#include "model/option_groups/policy_option_groups.h"

#include <cstdint>

#include "model/enums/option_group_translations.h"
#include "ostrel/quarn/general_options.h"
#include "ostrel/quarn/graphical_options.h"
#include "ostrel/quarn/mechanical_options.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/option_groups.h"

namespace zqk {

void applyGeneralGroup(QOBOstPolicy& policy, const ConverterOptions& options) {
    LogLine(4) << "Setting general Ostrel options";
    const auto group = options.formatOptionsAs<OptionsGeneral>(eOptionsGeneral);
    if (!group) {
        LogLine(4) << "General options are absent";
        return;
    }
    auto general = policy.GetOptions<QOBOstGeneralOptions>();
    // Starts from the policy's settings, so that what is not set stays as the engine has it.
    QOBOstLoggingSettings logging = general.GetLoggingSettings();
    // Written without a check for 0: levels 1 to 6 keep their number, and any other number is
    // written as 0.
    logging.SetLogEventLevel(toQOBOstLogEventLevelType(group->logEventLevel()));
    logging.SetLogFileEncoding(toQOBOstLogFileEncodingType(group->logFileEncoding()));
    // Directory, file name and mode are set together or not at all. With mode 2 but an empty
    // directory, all three keep the policy's values. The file name is not part of the test, so it
    // may be passed on empty.
    if (static_cast<int>(group->loggingMode()) != 0 && !group->loggingOutputDirectory().empty()) {
        logging.SetLoggingOutputDirectory(QOBOstWString(group->loggingOutputDirectory()));
        logging.SetLogFileName(QOBOstWString(group->logFileName()));
        logging.SetLoggingMode(toQOBOstLoggingModeType(group->loggingMode()));
    }
    general.SetLoggingSettings(logging);
    // The marker for keeping the engine's mode is compared before the cast, since narrowing to 16
    // bits could change its value.
    if (group->memoryManagementMode() != OptionsGeneral::kKeepMemoryManagementMode)
        general.SetMemoryManagementMode(static_cast<std::uint16_t>(group->memoryManagementMode()));
    // The setters above work on a local object; this call hands the changes to the policy.
    policy.SetOptions(general);
}

void applyGraphicalGroup(QOBOstPolicy& policy, const ConverterOptions& options) {
    LogLine(4) << "Setting graphical Ostrel options";
    const auto group = options.formatOptionsAs<OptionsGraphical>(eOptionsGraphical);
    if (!group) {
        LogLine(4) << "Graphical options are absent";
        return;
    }
    auto graphical = policy.GetOptions<QOBOstGraphicalOptions>();
    QOBOstBRepTessellationSettings tessellation = graphical.GetBRepTessellationSettings();
    // The deviation is passed on as the group holds it, zero included, unlike the tessellation
    // mode below.
    tessellation.SetMaxChordalDeviation(group->tesselationMaxChordalDeviation());
    graphical.SetBRepTessellationSettings(tessellation);
    graphical.SetTranslateReferenceGeometryMode(
        toQOBOstTranslateReferenceGeometryMode(group->translateReferenceGeometryMode()));
    // Mode 0 means the group leaves the choice to the policy. Without the test, the translation
    // would turn 0 into 0 and overwrite the policy's mode.
    if (static_cast<int>(group->visuBRepTessellationMode()) != 0)
        graphical.SetVisuTessellationMode(toQOBOstVisuBRepTessellationModeType(group->visuBRepTessellationMode()));
    graphical.SetVisuTextDataMode(toQOBOstVisuTextDataMode(group->visuTextDataMode()));
    graphical.SetVisuTextStrokingMode(toQOBOstVisuTextStrokingMode(group->visuTextStrokingMode()));
    policy.SetOptions(graphical);
}

void applyMechanicalGroup(QOBOstPolicy& policy, const ConverterOptions& options) {
    LogLine(4) << "Setting mechanical Ostrel options";
    const auto group = options.formatOptionsAs<OptionsMechanical>(eOptionsMechanical);
    if (!group) {
        LogLine(4) << "Mechanical options are absent";
        return;
    }
    auto mechanical = policy.GetOptions<QOBOstMechanicalOptions>();
    // Both mechanical modes are written each time: 1 and 2 keep their numbers, and anything else
    // becomes 0.
    mechanical.SetFeatureToleranceProcessingMode(
        toQOBOstFeatureToleranceProcessingModeType(group->featureToleranceProcessingMode()));
    mechanical.SetMiscDataProcessingMode(toQOBOstMiscDataProcessingModeType(group->miscDataProcessingMode()));
    policy.SetOptions(mechanical);
}

void applyModelerGroup(QOBOstPolicy& policy, const ConverterOptions& options,
                       const std::function<void(QOBOstModelerOptionsTesk&)>& alsoSet) {
    LogLine(4) << "Setting modeler Ostrel options";
    const auto group = options.formatOptionsAs<OptionsModeler>(eOptionsModeler);
    if (!group) {
        // Logged at level 2, where the other three groups report their absence at level 4.
        LogLine(2) << "Modeler options are absent";
        return;
    }
    auto modeler = policy.GetOptions<QOBOstModelerOptionsTesk>();
    QOBOstTeskSplineResurfacingSetting resurfacing = modeler.GetSplineResurfacingSetting();
    resurfacing.SetSplineResurfacingMode(toQOBOstTeskSplineResurfacingModeType(group->teskSplineResurfacingMode()));
    // Only a positive tolerance replaces the policy's; zero or a negative number leaves it alone,
    // while the resurfacing mode above is set either way.
    if (group->splineResurfacingTolerance() > 0)
        resurfacing.SetSplineResurfacingTolerance(group->splineResurfacingTolerance());
    modeler.SetAttributeProcessingMode(toQOBOstAttributeProcessingModeType(group->attributeProcessingMode()));
    // This table is shifted: 1 to 3 become 0 to 2, and any other number, 0 included, becomes -1.
    modeler.SetHealingType(toQOBOstTeskHealType(group->teskHealType()));
    modeler.SetModelerUnits(toQOBOstLengthUnitType(group->modelerUnits()));
    modeler.SetPreserveMfgModeType(toQOBOstPreserveMfgModeType(group->preserveMfgMode()));
    modeler.SetPreserveModelAssociativityModeType(
        toQOBOstPreserveModelAssociativityModeType(group->preserveModelAssociativityMode()));
    modeler.SetPreservePMIModeType(toQOBOstPreservePMIModeType(group->preservePMIMode()));
    modeler.SetSplineResurfacingSetting(resurfacing);
    modeler.SetTopologicalEntityInspectorMode(
        toQOBOstTopologicalEntityInspectorModeType(group->topologicalEntityInspectorMode()));
    // Called after the group's values are set, so the caller's changes win, and before SetOptions,
    // so they reach the policy. The test is needed because calling an empty std::function throws.
    if (alsoSet) alsoSet(modeler);
    policy.SetOptions(modeler);
}

}  // namespace zqk
