#include "core/Denominations.h"

#include <cstdint>
#include <optional>

#include "core/Money.h"
#include "platform/Settings.h"

namespace denominations {

bool InList(int index) { return index >= 0 && index < kCount; }

const std::vector<float>& Values() {
    static const std::vector<float> values = {0.01f,    0.05f,     0.25f,     1.0f,      5.0f,     25.0f,
                                              100.0f,   500.0f,    1000.0f,   5000.0f,   10000.0f, 25000.0f,
                                              50000.0f, 100000.0f, 500000.0f, 1000000.0f};
    return values;
}

int StoredIndex(int absentIndex) {
    // Read on every stake, win and label refresh: kept until the store may have changed.
    static std::uint64_t readAt = 0;
    static bool known = false;
    static std::optional<int> stored;
    const std::uint64_t now = engine::Settings::Generation("defaultCoins");
    if (!known || readAt != now) {
        readAt = now;
        known = true;
        stored = engine::Settings::HasKey("defaultCoins")
                     ? std::optional<int>(engine::Settings::GetInt("defaultCoins", kDefaultIndex))
                     : std::nullopt;
    }
    if (!stored) return absentIndex;
    return InList(*stored) ? *stored : kDefaultIndex;
}

float SelectedValue() { return Values()[static_cast<std::size_t>(StoredIndex())]; }

std::int64_t DisplayedCredits(float cash, float value) {
    // Counted in whole hundredths, as credits are: the float quotient made $0.65 at 0.05 twelve coins.
    const std::int64_t unit = money::CreditsFromCash(value);
    if (unit > 0) return money::CreditsFromCash(cash) / unit;
    return money::ToInt64(cash / value);
}

}  // namespace denominations
