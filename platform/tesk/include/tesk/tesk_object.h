#pragma once
// Base of objects whose memory comes from the kernel's allocator.
//
// Stands in for the kernel's memory manager: objects of classes derived from TESK_OBJECT are
// allocated and freed through it. Records for tests: the number of such objects alive.
#include <cstddef>
#include <new>

class TESK_OBJECT {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;
    static void* operator new[](std::size_t size);
    static void operator delete[](void* memory) noexcept;

protected:
    TESK_OBJECT() = default;
    ~TESK_OBJECT() = default;
};

namespace tesk::testing {
// Allocations made through TESK_OBJECT that have not been freed yet.
std::size_t liveKernelAllocations();
}  // namespace tesk::testing
