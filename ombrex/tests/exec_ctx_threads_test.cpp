// _MarkDone of one execution context called from several threads at the same moment.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "ombrex/VormxBuild.h"
#include "ombrex/VormxRemoteFuncExecCtxImpl.h"

// Races two threads for the completion of one context, over many rounds, and requires that one of
// them wins.
class VormxRacedExecCtx : public VormxRemoteFuncExecCtxImpl {
 public:
  using VormxRemoteFuncExecCtxImpl::_MarkDone;
};

namespace {

TEST(ExecCtxThreadsTest, MarkDoneFromSeveralThreadsHasExactlyOneWinner) {
  constexpr int kRounds = 100;
  constexpr int kThreads = 2;
  for (int round = 0; round < kRounds; ++round) {
    // A completed context stays completed, so each round needs a new one.
    const auto context = Vormx::BuildSharedPtr<VormxRacedExecCtx>();
    std::atomic<int> winners{0};
    // The latch holds each thread until both have arrived, which brings the two calls close
    // together.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        start.arrive_and_wait();
        if (context->_MarkDone()) winners.fetch_add(1);
      });
    // Joining first makes the count final before it is read.
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(winners.load(), 1) << "round " << round;
    EXPECT_FALSE(context->_MarkDone());
  }
}

}  // namespace
