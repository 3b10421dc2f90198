// The error mode and the other environment values are read once, when the module loads.
// The program starts itself again with "VORMX_LOGS_DISABLED" and the three framework
// test-folder variables defined, and without "VORMX_USE_STD_EXCEPTIONS".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "kx0group/VLKEnv.h"
#include "kx0group/VLKSysLog.h"
#include "ombrex/VormxModuleConstants.h"
#include "ombrex/VormxReportError.h"

namespace {

// What VLKGetEnv had been asked by the time main started: the module's load.
std::vector<std::string> g_queriesAtLoad;

TEST(ErrorMode, EnvironmentIsReadOnceAtLoadInOrder) {
  const std::vector<std::string> expected = {"VORMX_USE_STD_EXCEPTIONS", "VORMX_LOGS_DISABLED", "VLK_TESTS_ROOT_FOLDER",
                                             "VLK_TESTS_INPUT_FOLDER", "VLK_TESTS_OUTPUT_FOLDER"};
  EXPECT_EQ(g_queriesAtLoad, expected);
  EXPECT_TRUE(Vormx::GetModuleEnvironment().testFoldersDefined);
  EXPECT_STREQ(Vormx::Constants::kLogsDisabledValue, "1");
}

TEST(ErrorMode, LaterChangesOfTheVariableHaveNoEffect) {
  ASSERT_FALSE(Vormx::UsesStdExceptions());
  ::setenv("VORMX_USE_STD_EXCEPTIONS", "1", 1);
  VLKEnvRecord::Clear();
  VLKSysLogSink::Clear();
  EXPECT_NO_THROW(Vormx::ReportError("[Test] still logged"));
  EXPECT_NO_THROW(Vormx::ReportOverflowError(std::string("[Test] overflow still logged")));
  EXPECT_FALSE(Vormx::UsesStdExceptions());
  EXPECT_EQ(VLKSysLogSink::Lines(), (std::vector<std::string>{"[Test] still logged", "[Test] overflow still logged"}));
  EXPECT_TRUE(VLKEnvRecord::Queries().empty()) << "the environment is not read again";
  ::unsetenv("VORMX_USE_STD_EXCEPTIONS");
}

TEST(ErrorMode, LogsDisabledAndTestFoldersChangeNothing) {
  // Both are defined in this run, and reports are logged all the same.
  VLKSysLogSink::Clear();
  Vormx::ReportError(std::string("[Test] logged although logs are \"disabled\""));
  EXPECT_EQ(VLKSysLogSink::Count(), 1u);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("OMBREX_ERROR_MODE_TEST_RESTARTED") == nullptr) {
    ::setenv("OMBREX_ERROR_MODE_TEST_RESTARTED", "1", 1);
    ::unsetenv("VORMX_USE_STD_EXCEPTIONS");
    ::setenv("VORMX_LOGS_DISABLED", "1", 1);
    for (const char* name : Vormx::kTestFolderVariables) ::setenv(name, "/nonexistent", 1);
    ::execv("/proc/self/exe", argv);
    std::perror("execv");
    return 2;
  }
  g_queriesAtLoad = VLKEnvRecord::Queries();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
