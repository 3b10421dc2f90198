#pragma once
// Shared pieces of the end-to-end tests: a fresh folder per test, unique task ids, the log.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "core/frame/testing/test_folder.h"
#include "core/frame/testing/test_names.h"
#include "parent/parent_session.h"

namespace e2e {

inline constexpr const char* kSuffix = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
inline constexpr std::chrono::milliseconds kWait{10000};

inline std::filesystem::path testFolder() { return mp::testing::testFolder("zqk-frame-e2e"); }

// Task ids unique across the tests that CTest runs side by side.
inline std::wstring uniqueTask(const std::string& label) {
    return mp::testing::uniqueName(mp::utf8ToWide("e2e" + label));
}

inline std::string readLog(const std::filesystem::path& folder) {
    return mp::testing::readFile(folder / "zqk_ost.log");
}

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
