/*
 * Runs the process-wide logger against a real file and reads the file back to check the off state,
 * the level limit and lines written by several threads. The fixture starts each test without a
 * file and ends logging afterwards, because a start is ignored while a logger exists. A line is
 * written only when its MTLogger is destroyed, so tests read the file after those scopes or
 * threads have ended.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "mz_voy/logger.h"

namespace {

namespace fs = std::filesystem;

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = fs::temp_directory_path() / ("zqk-mz-voy-" + std::to_string(::getpid()) + ".log");
        // The logger appends, so lines left by an earlier run would spoil the line counts.
        fs::remove(m_file);
    }
    void TearDown() override {
        // Closes the file before it is removed. Without the reset the next test's initLogger would
        // change nothing and the old logger would stay in use.
        mz_voy::LoggerHolder::resetForTesting();
        fs::remove(m_file);
    }
    std::vector<std::string> lines() const {
        // Works while the logger still has the file open, since every line is flushed as it is
        // written.
        std::ifstream in(m_file);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    fs::path m_file;
};

TEST_F(LoggerTest, OffUntilStartedWithALevelAboveZero) {
    EXPECT_EQ(mz_voy::LoggerHolder::logger(), nullptr);
    EXPECT_FALSE(mz_voy::LoggerHolder::levelEnabled(1));
    mz_voy::LoggerHolder::initLogger(0, m_file.string());
    EXPECT_EQ(mz_voy::LoggerHolder::logger(), nullptr);
    // A level of 0 returns before the sink is built, so not even an empty file appears.
    EXPECT_FALSE(fs::exists(m_file));
}

TEST_F(LoggerTest, WritesTheLevelsUpToItsOwn) {
    mz_voy::LoggerHolder::initLogger(4, m_file.string());
    ASSERT_NE(mz_voy::LoggerHolder::logger(), nullptr);
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(mz_voy::LoggerHolder::levelEnabled(level), level >= 1 && level <= 4) << level;
    for (int level = 1; level <= 6; ++level) {
        // Lives for one pass of the loop, and its destructor hands the line over. Levels 5 and 6
        // are composed too but dropped by Logger::write, which leaves 4 lines.
        mz_voy::MTLogger line(*mz_voy::LoggerHolder::logger());
        line.begin(level) << "line at " << level;
    }
    {
        mz_voy::MTLogger unused(*mz_voy::LoggerHolder::logger());  // never begun: writes nothing
    }
    const auto written = lines();
    ASSERT_EQ(written.size(), 4u);
    for (int level = 1; level <= 4; ++level)
        EXPECT_NE(written[level - 1].find("line at " + std::to_string(level)), std::string::npos);
    // A second start keeps the first logger.
    mz_voy::Logger* first = mz_voy::LoggerHolder::logger();
    mz_voy::LoggerHolder::initLogger(6, m_file.string());
    EXPECT_EQ(mz_voy::LoggerHolder::logger(), first);
    EXPECT_FALSE(mz_voy::LoggerHolder::levelEnabled(5));
}

TEST_F(LoggerTest, LinesOfSeveralThreadsNeverMix) {
    mz_voy::LoggerHolder::initLogger(5, m_file.string());
    constexpr int kThreads = 6;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                // Each pass composes in its own stream, and only the finished text reaches the
                // shared logger. The many small writes below would expose a logger that let parts
                // of lines through.
                mz_voy::MTLogger line(*mz_voy::LoggerHolder::logger());
                auto& out = line.begin(5);
                out << "<" << t;
                for (int part = 0; part < 10; ++part) out << "." << t;
                out << ">";
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const auto written = lines();
    ASSERT_EQ(written.size(), static_cast<std::size_t>(kThreads * kLines));
    for (const auto& line : written) {
        const auto open = line.find('<');
        ASSERT_NE(open, std::string::npos) << line;
        // One character identifies the writer because thread numbers stay below 10. Thread 3 must
        // have written "<3", then ".3" ten times, then ">".
        const char t = line[open + 1];
        std::string expected = std::string("<") + t;
        for (int part = 0; part < 10; ++part) expected += std::string(".") + t;
        EXPECT_EQ(line.substr(open), expected + ">");
    }
}

}  // namespace
