/*
 * Holds the process-wide live-object counters and a mutex-guarded list of thread names, with the
 * test-side readers of both. The counters are atomics read without a lock, so two of them read in
 * turn are no common snapshot. The list is only touched under its mutex.
 */
#include "live_counts.h"

#include "journal_line.h"
#include "ostrel/test_hooks.h"

#include <mutex>

namespace ostrel::quarn::live {
std::atomic<std::size_t> documents{0};
std::atomic<std::size_t> structures{0};
std::atomic<std::size_t> results{0};
std::atomic<std::size_t> readOuts{0};
std::atomic<std::size_t> partEntities{0};

namespace {
struct DeletionRecord {
    std::mutex lock;
    std::vector<std::string> threads;
};
// Built on first use, which the language makes thread safe, so no static initialization order
// matters.
DeletionRecord& deletionRecord() {
    static DeletionRecord record;
    return record;
}
}  // namespace

void recordDocumentDeletion() {
    DeletionRecord& record = deletionRecord();
    const std::lock_guard guard(record.lock);
    // One entry per deletion: a thread that deletes two documents is listed twice.
    record.threads.push_back(journal::threadName());
}

void forgetDocumentDeletions() {
    DeletionRecord& record = deletionRecord();
    const std::lock_guard guard(record.lock);
    record.threads.clear();
}
}  // namespace ostrel::quarn::live

std::vector<std::string> ostrel::testing::documentDeletionThreads() {
    auto& record = ostrel::quarn::live::deletionRecord();
    const std::lock_guard guard(record.lock);
    // The copy is made before the guard unlocks.
    return record.threads;
}

std::size_t ostrel::testing::liveDocuments() { return ostrel::quarn::live::documents.load(); }
std::size_t ostrel::testing::liveStructures() { return ostrel::quarn::live::structures.load(); }
std::size_t ostrel::testing::liveResults() { return ostrel::quarn::live::results.load(); }
std::size_t ostrel::testing::liveReadOuts() { return ostrel::quarn::live::readOuts.load(); }
std::size_t ostrel::testing::livePartEntities() { return ostrel::quarn::live::partEntities.load(); }
