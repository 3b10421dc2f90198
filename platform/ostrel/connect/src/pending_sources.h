#pragma once
// The source documents alive per thread, in the order they were made. A converter is given
// its options before it learns its source; the importers make the source document first,
// so the latest one made on the thread tells whose script steers those calls.
#include "legacy_script.h"

#include <memory>
#include <thread>

namespace ostrel::connect::detail {

class SourceFile;

void registerSource(SourceFile& source);
void unregisterSource(const SourceFile& source);
// The script of the latest source made on the calling thread, still alive, that reads as a
// model file; null when there is none.
std::shared_ptr<const LegacyScript> pendingScript();

// Kernel-data sources (a writer's) alive on the calling thread: while one lives, the
// converter made there is set up for writing, and its SetOptions follows the writer's script.
// A source may be deleted on another thread than the one it was made on: it unregisters
// with the thread registration answered.
std::thread::id registerKernelSource();
void unregisterKernelSource(std::thread::id madeOn);
bool kernelSourcePending();

}  // namespace ostrel::connect::detail
