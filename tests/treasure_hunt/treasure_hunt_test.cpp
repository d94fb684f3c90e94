// The treasure hunt on the lobby, opened from its mini-games button.
#include <gtest/gtest.h>

#include <algorithm>

#include "minigames/MiniGameTestSupport.h"
#include "minigames/treasure_hunt/GameController.h"
#include "minigames/treasure_hunt/Lootbox.h"

using TreasureHunt::GameController;
using RewardEnum = TreasureHunt::GameController::RewardEnum;

namespace {

// Plays the hunt through its buttons and reads the results from the controller, the scene objects,
// the wallet and the stored counters. SetUp opens the hunt with 50 gems, and a test then opens
// boxes, lets frames pass until the reward popup appears, and claims. Prizes are addressed by
// their table entry, which BoxOf turns into the shuffled box that holds them, so the tests don't
// depend on the shuffle's outcome. Wallet amounts follow from the key price: with three keys, the
// openings cost 3, 2 and 1 gems.
class TreasureHuntTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        SetGems(50);
        Open(4);
        Frames(40);
    }
    static GameController& Hunt() { return *GameController::ins(); }
    // Converts seconds to frames at 60 per second. Adding 0.5 rounds to the nearest frame, so a
    // product just under a whole number doesn't lose one: 2.1 gives 126.
    static void Run(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // The box that hides table entry i.
    static int BoxOf(int entry) { return Hunt().LootboxRewards[static_cast<size_t>(entry)].lootboxId; }
    static std::string BoxPath(int box) {
        return "TreasureHunt/lootboxContainers[" + std::to_string(box) + "]/lootbox";
    }
    static void OpenBox(int box) { Tap(BoxPath(box)); }
    static void OpenEntry(int entry) { OpenBox(BoxOf(entry)); }
    // Gives entry i this prize (the shipped table holds one of each kind).
    static void SetPrize(int entry, RewardEnum type, int amount) {
        auto& r = Hunt().LootboxRewards[static_cast<size_t>(entry)];
        r.rewardType = type;
        r.rewardAmount = amount;
    }
    // Counts the reward lines as children of the popup's parent object, so it reads 0 once a claim
    // has cleared them.
    static int Lines() { return Find("TreasureHunt/popupParent")->childCount(); }
};

TEST_F(TreasureHuntTest, NineClosedBoxesEachHidingOnePrizeInADistinctBox) {
    std::vector<int> boxes;
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(Active(BoxPath(i))) << i;
        boxes.push_back(BoxOf(i));
    }
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(TextOf("TreasureHunt/keyCountText"), "3");
    EXPECT_FALSE(Active("TreasureHunt/noMoreKeyLabel"));
}

// The key rule: each opening uses one key and costs as many gems as there
// are keys before it; the opening that uses the last key ends the hunt.
TEST_F(TreasureHuntTest, EachOpeningUsesAKeyAndItsPriceAndTheLastKeyEndsTheHunt) {
    // Three keys are held before this opening, so it costs 3 gems: 50 - 3 = 47.
    OpenEntry(0);
    EXPECT_EQ(Wallet().playerGems, 47);
    EXPECT_EQ(TextOf("TreasureHunt/keyCountText"), "2");
    EXPECT_EQ(LogCount("Selected lootbox contains 50 Gold"), 1);
    EXPECT_EQ(LogCount("Player can continue to open lootboxes"), 1);
    EXPECT_EQ(Get<engine::Animator>("TreasureHunt/keyObject")->GetBool("KeyUsed"), true);
    Run(1.1);
    EXPECT_EQ(Get<engine::Animator>("TreasureHunt/keyObject")->GetBool("KeyUsed"), false);
    EXPECT_EQ(Get<engine::Animator>(BoxPath(BoxOf(0)))->currentState(), TreasureHunt::Lootbox::kOpenState);
    EXPECT_EQ(TextOf(BoxPath(BoxOf(0)) + "/rewardText"), "50");

    // An opened box does not open again, and costs nothing.
    Hunt().LootboxSelected(BoxOf(0));
    EXPECT_EQ(Wallet().playerGems, 47);
    EXPECT_EQ(Hunt().keyCount, 2);
    EXPECT_EQ(LogCount("Lootbox " + std::to_string(BoxOf(0)) + " is already open"), 1);

    OpenEntry(2);
    OpenEntry(3);
    EXPECT_EQ(Wallet().playerGems, 47 - 2 - 1);
    EXPECT_EQ(Hunt().keyCount, 0);
    EXPECT_TRUE(Active("TreasureHunt/noMoreKeyLabel"));
    EXPECT_TRUE(Active("TreasureHunt/noMoreKeyText"));
    EXPECT_TRUE(Hunt().HuntOver());

    // No key: nothing opens and nothing is taken.
    Hunt().LootboxSelected(BoxOf(4));
    EXPECT_FALSE(Hunt().IsOpened(BoxOf(4)));
    EXPECT_EQ(Wallet().playerGems, 44);

    // The two runs bracket the popup's delay: still hidden after 1.8 seconds, shown by 2.1.
    Run(1.8);
    EXPECT_FALSE(Active("TreasureHunt/popupPanel"));
    Run(0.3);
    ASSERT_TRUE(Active("TreasureHunt/popupPanel"));
    EXPECT_EQ(Lines(), 3);  // Gold, Energy, Life
    EXPECT_EQ(TextOf("TreasureHunt/popupRewardItem[0]/rewardAmount"), "50");
    // The count is already back to 0 while the popup is up, before the claim rebuilds the boxes.
    EXPECT_EQ(Hunt().openedLootboxCount, 0);

    Tap("TreasureHunt/claimButton");
    Frames(2);
    EXPECT_EQ(engine::Settings::GetInt("totalGold"), 150);
    EXPECT_EQ(engine::Settings::GetInt("totalEnergy"), 5);
    EXPECT_EQ(engine::Settings::GetInt("totalLife"), 1);
    EXPECT_EQ(Wallet().playerGems, 44);  // the claim pays nothing into the wallet
    // Rebuilt, reshuffled, closed boxes; the keys stay used up.
    EXPECT_FALSE(Hunt().HuntOver());
    EXPECT_EQ(Lines(), 0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(Hunt().IsOpened(i));
        EXPECT_NE(Get<engine::Animator>(BoxPath(i))->currentState(), TreasureHunt::Lootbox::kOpenState);
    }
    EXPECT_EQ(Hunt().keyCount, 0);
    EXPECT_TRUE(Active("TreasureHunt/noMoreKeyLabel"));

    // A new hunt with no key opens nothing until a key is added.
    OpenBox(0);
    EXPECT_FALSE(Hunt().IsOpened(0));
    EXPECT_EQ(Wallet().playerGems, 44);
    EXPECT_EQ(LogCount("No key left to open a lootbox"), 1);
    // The added key is the only one, so the next opening costs 1 gem (44 - 1 = 43) and, as it uses
    // the last key, ends the new hunt at once.
    Tap("TreasureHunt/addKeyButton");
    OpenBox(0);
    EXPECT_TRUE(Hunt().IsOpened(0));
    EXPECT_EQ(Wallet().playerGems, 43);
    EXPECT_TRUE(Hunt().HuntOver());
}

TEST_F(TreasureHuntTest, AddKeyKeepsKeysAndOpenedBoxesAtNineAndHidesTheNotice) {
    struct Case {
        int keys, opened, keysAfter;
        // A key is added only while keys plus opened boxes stay below nine: 3 + 6 and 8 + 1 are
        // already nine, so nothing changes and the notice stays; 2 + 6 is eight, so the keys go to
        // 3.
        bool noticeAfter;
    } cases[] = {{3, 6, 3, true}, {2, 6, 3, false}, {0, 0, 1, false}, {8, 1, 8, true}};
    for (const auto& c : cases) {
        // Sets the counters directly, without opening boxes, so each case starts from its exact
        // pair of numbers.
        Hunt().keyCount = c.keys;
        Hunt().openedLootboxCount = c.opened;
        // Shows the notice by hand, so that its later state tells whether the tap hid it.
        Find("TreasureHunt/noMoreKeyLabel")->SetActive(true);
        Find("TreasureHunt/noMoreKeyText")->SetActive(true);
        Tap("TreasureHunt/addKeyButton");
        EXPECT_EQ(Hunt().keyCount, c.keysAfter) << c.keys << "+" << c.opened;
        // The label is compared only when a key was added. Writing keyCount directly doesn't
        // refresh it, so after a refused tap it may still show an earlier case's number.
        if (c.keysAfter != c.keys) {
            EXPECT_EQ(TextOf("TreasureHunt/keyCountText"), std::to_string(c.keysAfter));
        }
        EXPECT_EQ(Active("TreasureHunt/noMoreKeyLabel"), c.noticeAfter);
        EXPECT_EQ(Active("TreasureHunt/noMoreKeyText"), c.noticeAfter);
    }
}

TEST_F(TreasureHuntTest, TwoGoldBoxesMakeOneLineWithTheSecondsIcon) {
    // Entries 0 and 1 are the shipped hunt's two gold prizes, 50 and 30.
    OpenEntry(1);
    OpenEntry(0);
    OpenEntry(2);
    Run(2.1);
    ASSERT_TRUE(Active("TreasureHunt/popupPanel"));
    EXPECT_EQ(Lines(), 2);
    EXPECT_EQ(TextOf("TreasureHunt/popupRewardItem[0]/rewardAmount"), "80");
    EXPECT_EQ(Get<engine::Image>("TreasureHunt/popupRewardItem[0]/rewardIcon")->sprite, Hunt().LootboxRewards[0].icon);
    EXPECT_EQ(TextOf("TreasureHunt/popupRewardItem[1]/rewardAmount"), "5");
}

TEST_F(TreasureHuntTest, AGemsBoxPaysAtOnceAndADoubledClaimDoublesOnlyTheCounters) {
    // Changes the table before any box is opened, so the openings below pay out these prizes.
    SetPrize(6, RewardEnum::Money, 5);
    SetPrize(8, RewardEnum::Gems, 5);
    OpenEntry(8);
    // The price of 3 goes out and the 5 gems come in during the opening itself, well before the
    // popup: 52.
    EXPECT_EQ(Wallet().playerGems, 50 - 3 + 5);
    OpenEntry(6);
    OpenEntry(7);  // cash 2, paid now
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 25.0f + 2.0f);
    Run(2.1);
    ASSERT_TRUE(Active("TreasureHunt/popupPanel"));
    EXPECT_EQ(Lines(), 1);  // the money; cash and gems only log
    EXPECT_EQ(
        LogCount("Reward can not be given unless Reward Categorgy selected for this slot... Here reward index: 8"), 1);
    Tap("TreasureHunt/doubleButton");
    Frames(2);
    // The money prize of 5 is doubled to 10, while gems and cash, paid at opening, keep their
    // single amounts: 52 - 2 - 1 = 49 gems and 27 cash.
    EXPECT_EQ(engine::Settings::GetInt("totalMoney"), 10);
    EXPECT_EQ(Wallet().playerGems, 50 - 3 + 5 - 2 - 1);
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 27.0f);
    // The multiplier must return to 1, or the next hunt's claim would be doubled too.
    EXPECT_EQ(Hunt().rewardMultiplier, 1);
}

TEST_F(TreasureHuntTest, TooFewGemsOpenTheStoreAndNeitherKeyNorBoxIsUsed) {
    // One gem short of the first opening's price of 3.
    SetGems(2);
    OpenEntry(0);
    EXPECT_TRUE(Active("store"));
    EXPECT_EQ(Wallet().playerGems, 2);
    EXPECT_EQ(Hunt().keyCount, 3);
    EXPECT_FALSE(Hunt().IsOpened(BoxOf(0)));
    EXPECT_EQ(LogCount("Player does not have enough gold. Here you should open the shop for in app purchase."), 1);
}

TEST_F(TreasureHuntTest, HomeBringsThePlayerBackToTheMiniGames) {
    Tap("TreasureHunt/homeButton");
    Frames(1);
    // Find returns null, so the hunt is gone from the scene and not merely hidden.
    EXPECT_EQ(Find("TreasureHunt"), nullptr);
    EXPECT_TRUE(Active("miniGameButton[4]"));
}

}  // namespace
