/*
 * Tests what the mini-games share, such as the play cost, counters, popup, claim and way home,
 * with a small game that has no play of its own. TestGame is put in place of the lobby's first
 * game, so opening button 1 builds it on the shared frame. Its play takes the cost and shows the
 * popup a second later, and the claim pays the category and amount that the test has set. Those
 * fields have to be set after opening and before the claim, since the game object is new each
 * time.
 */
#include <gtest/gtest.h>

#include "MiniGameTestSupport.h"
#include "minigames/FrameScreen.h"
#include "minigames/MiniGameController.h"
#include "platform/Coroutine.h"
#include "platform/Widgets.h"

using minigames::Category;

namespace {

// A game that only has the frame: its play charges the cost and, a second
// later, offers the reward it was given.
class TestGame : public minigames::MiniGameController {
public:
    // Static, so that the count can still be read after the home button has destroyed the game.
    static inline int claims = 0;
    Category category = Category::Gold;
    int amount = 0;
    int cost = 5;
    TestGame() { UseCounters({Category::Gold, Category::Energy, Category::Gem2}); }
    void Play() {
        // When the cost can't be paid nothing is started, so no popup can follow.
        if (!TakePlayCost(cost)) return;
        // The wait belongs to this component and ends with it, which is why a play left by the
        // home button never pays.
        engine::StartCoroutine(this, Offer());
    }
    engine::Coroutine Offer() {
        co_await engine::WaitForSeconds(1);
        ShowPopup();
    }
    void ClaimReward() override {
        // Succeeds while the popup is open and closes it, so a repeated claim stops here before
        // anything is added.
        if (!TakePopup()) return;
        ++claims;
        // Has to be worked out before the multiplier is set back to 1 below, or a doubled claim
        // would pay the single amount.
        const int won = amount * rewardMultiplier;
        AddToCounter(category, won);
        const auto share = minigames::ShareOf(minigames::PayRule::GoldAndGemsToWallet, category, won);
        rewardMultiplier = 1;
        UpdateRewardAmount();
        PayWallet(share.cash, share.gems, {category});
    }
};

// The canvas stands on its own at the top of the scene, so the parent the lobby passes is not
// needed.
engine::GameObject* BuildTestGame(engine::GameObject* /*parent*/) {
    auto* root = engine::ui::Canvas("TestGame");
    auto* c = root->AddComponent<TestGame>();
    auto parts = minigames::BuildFrame(root, c, {"TEST", "", true});
    parts.profile->SetActiveElements({Category::Gold, Category::Cash, Category::Gem2});
    engine::ui::MakeButton(parts.playArea, "playButton", {0, 0}, {300, 110}, "Sprites/buttonGreen",
                           engine::ui::Call(c, &TestGame::Play));
    return root;
}

class FrameTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        TestGame::claims = 0;
        // The lobby has to be loaded first, as its list is filled by then. Button 1 opens entry 0.
        Lobby().miniGamesCanvasList[0] = BuildTestGame;
    }
    static TestGame& Game() { return *Find("TestGame")->GetComponent<TestGame>(); }
};

TEST_F(FrameTest, FreshInstallWritesTheGoldDefaultAndCountsUpFromZero) {
    ASSERT_FALSE(engine::Settings::HasKey("totalGold"));
    Open(1);
    EXPECT_EQ(engine::Settings::GetInt("totalGold"), 100);
    // The default of -1 tells a saved 0 from a counter that was never written.
    EXPECT_EQ(engine::Settings::GetInt("totalEnergy", -1), 0);
    const int early = std::stoi(TextOf("TestGame/totalGoldText"));
    EXPECT_LT(early, 10);
    Frames(14);  // about a quarter of a second: half way
    const int mid = std::stoi(TextOf("TestGame/totalGoldText"));
    // The count-up takes about half a second, so after some 15 frames it should be near 50 of 100.
    // The wide range leaves room for the exact frame on which it started.
    EXPECT_GT(mid, 35);
    EXPECT_LT(mid, 65);
    Frames(20);
    EXPECT_EQ(TextOf("TestGame/totalGoldText"), "100");
    EXPECT_EQ(TextOf("TestGame/totalEnergyText"), "0");
}

TEST_F(FrameTest, ALongFrameShowsTheFinalValuesOnTheSecondFrame) {
    engine::Settings::SetInt("totalGold", 40);
    // Opened by hand and not with Open, which would already run a frame of normal length.
    Lobby().ShowMiniLobby();
    Lobby().MiniGameButtonAction(1);
    // One frame of 0.6 seconds is longer than the whole count-up. The first frame still shows a
    // starting value, and the second has to land on 40 without running past it.
    Frames(1, 0.6);
    EXPECT_NE(TextOf("TestGame/totalGoldText"), "40");
    Frames(1, 0.6);
    EXPECT_EQ(TextOf("TestGame/totalGoldText"), "40");
}

TEST_F(FrameTest, WalletDisplayAndProfileBar) {
    Wallet().gameCoins = 12.5f;
    SetGems(7);
    Open(1);
    EXPECT_EQ(TextOf("TestGame/cashText"), "$12.50");
    EXPECT_EQ(TextOf("TestGame/gemstext"), "7");
    // Gold and Gem2 are paid into; the Cash entry hides the element at its own position.
    EXPECT_TRUE(Active("TestGame/UIProfileElements[0]"));
    EXPECT_FALSE(Active("TestGame/UIProfileElements[1]"));
    EXPECT_TRUE(Active("TestGame/UIProfileElements[2]"));
}

TEST_F(FrameTest, TooFewGemsOpenTheStoreOverTheGameAndTakeNothing) {
    SetGems(3);
    Open(1);
    Tap("TestGame/playButton");
    // Longer than the second the popup would need, so its absence shows that the play never
    // started.
    Frames(90);
    EXPECT_TRUE(Active("store"));
    EXPECT_EQ(Wallet().playerGems, 3);
    EXPECT_FALSE(Active("TestGame/popupPanel"));
    EXPECT_TRUE(
        engine::Log::Contains("Player does not have enough gold. Here you should open the shop for in app purchase."));
    // The store draws over the game's screen, and its closing refreshes the display once.
    EXPECT_EQ(Find("store")->parent(), nullptr);
    // Changed behind the open store, so the 20 can reach the display only through the refresh on
    // closing.
    SetGems(20);
    Tap("store/closeButton");
    Frames(30);
    EXPECT_FALSE(Active("store"));
    EXPECT_EQ(TextOf("TestGame/gemstext"), "20");
    // The interstitial's message after the store shows over the game too.
    if (Active("alertInstance")) Tap("alertInstance/dismissButton");
    Tap("TestGame/playButton");
    EXPECT_EQ(Wallet().playerGems, 15);
}

// One claim and what it should change. The gains are counted from the values after the play's cost
// was taken.
struct ClaimCase {
    const char* name;
    Category category;
    int amount;
    bool doubled;
    const char* key;
    int counterGain;
    float cashGain;
    int gemGain;
};

class FrameClaimTest : public FrameTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(FrameClaimTest, PaysTheCounterAndTheWallet) {
    const ClaimCase& k = GetParam();
    SetGems(10);
    Wallet().gameCoins = 1.0f;
    engine::Settings::SetInt("totalGold", 100);
    Open(1);
    Game().category = k.category;
    Game().amount = k.amount;
    Tap("TestGame/playButton");
    Frames(70);
    ASSERT_TRUE(Active("TestGame/popupPanel"));
    // Read once the play is over, so the difference is what the claim added.
    const int before = engine::Settings::GetInt(k.key, 0);
    Tap(k.doubled ? "TestGame/doubleButton" : "TestGame/claimButton");
    EXPECT_EQ(engine::Settings::GetInt(k.key, 0), before + k.counterGain);
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 1.0f + k.cashGain);
    EXPECT_EQ(Wallet().playerGems, 10 - 5 + k.gemGain);
    EXPECT_EQ(Game().rewardMultiplier, 1);
    EXPECT_FALSE(Active("TestGame/popupPanel"));
    // The message must appear for a doubled claim and be absent for a single one.
    EXPECT_EQ(engine::Log::Contains("Rewards multiplier setted as 2"), k.doubled);
    Frames(40);
    EXPECT_EQ(TextOf(std::string("TestGame/") + k.key + "Text"), std::to_string(before + k.counterGain));
    // A second tap on the hidden popup pays nothing more.
    Game().ClaimReward();
    EXPECT_EQ(TestGame::claims, 1);
}

// Gem2 doubled: 5 x 2 = 10 on the counter and 3 gems each, 30 in all, so the wallet ends at 10 - 5
// + 30 = 35. Gold also pays a hundredth of its amount as cash: 250 gives 2.50.
INSTANTIATE_TEST_SUITE_P(
    Claims, FrameClaimTest,
    ::testing::Values(ClaimCase{"DoubledGem2", Category::Gem2, 5, true, "totalGem2", 10, 0, 30},
                      ClaimCase{"SingleGold", Category::Gold, 250, false, "totalGold", 250, 2.5f, 0},
                      ClaimCase{"DoubledGold", Category::Gold, 150, true, "totalGold", 300, 3.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, HomeDuringAPlayLosesThePlayAndKeepsTheCost) {
    SetGems(10);
    Open(1);
    EXPECT_EQ(Wallet().currentCanvas.get(), Find("TestGame"));
    Tap("TestGame/playButton");
    EXPECT_EQ(Wallet().playerGems, 5);
    Frames(10);
    Tap("TestGame/homeButton");
    Frames(1);
    EXPECT_EQ(Find("TestGame"), nullptr);
    // Two seconds, well past the one-second wait, so a play that had survived the way home would
    // have shown itself.
    Frames(120);
    EXPECT_EQ(Wallet().playerGems, 5);
    EXPECT_EQ(TestGame::claims, 0);
    // The lobby's panels are back in the lobby, on its mini-games page.
    EXPECT_EQ(Find("store")->parent(), Find("LobbyCanvas"));
    EXPECT_TRUE(Active("miniGameButton[1]"));
}

}  // namespace
