/*
 * Keeps two process-wide registries, one of source documents and one of kernel-data sources, each
 * behind its own mutex. Entries carry the id of the thread that registered them, and the queries
 * look just at those of the calling thread. Registering and unregistering have to be paired, since
 * the first registry holds plain pointers and the second a bare count per thread.
 */
#include "pending_sources.h"

#include "source_file.h"

#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace ostrel::connect::detail {
namespace {

struct Sources {
    std::mutex lock;
    std::vector<std::pair<std::thread::id, SourceFile*>> alive;  // in making order
};

Sources& sources() {
    // A local static is built on first use, and the language makes that safe when several threads
    // arrive at once.
    static Sources all;
    return all;
}

}  // namespace

void registerSource(SourceFile& source) {
    Sources& all = sources();
    const std::lock_guard guard(all.lock);
    all.alive.emplace_back(std::this_thread::get_id(), &source);
}

void unregisterSource(const SourceFile& source) {
    Sources& all = sources();
    const std::lock_guard guard(all.lock);
    // Matches by address and not by thread, so a source can be removed from any thread.
    std::erase_if(all.alive, [&](const auto& entry) { return entry.second == &source; });
}

namespace {

struct KernelSources {
    std::mutex lock;
    std::multiset<std::thread::id> madeOn;
};

KernelSources& kernelSources() {
    static KernelSources all;
    return all;
}

}  // namespace

std::thread::id registerKernelSource() {
    KernelSources& all = kernelSources();
    const std::lock_guard guard(all.lock);
    return *all.madeOn.insert(std::this_thread::get_id());
}

void unregisterKernelSource(std::thread::id madeOn) {
    KernelSources& all = kernelSources();
    const std::lock_guard guard(all.lock);
    // Erasing through the iterator removes a single entry. Erasing by value would drop every
    // source of that thread, and the pending check would fail while others are still alive.
    const auto found = all.madeOn.find(madeOn);
    if (found != all.madeOn.end()) all.madeOn.erase(found);
}

bool kernelSourcePending() {
    KernelSources& all = kernelSources();
    const std::lock_guard guard(all.lock);
    return all.madeOn.count(std::this_thread::get_id()) > 0;
}

std::shared_ptr<const LegacyScript> pendingScript() {
    Sources& all = sources();
    // Held while reading: a source may be deleted on another thread meanwhile.
    const std::lock_guard guard(all.lock);
    // Runs from the latest source back. One that does not load, or has no script, is passed over
    // in favour of an earlier one. Loading happens under the lock, and the mutex is not recursive,
    // so load must not register or unregister a source.
    for (auto entry = all.alive.rbegin(); entry != all.alive.rend(); ++entry) {
        if (entry->first != std::this_thread::get_id()) continue;
        SourceFile& source = *entry->second;
        if (source.load().IsSuccess() && source.script()) return source.script();
    }
    return nullptr;
}

}  // namespace ostrel::connect::detail
