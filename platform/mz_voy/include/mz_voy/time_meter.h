#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace mz_voy {

// Measures how long a step took. It reads a steady clock, so a clock adjustment while a
// step runs can never make a duration negative or jump. It does no formatting: callers write
// the value of `elapsed` and `unit` into their log lines.
template <class Clock>
class BasicTimeMeter {
public:
    BasicTimeMeter() : m_start(nowInMicroseconds()) {}

    // Starts measuring again from now.
    void restart() { m_start = nowInMicroseconds(); }

    // Seconds with `unit` "s"; when `adaptive` is set, microseconds (unit micro sign + "s")
    // up to 1000 of them, milliseconds ("ms") above.
    double elapsed() {
        const std::int64_t d = nowInMicroseconds() - m_start;
        unit = "s";
        if (!adaptive) {
            return static_cast<double>(d) / 1000000.0;
        }
        if (d <= 1000) {
            unit = "\xC2\xB5s";  // the micro sign in the narrow (UTF-8) log encoding
            return static_cast<double>(d);
        }
        unit = "ms";
        return static_cast<double>(d) / 1000.0;
    }

private:
    static std::int64_t nowInMicroseconds() {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
    }

    std::int64_t m_start;

public:
    std::string unit = "s";
    bool adaptive = false;
};

using TimeMeter = BasicTimeMeter<std::chrono::steady_clock>;

}  // namespace mz_voy
