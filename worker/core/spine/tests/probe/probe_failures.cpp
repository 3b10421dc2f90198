// Failure plans of the probe worker, taken from its environment at start-up, so that an
// end-to-end test can make the real kernel calls fail:
//   ZQK_PROBE_FAIL_MODELLER=N  the next N starts of the main thread's modeller fail
//   ZQK_PROBE_FAIL_POOL=1      the kernel's worker pool does not start
#include "tesk/test_hooks.h"

#include <cstdlib>
#include <string>

namespace {

std::size_t planned(const char* variable) {
    const char* text = std::getenv(variable);
    return text ? static_cast<std::size_t>(std::strtoul(text, nullptr, 10)) : 0;
}

const bool failuresPlanned = [] {
    if (std::size_t times = planned("ZQK_PROBE_FAIL_MODELLER")) tesk::testing::failCall("api_start_modeller", 1, times);
    if (planned("ZQK_PROBE_FAIL_POOL")) tesk::testing::failCall("thread_work_base::initialize", 1, 1);
    return true;
}();

}  // namespace
