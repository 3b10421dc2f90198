/*
 * Turns the modeller options into name and text pairs for the journal. Each value goes through
 * optionText, and the nested spline settings produce their own list, which the outer object merges
 * into its own under a prefix.
 */
#include "ostrel/quarn/modeler_options_tesk.h"

#include "option_text.h"

using ostrel::quarn::detail::optionText;

std::vector<ostrel::OptionValue> QOBOstTeskSplineResurfacingSetting::JournalValues() const {
    return {{"splineResurfacingMode", optionText(m_splineResurfacingMode)},
            {"splineResurfacingTolerance", optionText(m_splineResurfacingTolerance)}};
}

std::vector<ostrel::OptionValue> QOBOstModelerOptionsTesk::JournalValues() const {
    std::vector<ostrel::OptionValue> values{
        {"attributeProcessingMode", optionText(m_attributeProcessingMode)},
        {"healingType", optionText(m_healingType)},
        {"modelerUnits", optionText(m_modelerUnits)},
        {"preserveMfgModeType", optionText(m_preserveMfgMode)},
        {"preserveModelAssociativityModeType", optionText(m_preserveModelAssociativityMode)},
        {"preservePMIModeType", optionText(m_preservePMIMode)}};
    // Merged names carry the prefix, for example "splineResurfacingSetting.splineResurfacingMode",
    // so they cannot be taken for options of the outer object.
    ostrel::quarn::detail::appendNested(values, "splineResurfacingSetting", m_splineResurfacingSetting.JournalValues());
    values.push_back({"topologicalEntityInspectorMode", optionText(m_topologicalEntityInspectorMode)});
    // This option and the two after it are optional. An unset one is left out altogether, so a
    // reader can tell "not set" from a value that was chosen.
    if (m_g1DiscontinuityProcessingMode)
        values.push_back({"g1DiscontinuityProcessingMode", optionText(*m_g1DiscontinuityProcessingMode)});
    if (m_splitPeriodicMode) values.push_back({"splitPeriodicModeType", optionText(*m_splitPeriodicMode)});
    if (m_convertAnalyticalGeometryToSplineMode)
        values.push_back(
            {"convertAnalyticalGeometryToSplineModeType", optionText(*m_convertAnalyticalGeometryToSplineMode)});
    return values;
}
