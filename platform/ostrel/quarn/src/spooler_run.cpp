/*
 * Hands out references in order from a thread that keeps up to kAhead of them ready. take removes
 * one and wakes the thread, the thread adds one and wakes take, and both wait on m_changed under
 * m_lock. The destructor stops the thread and joins it, even when references are left.
 */
#include "spooler_run.h"

namespace ostrel::quarn::detail {

SpoolerRun::SpoolerRun(std::vector<std::uint32_t> references)
    : m_references(std::move(references)), m_thread([this] { prepare(); }) {}

SpoolerRun::~SpoolerRun() {
    {
        // The flag is set under the lock; otherwise prepare could test it, miss the change and
        // then sleep through the notification.
        const std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool SpoolerRun::delivered() const {
    const std::lock_guard lock(m_lock);
    return m_taken == m_references.size();
}

// Needs delivered() to be false: once all are taken, m_taken equals the size and is no valid
// index.
std::uint32_t SpoolerRun::next() const {
    const std::lock_guard lock(m_lock);
    return m_references[m_taken];
}

// When nothing is ready within the wait it answers nullopt and leaves m_taken alone, so the same
// reference is still next.
std::optional<std::uint32_t> SpoolerRun::take(std::chrono::milliseconds wait) {
    std::unique_lock lock(m_lock);
    if (!m_changed.wait_for(lock, wait, [this] { return !m_ready.empty(); })) return std::nullopt;
    const std::uint32_t reference = m_ready.front();
    m_ready.pop_front();
    ++m_taken;
    lock.unlock();
    m_changed.notify_all();  // room for the next one ahead
    return reference;
}

void SpoolerRun::prepare() {
    for (const std::uint32_t reference : m_references) {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return m_stopping || m_ready.size() < kAhead; });
        if (m_stopping) return;
        m_ready.push_back(reference);
        lock.unlock();
        m_changed.notify_all();
    }
}

}  // namespace ostrel::quarn::detail
