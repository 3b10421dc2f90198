/*
 * Lets a test read back what was logged by going to the log file itself. The first use of
 * logFile() starts the logger; a LogCapture then keeps only the file size at its creation, and its
 * queries read the file again from that offset. They therefore see lines logged after the capture
 * was made, and rely on the logger flushing each line.
 */
#include "mz_voy/testing/log_capture.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

#include "mz_voy/logger.h"

namespace mz_voy::testing {
namespace {

// The level names the logger writes, by level.
constexpr std::array<const char*, 6> kLevelNames = {"critical", "error", "warning", "info", "debug", "trace"};

std::size_t fileSize() {
    // With an error code a file that cannot be measured counts as 0 bytes instead of throwing. The
    // call of logFile() below also starts logging, so making a capture is enough.
    std::error_code error;
    const auto bytes = std::filesystem::file_size(logFile(), error);
    return error ? 0 : static_cast<std::size_t>(bytes);
}

// "<date> <time> [thread] [level] text": the level and the text, or level 0 for a line of
// another form (the continuation of a text with a line break).
LogLine parse(const std::string& line) {
    // In "... [71] [error] disk full" the first "] [" ends the thread; 3 characters on starts
    // "error", and the text begins 2 characters after its end. The result is level 2 with "disk
    // full".
    const std::size_t threadEnd = line.find("] [");
    if (threadEnd != std::string::npos) {
        const std::size_t levelStart = threadEnd + 3;
        const std::size_t levelEnd = line.find("] ", levelStart);
        if (levelEnd != std::string::npos) {
            const std::string name = line.substr(levelStart, levelEnd - levelStart);
            for (std::size_t i = 0; i < kLevelNames.size(); ++i)
                if (name == kLevelNames[i]) return {static_cast<int>(i) + 1, line.substr(levelEnd + 2)};
        }
    }
    return {0, line};
}

}  // namespace

const std::filesystem::path& logFile() {
    // The initializer runs once per process. The old file goes first because the logger appends,
    // and a logger started earlier elsewhere would stay in use, since a second start is ignored.
    static const std::filesystem::path file = [] {
        auto path = std::filesystem::temp_directory_path() / ("zqk-test-log-" + std::to_string(::getpid()) + ".log");
        std::filesystem::remove(path);
        LoggerHolder::initLogger(6, path.string());
        return path;
    }();
    return file;
}

LogCapture::LogCapture() : m_offset(fileSize()) {}

std::string LogCapture::text() const {
    // Binary mode keeps stream positions equal to the byte count taken from the file size.
    std::ifstream in(logFile(), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(m_offset));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<LogLine> LogCapture::lines() const {
    std::vector<LogLine> result;
    std::istringstream in(text());
    for (std::string line; std::getline(in, line);) {
        LogLine parsed = parse(line);
        // A line without a known level continues the entry before it. When there is none, it stays
        // as an entry of level 0.
        if (parsed.level == 0 && !result.empty()) result.back().text += "\n" + parsed.text;
        else result.push_back(std::move(parsed));
    }
    return result;
}

bool LogCapture::has(const std::string& part) const { return text().find(part) != std::string::npos; }

std::size_t LogCapture::count(const std::string& part) const {
    const std::string all = text();
    std::size_t n = 0;
    // The search resumes after the match, so overlaps are not counted: "aa" occurs twice in
    // "aaaa".
    for (std::size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size())) ++n;
    return n;
}

// Counts lines, not occurrences: a line holding the part twice adds one.
std::size_t LogCapture::count(int level, const std::string& part) const {
    std::size_t n = 0;
    for (const auto& line : lines())
        if (line.level == level && line.text.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace mz_voy::testing
