#include "tesk/tesk_object.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<std::size_t> g_liveAllocations{0};

void* allocate(std::size_t size) {
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (!memory) {
        throw std::bad_alloc();
    }
    g_liveAllocations.fetch_add(1, std::memory_order_relaxed);
    return memory;
}

void release(void* memory) noexcept {
    if (memory) {
        g_liveAllocations.fetch_sub(1, std::memory_order_relaxed);
        std::free(memory);
    }
}
}  // namespace

void* TESK_OBJECT::operator new(std::size_t size) { return allocate(size); }
void TESK_OBJECT::operator delete(void* memory) noexcept { release(memory); }
void* TESK_OBJECT::operator new[](std::size_t size) { return allocate(size); }
void TESK_OBJECT::operator delete[](void* memory) noexcept { release(memory); }

namespace tesk::testing {
std::size_t liveKernelAllocations() { return g_liveAllocations.load(std::memory_order_relaxed); }
}  // namespace tesk::testing
