// Per-name costs of an import's naming: decoding and counting.
#include <benchmark/benchmark.h>

#include <string>

#include "core/utils/step_escapes.h"
#include "core/utils/unique_name.h"

namespace {

// The name holds no backslash, so this is the price of a call that finds nothing to decode.
void BM_DecodePlainName(benchmark::State& state) {
    const std::wstring name = L"Housing bracket left 0042";
    for (auto _ : state) {
        benchmark::DoNotOptimize(zqk::decodeStepEscapes(name));
    }
}
BENCHMARK(BM_DecodePlainName);

void BM_DecodeEncodedName(benchmark::State& state) {
    const std::wstring name = L"Geh\\X\\E4use \\X2\\00DC00C4\\X0\\berbau";
    for (auto _ : state) {
        benchmark::DoNotOptimize(zqk::decodeStepEscapes(name));
    }
}
BENCHMARK(BM_DecodeEncodedName);

void BM_MakeUniqueNameRepeated(benchmark::State& state) {
    // Kept outside the loop, so iterations after the first ask for a name already seen.
    zqk::NameCounters counters;
    const std::wstring name = L"Screw M6x20";
    for (auto _ : state) {
        benchmark::DoNotOptimize(zqk::makeUniqueName(name, L"", counters, zqk::UniqueNameStyle::Parentheses));
    }
}
BENCHMARK(BM_MakeUniqueNameRepeated);

}  // namespace
