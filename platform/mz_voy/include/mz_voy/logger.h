#pragma once
// The multi-threaded logger of the outside API library, over spdlog.
// Levels: 1 fatal, 2 error, 3 warning, 4 milestone, 5 detail, 6 trace. A logger started with
// level N writes the lines of levels 1..N. Every line is flushed as it is written.
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace mz_voy {

// Stands in for the outside library's log sink: writes whole lines, safe to call from several
// threads. What it records for tests is the log file itself, one flushed line per line.
class Logger {
public:
    Logger(int level, const std::string& fileName);
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    int level() const { return m_level; }
    bool levelEnabled(int level) const { return level >= 1 && level <= m_level; }
    void write(int level, std::string_view line);

private:
    struct Impl;
    int m_level;
    std::unique_ptr<Impl> m_impl;
};

// Stands in for the outside library's process-wide logger holder. Null while logging is off;
// tests end logging with resetForTesting.
class LoggerHolder {
public:
    // Starts logging at that level into that file (appended). A level of 0 or less, or a
    // second call, changes nothing. Raises what the sink raises when the file cannot be opened.
    static void initLogger(int level, const std::string& fileName);
    static bool levelEnabled(int level);
    static Logger* logger();
    // Test hook: ends logging and closes the file.
    static void resetForTesting();
};

// Stands in for the outside library's line logger. One line in the making: the parts are
// written into the stream of `begin`, and the line goes to the logger, whole, when the
// MTLogger is destroyed. Lines of several threads never mix.
class MTLogger {
public:
    explicit MTLogger(Logger& logger);
    ~MTLogger();
    MTLogger(const MTLogger&) = delete;
    MTLogger& operator=(const MTLogger&) = delete;

    std::ostream& begin(int level);

private:
    Logger& m_logger;
    int m_level = 0;
    bool m_begun = false;
    std::ostringstream m_line;
};

}  // namespace mz_voy
