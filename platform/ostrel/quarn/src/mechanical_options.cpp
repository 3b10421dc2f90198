/*
 * Answers the two mechanical processing modes as pairs of name and text, with optionText making
 * the text.
 */
#include "ostrel/quarn/mechanical_options.h"

#include "option_text.h"

using ostrel::quarn::detail::optionText;

std::vector<ostrel::OptionValue> QOBOstMechanicalOptions::JournalValues() const {
    return {{"featureToleranceProcessingMode", optionText(m_featureToleranceProcessingMode)},
            {"miscDataProcessingMode", optionText(m_miscDataProcessingMode)}};
}
