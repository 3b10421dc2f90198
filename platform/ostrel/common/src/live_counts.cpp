#include "live_counts.h"

#include "ostrel/test_hooks.h"

namespace ostrel::quarn::live {
std::atomic<std::size_t> documents{0};
std::atomic<std::size_t> structures{0};
std::atomic<std::size_t> results{0};
std::atomic<std::size_t> readOuts{0};
std::atomic<std::size_t> partEntities{0};
}  // namespace ostrel::quarn::live

std::size_t ostrel::testing::liveDocuments() { return ostrel::quarn::live::documents.load(); }
std::size_t ostrel::testing::liveStructures() { return ostrel::quarn::live::structures.load(); }
std::size_t ostrel::testing::liveResults() { return ostrel::quarn::live::results.load(); }
std::size_t ostrel::testing::liveReadOuts() { return ostrel::quarn::live::readOuts.load(); }
std::size_t ostrel::testing::livePartEntities() { return ostrel::quarn::live::partEntities.load(); }
