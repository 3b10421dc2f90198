// The entity converter from several threads at once: one number per kernel entity, and an
// attribute at each conversion.
#include "import_quarn/entity_converter.h"
#include "entity_part.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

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

}  // namespace
}  // namespace zqk::ostrel
