#pragma once
// The engine's mechanical options: feature tolerances and misc data.
#include "ostrel/enums/option_group_enums.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/recorded_option.h"

#include <vector>

// Stands in for the engine's mechanical options; both values are only recorded. Setters
// answer true. Defaults: both modes 1.
class QOBOstMechanicalOptions {
public:
    static constexpr const char* kClassName = "QOBOstMechanicalOptions";

    bool SetFeatureToleranceProcessingMode(QOBOstFeatureToleranceProcessingModeType mode) {
        return ostrel::quarn::detail::recordOption(m_featureToleranceProcessingMode, mode);
    }
    QOBOstFeatureToleranceProcessingModeType GetFeatureToleranceProcessingMode() const {
        return m_featureToleranceProcessingMode;
    }
    bool SetMiscDataProcessingMode(QOBOstMiscDataProcessingModeType mode) {
        return ostrel::quarn::detail::recordOption(m_miscDataProcessingMode, mode);
    }
    QOBOstMiscDataProcessingModeType GetMiscDataProcessingMode() const { return m_miscDataProcessingMode; }

    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstFeatureToleranceProcessingModeType m_featureToleranceProcessingMode =
        QOBOstFeatureToleranceProcessingModeType::First;
    QOBOstMiscDataProcessingModeType m_miscDataProcessingMode = QOBOstMiscDataProcessingModeType::First;
};
