// Every round trip through the real worker: each import format of each generation, exported
// through each format of each generation. Long; CI leaves its label out.
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "round_trip_support.h"

namespace {

using namespace roundtrip;

class AllRoundTrips : public ::testing::TestWithParam<std::tuple<int, std::size_t>> {};

TEST_P(AllRoundTrips, KeepWhatEachRoadCarries) {
    const auto [importInterface, sourceIndex] = GetParam();
    const ImportSource& source = importSources()[sourceIndex];
    RoundTripSession session(mp::testing::testFolder("zqk-round-trip-all"));
    for (int exportInterface : {kNewer, kOlder}) {
        for (const ExportTarget& target : exportTargets()) {
            SCOPED_TRACE(std::string(target.name) + " through " + std::to_string(exportInterface));
            const auto failure = session.roundTrip(importInterface, source, exportInterface, target);
            EXPECT_FALSE(failure) << *failure;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RoundTrip, AllRoundTrips,
                         ::testing::Combine(::testing::Values(kNewer, kOlder),
                                            ::testing::Range(std::size_t{0}, importSources().size())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == kNewer ? "Newer" : "Older") +
                                    importSources()[std::get<1>(info.param)].name;
                         });

}  // namespace
