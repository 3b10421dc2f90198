/*
 * Checks BasicTimeMeter mostly with a clock moved by hand, which makes the expected durations
 * exact, and at the end with the real steady clock. The manual time is static and carries over
 * between tests, so each sets it before building a meter. elapsed() updates `unit` as it returns,
 * so the unit is compared after the call.
 */
#include "mz_voy/time_meter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace {

// A clock the test moves by hand.
struct ManualClock {
    using duration = std::chrono::microseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ManualClock>;
    static constexpr bool is_steady = true;

    // Static because the meter calls Clock::now() without a clock object.
    static inline std::int64_t nowMicroseconds = 0;
    static time_point now() { return time_point(duration(nowMicroseconds)); }
};

using ManualTimeMeter = mz_voy::BasicTimeMeter<ManualClock>;

TEST(TimeMeterTest, GivesSecondsByDefault) {
    ManualClock::nowMicroseconds = 5'000'000;
    ManualTimeMeter meter;
    EXPECT_EQ(meter.unit, "s");
    EXPECT_FALSE(meter.adaptive);
    ManualClock::nowMicroseconds += 2'500'000;
    EXPECT_DOUBLE_EQ(meter.elapsed(), 2.5);
    EXPECT_EQ(meter.unit, "s");
}

TEST(TimeMeterTest, AdaptiveModePicksMicrosecondsOrMilliseconds) {
    struct Case {
        std::int64_t micros;
        double expected;
        const char* unit;
    };
    // The switch lies just above 1000: 1000 stays in microseconds while 1001 becomes 1.001 ms.
    // Adaptive mode never moves on to seconds, so 90 seconds read as 90000 ms.
    const Case cases[] = {
        {0, 0.0, "\xC2\xB5s"}, {500, 500.0, "\xC2\xB5s"}, {1000, 1000.0, "\xC2\xB5s"},
        {1001, 1.001, "ms"},   {2500, 2.5, "ms"},         {90'000'000, 90'000.0, "ms"},
    };
    for (const Case& c : cases) {
        ManualClock::nowMicroseconds = 1'000'000;
        ManualTimeMeter meter;
        meter.adaptive = true;
        ManualClock::nowMicroseconds += c.micros;
        EXPECT_DOUBLE_EQ(meter.elapsed(), c.expected) << c.micros;
        EXPECT_EQ(meter.unit, c.unit) << c.micros;
    }
}

TEST(TimeMeterTest, LeavingAdaptiveModeResetsTheUnit) {
    ManualClock::nowMicroseconds = 0;
    ManualTimeMeter meter;
    meter.adaptive = true;
    ManualClock::nowMicroseconds = 2500;
    // Called only for its effect on `unit`; the value is not needed.
    meter.elapsed();
    EXPECT_EQ(meter.unit, "ms");
    // The flag is read at each call, so the same 2500 microseconds now come out as 2500 / 1000000
    // = 0.0025 seconds.
    meter.adaptive = false;
    EXPECT_DOUBLE_EQ(meter.elapsed(), 0.0025);
    EXPECT_EQ(meter.unit, "s");
}

TEST(TimeMeterTest, RestartMeasuresFromNow) {
    ManualClock::nowMicroseconds = 10;
    ManualTimeMeter meter;
    ManualClock::nowMicroseconds = 4'000'010;
    // Moves the start to 4000010, leaving 500000 microseconds. Measured from the construction at
    // 10 the result would be 4.5.
    meter.restart();
    ManualClock::nowMicroseconds = 4'500'010;
    EXPECT_DOUBLE_EQ(meter.elapsed(), 0.5);
}

TEST(TimeMeterTest, RealMeterNeverRunsBackwards) {
    static_assert(std::chrono::steady_clock::is_steady);
    mz_voy::TimeMeter meter;
    double previous = 0.0;
    for (int i = 0; i < 1000; ++i) {
        const double now = meter.elapsed();
        // Equal readings are allowed, as two passes can fall within the same microsecond.
        EXPECT_GE(now, previous);
        previous = now;
    }
}

}  // namespace
