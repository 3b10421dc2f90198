/*
 * Writes one "kernel" object into a journal line from the kernel's testing counters: the live
 * entities, the live models, and the deletions split by whether the calling thread or another one
 * made them.
 */
#include "kernel_state_journal.h"

#include "tesk/assembly.h"
#include "tesk/entity.h"

#include <thread>

namespace ostrel::quarn::journal {

void writeKernelState(LineWriter& writer) {
    const std::thread::id here = std::this_thread::get_id();
    std::size_t deletedHere = 0;
    std::size_t deletedElsewhere = 0;
    // Folds the per-thread counts into two totals: 5 deletions on this thread, with 3 and 1 on two
    // others, give deletedHere 5 and deletedElsewhere 4.
    for (const auto& [thread, count] : tesk::testing::deletionsByThread()) {
        (thread == here ? deletedHere : deletedElsewhere) += count;
    }
    writer.Key("kernel");
    writer.StartObject();
    writer.Key("entities");
    writer.Uint64(tesk::testing::liveEntityCount());
    writer.Key("models");
    writer.Uint64(tesk::testing::liveModelCount());
    writer.Key("deletedHere");
    writer.Uint64(deletedHere);
    writer.Key("deletedElsewhere");
    writer.Uint64(deletedElsewhere);
    writer.EndObject();
}

}  // namespace ostrel::quarn::journal
