#include "core/Denominations.h"

#include "core/Money.h"
#include "platform/Settings.h"

namespace denominations {

bool InList(int index) { return index >= 0 && index < kCount; }

const std::vector<float>& Values() {
    static const std::vector<float> values = {0.01f, 0.05f, 0.25f,   1.0f,    5.0f,    25.0f,    100.0f,    500.0f,
                                              1000.0f, 5000.0f, 10000.0f, 25000.0f, 50000.0f, 100000.0f, 500000.0f,
                                              1000000.0f};
    return values;
}

int StoredIndex(int absentIndex) {
    if (!engine::Settings::HasKey("defaultCoins")) return absentIndex;
    const int index = engine::Settings::GetInt("defaultCoins", kDefaultIndex);
    return InList(index) ? index : kDefaultIndex;
}

float SelectedValue() { return Values()[static_cast<std::size_t>(StoredIndex())]; }

std::int64_t DisplayedCredits(float cash, float value) { return money::ToInt64(cash / value); }

}  // namespace denominations
