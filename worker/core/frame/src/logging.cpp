/*
 * Logging is switched on by a level in an environment variable and stays off without a positive
 * one. initLogging sets up the holder's logger; the factory and logFinalStatus then ask the holder
 * before each use and write nothing when there is no logger or the level is not enabled.
 */
#include "core/frame/logging.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "core/frame/process_entry.h"

namespace zqk {
namespace {

// The level as a string-to-int conversion reads it; nothing when there is no number or it
// lies outside the 32-bit signed range.
std::optional<int> parseLevel(const char* text) {
    if (text == nullptr) return std::nullopt;
    const char* p = text;
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const char* digits = p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // One more than INT_MAX is let through here because the sign is applied later:
        // "-2147483648" is valid, while "2147483648" fails the range check below. Stopping early
        // also keeps the value from overflowing.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    // No digit was read, as for "" or "-". Text after the digits is ignored, so "12abc" gives 12.
    if (p == digits) return std::nullopt;
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

void initLogging() {
    const std::optional<int> level = parseLevel(std::getenv(kLogLevelVariable));
    if (!level || *level <= 0) return;
    try {
        mz_voy::LoggerHolder::initLogger(*level, kLogFileName);
    } catch (const std::exception&) {
        // A log file that cannot be opened leaves logging off; the worker runs on.
    }
}

Logger::Logger(mz_voy::Logger& logger, int level) : m_line(logger), m_level(level) {}

std::ostream& Logger::stream() { return m_line.begin(m_level); }

namespace {

std::unique_ptr<mp::Application::ILogger> loggerAt(int level) {
    mz_voy::Logger* logger = mz_voy::LoggerHolder::logger();
    // Callers get null when the line would not be written, so they must test the pointer before
    // streaming.
    if (logger == nullptr || !mz_voy::LoggerHolder::levelEnabled(level)) return nullptr;
    return std::make_unique<Logger>(*logger, level);
}

}  // namespace

std::unique_ptr<mp::Application::ILogger> LoggerFactory::infoLogger() { return loggerAt(5); }
std::unique_ptr<mp::Application::ILogger> LoggerFactory::errorLogger() { return loggerAt(2); }

void logFinalStatus(int status) {
    mz_voy::Logger* logger = mz_voy::LoggerHolder::logger();
    if (logger == nullptr || !mz_voy::LoggerHolder::levelEnabled(4)) return;
    mz_voy::MTLogger line(*logger);
    line.begin(4) << "Transvoy process finished with status " << status;
}

}  // namespace zqk
