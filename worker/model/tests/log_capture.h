/*
 * Gives each test a log file of its own: SetUp points the global logger at a fresh file, the test
 * body runs the code under test and searches the text with logHas, and TearDown resets the logger
 * and deletes the file.
 */
#pragma once
// Logging into a file of the test's own for the life of the fixture, and what it holds.
#include "mz_voy/logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace zqk::testing {

class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test runs going on at the same time apart.
        m_path = std::filesystem::temp_directory_path() /
                 (std::string("zqk_model_") + info->test_suite_name() + "_" + info->name() + "_" +
                  std::to_string(::getpid()) + ".log");
        std::filesystem::remove(m_path);
        // Drops any logger an earlier test left before starting one on the new path.
        mz_voy::LoggerHolder::resetForTesting();
        mz_voy::LoggerHolder::initLogger(6, m_path.string());
    }
    void TearDown() override {
        mz_voy::LoggerHolder::resetForTesting();
        std::filesystem::remove(m_path);
    }
    // Reads the whole file anew at each call; a file that cannot be opened gives an empty string.
    std::string logText() const {
        std::ifstream in(m_path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool logHas(const std::string& text) const { return logText().find(text) != std::string::npos; }

private:
    std::filesystem::path m_path;
};

}  // namespace zqk::testing
