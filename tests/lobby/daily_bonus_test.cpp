/*
 * Checks the seven-day bonus: what each day pays, which day follows, and how collecting changes
 * the wallet, the store and the popup. The day and the last collection time are written to the
 * store before Load, and the wallet then carries the day that the popup shows and pays. Collecting
 * must update memory and store together, since a restart has only the store to go by.
 */
#include <string>

#include "LobbyTestSupport.h"
#include "lobby/DailyBonusAlert.h"
#include "platform/Settings.h"

using engine::Settings;

// Both lookups are pure functions of the day number. Day 7 pays 15 and wraps to day 1. A number
// outside 1 to 7, such as one from a damaged store, is treated as day 1 for pay but also leads to
// day 1, not day 2.
TEST(DailyBonusCycle, RewardsAndNextDay) {
    struct Case {
        int day, reward, next;
    };
    const Case cases[] = {{1, 1, 2},
                          {2, 3, 3},
                          {3, 5, 4},
                          {4, 7, 5},
                          {5, 10, 6},
                          {6, 12, 7},
                          {7, 15, 1},
                          // Outside the cycle: pays day 1's reward and goes on with day 1.
                          {0, 1, 1},
                          {9, 1, 1},
                          {-3, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(DailyBonusAlert::GetRewardsForDay(c.day), c.reward) << c.day;
        EXPECT_EQ(DailyBonusAlert::NextDay(c.day), c.next) << c.day;
    }
}

class DailyBonusTest : public LobbyTest {
protected:
    // Switches the popup on explicitly, then runs a frame so that its text is filled in.
    void Load() {
        LoadScene("DailyScene", [] {
            BuildGameStateManager();
            BuildDailyBonus(nullptr)->SetActive(true);
        });
        Frames(1);
    }
    // Valid only after Load, since the lookup result is dereferenced without a check.
    static DailyBonusAlert& Popup() { return *Get<DailyBonusAlert>("dailyBonus"); }
};

// Every case starts with 25 coins. Doubling affects the pay and not the cycle: day 7 doubled adds
// 2 * 15 = 30 and still goes on with day 1.
TEST_F(DailyBonusTest, CollectPaysTheDayAndAdvancesTheCycle) {
    struct Case {
        int day;
        bool doubled;
        float paid;
        int next;
    };
    const Case cases[] = {{1, false, 1, 2}, {1, true, 2, 2},  {5, false, 10, 6}, {7, false, 15, 1},
                          {7, true, 30, 1}, {0, false, 1, 1}, {9, true, 2, 1}};
    for (const auto& c : cases) {
        Fresh();
        // Clears what the previous case stored, so that its pay and its next day cannot leak into
        // this one.
        Settings::DeleteAll();
        // 90000 s is 25 hours, so the last collection lies more than a day back.
        Settings::SetString("DailyBonusTs", std::to_string(kNow - 90000));
        Settings::SetInt("CurrentDailyBonusDay", c.day);
        Load();
        Popup().CollectRewards(c.doubled);
        const std::string where = "day " + std::to_string(c.day) + (c.doubled ? " doubled" : "");
        EXPECT_FLOAT_EQ(Wallet().gameCoins, 25.0f + c.paid) << where;
        EXPECT_FLOAT_EQ(Settings::GetFloat("gameCoins"), 25.0f + c.paid) << where;
        EXPECT_EQ(Settings::GetString("DailyBonusTs"), std::to_string(kNow)) << where;
        EXPECT_EQ(Wallet().dailyBonusLastTime, kNow) << where;
        EXPECT_EQ(Settings::GetInt("CurrentDailyBonusDay"), c.next) << where;
        EXPECT_EQ(Wallet().currentDay, c.next) << where;
        // Find also returns inactive objects, so a closed popup is recognised by its own active
        // flag and not by a missing object.
        EXPECT_FALSE(Find("dailyBonus")->activeSelf()) << where;
    }
}

TEST_F(DailyBonusTest, TextNamesTheDayAndItsReward) {
    Settings::SetString("DailyBonusTs", std::to_string(kNow - 90000));
    Settings::SetInt("CurrentDailyBonusDay", 3);
    Load();
    // Shown once the popup first appears, with no space between "Day" and the number.
    EXPECT_EQ(TextOf("rewardsText"), "Here is your reward for Day3: $5");
    // Only the wallet's day changes here, while the store still holds 3. The new text therefore
    // shows that RefreshUI reads the wallet.
    Wallet().currentDay = 5;
    Popup().RefreshUI();
    EXPECT_EQ(TextOf("rewardsText"), "Here is your reward for Day5: $10");
}

// Ten days without a collection do not reset the cycle: day 4 still pays 7, giving 25 + 7 = 32,
// and day 5 follows.
TEST_F(DailyBonusTest, ASkippedDayContinuesTheCycle) {
    Settings::SetString("DailyBonusTs", std::to_string(kNow - 10 * 86400));
    Settings::SetInt("CurrentDailyBonusDay", 4);
    Load();
    Popup().CollectRewards(false);
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 32.0f);
    EXPECT_EQ(Wallet().currentDay, 5);
}
