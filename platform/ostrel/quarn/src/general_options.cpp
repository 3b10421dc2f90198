/*
 * Lists the logging settings and general options as name and text pairs for the journal. The
 * general options take in the list of the logging settings they hold, then add their own value, so
 * a field added to the logging settings' list reaches the general options without a change there.
 */
#include "ostrel/quarn/general_options.h"

#include "option_text.h"

using ostrel::quarn::detail::optionText;

std::vector<ostrel::OptionValue> QOBOstLoggingSettings::JournalValues() const {
    return {{"logEventLevel", optionText(m_logEventLevel)},
            {"logFileEncoding", optionText(m_logFileEncoding)},
            {"loggingOutputDirectory", optionText(m_loggingOutputDirectory)},
            {"logFileName", optionText(m_logFileName)},
            {"loggingMode", optionText(m_loggingMode)}};
}

std::vector<ostrel::OptionValue> QOBOstGeneralOptions::JournalValues() const {
    std::vector<ostrel::OptionValue> values;
    ostrel::quarn::detail::appendNested(values, "loggingSettings", m_loggingSettings.JournalValues());
    values.push_back({"memoryManagementMode", std::to_string(m_memoryManagementMode)});
    return values;
}
