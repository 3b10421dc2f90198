#include "mz_voy/logger.h"

#include <atomic>
#include <mutex>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

namespace mz_voy {
namespace {

spdlog::level::level_enum spdlogLevel(int level) {
    switch (level) {
        case 1: return spdlog::level::critical;
        case 2: return spdlog::level::err;
        case 3: return spdlog::level::warn;
        case 4: return spdlog::level::info;
        case 5: return spdlog::level::debug;
        default: return spdlog::level::trace;
    }
}

std::mutex g_holderMutex;
std::atomic<Logger*> g_current{nullptr};
// Objects destroyed after this one at exit (converter prototypes among them) still log: the
// logger is taken out of use before it goes.
struct OwnedLogger {
    std::unique_ptr<Logger> logger;
    ~OwnedLogger() { g_current.store(nullptr); }
} g_owned;

}  // namespace

struct Logger::Impl {
    std::shared_ptr<spdlog::logger> sink;
};

Logger::Logger(int level, const std::string& fileName) : m_level(level), m_impl(std::make_unique<Impl>()) {
    auto fileSink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(fileName, false);
    // Not registered globally: several loggers (tests) may live side by side.
    m_impl->sink = std::make_shared<spdlog::logger>("mz_voy", std::move(fileSink));
    m_impl->sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%t] [%l] %v");
    m_impl->sink->set_level(spdlog::level::trace);
    // Flush every line: the worker may abort right after writing one.
    m_impl->sink->flush_on(spdlog::level::trace);
}

Logger::~Logger() = default;

void Logger::write(int level, std::string_view line) {
    if (!levelEnabled(level)) return;
    m_impl->sink->log(spdlogLevel(level), "{}", line);
}

void LoggerHolder::initLogger(int level, const std::string& fileName) {
    if (level <= 0) return;
    std::lock_guard<std::mutex> lock(g_holderMutex);
    if (g_owned.logger) return;
    g_owned.logger = std::make_unique<Logger>(level, fileName);
    g_current.store(g_owned.logger.get());
}

bool LoggerHolder::levelEnabled(int level) {
    Logger* current = g_current.load();
    return current != nullptr && current->levelEnabled(level);
}

Logger* LoggerHolder::logger() { return g_current.load(); }

void LoggerHolder::resetForTesting() {
    std::lock_guard<std::mutex> lock(g_holderMutex);
    g_current.store(nullptr);
    g_owned.logger.reset();
}

MTLogger::MTLogger(Logger& logger) : m_logger(logger) {}

MTLogger::~MTLogger() {
    if (!m_begun) return;
    try {
        m_logger.write(m_level, m_line.str());
    } catch (...) {
        // A log line that cannot be written is dropped; logging never ends the program.
    }
}

std::ostream& MTLogger::begin(int level) {
    m_level = level;
    m_begun = true;
    return m_line;
}

}  // namespace mz_voy
