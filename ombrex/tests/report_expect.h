#pragma once
// Checks of the module's error report that hold in both error modes: the same test source
// runs in a program with errors logged and in one with standard exceptions.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "kx0group/VLKSysLog.h"
#include "ombrex/VormxReportError.h"

// Runs `action`, which must make exactly the report `text`. Logged mode: the text is the one
// line logged and the action ran to its end (true). Exception mode: the action threw an
// exception of exactly type E with that text and logged nothing (false).
template <class E = std::runtime_error, class F>
bool ExpectReport(F&& action, const std::string& text) {
  VLKSysLogSink::Clear();
  if (Vormx::UsesStdExceptions()) {
    try {
      action();
      ADD_FAILURE() << "no exception for the report: " << text;
    } catch (const std::exception& error) {
      EXPECT_EQ(typeid(error), typeid(E));
      EXPECT_EQ(error.what(), text);
    }
    EXPECT_EQ(VLKSysLogSink::Count(), 0u);
    return false;
  }
  action();
  EXPECT_EQ(VLKSysLogSink::Lines(), std::vector<std::string>{text});
  return true;
}

// Runs `action`, which must report nothing.
template <class F>
void ExpectNoReport(F&& action) {
  VLKSysLogSink::Clear();
  action();
  EXPECT_EQ(VLKSysLogSink::Count(), 0u);
}
