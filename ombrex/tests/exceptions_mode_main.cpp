// Entry of the test programs that run with standard exceptions on: the error mode is read
// when the module loads, before main, so the program starts itself again with
// "VORMX_USE_STD_EXCEPTIONS" defined (empty: any value counts).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>

int main(int argc, char** argv) {
  if (std::getenv("VORMX_USE_STD_EXCEPTIONS") == nullptr) {
    ::setenv("VORMX_USE_STD_EXCEPTIONS", "", 1);
    ::execv("/proc/self/exe", argv);
    std::perror("execv");
    return 2;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
