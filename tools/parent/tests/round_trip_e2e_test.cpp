// Round trips through the real worker that CI runs: every import format of each generation
// and every export format of each generation take part in at least one, several round trips
// to one worker, each compared as far as its export's road carries.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "round_trip_support.h"

namespace {

using namespace roundtrip;

// Import generation, then the pairing of the i-th import format with an export: the exports
// go round the nine formats of both generations, so each appears once at least.
class CoveringRoundTrips : public ::testing::TestWithParam<int> {};

TEST_P(CoveringRoundTrips, KeepWhatEachRoadCarries) {
    const int importInterface = GetParam();
    const auto& sources = importSources();
    const auto& targets = exportTargets();
    RoundTripSession session(mp::testing::testFolder("zqk-round-trip"));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // The newer import pairs with the exports from the first, the older from the last, so
        // together they cover both generations' nine formats.
        const std::size_t slot = importInterface == kNewer ? i : 2 * targets.size() - 1 - i;
        const int exportInterface = slot < targets.size() ? kNewer : kOlder;
        const ExportTarget& target = targets[slot % targets.size()];
        SCOPED_TRACE(std::string(sources[i].name) + " through " + std::to_string(importInterface) + ", " + target.name +
                     " through " + std::to_string(exportInterface));
        const auto failure = session.roundTrip(importInterface, sources[i], exportInterface, target);
        EXPECT_FALSE(failure) << *failure;
    }
}

INSTANTIATE_TEST_SUITE_P(RoundTrip, CoveringRoundTrips, ::testing::Values(kNewer, kOlder),
                         [](const auto& info) { return info.param == kNewer ? std::string("Newer") : "Older"; });

// Visualization goes by its own road: where a newer import of a format that reads it beside
// geometry is written by a newer export into such a format, the re-import's visualization is
// compared too (the pairings above meet none of them).
TEST(VisualizationRoundTrips, KeepTheVisualizationWhereBothFormatsReadIt) {
    const auto sourceNamed = [](const std::string& name) {
        for (const ImportSource& source : importSources())
            if (name == source.name) return source;
        throw std::invalid_argument("no import source " + name);
    };
    const auto targetNamed = [](const std::string& name) {
        for (const ExportTarget& target : exportTargets())
            if (name == target.name) return target;
        throw std::invalid_argument("no export target " + name);
    };
    RoundTripSession session(mp::testing::testFolder("zqk-round-trip-visu"));
    for (const auto& [source, target] : {std::pair{"NX", "STEP"}, std::pair{"JT", "XQRM"}}) {
        SCOPED_TRACE(std::string(source) + " through " + target);
        ASSERT_TRUE(readsVisualizationWithGeometry(sourceNamed(source).kind));
        ASSERT_TRUE(readsVisualizationWithGeometry(targetNamed(target).format));
        const auto failure = session.roundTrip(kNewer, sourceNamed(source), kNewer, targetNamed(target));
        EXPECT_FALSE(failure) << *failure;
    }
}

}  // namespace
