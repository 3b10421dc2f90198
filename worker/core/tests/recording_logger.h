/*
 * Each logger gathers its streamed text in a buffer of its own and delivers it as one line on
 * destruction, first to stderr and then to the factory's list. That list is shared by the loggers,
 * so appending and reading take the factory's mutex. A logger refers back to its factory, which
 * must therefore outlive it.
 */
#pragma once
// A logger factory that keeps every line with its level, for tests of the application.
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/application.h"

namespace core_test {

class RecordingLoggerFactory : public mp::Application::ILoggerFactory {
public:
    struct Line {
        int level;
        std::string text;
    };

    std::unique_ptr<mp::Application::ILogger> infoLogger() override { return std::make_unique<Logger>(*this, 5); }
    std::unique_ptr<mp::Application::ILogger> errorLogger() override { return std::make_unique<Logger>(*this, 2); }

    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    // Counts lines, not occurrences: a line holding the part twice adds one. An empty part matches
    // every line of the level.
    std::size_t count(int level, const std::string& part) const {
        std::size_t n = 0;
        // Walks the copy made by lines(), so the mutex is free during the search.
        for (const auto& line : lines())
            if (line.level == level && line.text.find(part) != std::string::npos) ++n;
        return n;
    }

private:
    class Logger : public mp::Application::ILogger {
    public:
        Logger(RecordingLoggerFactory& owner, int level) : m_owner(owner), m_level(level) {}
        ~Logger() override {
            // Also on stderr, so that death tests can match the last line.
            std::cerr << m_line.str() << std::endl;
            std::lock_guard<std::mutex> lock(m_owner.m_mutex);
            m_owner.m_lines.push_back({m_level, m_line.str()});
        }
        std::ostream& stream() override { return m_line; }

    private:
        RecordingLoggerFactory& m_owner;
        int m_level;
        std::ostringstream m_line;
    };

    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
};

}  // namespace core_test
