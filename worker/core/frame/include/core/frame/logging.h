#pragma once
// The worker's logging: set-up from the environment and the logger factory of the application.
#include <memory>
#include <ostream>

#include "core/frame/application.h"
#include "mz_voy/logger.h"

namespace zqk {

// Environment setting of the log level; a value above 0 starts the log "zqk_ost.log".
constexpr const char* kLogLevelVariable = "MZ_VOY_LOG_LEVEL";
constexpr const char* kLogFileName = "zqk_ost.log";

// Reads MZ_VOY_LOG_LEVEL and starts the outside logger when it holds a level above 0.
void initLogging();

// One line at a level, through the outside logger.
class Logger : public mp::Application::ILogger {
public:
    Logger(mz_voy::Logger& logger, int level);
    std::ostream& stream() override;

private:
    mz_voy::MTLogger m_line;
    int m_level;
};

// infoLogger gives level 5, errorLogger level 2; empty when that level is off.
class LoggerFactory : public mp::Application::ILoggerFactory {
public:
    std::unique_ptr<mp::Application::ILogger> infoLogger() override;
    std::unique_ptr<mp::Application::ILogger> errorLogger() override;
};

}  // namespace zqk
