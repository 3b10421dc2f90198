/*
 * Keeps one member per option of a modelling run and hands the values back on request. A setter
 * passes its own member and the new value to recordOption, the matching getter reads that member,
 * and JournalValues turns the state into a list of OptionValue. No setter looks at another option,
 * so the calls can come in any order. Two kinds of member carry the state: plain ones that hold a
 * value from construction on, and std::optional ones that can also say nobody has chosen yet.
 */
#pragma once
// The engine's options for the kernel modeller: attributes, healing, units, what is preserved.
#include "ostrel/enums/option_group_enums.h"
#include "ostrel/enums/unit_enums.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/recorded_option.h"
#include "ostrel/quarn/tesk_spline_resurfacing_setting.h"

#include <optional>
#include <vector>

// Stands in for the engine's kernel modeller options; every value is only recorded. Setters
// answer true; a heal type of -1 (no healing asked for) is kept as it is. Defaults: every mode
// 1, heal type 0, millimetres, the spline resurfacing setting's defaults. The three geometry
// modes an export sets (G1 discontinuities, periodic geometry, analytic geometry to splines)
// have no value until set, and the journal lists them only then.
class QOBOstModelerOptionsTesk {
public:
    static constexpr const char* kClassName = "QOBOstModelerOptionsTesk";

    bool SetAttributeProcessingMode(QOBOstAttributeProcessingModeType mode) {
        return ostrel::quarn::detail::recordOption(m_attributeProcessingMode, mode);
    }
    QOBOstAttributeProcessingModeType GetAttributeProcessingMode() const { return m_attributeProcessingMode; }
    // The type is passed on without a range check here, so code that reads it back must allow for
    // -1, below the default 0.
    bool SetHealingType(QOBOstTeskHealType type) { return ostrel::quarn::detail::recordOption(m_healingType, type); }
    QOBOstTeskHealType GetHealingType() const { return m_healingType; }
    bool SetModelerUnits(QOBOstLengthUnitType units) {
        return ostrel::quarn::detail::recordOption(m_modelerUnits, units);
    }
    QOBOstLengthUnitType GetModelerUnits() const { return m_modelerUnits; }
    bool SetPreserveMfgModeType(QOBOstPreserveMfgModeType mode) {
        return ostrel::quarn::detail::recordOption(m_preserveMfgMode, mode);
    }
    QOBOstPreserveMfgModeType GetPreserveMfgModeType() const { return m_preserveMfgMode; }
    bool SetPreserveModelAssociativityModeType(QOBOstPreserveModelAssociativityModeType mode) {
        return ostrel::quarn::detail::recordOption(m_preserveModelAssociativityMode, mode);
    }
    QOBOstPreserveModelAssociativityModeType GetPreserveModelAssociativityModeType() const {
        return m_preserveModelAssociativityMode;
    }
    bool SetPreservePMIModeType(QOBOstPreservePMIModeType mode) {
        return ostrel::quarn::detail::recordOption(m_preservePMIMode, mode);
    }
    QOBOstPreservePMIModeType GetPreservePMIModeType() const { return m_preservePMIMode; }
    bool SetSplineResurfacingSetting(const QOBOstTeskSplineResurfacingSetting& setting) {
        return ostrel::quarn::detail::recordOption(m_splineResurfacingSetting, setting);
    }
    // Gives a reference into this object, not a copy: it must not outlive the options, and a later
    // SetSplineResurfacingSetting shows through it. Copy the setting to keep a snapshot.
    const QOBOstTeskSplineResurfacingSetting& GetSplineResurfacingSetting() const { return m_splineResurfacingSetting; }
    bool SetTopologicalEntityInspectorMode(QOBOstTopologicalEntityInspectorModeType mode) {
        return ostrel::quarn::detail::recordOption(m_topologicalEntityInspectorMode, mode);
    }
    QOBOstTopologicalEntityInspectorModeType GetTopologicalEntityInspectorMode() const {
        return m_topologicalEntityInspectorMode;
    }

    // Wrapping the mode gives recordOption a value of the member's own optional type. Choosing
    // First therefore stores an optional that holds First, which is different from the empty one
    // of an untouched object. No setter here takes an empty optional, so a mode once set cannot be
    // unset through this interface.
    bool SetG1DiscontinuityProcessingMode(QOBOstG1DiscontinuityProcessingModeType mode) {
        return ostrel::quarn::detail::recordOption(m_g1DiscontinuityProcessingMode, std::optional(mode));
    }
    // Check for a value before dereferencing: the result is std::nullopt until the setter has run.
    std::optional<QOBOstG1DiscontinuityProcessingModeType> GetG1DiscontinuityProcessingMode() const {
        return m_g1DiscontinuityProcessingMode;
    }
    bool SetSplitPeriodicModeType(QOBOstSplitPeriodicModeType mode) {
        return ostrel::quarn::detail::recordOption(m_splitPeriodicMode, std::optional(mode));
    }
    std::optional<QOBOstSplitPeriodicModeType> GetSplitPeriodicModeType() const { return m_splitPeriodicMode; }
    bool SetConvertAnalyticalGeometryToSplineModeType(QOBOstConvertAnalyticalGeometryToSplineModeType mode) {
        return ostrel::quarn::detail::recordOption(m_convertAnalyticalGeometryToSplineMode, std::optional(mode));
    }
    std::optional<QOBOstConvertAnalyticalGeometryToSplineModeType> GetConvertAnalyticalGeometryToSplineModeType()
        const {
        return m_convertAnalyticalGeometryToSplineMode;
    }

    // The list is returned by value, so setters called afterwards do not add entries to one
    // already handed out.
    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    // The class has no constructor of its own, so these initialisers are the only source of the
    // defaults; an enum member without one would be read uninitialised by its getter.
    QOBOstAttributeProcessingModeType m_attributeProcessingMode = QOBOstAttributeProcessingModeType::First;
    QOBOstTeskHealType m_healingType = QOBOstTeskHealType::First;
    QOBOstLengthUnitType m_modelerUnits = QOBOstLengthUnitType::Millimetre;
    QOBOstPreserveMfgModeType m_preserveMfgMode = QOBOstPreserveMfgModeType::First;
    QOBOstPreserveModelAssociativityModeType m_preserveModelAssociativityMode =
        QOBOstPreserveModelAssociativityModeType::First;
    QOBOstPreservePMIModeType m_preservePMIMode = QOBOstPreservePMIModeType::First;
    // Needs no initialiser here, since its own type supplies the starting values.
    QOBOstTeskSplineResurfacingSetting m_splineResurfacingSetting;
    QOBOstTopologicalEntityInspectorModeType m_topologicalEntityInspectorMode =
        QOBOstTopologicalEntityInspectorModeType::First;
    // These three start empty through std::optional's default constructor. Giving one an
    // initialiser would make an untouched option look like a chosen one.
    std::optional<QOBOstG1DiscontinuityProcessingModeType> m_g1DiscontinuityProcessingMode;
    std::optional<QOBOstSplitPeriodicModeType> m_splitPeriodicMode;
    std::optional<QOBOstConvertAnalyticalGeometryToSplineModeType> m_convertAnalyticalGeometryToSplineMode;
};
