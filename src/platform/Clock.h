#pragma once
#include <cstdint>
#include <optional>

namespace engine {

// Wall clock of the game: Unix seconds for the daily timers and local
// 100-nanosecond ticks (since 0001-01-01, local time) for the chest. Tests and
// scripts replace it with a virtual clock they set and move.
class Clock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kUnixEpochTicks = 62'135'596'800LL * kTicksPerSecond;
    // The moments whose local ticks fit in 64 bits: from 0001-01-01 to about the year 29000.
    static constexpr double kMinUnixSeconds = -62'135'596'800.0;
    static constexpr double kMaxUnixSeconds = 860'000'000'000.0;

    static std::int64_t UnixSeconds();
    static double UnixSecondsPrecise();
    static std::int64_t LocalTicks();

    // Virtual mode: time stands still until advanced. The local zone is UTC.
    static void SetVirtual(double unixSeconds);
    static void Advance(double seconds);
    static void SetReal();
    static bool IsVirtual();
};

}  // namespace engine
