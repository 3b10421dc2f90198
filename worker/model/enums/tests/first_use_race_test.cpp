// Several threads making the first call of the same translations at once: each table is
// built once and every caller sees the right value. This program holds nothing else, so
// each case starts with tables that are not built yet; run it under ThreadSanitizer.

#include "model/enums/translation_table.h"
#include "model/enums/translations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstdint>
#include <functional>
#include <ranges>
#include <thread>
#include <vector>

namespace zqk {
namespace {

constexpr int kThreads = 8;

// Runs body(threadIndex) on kThreads threads released together.
void runTogether(const std::function<void(int)>& body) {
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            body(i);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

std::atomic<int> g_builds{0};

std::int32_t countedTranslation(std::int32_t key) {
    static constexpr auto pairs = enums::shiftedPairs<0, 420>();
    static const enums::TranslationTable<std::int32_t> table(
        pairs | std::views::transform([](const enums::ValuePair& pair) {
            if (pair.zqkValue == 0) {
                ++g_builds;
            }
            return pair;
        }),
        enums::Direction::IntoZqk, 0);
    return table.lookup(key);
}

TEST(FirstUseRaceTest, TableIsBuiltOnceWhileOthersWait) {
    std::atomic<int> wrong{0};
    runTogether([&](int index) {
        for (std::int32_t key = index; key <= 421; key += kThreads) {
            if (countedTranslation(key) != (key <= 420 ? key : 0)) {
                ++wrong;
            }
        }
    });
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(g_builds.load(), 1);
}

TEST(FirstUseRaceTest, RealTablesGiveTheRightValuesOnConcurrentFirstCalls) {
    std::atomic<int> wrong{0};
    runTogether([&](int index) {
        const auto check = [&](bool ok) {
            if (!ok) {
                ++wrong;
            }
        };
        // Rotate the order so that threads meet each table's first call at different points.
        for (int step = 0; step < 6; ++step) {
            switch ((index + step) % 6) {
                case 0:
                    check(toZqkMiscPropertyValueType(static_cast<QOBOstMiscPropertyValueType>(420)) ==
                          static_cast<ExcMiscPropertyValueType>(420));
                    break;
                case 1:
                    check(toQOBOstTeskHealType(static_cast<ETeskHealType>(3)) == static_cast<QOBOstTeskHealType>(2));
                    break;
                case 2:
                    check(toQOBOstPersistentNameProcessingMode(static_cast<EPersistentNameProcessingModeType>(8)) ==
                          255);
                    break;
                case 3:
                    check(toZqkPMICalloutFeatureAnnotationType(static_cast<QOBOstPMICalloutFeatureAnnotationType>(0)) ==
                          static_cast<ExcPMICalloutFeatureAnnotationType>(1));
                    break;
                case 4:
                    check(toZqkVisuNodeType(static_cast<QOBOstVisuNodeType>(61)) == static_cast<ExcVisuNodeType>(0));
                    break;
                case 5:
                    check(makePersistentNameFlagWord({static_cast<EPersistentNameProcessingModeType>(1),
                                                      static_cast<EPersistentNameProcessingModeType>(4),
                                                      static_cast<EPersistentNameProcessingModeType>(16)}) == 21);
                    break;
            }
        }
    });
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace zqk
