// Loads the Ombrex library at run time, as the framework does, and finds its exports by
// name. The error mode is set before the load: defined, even empty, means exceptions, and
// removing the variable after the load changes nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "kx0group/VLKEnv.h"
#include "ombrex/VormxModuleEnvironment.h"

namespace {

class LoadedOmbrex : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("VORMX_USE_STD_EXCEPTIONS", "", 1);
    // The first test-folder variable is not defined, the other two are.
    ::unsetenv("VLK_TESTS_ROOT_FOLDER");
    ::setenv("VLK_TESTS_INPUT_FOLDER", "/nonexistent", 1);
    ::setenv("VLK_TESTS_OUTPUT_FOLDER", "/nonexistent", 1);
    VLKEnvRecord::Clear();
    s_library = ::dlopen(OMBREX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    s_queries = VLKEnvRecord::Queries();
    ::unsetenv("VORMX_USE_STD_EXCEPTIONS");
    ::unsetenv("VLK_TESTS_INPUT_FOLDER");
    ::unsetenv("VLK_TESTS_OUTPUT_FOLDER");
  }
  static void* Find(const char* symbol) { return s_library ? ::dlsym(s_library, symbol) : nullptr; }

  static inline void* s_library = nullptr;
  static inline std::vector<std::string> s_queries;
};

TEST_F(LoadedOmbrex, LoadsAndReadsTheEnvironmentOnce) {
  ASSERT_NE(s_library, nullptr) << ::dlerror();
  // The first two test-folder variables are both read; the third only when both of them
  // are defined.
  EXPECT_EQ(s_queries, (std::vector<std::string>{"VORMX_USE_STD_EXCEPTIONS", "VORMX_LOGS_DISABLED",
                                                 "VLK_TESTS_ROOT_FOLDER", "VLK_TESTS_INPUT_FOLDER"}));
  using Environment = const Vormx::ModuleEnvironment& (*)();
  auto environment = reinterpret_cast<Environment>(Find("_ZN5Vormx20GetModuleEnvironmentEv"));
  ASSERT_NE(environment, nullptr);
  EXPECT_FALSE(environment().testFoldersDefined);
  EXPECT_NE(environment().useStdExceptions, nullptr);
}

TEST_F(LoadedOmbrex, ExportsTheKitByName) {
  const char* exported[] = {
      "_ZN5Vormx11ReportErrorEPKc",
      "_ZN5Vormx11ReportErrorERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
      "_ZN5Vormx19ReportOverflowErrorEPKc",
      "_ZN5Vormx17UsesStdExceptionsEv",
      "_ZN5Vormx8CallHookERK13VormxBaseImplm",
      "_ZN5Vormx12CallBoolHookERK13VormxBaseImplm",
      "_ZNK8VormxAny11GetRawValueIbEERKT_v",
      "_ZNK8VormxAny11GetRawValueIN2NB6BinaryEEERKT_v",
      "_ZNK14VormxJSONValuecvT_INSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEEEv",
  };
  for (const char* symbol : exported) EXPECT_NE(Find(symbol), nullptr) << symbol;
  // What is not marked for export stays inside.
  EXPECT_EQ(Find("_ZN5Vormx12_GLOBAL__N_115ReadEnvironmentEv"), nullptr);
}

TEST_F(LoadedOmbrex, ModeFixedAtLoadThrowsAfterTheVariableIsGone) {
  using Report = void (*)(const char*);
  using Mode = bool (*)();
  auto report = reinterpret_cast<Report>(Find("_ZN5Vormx11ReportErrorEPKc"));
  auto overflow = reinterpret_cast<Report>(Find("_ZN5Vormx19ReportOverflowErrorEPKc"));
  auto mode = reinterpret_cast<Mode>(Find("_ZN5Vormx17UsesStdExceptionsEv"));
  ASSERT_TRUE(report && overflow && mode);
  ASSERT_EQ(std::getenv("VORMX_USE_STD_EXCEPTIONS"), nullptr);
  EXPECT_TRUE(mode());
  try {
    report("[Test] thrown");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "[Test] thrown");
  }
  EXPECT_THROW(overflow("[Test] overflow"), std::overflow_error);
}

}  // namespace
