#include "pending_sources.h"

#include "source_file.h"

#include <mutex>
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
    std::erase_if(all.alive, [&](const auto& entry) { return entry.second == &source; });
}

std::shared_ptr<const LegacyScript> pendingScript() {
    Sources& all = sources();
    // Held while reading: a source may be deleted on another thread meanwhile.
    const std::lock_guard guard(all.lock);
    for (auto entry = all.alive.rbegin(); entry != all.alive.rend(); ++entry) {
        if (entry->first != std::this_thread::get_id()) continue;
        SourceFile& source = *entry->second;
        if (source.load().IsSuccess() && source.script()) return source.script();
    }
    return nullptr;
}

}  // namespace ostrel::connect::detail
