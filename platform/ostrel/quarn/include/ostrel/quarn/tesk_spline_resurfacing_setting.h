#pragma once
// How the engine resurfaces splines for the kernel, part of the kernel modeller options.
#include "ostrel/enums/option_group_enums.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/recorded_option.h"

#include <vector>

// Stands in for the engine's spline resurfacing setting; both values are only recorded.
// Setters answer true. Defaults: mode 1, tolerance 0.01.
class QOBOstTeskSplineResurfacingSetting {
public:
    bool SetSplineResurfacingMode(QOBOstTeskSplineResurfacingModeType mode) {
        return ostrel::quarn::detail::recordOption(m_splineResurfacingMode, mode);
    }
    QOBOstTeskSplineResurfacingModeType GetSplineResurfacingMode() const { return m_splineResurfacingMode; }
    bool SetSplineResurfacingTolerance(double tolerance) {
        return ostrel::quarn::detail::recordOption(m_splineResurfacingTolerance, tolerance);
    }
    double GetSplineResurfacingTolerance() const { return m_splineResurfacingTolerance; }

    // Each value, prefixed "splineResurfacingSetting.", in setter order.
    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstTeskSplineResurfacingModeType m_splineResurfacingMode = QOBOstTeskSplineResurfacingModeType::First;
    double m_splineResurfacingTolerance = 0.01;
};
