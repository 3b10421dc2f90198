// Converters send exchange objects from several pool threads at once: envelopes written and
// read on many threads, first uses of the records' field tables racing, and geometry
// buffers made side by side.
#include "zqk_api/exc/records.h"
#include "zqk_api/exchange_object_factory.h"
#include "zqk_api/exchange_object_wrapper.h"
#include "zqk_api/envelope_text.h"
#include "zqk_api/testing/record_filler.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace zqk {
namespace {

constexpr int kThreads = 6;

TEST(ConcurrentEnvelopesTest, RoundTripsOnManyThreadsAtOnce) {
    // Inside zqk the plain name testing means zqk::testing, where the record filler lives;
    // GoogleTest's own names need the leading colons.
    const auto names = testing::filledClassNames();
    std::atomic<int> mismatches{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int round = 0; round < 3; ++round) {
                for (std::size_t i = 0; i < names.size(); ++i) {
                    // Each thread starts at a different class: thread 2 begins with names[2] and
                    // wraps round to names[1].
                    const auto& name = names[(i + static_cast<std::size_t>(t)) % names.size()];
                    const std::wstring text = envelopeText(testing::makeFilledObject(name));
                    // Alternates delayed and immediate reading: thread 0 goes delayed, immediate,
                    // delayed, and thread 1 the other way round. An exception leaving the thread
                    // function would end the whole test program, so only differing texts are
                    // counted.
                    if (envelopeText(readEnvelope(text, (t + round) % 2 == 0)) != text) ++mismatches;
                }
            }
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, 0);
}

TEST(ConcurrentEnvelopesTest, GeometryBuffersMadeSideBySideGetTheirOwnNames) {
    // Sized before the threads start and never resized; each thread writes only its own element,
    // so no lock is needed.
    std::vector<std::wstring> names(kThreads);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            tesk::testing::ModellerScope modeller;
            ENTITY_LIST bodies;
            bodies.add(tesk::testing::makeBox(1.0 + t));
            {
                // The inner block ends the geometry's life before the bodies are deleted and the
                // modeller scope closes. The name is copied out first, because the last check
                // needs it after the buffer has gone.
                ExcBlockGeometry geometry;
                if (!geometry.setGeometry(bodies, false)) ++failures;
                names[static_cast<std::size_t>(t)] = geometry.bufferName();
                ENTITY_LIST restored;
                if (!geometry.getGeometry(restored) || restored.count() != 1) ++failures;
                api_del_entity_list(restored);
            }
            api_del_entity_list(bodies);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, 0);
    // The set drops duplicates, so its size is 6 only if all six names differ.
    EXPECT_EQ(std::set<std::wstring>(names.begin(), names.end()).size(), static_cast<std::size_t>(kThreads));
    for (const auto& name : names) EXPECT_FALSE(ExcBlockGeometry::bufferExists(name));
}

}  // namespace
}  // namespace zqk
