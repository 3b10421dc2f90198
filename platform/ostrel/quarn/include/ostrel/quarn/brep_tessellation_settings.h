#pragma once
// How finely the engine tessellates boundary representations, part of the graphical options.
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/recorded_option.h"

#include <vector>

// Stands in for the engine's tessellation settings; the value is only recorded. The setter
// answers true. Default: a maximum chordal deviation of 0.1.
class QOBOstBRepTessellationSettings {
public:
    bool SetMaxChordalDeviation(double deviation) {
        return ostrel::quarn::detail::recordOption(m_maxChordalDeviation, deviation);
    }
    double GetMaxChordalDeviation() const { return m_maxChordalDeviation; }

    // Each value, prefixed "bRepTessellationSettings.".
    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    double m_maxChordalDeviation = 0.1;
};
