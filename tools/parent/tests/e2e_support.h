#pragma once
// Shared pieces of the end-to-end tests: a fresh folder per test, unique task ids, the log.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "parent/parent_session.h"

namespace e2e {

inline constexpr const char* kSuffix = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
inline constexpr std::chrono::milliseconds kWait{10000};

// The test's own folder: the worker runs (and logs) there.
inline std::filesystem::path testFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / ("zqk-frame-e2e-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Task ids unique across the tests that CTest runs side by side.
inline std::wstring uniqueTask(const std::string& label) {
    static std::atomic<int> counter{0};
    return mp::utf8ToWide("e2e" + label + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string readLog(const std::filesystem::path& folder) { return readFile(folder / "zqk_ost.log"); }

inline parent::SessionOptions sessionOptions(const std::filesystem::path& folder, const std::string& label,
                                             const char* logLevel = "5") {
    parent::SessionOptions options;
    options.workerProgram = ZQK_FRAME_TEST_APP;
    options.taskId = uniqueTask(label);
    options.handshakeSuffix = kSuffix;
    options.process.workingDirectory = folder.string();
    options.process.outputFile = (folder / "output.txt").string();
    if (logLevel != nullptr) {
        options.process.environment["MZ_VOY_LOG_LEVEL"] = std::string(logLevel);
    } else {
        options.process.environment["MZ_VOY_LOG_LEVEL"] = std::nullopt;
    }
    return options;
}

// Exit status -1 of the worker, as the parent sees it.
inline constexpr int kMinusOne = 255;

}  // namespace e2e
