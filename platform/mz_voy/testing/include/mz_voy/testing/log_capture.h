#pragma once
// What a test process logs through the outside logger. The first use starts logging at every
// level into one file of the process's own; a capture reads what was appended since it was
// made, so captures of several tests in one process never see each other's lines.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace mz_voy::testing {

// The process's log file; logging runs at level 6 from the first call on.
const std::filesystem::path& logFile();

struct LogLine {
    int level;         // 1 fatal .. 6 trace
    std::string text;  // the line's text, without time stamp, thread and level
};

class LogCapture {
public:
    LogCapture();

    // Everything appended since the capture was made, as the logger wrote it.
    std::string text() const;
    // The same, one entry a line.
    std::vector<LogLine> lines() const;

    bool has(const std::string& part) const;
    // Occurrences of part in the text.
    std::size_t count(const std::string& part) const;
    // Lines of that level whose text holds part.
    std::size_t count(int level, const std::string& part) const;

private:
    std::size_t m_offset;
};

// A test that looks at what its own body logged.
class LoggedTest : public ::testing::Test {
protected:
    void SetUp() override { m_capture = LogCapture(); }
    std::string logText() const { return m_capture.text(); }
    bool logHas(const std::string& part) const { return m_capture.has(part); }

private:
    LogCapture m_capture;
};

}  // namespace mz_voy::testing
