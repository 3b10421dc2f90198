// The entity converter from several threads at once: one number per kernel entity, and an
// attribute at each conversion.
#include "import_quarn/entity_converter.h"
#include "entity_part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <thread>
#include <vector>

namespace zqk::ostrel {
namespace {

using testing::EntityPart;
using testing::kernelEntity;
using testing::numberAttributes;

using EntityConversionThreads = EntityPart;

TEST_F(EntityConversionThreads, TheSameFaceFromTwoThreadsGetsOneNumberAndAnAttributeAtEachConversion) {
    constexpr int kRounds = 200;
    EntityConverter converter;
    const QOBOstEntity face = entity(kernelEntity(::ostrel::model::FaceKernel, 0, 4, {"outer", "inner", "leaf"}));
    std::vector<std::uint64_t> numbers[2];
    std::barrier start(2);
    auto annotate = [&](int thread) {
        // Each thread has its own modeller, as the kernel's pool workers do.
        tesk::testing::ModellerScope modeller;
        start.arrive_and_wait();
        for (int round = 0; round < kRounds; ++round) {
            numbers[thread].push_back(converter.convert(face)->fsp()->subentId());
            // A distinct entity of each thread between, so both race for new numbers too.
            converter.convert(entity(kernelEntity(::ostrel::model::EdgeKernel, static_cast<std::uint32_t>(thread),
                                                  static_cast<std::uint32_t>(round % 12))));
        }
    };
    std::thread first(annotate, 0);
    std::thread second(annotate, 1);
    first.join();
    second.join();

    const std::uint64_t number = numbers[0].front();
    for (const auto& ofThread : numbers)
        for (const std::uint64_t n : ofThread) ASSERT_EQ(n, number);
    const FACE* converted = body(0)->faces()[4];
    EXPECT_EQ(numberAttributes(converted), 2 * kRounds);
    EXPECT_EQ(ATTRIB_TRANSVOY_ID::find(converted)->number(), static_cast<int>(number));
    // The face and twelve edges of each body, numbered 1 to 25 between them.
    EXPECT_EQ(converter.knownEntities(), 25u);
}

TEST_F(EntityConversionThreads, ManyThreadsNumberEveryEntityOnceWithTheNumbersFromOneUpward) {
    constexpr int kThreads = 4;
    // Every face, edge and vertex of both bodies, each thread in an order of its own.
    std::vector<QOBOstEntity> entities;
    for (std::uint32_t b = 0; b < 2; ++b) {
        for (std::uint32_t e = 0; e < body(static_cast<int>(b))->faces().size(); ++e)
            entities.push_back(entity(kernelEntity(::ostrel::model::FaceKernel, b, e)));
        for (std::uint32_t e = 0; e < body(static_cast<int>(b))->edges().size(); ++e)
            entities.push_back(entity(kernelEntity(::ostrel::model::EdgeKernel, b, e)));
        for (std::uint32_t e = 0; e < body(static_cast<int>(b))->vertices().size(); ++e)
            entities.push_back(entity(kernelEntity(::ostrel::model::VertexKernel, b, e)));
    }
    EntityConverter converter;
    std::vector<std::vector<std::uint64_t>> numbers(kThreads, std::vector<std::uint64_t>(entities.size()));
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            tesk::testing::ModellerScope modeller;
            start.arrive_and_wait();
            for (std::size_t i = 0; i < entities.size(); ++i) {
                const std::size_t at = t % 2 == 0 ? i : entities.size() - 1 - i;
                const std::size_t which = (at * (2 * static_cast<std::size_t>(t) + 1)) % entities.size();
                numbers[static_cast<std::size_t>(t)][which] = converter.convert(entities[which])->fsp()->subentId();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(numbers[static_cast<std::size_t>(t)], numbers[0]) << "thread " << t;
    std::vector<std::uint64_t> sorted = numbers[0];
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        ASSERT_EQ(sorted[i], i + 1) << "numbers are dense from 1, none twice";
    EXPECT_EQ(converter.knownEntities(), entities.size());
}

}  // namespace
}  // namespace zqk::ostrel
