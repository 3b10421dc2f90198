#pragma once
// The spooler's own thread and what it has prepared for the caller.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ostrel::quarn::detail {

// Prepares the references in order, at most kAhead of them waiting to be taken; take() hands
// them out in the same order. The destructor stops the thread wherever it is and joins it.
class SpoolerRun {
public:
    static constexpr std::size_t kAhead = 2;

    explicit SpoolerRun(std::vector<std::uint32_t> references);
    ~SpoolerRun();
    SpoolerRun(const SpoolerRun&) = delete;
    SpoolerRun& operator=(const SpoolerRun&) = delete;

    // Whether every reference was taken.
    bool delivered() const;
    // The id of the next reference to hand out; only while not delivered().
    std::uint32_t next() const;
    // The next reference once it is ready within the wait, else nothing.
    std::optional<std::uint32_t> take(std::chrono::milliseconds wait);

private:
    void prepare();

    const std::vector<std::uint32_t> m_references;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::uint32_t> m_ready;
    std::size_t m_taken = 0;  // only the caller's thread writes it
    bool m_stopping = false;
    std::thread m_thread;  // last: starts once everything above is set up
};

}  // namespace ostrel::quarn::detail
