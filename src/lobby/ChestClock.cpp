/*
 * Converts stored clock ticks into the seconds left of a wait and into countdown text.
 */
#include "lobby/ChestClock.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/Money.h"
#include "platform/Clock.h"

namespace chest {

float SecondsLeft(std::uint64_t lastOpen, std::uint64_t now, float msToWait) {
    // 10,000 ticks make a millisecond: 600,000,000 ticks are 60,000 ms, which leaves 240 seconds
    // of a 300,000 ms wait.
    const std::uint64_t elapsedMs = (now - lastOpen) / 10000u;
    return (msToWait - static_cast<float>(elapsedMs)) / 1000.0f;
}

std::string CountdownText(float secondsLeft) {
    const std::int32_t h = money::ToInt32(secondsLeft) / 3600;
    // 3725.25 seconds give h = 1, rest = 125.25, m = 2 and s = 5, shown as "1:02:05s".
    const float rest = secondsLeft - static_cast<float>(h) * 3600.0f;
    const std::int32_t m = money::ToInt32(rest) / 60;
    const std::int32_t s = money::ToInt32(std::fmod(rest, 60.0f));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02ds", h, m, s);
    return buf;
}

std::uint64_t NowTicks() { return static_cast<std::uint64_t>(engine::Clock::LocalTicks()); }

bool ParseTicks(const std::string& text, std::uint64_t& out) {
    if (text.empty()) return false;
    std::uint64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that is no digit, so the end check refuses "12x". On
    // failure out keeps its value.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

}  // namespace chest
