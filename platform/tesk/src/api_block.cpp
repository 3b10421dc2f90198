#include "tesk/api_block.h"

#include "tesk/test_hooks.h"

namespace {
thread_local int t_openBlocks = 0;
}

void api_bb_begin(int /*linear*/) {
    tesk::detail::shouldFail("api_bb_begin");  // counted only; opening a board cannot fail
    ++t_openBlocks;
}

void api_bb_end(const outcome& /*result*/, int /*linear*/) {
    tesk::detail::shouldFail("api_bb_end");
    if (t_openBlocks > 0) {
        --t_openBlocks;
    }
}

namespace tesk::testing {
int openBlocks() { return t_openBlocks; }
}  // namespace tesk::testing
