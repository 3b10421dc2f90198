// The events emitter used from several threads at once: subscriptions, publications and
// unsubscriptions on one emitter, and unsubscriptions racing the emitter's destruction.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "ombrex/VormxBuild.h"
#include "ombrex/VormxEventsEmitterImpl.h"
#include "ombrex/VormxPublishedEvents.h"
#include "vormwerkcore/Vormx_BaseClass.h"

namespace {

// Each thread subscribes, publishes and unsubscribes in a loop, so the others' publications meet
// tokens that are just being added or removed.
TEST(EventsThreadsTest, SubscribePublishAndUnsubscribeFromSeveralThreadsOnOneEmitter) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  // Taken before the inner block, whose end drops the emitter and every handle, so the two counts
  // can be compared.
  const std::size_t liveBefore = Vormx_BaseClass::GetLiveCount();
  {
    const VormxEventsEmitterImpl_sp emitter = Vormx::BuildSharedPtr<VormxEventsEmitterImpl>();
    std::atomic<long> calls{0};
    // A lasting subscriber every publication must reach.
    const VormxEventSubTokenImpl_sp lasting =
        emitter->Subscribe("shared", [&](const VormxEventPayloadImpl_sp&) { calls.fetch_add(1); });
    // Holds every thread until all are running; otherwise the first could finish its rounds before
    // the last one starts.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        for (int round = 0; round < kRounds; ++round) {
          // Odd rounds use a one-shot token. Another thread's publication may spend it first, so
          // the Unsubscribe below must also accept an expired token.
          const VormxEventSubTokenImpl_sp mine =
              (round % 2) ? emitter->SubscribeOnce("shared", [](const VormxEventPayloadImpl_sp&) {})
                          : emitter->Subscribe("shared", [](const VormxEventPayloadImpl_sp&) {});
          ASSERT_TRUE(mine);
          emitter->Publish("shared", {});
          emitter->Publish(t % 2 ? "odd" : "even", {});
          // True at any moment, whatever the other threads remove, because the lasting token stays
          // until after the joins.
          EXPECT_TRUE(emitter->IsListened("shared"));
          mine->Unsubscribe();
        }
        EXPECT_TRUE(Vormx::CurrentThreadPublishedEvents().empty());
      });
    }
    for (std::thread& thread : threads) thread.join();
    // 4 threads times 200 rounds make 800 calls. Publications on "odd" and "even" have no
    // subscriber and add nothing.
    EXPECT_EQ(calls.load(), long{kThreads} * kRounds);
    lasting->Unsubscribe();
    EXPECT_FALSE(emitter->IsListened("shared"));
  }
  EXPECT_EQ(Vormx_BaseClass::GetLiveCount(), liveBefore);  // every token and payload freed
}

TEST(EventsThreadsTest, UnsubscribeRacingTheDestructionOfItsEmitterIsSafe) {
  constexpr int kRounds = 40;
  constexpr int kTokens = 16;
  for (int round = 0; round < kRounds; ++round) {
    VormxEventsEmitterImpl_sp emitter = Vormx::BuildSharedPtr<VormxEventsEmitterImpl>();
    std::vector<VormxEventSubTokenImpl_sp> tokens;
    for (int i = 0; i < kTokens; ++i)
      tokens.push_back(emitter->Subscribe(i % 2 ? "a" : "b", [](const VormxEventPayloadImpl_sp&) {}));
    // Counts the destroyer and the two unsubscribing threads, so all three begin together.
    std::latch start(3);
    std::thread destroyer([&] {
      start.arrive_and_wait();
      emitter.Reset();  // the last count: the emitter is destroyed here
    });
    std::thread front([&] {
      start.arrive_and_wait();
      // Takes tokens 0 to 7 while the other thread takes 15 down to 8, so no token is shared. Both
      // halves hold tokens of "a" and of "b", so the threads contend for the same lists.
      for (int i = 0; i < kTokens / 2; ++i) tokens[i]->Unsubscribe();
    });
    std::thread back([&] {
      start.arrive_and_wait();
      for (int i = kTokens - 1; i >= kTokens / 2; --i) tokens[i]->Unsubscribe();
    });
    destroyer.join();
    front.join();
    back.join();
    for (const VormxEventSubTokenImpl_sp& token : tokens) {
      Vormx::EventCallback copy;
      EXPECT_FALSE(token->TryGetCallbackCopy(copy));
    }
  }
}

TEST(EventsThreadsTest, TwoThreadsPublishingOneEventBothReachTheSubscribers) {
  const VormxEventsEmitterImpl_sp emitter = Vormx::BuildSharedPtr<VormxEventsEmitterImpl>();
  // If either publication were refused, the other would wait here forever, so a guard shared
  // between threads shows up as a hang.
  std::latch bothInside(2);
  std::atomic<int> calls{0};
  // Each publication waits inside the callback until the other is inside too: the re-entry
  // guard is per thread, so neither is refused.
  emitter->Subscribe("e", [&](const VormxEventPayloadImpl_sp&) {
    calls.fetch_add(1);
    bothInside.arrive_and_wait();
  });
  std::thread other([&] { emitter->Publish("e", {}); });
  emitter->Publish("e", {});
  other.join();
  EXPECT_EQ(calls.load(), 2);
}

}  // namespace
