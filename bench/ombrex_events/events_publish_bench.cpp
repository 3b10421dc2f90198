// Publish to 0, 1, 10 and 100 subscribers: the events emitter, Boost.Signals2 and a plain
// mutex-guarded vector of callbacks, each subscriber a trivial counter. The argument of
// each run is the number of subscribers.
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <functional>
#include <mutex>
#include <vector>

#include "ombrex/VormxBuild.h"
#include "ombrex/VormxEventsEmitterImpl.h"

namespace {

// Compares the cost of delivering one event to a varying number of subscribers on a single thread.
// Each benchmark subscribes callbacks that raise a local counter, then publishes the same prepared
// payload in the timed loop, so subscribing and building the payload are not timed. Payload serves
// Signals2 and the mutex version; the emitter takes its own payload type.
struct Payload {
  int value = 1;
};

void EmitterPublish(benchmark::State& state) {
  const VormxEventsEmitterImpl_sp emitter = Vormx::BuildSharedPtr<VormxEventsEmitterImpl>();
  const VormxEventPayloadImpl_sp payload = Vormx::BuildSharedPtr<VormxEventPayloadImpl>(emitter.Get());
  long calls = 0;
  std::vector<VormxEventSubTokenImpl_sp> tokens;
  for (int i = 0; i < state.range(0); ++i)
    tokens.push_back(emitter->Subscribe("changed", [&calls](const VormxEventPayloadImpl_sp&) { ++calls; }));
  const std::string event = "changed";
  for (auto _ : state) {
    emitter->Publish(event, payload);
    benchmark::DoNotOptimize(calls);
  }
  // Items are deliveries, not publishes: 100 subscribers count 100 per iteration, and with 0 the
  // item rate is zero, so only the time per iteration tells.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Signals2Publish(benchmark::State& state) {
  boost::signals2::signal<void(const Payload&)> signal;
  long calls = 0;
  // A scoped_connection disconnects its slot when destroyed, so the vector has to live through the
  // loop.
  std::vector<boost::signals2::scoped_connection> connections;
  for (int i = 0; i < state.range(0); ++i)
    connections.emplace_back(signal.connect([&calls](const Payload&) { ++calls; }));
  const Payload payload;
  for (auto _ : state) {
    signal(payload);
    benchmark::DoNotOptimize(calls);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The simplest thread-safe publisher: the callbacks run under the lock.
class MutexGuardedCallbacks {
 public:
  void Add(std::function<void(const Payload&)> callback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callbacks.push_back(std::move(callback));
  }
  // Runs the callbacks in the order they were added. The std::mutex is not recursive, so a
  // callback must not call Add or Publish on the same object.
  void Publish(const Payload& payload) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& callback : m_callbacks) callback(payload);
  }

 private:
  std::mutex m_mutex;
  std::vector<std::function<void(const Payload&)>> m_callbacks;
};

void MutexVectorPublish(benchmark::State& state) {
  MutexGuardedCallbacks callbacks;
  long calls = 0;
  for (int i = 0; i < state.range(0); ++i) callbacks.Add([&calls](const Payload&) { ++calls; });
  const Payload payload;
  for (auto _ : state) {
    callbacks.Publish(payload);
    benchmark::DoNotOptimize(calls);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(EmitterPublish)->Arg(0)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(Signals2Publish)->Arg(0)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(MutexVectorPublish)->Arg(0)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
