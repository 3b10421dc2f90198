/*
 * Gives TESK_OBJECT its own new and delete on top of malloc and free, and counts the blocks still
 * live. Each operator goes through allocate() or release(), which adjust the calling thread's
 * counter, and liveKernelAllocations() adds the counters up.
 */
#include "tesk/tesk_object.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>

namespace {

// Counted per stripe of threads, so allocating on many threads at once does not pass one
// counter between them; the live count is the sum.
struct alignas(64) AllocationStripe {
    std::atomic<std::ptrdiff_t> live{0};
};
constexpr std::size_t kStripes = 16;
std::array<AllocationStripe, kStripes> g_liveAllocations;

std::atomic<std::ptrdiff_t>& liveOfThisThread() {
    static std::atomic<std::size_t> threads{0};
    // Threads take stripes in turn, so the seventeenth thread to arrive shares stripe 0 with the
    // first.
    thread_local const std::size_t stripe = threads.fetch_add(1, std::memory_order_relaxed) % kStripes;
    return g_liveAllocations[stripe].live;
}

void* allocate(std::size_t size) {
    // malloc(0) may return null, which would be mistaken for running out of memory.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (!memory) {
        throw std::bad_alloc();
    }
    liveOfThisThread().fetch_add(1, std::memory_order_relaxed);
    return memory;
}

void release(void* memory) noexcept {
    if (memory) {
        // A block freed on another thread lowers that thread's stripe, so one stripe can go
        // negative while the sum stays right.
        liveOfThisThread().fetch_sub(1, std::memory_order_relaxed);
        std::free(memory);
    }
}
}  // namespace

void* TESK_OBJECT::operator new(std::size_t size) { return allocate(size); }
void TESK_OBJECT::operator delete(void* memory) noexcept { release(memory); }
void* TESK_OBJECT::operator new[](std::size_t size) { return allocate(size); }
void TESK_OBJECT::operator delete[](void* memory) noexcept { release(memory); }

namespace tesk::testing {
std::size_t liveKernelAllocations() {
    std::ptrdiff_t live = 0;
    for (const AllocationStripe& stripe : g_liveAllocations) live += stripe.live.load(std::memory_order_relaxed);
    return static_cast<std::size_t>(live);
}
}  // namespace tesk::testing
