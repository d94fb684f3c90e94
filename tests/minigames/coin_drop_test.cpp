/*
 * Drops the coin through the pin board and checks the slide before the drop, the slot it ends in,
 * the payment and the refund. OpenGame returns while the prizes are still appearing, and Ready
 * waits until the drop is offered. Tests that need a certain prize overwrite a slot's reward and
 * move the falling coin there with IntoSlot, while the last three leave the fall to the physics. A
 * drop costs gems and gold at the tap, so counters are compared with values read after it.
 */
#include <gtest/gtest.h>

#include "MiniGameTestSupport.h"
#include "minigames/coin_drop/DropGame.h"
#include "platform/Physics.h"

using DropGame::GameController;

namespace {

class CoinDropTest : public MiniGameTest {
protected:
    // Returns after a single frame, for the tests that watch the prizes arrive or change the slide
    // before it starts.
    static GameController& OpenGame(std::int64_t gems = 20) {
        SetGems(gems);
        Open(2);
        return *GameController::ins();
    }
    static GameController& Ready(std::int64_t gems = 20) {
        auto& c = OpenGame(gems);
        Frames(45);  // the five prizes are in
        return c;
    }
    static engine::GameObject* Coin() { return Find("DropGame/coinObject"); }
    // Puts the falling coin into a slot's area, as a bounce would.
    static void IntoSlot(int slot) {
        // Slots count from 0 in the code and from 1 in the scene, so slot 1 is the object Slot02.
        // Two frames then let the overlap be noticed.
        Coin()->SetWorldPosition(Find("Slot0" + std::to_string(slot + 1))->WorldPosition());
        Frames(2);
    }
};

TEST_F(CoinDropTest, ThePrizesShowOneByOneBeforeTheDropIsOffered) {
    auto& c = OpenGame();
    Frames(2);
    EXPECT_FALSE(c.dropButton->interactable);
    EXPECT_EQ(Find("rewardSpawnPosition[4]")->childCount(), 0);
    Frames(40);
    EXPECT_TRUE(c.dropButton->interactable);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TextOf("rewardSpawnPosition[" + std::to_string(i) + "]/rewardAmountText"),
                  std::to_string(c.RewardSlots[static_cast<size_t>(i)].rewardAmount));
}

TEST_F(CoinDropTest, TheSlideTurnsAtTheLimitAfterThirtySteps) {
    auto& c = OpenGame();
    // The limit is set before the slide begins, so the number of steps to it is known: 300 in
    // steps of 10 is 30.
    c.maxXLimit = 300;
    Frames(1);
    while (!c.dropButton->interactable) Frames(1);
    // The slide's first step comes with the drop control.
    const float start = Coin()->transform.anchoredPosition.x;
    ASSERT_FLOAT_EQ(start, 10);
    Frames(29);
    // The first step was already made, so 29 more give 10 + 290 = 300.
    EXPECT_FLOAT_EQ(Coin()->transform.anchoredPosition.x, 300);
    // The direction's words run against the axis: "Left" is the way towards larger x, "Right" the
    // way back.
    EXPECT_EQ(c.moveDirection, "Left");
    Frames(1);
    // The turn takes a frame of its own, in which the direction changes and the coin stays; the
    // step back to 290 comes in the next one.
    EXPECT_FLOAT_EQ(Coin()->transform.anchoredPosition.x, 300);
    EXPECT_EQ(c.moveDirection, "Right");
    Frames(1);
    EXPECT_FLOAT_EQ(Coin()->transform.anchoredPosition.x, 290);
    // Sliding never makes the coin fall.
    EXPECT_FLOAT_EQ(Coin()->transform.anchoredPosition.y, 780);
}

TEST_F(CoinDropTest, ABounceIntoASecondSlotChangesNothing) {
    auto& c = Ready(10);
    engine::Settings::SetInt("totalGold", 100);
    Tap("DropGame/dropButton");
    EXPECT_EQ(engine::Settings::GetInt("totalGold"), 95);
    EXPECT_EQ(TextOf("DropGame/totalGoldText"), "95");
    IntoSlot(1);
    ASSERT_TRUE(Active("DropGame/popupPanel"));
    IntoSlot(2);
    // The first slot touched settles the prize, and slot 2 must not replace it.
    EXPECT_EQ(c.collectedRewardIndex, 1);
    EXPECT_EQ(TextOf("DropGame/rewardTextPopup"), std::to_string(c.RewardSlots[1].rewardAmount));
}

// One doubled claim: the gains are what the player gets after doubling, not counting the cost of
// the drop.
struct DropClaim {
    const char* name;
    GameController::RewardEnum type;
    int amount;
    const char* key;  // nullptr: no counter changes
    int counterGain;
    float cashGain;
    int gemGain;
};

class DropClaimTest : public CoinDropTest, public ::testing::WithParamInterface<DropClaim> {};

TEST_P(DropClaimTest, DoubledPrizes) {
    const auto& k = GetParam();
    auto& c = Ready(10);
    Wallet().gameCoins = 1.0f;
    // The prize is planted before the drop, so the result doesn't depend on which rewards the
    // board drew.
    c.RewardSlots[3].rewardType = k.type;
    c.RewardSlots[3].rewardAmount = k.amount;
    Tap("DropGame/dropButton");
    IntoSlot(3);
    // Read after the drop has taken its gold, so that the difference below is the claim's alone.
    const int before = k.key ? engine::Settings::GetInt(k.key, 0) : 0;
    Tap("DropGame/doubleButton");
    if (k.key) {
        EXPECT_EQ(engine::Settings::GetInt(k.key, 0), before + k.counterGain);
    }
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 1.0f + k.cashGain);
    EXPECT_EQ(Wallet().playerGems, 10 - c.dropCost + k.gemGain);
    // The next coin starts at its place and sets off towards larger x at once.
    EXPECT_FLOAT_EQ(Coin()->transform.anchoredPosition.y, 780);
    EXPECT_FLOAT_EQ(Coin()->transform.anchoredPosition.x, 10);
    EXPECT_EQ(c.moveDirection, "Left");
    EXPECT_TRUE(c.dropButton->interactable);
}

// Each kind pays in one place: 5 Cash doubled adds 10 to the cash, 5 Gold adds 10 to the counter
// and nothing to the wallet, and 4 Gems add 8 gems.
INSTANTIATE_TEST_SUITE_P(Claims, DropClaimTest,
                         ::testing::Values(DropClaim{"Cash", GameController::Cash, 5, nullptr, 0, 10, 0},
                                           DropClaim{"Gold", GameController::Gold, 5, "totalGold", 10, 0, 0},
                                           DropClaim{"Gems", GameController::Gems, 4, nullptr, 0, 0, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinDropTest, TooFewGemsOpenTheStoreAndTakeNeitherGemsNorGold) {
    auto& c = Ready(4);
    engine::Settings::SetInt("totalGold", 100);
    // The saved gold and the total held by the screen are both set to 100, so gold can't be what
    // stops the drop; 4 gems against a cost of 5 are.
    c.Slot(minigames::Category::Gold)->total = 100;
    Tap("DropGame/dropButton");
    EXPECT_TRUE(Active("store"));
    EXPECT_EQ(Wallet().playerGems, 4);
    EXPECT_EQ(engine::Settings::GetInt("totalGold"), 100);
    EXPECT_FALSE(c.isDrop);
}

// The board funnels: from anywhere along the slide a dropped coin reaches a slot.
TEST_F(CoinDropTest, EveryDropReachesASlot) {
    // Seven starting points from -360 to 360. The screen is opened anew for each and left by the
    // home button, so no round inherits the coin or the gems of the one before.
    for (int x = -360; x <= 360; x += 120) {
        auto& c = Ready(10);
        Coin()->transform.anchoredPosition.x = static_cast<float>(x);
        Tap("DropGame/dropButton");
        int frames = 0;
        while (!Active("DropGame/popupPanel") && frames < 60 * 10) {
            Frames(1);
            ++frames;
        }
        EXPECT_TRUE(Active("DropGame/popupPanel")) << "dropped at " << x;
        EXPECT_FALSE(
            engine::Log::Contains("Coin drop: the coin reached no slot; the drop's 5 gems and gold are given back"));
        Tap("DropGame/claimButton");
        Tap("DropGame/homeButton");
        Frames(2);
        (void)c;
    }
}

// Dropped dead above a pin, the coin comes to rest on it, where the physics lets it sleep.
TEST_F(CoinDropTest, ACoinAtRestOnAPinIsNudgedOnToASlot) {
    auto& c = Ready(10);
    // A sliding coin would leave the spot above the pin before the tap, so the wait between steps
    // is made very long.
    c.coinSpeedTime = 1000;  // the slide holds still
    Frames(1);
    const auto pin = Find("pin11")->transform.anchoredPosition;
    Coin()->transform.anchoredPosition = {pin.x, pin.y + 11 + 30 + 2};
    Frames(3);  // the held coin's body follows it there
    Tap("DropGame/dropButton");
    Frames(15);
    // Without this check a coin that rolled off by itself would pass the test without ever needing
    // the nudge.
    ASSERT_NEAR(Coin()->transform.anchoredPosition.x, pin.x, 1);  // at rest on the pin
    Frames(60 * 6);
    EXPECT_TRUE(Active("DropGame/popupPanel"));
    EXPECT_FALSE(
        engine::Log::Contains("Coin drop: the coin reached no slot; the drop's 5 gems and gold are given back"));
}

TEST_F(CoinDropTest, ACoinThatFindsNoSlotGivesItsCostBack) {
    auto& c = Ready(10);
    // The coin still falls as usual, but no slot is active to notice it.
    for (int i = 1; i <= 5; ++i) Find("Slot0" + std::to_string(i))->SetActive(false);
    Tap("DropGame/dropButton");
    Frames(60 * 13);
    EXPECT_TRUE(
        engine::Log::Contains("Coin drop: the coin reached no slot; the drop's 5 gems and gold are given back"));
    EXPECT_EQ(Wallet().playerGems, 10);
    // The gold goes from its first-run value of 100 to 95 at the drop and back to 100 with the
    // refund.
    EXPECT_EQ(engine::Settings::GetInt("totalGold"), 100);
    EXPECT_TRUE(c.dropButton->interactable);
    EXPECT_FLOAT_EQ(Coin()->transform.anchoredPosition.y, 780);
}

}  // namespace
