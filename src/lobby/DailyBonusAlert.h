#pragma once
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

// The daily-bonus popup: a cash reward that grows over a seven-day cycle,
// optionally doubled after a rewarded video.
class DailyBonusAlert : public engine::Component {
public:
    engine::Handle<engine::Text> rewardsText;

    // Cash units for a day of the cycle; any day outside 2 to 7 pays 1.
    static std::int32_t GetRewardsForDay(std::int32_t day);
    // The day paid after day: 7, and any day outside 1 to 7, go on with 1.
    static std::int32_t NextDay(std::int32_t day);

    void RefreshUI();
    void CollectRewards(bool doubleRewards);
    void DismissAction();

    void Start() override;
};

// The popup "dailyBonus" with rewardsText, collectButton, collectDoubleButton and
// closeButton, hidden. DisableDailyBonus of the lobby hides it as well.
engine::GameObject* BuildDailyBonus(engine::GameObject* parent);
