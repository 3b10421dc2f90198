#pragma once
// Where and how the engine logs, part of the general options.
#include "ostrel/enums/option_group_enums.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/recorded_option.h"
#include "ostrel/quarn/wstring.h"

#include <vector>

// Stands in for the engine's logging settings. The engine writes its log into the file
// named by the output directory and the log file name while the directory is not empty;
// every setter records its value and answers true. Defaults: level 1, encoding 1, mode 1, no
// output directory, no file name (the engine then names the file "ostrel.log").
class QOBOstLoggingSettings {
public:
    bool SetLogEventLevel(QOBOstLogEventLevelType level) {
        return ostrel::quarn::detail::recordOption(m_logEventLevel, level);
    }
    QOBOstLogEventLevelType GetLogEventLevel() const { return m_logEventLevel; }
    bool SetLogFileEncoding(QOBOstLogFileEncodingType encoding) {
        return ostrel::quarn::detail::recordOption(m_logFileEncoding, encoding);
    }
    QOBOstLogFileEncodingType GetLogFileEncoding() const { return m_logFileEncoding; }
    bool SetLoggingOutputDirectory(const QOBOstWString& directory) {
        return ostrel::quarn::detail::recordOption(m_loggingOutputDirectory, directory);
    }
    const QOBOstWString& GetLoggingOutputDirectory() const { return m_loggingOutputDirectory; }
    bool SetLogFileName(const QOBOstWString& name) { return ostrel::quarn::detail::recordOption(m_logFileName, name); }
    const QOBOstWString& GetLogFileName() const { return m_logFileName; }
    bool SetLoggingMode(QOBOstLoggingModeType mode) { return ostrel::quarn::detail::recordOption(m_loggingMode, mode); }
    QOBOstLoggingModeType GetLoggingMode() const { return m_loggingMode; }

    // Each value, prefixed "loggingSettings.", in setter order.
    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstLogEventLevelType m_logEventLevel = QOBOstLogEventLevelType::First;
    QOBOstLogFileEncodingType m_logFileEncoding = QOBOstLogFileEncodingType::First;
    QOBOstWString m_loggingOutputDirectory;
    QOBOstWString m_logFileName;
    QOBOstLoggingModeType m_loggingMode = QOBOstLoggingModeType::First;
};
