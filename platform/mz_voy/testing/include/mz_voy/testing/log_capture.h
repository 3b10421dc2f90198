#pragma once
// Captures what the process logs from now on: the outside logger writes every level into
// one file per test process, and a capture reads what was appended since it was made.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "mz_voy/logger.h"

namespace zqk::test {

inline std::filesystem::path logFile() {
    static const std::filesystem::path file = [] {
        auto path = std::filesystem::temp_directory_path() / ("zqk-spine-test-" + std::to_string(::getpid()) + ".log");
        std::filesystem::remove(path);
        mz_voy::LoggerHolder::initLogger(6, path.string());
        return path;
    }();
    return file;
}

class LogCapture {
public:
    LogCapture() : m_offset(size()) {}
    std::string text() const {
        std::ifstream in(logFile(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(m_offset));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool has(const std::string& part) const { return text().find(part) != std::string::npos; }
    std::size_t count(const std::string& part) const {
        const std::string all = text();
        std::size_t n = 0;
        for (std::size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size())) ++n;
        return n;
    }

private:
    static std::size_t size() {
        std::error_code error;
        auto bytes = std::filesystem::file_size(logFile(), error);
        return error ? 0 : static_cast<std::size_t>(bytes);
    }
    std::size_t m_offset;
};

}  // namespace zqk::test
