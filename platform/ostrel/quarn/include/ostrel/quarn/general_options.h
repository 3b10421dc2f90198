#pragma once
// The engine's general options: logging and memory management.
#include "ostrel/quarn/logging_settings.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/recorded_option.h"

#include <cstdint>
#include <vector>

// Stands in for the engine's general options; both values are only recorded (the logging
// settings also name the engine's log file). Setters answer true. Defaults: the logging
// settings' defaults, memory management mode 0.
class QOBOstGeneralOptions {
public:
    static constexpr const char* kClassName = "QOBOstGeneralOptions";

    bool SetLoggingSettings(const QOBOstLoggingSettings& settings) {
        return ostrel::quarn::detail::recordOption(m_loggingSettings, settings);
    }
    const QOBOstLoggingSettings& GetLoggingSettings() const { return m_loggingSettings; }
    bool SetMemoryManagementMode(std::uint16_t mode) {
        return ostrel::quarn::detail::recordOption(m_memoryManagementMode, mode);
    }
    std::uint16_t GetMemoryManagementMode() const { return m_memoryManagementMode; }

    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstLoggingSettings m_loggingSettings;
    std::uint16_t m_memoryManagementMode = 0;
};
