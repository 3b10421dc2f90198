// Lookups in built tables: the smallest (2 entries) and the largest (421 entries).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "model/enums/translations.h"

namespace {

// Of the four keys it cycles through, 0 to 3, at least two miss a two-entry table, so the figure
// mixes hits with the path for an unknown value.
void BM_SmallTableLookup(benchmark::State& state) {
    std::int32_t key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zqk::toQOBOstLoggingModeType(static_cast<zqk::ELoggingModeType>(key)));
        // The mask wraps 3 back to 0 without a division.
        key = (key + 1) & 3;
    }
}
BENCHMARK(BM_SmallTableLookup);

void BM_LargestTableLookup(benchmark::State& state) {
    std::int32_t key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zqk::toZqkMiscPropertyValueType(static_cast<QOBOstMiscPropertyValueType>(key)));
        // 37 shares no factor with 512, so the keys jump about (0, 37, 74 up to 481, then 6) and
        // visit each of the 512 values once before repeating.
        key = (key + 37) % 512;
    }
}
BENCHMARK(BM_LargestTableLookup);

void BM_PersistentNameFlagWord(benchmark::State& state) {
    using Mode = zqk::EPersistentNameProcessingModeType;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            zqk::makePersistentNameFlagWord({static_cast<Mode>(1), static_cast<Mode>(4), static_cast<Mode>(16)}));
    }
}
BENCHMARK(BM_PersistentNameFlagWord);

}  // namespace
