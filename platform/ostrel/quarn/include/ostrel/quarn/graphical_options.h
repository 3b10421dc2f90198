/*
 * Keeps a tessellation settings object and four enum modes, each with a getter that reads the
 * member back and a setter that passes the member and the new value to recordOption and returns
 * that call's answer. The setters touch separate members, so they can be called in any order, and
 * a fresh object can be read before any of them has run.
 */
#pragma once
// The engine's graphical options: tessellation, reference geometry and texts of the visualization.
#include "ostrel/enums/option_group_enums.h"
#include "ostrel/quarn/brep_tessellation_settings.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/recorded_option.h"

#include <vector>

// Stands in for the engine's graphical options; every value is only recorded. Setters answer
// true. Defaults: the tessellation settings' defaults, every mode 1.
class QOBOstGraphicalOptions {
public:
    static constexpr const char* kClassName = "QOBOstGraphicalOptions";

    bool SetBRepTessellationSettings(const QOBOstBRepTessellationSettings& settings) {
        return ostrel::quarn::detail::recordOption(m_bRepTessellationSettings, settings);
    }
    // Returns a reference to the member, not a copy, so it must not outlive this object and it
    // shows whatever a later setter call stores.
    const QOBOstBRepTessellationSettings& GetBRepTessellationSettings() const { return m_bRepTessellationSettings; }
    bool SetTranslateReferenceGeometryMode(QOBOstTranslateReferenceGeometryMode mode) {
        return ostrel::quarn::detail::recordOption(m_translateReferenceGeometryMode, mode);
    }
    QOBOstTranslateReferenceGeometryMode GetTranslateReferenceGeometryMode() const {
        return m_translateReferenceGeometryMode;
    }
    bool SetVisuTessellationMode(QOBOstVisuBRepTessellationModeType mode) {
        return ostrel::quarn::detail::recordOption(m_visuTessellationMode, mode);
    }
    QOBOstVisuBRepTessellationModeType GetVisuTessellationMode() const { return m_visuTessellationMode; }
    bool SetVisuTextDataMode(QOBOstVisuTextDataMode mode) {
        return ostrel::quarn::detail::recordOption(m_visuTextDataMode, mode);
    }
    QOBOstVisuTextDataMode GetVisuTextDataMode() const { return m_visuTextDataMode; }
    bool SetVisuTextStrokingMode(QOBOstVisuTextStrokingMode mode) {
        return ostrel::quarn::detail::recordOption(m_visuTextStrokingMode, mode);
    }
    QOBOstVisuTextStrokingMode GetVisuTextStrokingMode() const { return m_visuTextStrokingMode; }

    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstBRepTessellationSettings m_bRepTessellationSettings;
    // The four initializers matter because an enum member without one would hold an indeterminate
    // value in a default-initialized object, and the getters would then read it.
    QOBOstTranslateReferenceGeometryMode m_translateReferenceGeometryMode = QOBOstTranslateReferenceGeometryMode::First;
    QOBOstVisuBRepTessellationModeType m_visuTessellationMode = QOBOstVisuBRepTessellationModeType::First;
    QOBOstVisuTextDataMode m_visuTextDataMode = QOBOstVisuTextDataMode::First;
    QOBOstVisuTextStrokingMode m_visuTextStrokingMode = QOBOstVisuTextStrokingMode::First;
};
