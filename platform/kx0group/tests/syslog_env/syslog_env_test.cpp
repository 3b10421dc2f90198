/*
 * Exercises the system log sink, which VLKSysLogAbend appends to, and the environment lookup,
 * which records the names it is asked for. Both keep process-wide state, so a test clears the one
 * it uses before making calls whose results it compares exactly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "kx0group/VLKEnv.h"
#include "kx0group/VLKSysLog.h"

TEST(VLKSysLog, KeepsLinesInOrderAndClears) {
    VLKSysLogSink::Clear();
    VLKSysLogAbend("first");
    // A null message still takes up a line of its own, and the line break in the next message does
    // not split it in two.
    VLKSysLogAbend(nullptr);
    VLKSysLogAbend("third\nwith a second line");
    EXPECT_EQ(VLKSysLogSink::Lines(), (std::vector<std::string>{"first", "", "third\nwith a second line"}));
    VLKSysLogSink::Clear();
    EXPECT_EQ(VLKSysLogSink::Count(), 0u);
}

TEST(VLKSysLog, LinesFromSeveralThreadsAreAllKept) {
    VLKSysLogSink::Clear();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) VLKSysLogAbend("line");
        });
    // The count is exact only once every writer has finished: 4 threads of 200 lines make 800.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(VLKSysLogSink::Count(), 800u);
}

TEST(VLKEnv, DefinedEmptyAndUndefinedVariablesAreToldApart) {
    // The process id keeps the name apart from those of other test processes and from variables
    // already set.
    const std::string name = "KX0GROUP_TEST_VAR_" + std::to_string(::getpid());
    const std::string empty = name + "_EMPTY";
    ::setenv(name.c_str(), "value", 1);
    ::setenv(empty.c_str(), "", 1);
    VLKEnvRecord::Clear();
    ASSERT_NE(VLKGetEnv(name.c_str()), nullptr);
    EXPECT_STREQ(VLKGetEnv(name.c_str()), "value");
    ASSERT_NE(VLKGetEnv(empty.c_str()), nullptr);
    EXPECT_STREQ(VLKGetEnv(empty.c_str()), "");
    EXPECT_EQ(VLKGetEnv((name + "_UNDEFINED").c_str()), nullptr);
    EXPECT_EQ(VLKGetEnv(nullptr), nullptr);
    // Six calls leave five records: the undefined name is recorded, the null one is not.
    EXPECT_EQ(VLKEnvRecord::Queries(), (std::vector<std::string>{name, name, empty, empty, name + "_UNDEFINED"}));
    ::unsetenv(name.c_str());
    ::unsetenv(empty.c_str());
}
