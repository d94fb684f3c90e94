// The slot machine on the lobby, opened from its mini-games button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "minigames/MiniGameTestSupport.h"
#include "minigames/slot_machine/Column.h"
#include "minigames/slot_machine/GameController.h"
#include "platform/Assets.h"

using SlotMachine::Column;
using SlotMachine::GameController;

namespace {

// Starts each test with the machine open on the lobby, 40 gems in the wallet and the reels at
// position 0. A pull costs 2 gems and also takes 2 from the saved totalCoin, which starts at 100.
class SlotMachineTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        SetGems(40);
        Open(3);
        Frames(40);  // the counters' first count-up is done
    }
    static GameController& Slot() { return *GameController::ins(); }
    static Column& Reel(int i) { return *Slot().rows[static_cast<size_t>(i)]; }
    // Every reel spins exactly `steps` steps when the pull is not a certain win.
    static void FixSteps(int steps) {
        for (int i = 0; i < 3; ++i) {
            Reel(i).minShiftCount = steps;
            // The upper bound is exclusive and must be above the lower one, so steps and steps + 1
            // leave a single possible draw.
            Reel(i).maxShiftCount = steps + 1;
        }
    }
    // Turns seconds into frames at 60 a second, rounded to the nearest: 0.32 s gives 19 frames.
    static void Run(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(SlotMachineTest, OpensFromItsButtonWithThePayListAndHomeClosesIt) {
    ASSERT_NE(GameController::ins(), nullptr);
    EXPECT_TRUE(Active("SlotMachine/rewardTablePanel"));
    // Entry 2 is the bell, whose 150 coins are paid out in a later test.
    EXPECT_EQ(TextOf("SlotMachine/RewardListTable[2]/rewardText"), "=150");
    EXPECT_EQ(TextOf("SlotMachine/priceText"), "2");
    EXPECT_EQ(TextOf("SlotMachine/currentCoinsText"), "100");
    EXPECT_TRUE(Active("SlotMachine/UIProfileElements[1]"));
    Tap("SlotMachine/homeButton");
    // The machine is looked up only after a frame, which lets its removal take effect.
    Frames(1);
    EXPECT_EQ(Find("SlotMachine"), nullptr);
    EXPECT_TRUE(Active("miniGameButton[3]"));
}

TEST_F(SlotMachineTest, ASteeredReelTakesItsStepsInVirtualTimeAndEndsOnTheSymbol) {
    auto& reel = Reel(0);
    // The height and currentSlot describe the same position and must be set together: 2 * 150 =
    // 300 below zero.
    reel.gameObject()->transform.anchoredPosition.y = -300;
    reel.currentSlot = 2;
    reel.minShiftCount = 23;
    reel.maxShiftCount = 24;
    // Sets by hand what a certain win would choose, so the reel has to steer from 2 to 5.
    Slot().nextSlotSelected = true;
    Slot().nextSlotIndex = 5;
    reel.StartRotating();
    EXPECT_EQ(reel.randomValue, 31);
    // 3.05 s is just short of the 3.1 s that 31 steps take, and the next 0.1 s passes it.
    Run(3.05);
    EXPECT_FALSE(reel.ColumnStopped());  // 31 steps of 0.1 s
    Run(0.1);
    EXPECT_TRUE(reel.ColumnStopped());
    EXPECT_EQ(reel.currentSlot, 5);
    // Position 5 lies at 5 * -150.
    EXPECT_FLOAT_EQ(reel.gameObject()->transform.anchoredPosition.y, -750);
}

TEST_F(SlotMachineTest, AReelAtPositionSixStepsToZero) {
    auto& reel = Reel(1);
    reel.gameObject()->transform.anchoredPosition.y = -900;
    reel.currentSlot = 6;
    Slot().nextSlotSelected = false;
    // Bounds of 1 and 2 allow a spin of just one step.
    reel.minShiftCount = 1;
    reel.maxShiftCount = 2;
    reel.StartRotating();
    // No frame has run yet, so StartRotating takes the first step itself.
    EXPECT_FLOAT_EQ(reel.gameObject()->transform.anchoredPosition.y, 0);
    Run(0.5);
    EXPECT_EQ(reel.currentSlot, 0);
    // The pictures have eased back onto the strip after the step.
    EXPECT_NEAR(reel.reelMotion->transform.anchoredPosition.y, 0, 0.01);
}

TEST_F(SlotMachineTest, ChanceRatioZeroNeverSteersAndAHundredAlwaysWins) {
    // Sixteen pulls at 2 gems cost 32, so the 40 gems last even if no pull pays anything back.
    Slot().chanceRatio = 0;
    for (int pull = 0; pull < 8; ++pull) {
        Slot().CheckResults();
        EXPECT_FALSE(Slot().nextSlotSelected);
        Run(4);
        // Unsteered reels can still line up by chance. The popup is then claimed so that the next
        // pull starts from a closed one.
        if (Active("SlotMachine/popupPanel")) Slot().ClaimReward();
    }
    EXPECT_EQ(LogCount("Here there is a still a change to give reward but it is not certain."), 8);
    Slot().chanceRatio = 100;
    for (int pull = 0; pull < 8; ++pull) {
        Slot().CheckResults();
        EXPECT_TRUE(Slot().nextSlotSelected);
        // 41 steps of 0.1 s and the half second make 4.6 s, so 5 s are enough for any of these
        // pulls.
        Run(5);  // the longest spin: 13 + 28 steps, then the popup's half second
        ASSERT_TRUE(Active("SlotMachine/popupPanel")) << "pull " << pull;
        EXPECT_EQ(Reel(0).currentSlot, Slot().nextSlotIndex);
        EXPECT_EQ(Reel(1).currentSlot, Reel(0).currentSlot);
        EXPECT_EQ(Reel(2).currentSlot, Reel(0).currentSlot);
        Slot().ClaimReward();
    }
    // The count must be exactly 8: none of the pulls at ratio 0 may have logged this line. The
    // text has to match the logged one letter for letter.
    EXPECT_EQ(LogCount("Give certanly a reward and select reward type acording to percentage from reward list."), 8);
}

TEST_F(SlotMachineTest, AChanceAlignmentPaysItsSymbolHalfASecondAfterTheReelsStop) {
    // With certain wins off, the fixed step counts alone decide where the reels stop.
    Slot().chanceRatio = 0;
    FixSteps(3);  // all three from 0 to symbol 3, BAR, 300 coins
    Tap("SlotMachine/pullButton");
    // Both controls start the same pull, so both are locked while the reels turn.
    EXPECT_FALSE(Get<engine::Button>("SlotMachine/pullButton")->interactable);
    EXPECT_FALSE(Get<engine::Button>("SlotMachine/pullHandle")->interactable);
    EXPECT_EQ(Wallet().playerGems, 38);
    // Three steps take 0.3 s, so the popup is due at 0.8 s. The checks fall at about 0.32 s, 0.72
    // s and 0.92 s: stopped, not yet open, open.
    Run(0.32);
    EXPECT_TRUE(Reel(2).ColumnStopped());
    Run(0.4);
    EXPECT_FALSE(Active("SlotMachine/popupPanel"));
    Run(0.2);
    ASSERT_TRUE(Active("SlotMachine/popupPanel"));
    EXPECT_EQ(TextOf("SlotMachine/rewardTextPopup"), "300");
    EXPECT_EQ(Get<engine::Image>("SlotMachine/rewardImagePopup")->sprite, Slot().rewardIconGold);
    // Read after the pull and before the claim, so the difference below is the reward alone.
    const float cash = Wallet().gameCoins;
    Tap("SlotMachine/claimButton");
    Run(1);
    EXPECT_EQ(engine::Settings::GetInt("totalCoin"), 100 - 2 + 300);
    // The wallet counts 100 coins as 1, so a reward of 300 adds 3.0 here while totalCoin grows by
    // the full 300.
    EXPECT_FLOAT_EQ(Wallet().gameCoins, cash + 3.0f);
    EXPECT_TRUE(Get<engine::Button>("SlotMachine/pullHandle")->interactable);
}

TEST_F(SlotMachineTest, ADoubledCoinWinOf150AndASingleDiamondWinOf4) {
    Slot().chanceRatio = 0;
    Slot().SlotTypes[5].rewardValue = 4;  // symbol 5 pays diamonds
    FixSteps(2);                          // symbol 2, the bell: 150 coins
    const float cash = Wallet().gameCoins;
    Tap("SlotMachine/pullHandle");
    Run(1);
    ASSERT_TRUE(Active("SlotMachine/popupPanel"));
    // Doubling turns the bell's 150 into 300 coins: 100 - 2 + 300 = 398.
    Tap("SlotMachine/doubleButton");
    Run(1);
    EXPECT_EQ(engine::Settings::GetInt("totalCoin"), 100 - 2 + 300);
    EXPECT_FLOAT_EQ(Wallet().gameCoins, cash + 3.0f);
    // The multiplier must fall back to 1, or the next win would be doubled as well.
    EXPECT_EQ(Slot().rewardMultiplier, 1);
    EXPECT_EQ(TextOf("SlotMachine/currentCoinsText"), "398");

    FixSteps(3);  // from 2 to 5
    // Taken before the second pull, so the expected balance includes its price of 2 as well as the
    // 4 diamonds, which are paid into the wallet as gems.
    const auto gems = Wallet().playerGems;
    Tap("SlotMachine/pullButton");
    Run(1);
    ASSERT_TRUE(Active("SlotMachine/popupPanel"));
    EXPECT_EQ(Get<engine::Image>("SlotMachine/rewardImagePopup")->sprite, Slot().rewardIconDiamond);
    Tap("SlotMachine/claimButton");
    Run(1);
    EXPECT_EQ(engine::Settings::GetInt("totalDiamond"), 4);
    EXPECT_EQ(Wallet().playerGems, gems - 2 + 4);
}

TEST_F(SlotMachineTest, AMismatchEnablesThePullAgainWithoutAPopup) {
    Slot().chanceRatio = 0;
    FixSteps(1);
    // Set after FixSteps, which writes all three reels. Reels 0 and 1 stop on 1 and reel 2 on 2,
    // so there is no line.
    Reel(2).minShiftCount = 2;
    Reel(2).maxShiftCount = 3;
    Tap("SlotMachine/pullButton");
    Run(2);
    EXPECT_FALSE(Active("SlotMachine/popupPanel"));
    EXPECT_TRUE(Get<engine::Button>("SlotMachine/pullButton")->interactable);
    // The 2 coins of the pull are gone and nothing comes back.
    EXPECT_EQ(engine::Settings::GetInt("totalCoin"), 98);
}

TEST_F(SlotMachineTest, TooFewGemsOpenTheStoreAndTakeNothing) {
    // One gem is less than the price of 2.
    SetGems(1);
    Tap("SlotMachine/pullButton");
    EXPECT_TRUE(Active("store"));
    EXPECT_EQ(Wallet().playerGems, 1);
    EXPECT_TRUE(Reel(0).ColumnStopped());
    EXPECT_TRUE(Get<engine::Button>("SlotMachine/pullButton")->interactable);
    EXPECT_EQ(LogCount("Player does not have enough gold. Here you should open the shop for in app purchase."), 1);
    // Waits long enough for a late spin or payment to show before the saved coins are checked
    // again.
    Run(1);
    EXPECT_EQ(engine::Settings::GetInt("totalCoin"), 100);
}

TEST_F(SlotMachineTest, ABrokenContentFileLeavesTheMachineOutOfOrder) {
    const auto dir = std::filesystem::temp_directory_path() / "amber_slots_broken";
    std::filesystem::create_directories(dir / "minigames");
    // The ratio of 250 lies outside 0 to 100. The temporary stream closes at the end of this
    // statement, so the file is complete before it is read.
    std::ofstream(dir / "minigames" / "slot_machine.json") << "{\"pullCost\": 2, \"chanceRatio\": 250}";
    engine::Assets::AddSearchPath(dir.string());
    // The machine opened by SetUp already has its content, so it is closed and opened again to
    // load the broken file.
    Tap("SlotMachine/homeButton");
    Frames(1);
    Open(3);
    // The search paths are global; resetting them right after opening lets later lookups find the
    // shipped assets again.
    engine::Assets::ResetSearchPaths();
    EXPECT_TRUE(Active("SlotMachine/outOfOrderText"));
    EXPECT_FALSE(Get<engine::Button>("SlotMachine/pullButton")->interactable);
    // Calls the pull directly, past the disabled button, to show that the machine itself also
    // refuses to play or charge.
    GameController::ins()->CheckResults();
    EXPECT_EQ(Wallet().playerGems, 40);
    bool logged = false;
    for (const auto& line : engine::Log::Captured())
        logged |= line.level == engine::LogLevel::Error && line.text.find("Slot machine: content") == 0;
    EXPECT_TRUE(logged);
    std::filesystem::remove_all(dir);
}

}  // namespace
