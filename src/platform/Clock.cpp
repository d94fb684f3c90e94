/*
 * Tells the time from the system clock or, when one is set, from the virtual value in the context.
 * Both whole seconds and local ticks are derived from UnixSecondsPrecise, so one virtual value
 * drives them together.
 */
#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/ContextState.h"

namespace engine {
namespace {
std::optional<double>& Virtual() { return detail::Current().virtualClock; }
}  // namespace

double Clock::UnixSecondsPrecise() {
    if (Virtual()) return *Virtual();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Floor keeps moments before 1970 in order: -0.5 becomes -1, where a plain cast would give 0.
std::int64_t Clock::UnixSeconds() { return static_cast<std::int64_t>(std::floor(UnixSecondsPrecise())); }

std::int64_t Clock::LocalTicks() {
    double secs = UnixSecondsPrecise();
    // A virtual time skips the zone offset and so reads as UTC; a real one in a zone two hours
    // ahead gains 7200 seconds.
    if (!Virtual()) {
        std::time_t t = static_cast<std::time_t>(secs);
        std::tm local{};
        localtime_r(&t, &local);
        secs += static_cast<double>(local.tm_gmtoff);
    }
    // Held in range, so the chest's arithmetic never overflows.
    secs = std::clamp(secs, kMinUnixSeconds, kMaxUnixSeconds);
    return kUnixEpochTicks + static_cast<std::int64_t>(std::llround(secs * kTicksPerSecond));
}

void Clock::SetVirtual(double unixSeconds) { Virtual() = unixSeconds; }
void Clock::Advance(double seconds) {
    // On the real clock, the first advance freezes the present moment and moves on from there.
    if (!Virtual()) Virtual() = UnixSecondsPrecise();
    *Virtual() += seconds;
}
void Clock::SetReal() { Virtual().reset(); }
bool Clock::IsVirtual() { return Virtual().has_value(); }

}  // namespace engine
