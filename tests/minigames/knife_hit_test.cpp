/*
 * Plays the knife game on a simulated screen and checks where the knife sticks, how the wheel
 * stops and what a claim pays. A test opens the game with a set number of gems, taps the hit
 * button and runs frames until the knife leaves its container for a wheel piece. That piece's name
 * gives the index into Rewards that the popup and the claim are checked against. The popup comes
 * only after the wheel has stopped, so the claim tests run frames up to it before tapping.
 */
#include <gtest/gtest.h>

#include "MiniGameTestSupport.h"
#include "minigames/knife_hit/HitReward.h"

using HitReward::GameController;

namespace {

class KnifeHitTest : public MiniGameTest {
protected:
    static GameController& OpenGame(std::int64_t gems = 20) {
        SetGems(gems);
        Open(1);
        Frames(40);
        return *GameController::ins();
    }
    // Throws and runs until the knife has stuck; the piece it sits in.
    static engine::GameObject* ThrowAndStick() {
        Tap("HitReward/hitButton");
        // The knife has stuck once its parent is no longer knifeContainer. The wait ends after 60
        // frames at the latest, and a knife that has not landed by then yields the container
        // rather than null, so the name tells the two apart.
        for (int i = 0; i < 60 && Find("knife") && Find("knife")->parent()->name == "knifeContainer"; ++i) Frames(1);
        auto* k = Find("knife");
        return k ? k->parent() : nullptr;
    }
};

TEST_F(KnifeHitTest, TheKnifePaysThePieceItSitsInWhateverEndsUnderTheLine) {
    auto& c = OpenGame();
    auto* piece = ThrowAndStick();
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->name.rfind("Piece ", 0), 0u);
    // Piece names count from 1 and Rewards from 0: "Piece 3" gives index 2.
    const int index = std::stoi(piece->name.substr(6)) - 1;
    // Another piece swings under the throwing line before the wheel stops.
    c.wheelParent->transform.rotation += 45;
    Frames(60 * 3);
    ASSERT_TRUE(Active("HitReward/popupPanel"));
    EXPECT_EQ(c.rewardIndex, index);
    EXPECT_EQ(Find("knife")->parent(), piece);
    EXPECT_EQ(TextOf("HitReward/rewardTextPopup"), std::to_string(c.Rewards[static_cast<size_t>(index)].rewardAmount));
}

TEST_F(KnifeHitTest, TheWheelSlowsToAStopTwoPointSevenSecondsAfterTheHit) {
    auto& c = OpenGame();
    ASSERT_NE(ThrowAndStick(), nullptr);
    EXPECT_FLOAT_EQ(c.turningSpeed, 290);
    // Nine more frames make 165, or 2.75 s, just past the stop, and another seven make 172, about
    // 2.87 s, by which the popup has opened. The counts add up, so changing one moves the later
    // checks too.
    Frames(156);  // 2.6 s: turning backwards at the end
    EXPECT_TRUE(c.turnWheel);
    EXPECT_FLOAT_EQ(c.turningSpeed, -30);
    Frames(9);
    EXPECT_FALSE(c.turnWheel);
    EXPECT_TRUE(engine::Log::Contains("Stopped..."));
    EXPECT_FALSE(Active("HitReward/popupPanel"));
    Frames(7);
    EXPECT_TRUE(Active("HitReward/popupPanel"));
}

// One claim to try: the reward put on the hit piece, the button used and the changes expected. The
// gains are final amounts with any doubling already in them; 150 Gold adds 150 to its counter but
// 1.5 to gameCoins.
struct KnifeClaim {
    const char* name;
    GameController::RewardEnum category;
    int amount;
    bool doubled;
    const char* key;
    int counterGain;
    float cashGain;
    int gemGain;
};

class KnifeClaimTest : public KnifeHitTest, public ::testing::WithParamInterface<KnifeClaim> {};

TEST_P(KnifeClaimTest, PaysTheCounterAndTheWallet) {
    const auto& k = GetParam();
    auto& c = OpenGame(10);
    Wallet().gameCoins = 2.0f;
    auto* piece = ThrowAndStick();
    ASSERT_NE(piece, nullptr);
    const int index = std::stoi(piece->name.substr(6)) - 1;
    // The reward is swapped after the knife has stuck and before the popup opens, so the case does
    // not depend on which piece was hit.
    c.Rewards[static_cast<size_t>(index)].rewardCategory = k.category;
    c.Rewards[static_cast<size_t>(index)].rewardAmount = k.amount;
    Frames(60 * 3);
    ASSERT_TRUE(Active("HitReward/popupPanel"));
    // Read before the claim, so the check is on the gain and holds whatever the counter stood at.
    const int before = engine::Settings::GetInt(k.key, 0);
    Tap(k.doubled ? "HitReward/doubleButton" : "HitReward/claimButton");
    EXPECT_EQ(engine::Settings::GetInt(k.key, 0), before + k.counterGain);
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 2.0f + k.cashGain);
    EXPECT_EQ(Wallet().playerGems, 10 - c.playCost + k.gemGain);
    // A new knife waits and the wheel turns freely again.
    Frames(2);
    EXPECT_EQ(Find("knife")->parent()->name, "knifeContainer");
    EXPECT_TRUE(c.turnWheel);
    EXPECT_FLOAT_EQ(c.turningSpeed, 330);
    EXPECT_TRUE(c.hitButton->interactable);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, KnifeClaimTest,
    ::testing::Values(KnifeClaim{"DoubledGem3", GameController::Gem3, 10, true, "totalGem3", 80, 0, 80},
                      KnifeClaim{"SingleGold", GameController::Gold, 150, false, "totalGold", 150, 1.5f, 0},
                      KnifeClaim{"SingleLife", GameController::Life, 2, false, "totalLife", 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnifeHitTest, TooFewGemsOpenTheStoreAndTheKnifeStaysReady) {
    // Two gems are below the throw's cost of 5, so the tap must neither charge nor throw.
    OpenGame(2);
    Tap("HitReward/hitButton");
    Frames(30);
    EXPECT_TRUE(Active("store"));
    EXPECT_EQ(Wallet().playerGems, 2);
    EXPECT_EQ(Find("knife")->parent()->name, "knifeContainer");
    EXPECT_TRUE(Find("HitReward/hitButton")->GetComponent<engine::Button>()->interactable);
}

TEST_F(KnifeHitTest, AThrowThatMeetsNothingGivesItsCostBack) {
    auto& c = OpenGame(10);
    c.wheelParent->SetActive(false);  // nothing left to hit
    Tap("HitReward/hitButton");
    EXPECT_EQ(Wallet().playerGems, 5);
    // The cost is taken at the tap and comes back only once the throw is given up, hence the long
    // run of frames.
    Frames(60 * 5);
    EXPECT_TRUE(engine::Log::Contains("Knife hit: the knife reached no piece; the throw's 5 gems are given back"));
    EXPECT_EQ(Wallet().playerGems, 10);
    EXPECT_TRUE(c.hitButton->interactable);
    EXPECT_EQ(Find("knife")->parent()->name, "knifeContainer");
}

TEST_F(KnifeHitTest, TheLastIconOfACategoryIsTheOneShown) {
    auto& c = OpenGame();
    for (size_t i = 0; i < c.Rewards.size(); ++i)
        if (c.Rewards[i].rewardCategory == GameController::Gold) {
            EXPECT_EQ(c.Rewards[i].rewardIcon, "Sprites/MiniGames/iconGold");
            EXPECT_EQ(Find("Piece " + std::to_string(i + 1) + "/rewardIcon")->GetComponent<engine::Image>()->sprite,
                      "Sprites/MiniGames/iconGold");
        }
}

}  // namespace
