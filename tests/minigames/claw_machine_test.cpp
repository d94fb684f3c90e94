/*
 * Plays the claw machine from the lobby's button to the wallet and checks the stages of a pull.
 * The fixture's Ready sets the gems, opens the screen and steps frames until the pull button can
 * be pressed, so a test starts with the pile in place. Some tests then run a real pull through
 * taps and frames; others call RewardResults directly, with or without amounts written into the
 * controller's table, which skips the claw's movement and its cost. Results are read back from the
 * scene objects, the wallet and the saved counters.
 */
#include <gtest/gtest.h>

#include "MiniGameTestSupport.h"
#include "minigames/claw_machine/ClawMachine.h"

using ClawMachine::GameController;

namespace {

class ClawMachineTest : public MiniGameTest {
protected:
    static GameController& Ready(std::int64_t gems = 20) {
        SetGems(gems);
        Open(5);
        auto& c = *GameController::ins();
        // Waits at most 360 frames and returns even if the button is still disabled, so a test
        // that depends on the pull has to assert PullEnabled itself.
        for (int i = 0; i < 60 * 6 && !PullEnabled(); ++i) Frames(1);
        return c;
    }
    static bool PullEnabled() { return Find("ClawMachine/pullButton")->GetComponent<engine::Button>()->interactable; }
    static ClawController& Claw() { return *Find("ClawMachine/claw")->GetComponent<ClawController>(); }
    // Returns a reference into the controller's own table, so a test can plant a catch as well as
    // read one.
    static int& Caught(GameController& c, GameController::RewardEnum type) {
        for (auto& e : c.Rewards)
            if (e.rewardType == type) return e.rewardAmount;
        static int none = 0;
        return none;
    }
};

TEST_F(ClawMachineTest, ThePileIsTossedInThenThePullIsOffered) {
    auto& c = Ready();
    ASSERT_TRUE(PullEnabled());
    const int items = Find("rewardsContainer")->childCount();
    EXPECT_GE(items, 8);
    for (auto& item : Find("rewardsContainer")->children()) {
        auto* r = item->GetComponent<ClawMachine::Reward>();
        ASSERT_NE(r, nullptr);
        // The item stores its type as a plain value; it has to go through RewardEnum and
        // ToCategory before it can be compared with the name of the object.
        EXPECT_EQ(item->name, minigames::CategoryName(
                                  GameController::ToCategory(static_cast<GameController::RewardEnum>(r->rewardType))));
    }
    // Everything lands inside the cabinet.
    Frames(120);
    const float floor = Find("clawBox")->WorldPosition().y;
    for (auto& item : Find("rewardsContainer")->children()) {
        EXPECT_GT(item->WorldPosition().y, floor);
        EXPECT_LT(std::abs(item->WorldPosition().x - Find("clawBox")->WorldPosition().x), 520);
    }
    (void)c;
}

TEST_F(ClawMachineTest, HoldingRightAtTheLimitLeavesTheClawThere) {
    Ready();
    auto& claw = Claw();
    // Starting exactly on the limit means that a single step too many to the right would show.
    claw.gameObject()->transform.anchoredPosition.x = static_cast<float>(claw.xMaxValue);
    ASSERT_TRUE(Find("clawMoveButtonR"));
    const auto at = Find("clawMoveButtonR")->WorldRect().Center();
    engine::Engine::PointerDown(at);
    Frames(20);
    EXPECT_FLOAT_EQ(claw.gameObject()->transform.anchoredPosition.x, static_cast<float>(claw.xMaxValue));
    engine::Engine::PointerUp(at);
    const auto left = Find("clawMoveButtonL")->WorldRect().Center();
    engine::Engine::PointerDown(left);
    Frames(5);
    engine::Engine::PointerUp(left);
    Frames(5);
    // Five held frames move the claw 50 units to the left; the five frames after the release must
    // add nothing to that.
    EXPECT_FLOAT_EQ(claw.gameObject()->transform.anchoredPosition.x, static_cast<float>(claw.xMaxValue) - 50);
}

TEST_F(ClawMachineTest, APullDescendsStopsClosesRisesAndCountsWhatItHolds) {
    auto& c = Ready(10);
    Frames(120);  // the pile settles
    const float rest = Claw().gameObject()->transform.anchoredPosition.y;
    Tap("ClawMachine/pullButton");
    // The cost is taken at the tap, before the claw moves: 10 - 5 leaves 5.
    EXPECT_EQ(Wallet().playerGems, 5);
    EXPECT_FALSE(PullEnabled());
    Frames(20);
    EXPECT_LT(Claw().gameObject()->transform.anchoredPosition.y, rest);
    // The left arm has a negative angle while it is open and is back at 0 when the popup shows.
    EXPECT_LT(Find("clawArmL")->transform.rotation, 0);
    int frames = 0;
    while (!Active("ClawMachine/popupPanel") && frames++ < 60 * 10) Frames(1);
    ASSERT_TRUE(Active("ClawMachine/popupPanel"));
    EXPECT_GE(Claw().gameObject()->transform.anchoredPosition.y, rest);
    EXPECT_FLOAT_EQ(Find("clawArmL")->transform.rotation, 0);
    // Two independent counts of one catch: the items flagged as touched in the scene, and the sum
    // of the amounts in the reward table.
    int counted = 0, caught = 0;
    for (auto& item : Find("rewardsContainer")->children())
        if (item->GetComponent<ClawMachine::Reward>()->collisitonDetected) ++counted;
    for (auto& e : c.Rewards) caught += e.rewardAmount;
    EXPECT_EQ(counted, caught);
    // The popup has one line for each type caught, not for each item: two Gold and one Gem2 make
    // three units but two lines.
    EXPECT_EQ(Find("ClawMachine/popupParent")->childCount(), [&] {
        int lines = 0;
        for (auto& e : c.Rewards) lines += e.rewardAmount > 0;
        return lines;
    }());
}

TEST_F(ClawMachineTest, ADoubledCatchPaysEachUnitAndTheClawIsBackAtRest) {
    auto& c = Ready(10);
    Wallet().gameCoins = 1.0f;
    const float restY = Claw().startPositionY;
    // The claw is moved off its rest position on purpose, so that the checks at the end prove it
    // was put back.
    Claw().gameObject()->transform.anchoredPosition = {120, restY - 50};
    Caught(c, GameController::Gem2) = 2;
    Caught(c, GameController::Gold) = 1;
    const int gem2 = engine::Settings::GetInt("totalGem2", 0), gold = engine::Settings::GetInt("totalGold", 0);
    c.RewardResults();
    EXPECT_EQ(Find("ClawMachine/popupParent")->childCount(), 2);
    EXPECT_EQ(TextOf("ClawMachine/popupRewardItem[0]/rewardAmount"), "1");  // table order: Gold first
    EXPECT_EQ(TextOf("ClawMachine/popupRewardItem[1]/rewardAmount"), "2");
    Tap("ClawMachine/doubleButton");
    EXPECT_EQ(engine::Settings::GetInt("totalGem2", 0), gem2 + 4);
    EXPECT_EQ(engine::Settings::GetInt("totalGold", 0), gold + 2);
    // No pull was made, so no cost is missing from the 10. Doubling turns 2 Gem2 into 4, worth 3
    // gems each, which gives 12; the 2 Gold add 0.02 to the cash.
    EXPECT_EQ(Wallet().playerGems, 10 + 12);
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 1.02f);
    Frames(1);
    EXPECT_FLOAT_EQ(Claw().gameObject()->transform.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(Claw().gameObject()->transform.anchoredPosition.y, restY);
    // The table has to be cleared after the claim, or the next pull would pay this catch again.
    EXPECT_EQ(Caught(c, GameController::Gem2), 0);
}

TEST_F(ClawMachineTest, AnEmptyCatchShowsAnEmptyPopupPaysNothingAndTossesANewPile) {
    auto& c = Ready(10);
    c.RewardResults();
    EXPECT_EQ(Find("ClawMachine/popupParent")->childCount(), 0);
    const float coins = Wallet().gameCoins;
    Tap("ClawMachine/claimButton");
    EXPECT_FLOAT_EQ(Wallet().gameCoins, coins);
    EXPECT_EQ(Wallet().playerGems, 10);
    Frames(2);
    // A full pile has at least 8 items, so 2 or fewer can't include the old one.
    EXPECT_LE(Find("rewardsContainer")->childCount(), 2);  // the old pile is gone, the new one coming
    EXPECT_FALSE(PullEnabled());
}

TEST_F(ClawMachineTest, TooFewGemsOpenTheStoreAndTheClawStays) {
    // 3 gems don't cover the cost of 5.
    Ready(3);
    Tap("ClawMachine/pullButton");
    Frames(10);
    EXPECT_TRUE(Active("store"));
    EXPECT_EQ(Wallet().playerGems, 3);
    EXPECT_FLOAT_EQ(Claw().gameObject()->transform.anchoredPosition.y, Claw().startPositionY);
}

TEST_F(ClawMachineTest, APullThatNeverComesBackGivesItsCostBack) {
    auto& c = Ready(10);
    // Nothing left to touch: the pile and the floor are gone.
    for (auto& item : Find("rewardsContainer")->children()) engine::Destroy(item.get());
    // Without the floor and the items the descending claw meets nothing that would stop it and
    // send it back up.
    Find("clawBox/floor")->SetActive(false);
    Tap("ClawMachine/pullButton");
    // 960 frames have to outlast the controller's own wait for the claw; a longer wait there needs
    // a longer run here.
    Frames(60 * 16);
    EXPECT_TRUE(engine::Log::Contains("Claw machine: the claw did not come back up; the pull's 5 gems are given back"));
    // 10 - 5 at the tap, then + 5 when the pull is given up.
    EXPECT_EQ(Wallet().playerGems, 10);
    EXPECT_TRUE(PullEnabled());
    EXPECT_FLOAT_EQ(Claw().gameObject()->transform.anchoredPosition.y, Claw().startPositionY);
    (void)c;
}

}  // namespace
