/*
 * Lists tessellation settings and graphical options as name and text pairs for the journal. The
 * graphical options first nest the entries of the tessellation settings they hold, then append
 * their own modes in a fixed order, so the deviation is written in one place.
 */
#include "ostrel/quarn/graphical_options.h"

#include "option_text.h"

using ostrel::quarn::detail::optionText;

std::vector<ostrel::OptionValue> QOBOstBRepTessellationSettings::JournalValues() const {
    return {{"maxChordalDeviation", optionText(m_maxChordalDeviation)}};
}

std::vector<ostrel::OptionValue> QOBOstGraphicalOptions::JournalValues() const {
    std::vector<ostrel::OptionValue> values;
    ostrel::quarn::detail::appendNested(values, "bRepTessellationSettings", m_bRepTessellationSettings.JournalValues());
    values.push_back({"translateReferenceGeometryMode", optionText(m_translateReferenceGeometryMode)});
    values.push_back({"visuTessellationMode", optionText(m_visuTessellationMode)});
    values.push_back({"visuTextDataMode", optionText(m_visuTextDataMode)});
    values.push_back({"visuTextStrokingMode", optionText(m_visuTextStrokingMode)});
    return values;
}
