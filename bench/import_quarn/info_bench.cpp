// INFO of interface 0 through the real zqk_ost, with its thirteen newer-API importers
// registered, beside a PING round trip through the same program in the same run: what
// listing the importers and their formats adds to a command's round trip.
#include <unistd.h>

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "core/frame/encoding.h"
#include "parent/worker_client.h"

namespace {

void roundTrips(benchmark::State& state, const zqk::Command& command, const char* label) {
    parent::SessionOptions options;
    options.workerProgram = ZQK_OST;
    options.taskId = mp::utf8ToWide(std::string("bench") + label + std::to_string(::getpid()));
    options.handshakeSuffix = "6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b";
    options.process.environment["MZ_VOY_LOG_LEVEL"] = std::nullopt;
    parent::ParentSession session(options);
    session.start();
    if (!session.handshake()) {
        state.SkipWithError("handshake failed");
        return;
    }
    const std::wstring text = parent::commandText(command);
    for (auto _ : state) {
        auto answer = session.command(text, std::chrono::seconds(10));
        if (!answer) {
            state.SkipWithError("no result");
            break;
        }
        zqk::Result result = parent::readResult(*answer);
        if (result.code != 1) {
            state.SkipWithError("the command failed");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    session.close();
    session.waitForExit(std::chrono::seconds(10));
}

void BM_InfoRoundTrip_RealWorker(benchmark::State& state) { roundTrips(state, parent::infoCommand(0), "info"); }
BENCHMARK(BM_InfoRoundTrip_RealWorker)->UseRealTime();

// INFO of an interface with no converters: the record without any format, which tells what
// the thirteen importers add and what the record costs anyway.
void BM_InfoRoundTrip_NoConverters(benchmark::State& state) { roundTrips(state, parent::infoCommand(7), "none"); }
BENCHMARK(BM_InfoRoundTrip_NoConverters)->UseRealTime();

void BM_PingRoundTrip_RealWorker(benchmark::State& state) { roundTrips(state, parent::pingCommand(), "ping"); }
BENCHMARK(BM_PingRoundTrip_RealWorker)->UseRealTime();

}  // namespace
