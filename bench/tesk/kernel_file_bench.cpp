// Save and restore of kernel files in memory, as geometry travels through shared buffers.
#include <benchmark/benchmark.h>

#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"

namespace {

// Times saving a list of boxes to a byte vector and restoring it, with 1 and with 100 boxes, and
// reports throughput from the vector's size. The size argument grows with the index, from 1.0 to
// 100.0 for 100 boxes, so no two are made alike. The caller deletes the entities while its
// ModellerScope is still open.
ENTITY_LIST makeBoxes(int count) {
    ENTITY_LIST list;
    for (int i = 0; i < count; ++i) {
        BODY* box = tesk::testing::makeBox(1.0 + i);
        tesk::testing::colourBodyAndFaces(box);
        list.add(box);
    }
    return list;
}

void BM_SaveBoxes(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    ENTITY_LIST list = makeBoxes(static_cast<int>(state.range(0)));
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        api_save_entity_list_to_buffer(list, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    // The size left by the last save counts for every iteration, as the list stays unchanged
    // throughout.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    api_del_entity_list(list);
}
BENCHMARK(BM_SaveBoxes)->Arg(1)->Arg(100);

void BM_RestoreBoxes(benchmark::State& state) {
    tesk::testing::ModellerScope modeller;
    ENTITY_LIST list = makeBoxes(static_cast<int>(state.range(0)));
    std::vector<unsigned char> bytes;
    api_save_entity_list_to_buffer(list, bytes);
    // The originals go before the loop, so they take no part in the timed restores.
    api_del_entity_list(list);
    for (auto _ : state) {
        ENTITY_LIST restored;
        api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored);
        state.PauseTiming();
        api_del_entity_list(restored);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RestoreBoxes)->Arg(1)->Arg(100);

}  // namespace
