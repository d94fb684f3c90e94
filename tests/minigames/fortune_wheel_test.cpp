/*
 * Turns the daily fortune wheel and checks that the angle it stops at, the piece shown and the
 * payment agree. OpenWheel goes through the lobby's panel and returns the controller. One test
 * runs a whole turn and works out the expected payment from whichever piece came up; the others
 * set the angle or the piece directly and call GiveAwardByAngle or ShowPopup, so they don't wait
 * for a spin. The choice of a piece from the chances is tested as a static function without a
 * scene. A claim closes the panel, so each further claim needs it opened again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MiniGameTestSupport.h"
#include "minigames/fortune_wheel/FortuneWheel.h"
#include "platform/Assets.h"

using FortuneWheel::GameController;

namespace {

class FortuneWheelTest : public MiniGameTest {
protected:
    // Opens the daily-wheel panel and chooses the fortune wheel, as a player does.
    static GameController& OpenWheel() {
        Lobby().ShowSpinWheel();
        Tap("fortuneWheelSlot");
        Frames(2);
        return *GameController::ins();
    }
    // Brings any rotation into the range above -360 up to 0, the one the sector angles use: -1890
    // becomes -90, 90 becomes -270, and whole turns become 0.
    static float RestAngle(const GameController& c) {
        float a = std::fmod(c.wheelParent->transform.rotation, 360.0f);
        return a > 0 ? a - 360.0f : a;
    }
};

TEST_F(FortuneWheelTest, PiecesSitAtTheirRestAnglesAndTheFirstTurnShowsPieceSix) {
    auto& c = OpenWheel();
    ASSERT_EQ(c.pieces.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // Eight pieces share the circle, 45 degrees each, so piece index 3 sits at 135.
        EXPECT_FLOAT_EQ(Find("Piece " + std::to_string(i + 1))->transform.rotation, 45.0f * static_cast<float>(i));
        EXPECT_EQ(TextOf("Piece " + std::to_string(i + 1) + "/rewardAmount"),
                  std::to_string(c.PiecesOfWheel[static_cast<size_t>(i)].rewardAmount));
    }
    EXPECT_FALSE(Active("rewardTextHeader"));
    Tap("FortuneWheel/turnButton");
    EXPECT_TRUE(Active("rewardTextHeader"));
    // At rotation 0 the pointer is on piece index 6, so that is the first amount shown when a turn
    // starts.
    EXPECT_EQ(TextOf("rewardTextHeader"), std::to_string(c.PiecesOfWheel[6].rewardAmount));
    EXPECT_FALSE(c.turnButton->interactable);
}

TEST_F(FortuneWheelTest, ASeededTurnRestsOnItsPieceThePinsShowItAndTheClaimPaysAndCloses) {
    Wallet().gameCoins = 10.0f;
    SetGems(10);
    auto& c = OpenWheel();
    Frames(40);
    // Taken after the count-up has had its 40 frames and before the tap, so that only the turn's
    // cost lies between this value and the later ones.
    const int goldBefore = c.Total(minigames::Category::Gold);
    Tap("FortuneWheel/turnButton");
    EXPECT_EQ(engine::Settings::GetInt("totalGold"), goldBefore - c.turnCost);
    Frames(60 * 5 + 3);
    ASSERT_FALSE(c.isStarted);
    const int piece = c.rewardIndex;
    // A sector at -360 is a whole turn, which RestAngle gives as 0, so the two have to be matched
    // up before they are compared.
    EXPECT_NEAR(
        RestAngle(c),
        c.sectorsAngles[static_cast<size_t>(piece)] == -360.0f ? 0.0f : c.sectorsAngles[static_cast<size_t>(piece)],
        0.01f);
    // The pointer's area rests on the winning piece's pin.
    EXPECT_EQ(TextOf("rewardTextHeader"), std::to_string(c.PiecesOfWheel[static_cast<size_t>(piece)].rewardAmount));
    Frames(8);
    ASSERT_TRUE(Active("FortuneWheel/popupPanel"));
    EXPECT_EQ(TextOf("FortuneWheel/rewardTextPopup"),
              std::to_string(c.PiecesOfWheel[static_cast<size_t>(piece)].rewardAmount));
    // The clock is moved on before the claim, so the saved time can come from the claim and not
    // from the opening of the panel.
    engine::Clock::SetVirtual(static_cast<double>(kNow + 77));
    Tap("FortuneWheel/claimButton");
    const int amount = c.PiecesOfWheel[static_cast<size_t>(piece)].rewardAmount;
    // Odd positions pay gems at their own rate and even ones pay cash one to one, whatever the
    // piece shows. A 3 on position 1 gives 12 gems.
    const int gemFactor[8] = {0, 4, 0, 1, 0, 3, 0, 2};
    if (piece % 2 == 0) {
        EXPECT_FLOAT_EQ(Wallet().gameCoins, 10.0f + static_cast<float>(amount));
        EXPECT_EQ(Wallet().playerGems, 10);
    } else {
        EXPECT_FLOAT_EQ(Wallet().gameCoins, 10.0f);
        EXPECT_EQ(Wallet().playerGems, 10 + gemFactor[piece] * amount);
    }
    EXPECT_EQ(engine::Settings::GetString("DayOfLastPlayedTs"), std::to_string(kNow + 77));
    EXPECT_EQ(Wallet().lastTime, kNow + 77);
    EXPECT_FALSE(Active("spinWheel"));
    EXPECT_EQ(engine::Settings::GetInt("totalGold"), goldBefore - c.turnCost);  // the claim leaves the counters
}

struct AngleCase {
    float finalAngle;
    int piece;
};

TEST_F(FortuneWheelTest, TheRestAngleNamesThePiece) {
    auto& c = OpenWheel();
    // Full turns drop out first: -1935 leaves -135, which is piece 1, and -2565 leaves -45, which
    // is piece 7. -2880 leaves 0, piece 6, the same as an unturned wheel.
    for (const AngleCase k : {AngleCase{-1890, 0}, AngleCase{-2880, 6}, AngleCase{-1935, 1}, AngleCase{-2565, 7}}) {
        c.startAngle = std::fmod(k.finalAngle, 360.0f);
        c.GiveAwardByAngle();
        EXPECT_EQ(c.rewardIndex, k.piece) << k.finalAngle;
    }
    // -100 lies between two sectors. The controller logs it and keeps the earlier index, hence the
    // 3 set here.
    c.startAngle = -100;
    c.rewardIndex = 3;
    c.GiveAwardByAngle();
    EXPECT_TRUE(engine::Log::Contains("There is no reward for this angle, please check angles"));
    EXPECT_EQ(c.rewardIndex, 3);
}

TEST(FortuneWheelThresholds, TheWalkIsCumulativeAndKeepsThePreviousResultAboveEveryThreshold) {
    const std::array<int, 8> chances{10, 30, 60, 99, 0, 0, 0, 0};
    struct Case {
        int r, previous, expected;
    };
    // The first threshold that is not below the number wins, bounds included: 10 still gives piece
    // 0 and 11 gives piece 1. The zeros at the end don't catch 0, since piece 0 comes first.
    for (const Case k : {Case{10, 0, 0}, Case{11, 0, 1}, Case{0, 5, 0}, Case{99, 0, 3}, Case{61, 2, 3}}) {
        EXPECT_EQ(GameController::PickByThresholds(chances, k.r, k.previous), k.expected) << k.r;
    }
    // A threshold lower than the one before it can't be reached: everything up to 5 is already
    // taken by the 10 of piece 0.
    const std::array<int, 8> low{10, 5, 20, 0, 0, 0, 0, 0};
    EXPECT_EQ(GameController::PickByThresholds(low, 50, 2), 2);  // above every threshold
    EXPECT_EQ(GameController::PickByThresholds(low, 7, 0), 0);   // piece 1 is never chosen
}

struct PayCase {
    int piece;
    int amount;
    bool doubled;
    float cash;
    int gems;
};

TEST_F(FortuneWheelTest, TheClaimPaysByPosition) {
    // Position 5 doubled: 10 x 2 x 3 gems = 60. Position 2 pays its 25 as cash, and position 1
    // pays 3 x 4 = 12 gems.
    for (const PayCase k : {PayCase{5, 10, true, 0, 60}, PayCase{2, 25, false, 25, 0}, PayCase{1, 3, false, 0, 12}}) {
        Wallet().gameCoins = 1.0f;
        SetGems(0);
        auto& c = OpenWheel();
        c.PiecesOfWheel[static_cast<size_t>(k.piece)].rewardAmount = k.amount;
        c.rewardIndex = k.piece;
        c.ShowPopup();
        Tap(k.doubled ? "FortuneWheel/doubleButton" : "FortuneWheel/claimButton");
        EXPECT_FLOAT_EQ(Wallet().gameCoins, 1.0f + k.cash) << k.piece;
        EXPECT_EQ(Wallet().playerGems, k.gems) << k.piece;
        // The multiplier has to fall back to 1, or a doubled claim would double the next one too.
        EXPECT_EQ(c.rewardMultiplier, 1);
        Frames(2);
    }
}

TEST_F(FortuneWheelTest, ReopeningReadsTheCountersOtherGamesChanged) {
    OpenWheel();
    Frames(40);
    EXPECT_EQ(TextOf("FortuneWheel/totalGoldText"), "100");
    Tap("fortuneCloseButton");
    Lobby().DisableSpinWheel();
    // Written straight to the settings while the wheel is closed, as another game's payment would
    // be.
    engine::Settings::SetInt("totalGold", 260);
    auto& c = OpenWheel();
    Frames(40);
    EXPECT_EQ(TextOf("FortuneWheel/totalGoldText"), "260");
    Tap("FortuneWheel/turnButton");
    // The cost comes off the new 260; a total kept from the first opening would have saved 100
    // less the cost instead.
    EXPECT_EQ(engine::Settings::GetInt("totalGold"), 260 - c.turnCost);
}

TEST_F(FortuneWheelTest, ABrokenRewardTableIsRefusedAndTheWheelDoesNotTurn) {
    engine::Assets::AddSearchPath(AMBER_TESTS_DIR "/minigames/assets");
    auto* holder = engine::GameObject::Create("holder", Find("spinWheel"));
    auto* root = FortuneWheel::BuildScreen(holder, "minigames/broken_wheel");
    Lobby().ShowSpinWheel();
    root->name = "BrokenWheel";
    root->SetActive(true);
    Frames(2);
    EXPECT_TRUE(
        engine::Log::Contains("Fortune wheel: reward table \"minigames/broken_wheel\" refused (\"pieces\" must list "
                              "exactly 8 pieces); the wheel does not turn"));
    const int gold = engine::Settings::GetInt("totalGold");
    // Invoked directly, because a tap could be stopped by the disabled button. This way the
    // controller itself has to refuse the turn.
    root->FindChild("playArea")->FindChild("turnButton")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(engine::Settings::GetInt("totalGold"), gold);
    EXPECT_FALSE(root->Find("turnButton")->GetComponent<engine::Button>()->interactable);
    // The checks above don't end the test when they fail, so this line is still reached and later
    // tests don't search the test assets.
    engine::Assets::ResetSearchPaths();
}

}  // namespace
