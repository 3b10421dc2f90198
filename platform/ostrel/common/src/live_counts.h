#pragma once
// Counts of the engine's objects alive now (ostrel/test_hooks.h answers them).
#include <atomic>
#include <cstddef>

namespace ostrel::quarn::live {

extern std::atomic<std::size_t> documents;
extern std::atomic<std::size_t> structures;
extern std::atomic<std::size_t> results;
extern std::atomic<std::size_t> readOuts;
extern std::atomic<std::size_t> partEntities;

// Records the deleting thread of an older-API document.
void recordDocumentDeletion();
// Forgets the record.
void forgetDocumentDeletions();

// Keeps one count up while the holder lives.
template <std::atomic<std::size_t>& Count>
struct Counted {
    Counted() { ++Count; }
    Counted(const Counted&) { ++Count; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --Count; }
};

}  // namespace ostrel::quarn::live
