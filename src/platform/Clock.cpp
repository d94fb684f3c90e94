#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {
std::optional<double> gVirtual;
}

double Clock::UnixSecondsPrecise() {
    if (gVirtual) return *gVirtual;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::UnixSeconds() { return static_cast<std::int64_t>(std::floor(UnixSecondsPrecise())); }

std::int64_t Clock::LocalTicks() {
    double secs = UnixSecondsPrecise();
    if (!gVirtual) {
        std::time_t t = static_cast<std::time_t>(secs);
        std::tm local{};
        localtime_r(&t, &local);
        secs += static_cast<double>(local.tm_gmtoff);
    }
    return kUnixEpochTicks + static_cast<std::int64_t>(std::llround(secs * kTicksPerSecond));
}

void Clock::SetVirtual(double unixSeconds) { gVirtual = unixSeconds; }
void Clock::Advance(double seconds) {
    if (!gVirtual) gVirtual = UnixSecondsPrecise();
    *gVirtual += seconds;
}
void Clock::SetReal() { gVirtual.reset(); }
bool Clock::IsVirtual() { return gVirtual.has_value(); }

}  // namespace engine
