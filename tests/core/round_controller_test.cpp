#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "core/PokerHands.h"
#include "platform/Widgets.h"
#include "table/UIManager.h"

using engine::GameObject;
using engine::Settings;

namespace {
struct Heard {
    std::vector<std::pair<std::int64_t, std::int64_t>> betPlaced;
    int gameStarts = 0;
};
// Its address is an owner key for the listeners, so it sits outside the fixture; assigning {}
// empties it and leaves that address as it is.
Heard gHeard;

class RoundTest : public GameTest {
protected:
    // Set by Open and owned by the scene, so it is null before Open and stale after another scene
    // is loaded.
    TableStandIn* table = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        gHeard = {};
    }
    // The table scene with the stand-in table; cash and coin index as given.
    void Open(float cash, int coinIndex = 2, int bet = 1) {
        Settings::SetFloat("gameCoins", cash);
        Settings::SetInt("defaultCoins", coinIndex);
        LoadScene("keno", [] {
            BuildGameStateManager();
            BuildTablePresentation(nullptr);
            GameObject::Create("round")->AddComponent<GameManager>();
            GameObject::Create("table")->AddComponent<TableStandIn>();
        });
        table = engine::Engine::Find("table")->GetComponent<TableStandIn>();
        EventManager::Credits::OnBetPlaced.Register(&gHeard, [](std::int64_t o, std::int64_t n) {
            gHeard.betPlaced.push_back({o, n});
        });
        EventManager::Game::OnGameStart.Register(&gHeard.gameStarts, [] { ++gHeard.gameStarts; });
        Frames(1);  // Start opens the table; ready at the end of the frame
        GameManager::CurrentBet(bet);
        // Opening the table announces a bet of its own, with old and new credits equal; it is
        // cleared so that tests see what they cause themselves.
        gHeard.betPlaced.clear();
        table->calls.clear();
    }
    static GameManager* Round() { return GameManager::Instance(); }
    static std::string Label(const char* name) {
        return engine::Engine::Find(name)->GetComponent<engine::Text>()->text;
    }
    static bool StoreShown() { return engine::Engine::Find("store")->activeSelf(); }
};
}  // namespace

TEST_F(RoundTest, OpeningLoadsCreditsFromTheWalletDrawsTheLabelsAndBecomesReadyAtTheEndOfTheFrame) {
    // Open is not used here: it would run the frame and clear the record before the listeners
    // below could watch the opening.
    Settings::SetFloat("gameCoins", 12.34f);
    LoadScene("keno", [] {
        BuildGameStateManager();
        BuildTablePresentation(nullptr);
        GameObject::Create("round")->AddComponent<GameManager>();
    });
    EventManager::Credits::OnBetPlaced.Register(&gHeard, [](std::int64_t o, std::int64_t n) {
        gHeard.betPlaced.push_back({o, n});
    });
    // Starts as true so that the false expected below also proves the handler ran.
    bool readyDuringTheFrame = true;
    EventManager::Game::OnGameReadyToStart.Register(&readyDuringTheFrame,
                                                    [&] { readyDuringTheFrame = Round()->isGameReadyToStart; });
    Frames(1);
    EXPECT_EQ(Round()->startingCredits, 1234);
    EXPECT_EQ(GameManager::Credits(), 1234);
    EXPECT_EQ(gHeard.betPlaced, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1234, 1234}}));
    EXPECT_FALSE(readyDuringTheFrame);
    EXPECT_TRUE(Round()->isGameReadyToStart);
    // 1234 credits at 25 per coin are 49.36, and the label shows whole coins.
    EXPECT_EQ(Label("creditText"), "49");
    EXPECT_EQ(Label("cashText"), "$12.34");
}

TEST_F(RoundTest, DealWithFewerThanTwoNumbersShowsTheHintAndChangesNothing) {
    Open(25.0f);
    table->selected = 1;
    EventManager::Input::OnDealButtonPressed.Raise();
    EXPECT_EQ(table->hint, "You must pick atleast 2 numbers to Start.");
    EXPECT_TRUE(Round()->isGameReadyToStart);
    EXPECT_EQ(gHeard.gameStarts, 0);
    // The check comes before the board reset, or calls would hold ResetBoardForDeal.
    EXPECT_TRUE(table->calls.empty());
}

// The deal checks the whole stake of the round (coin x 100 x bet x cards in
// play) against the wallet; too little opens the store and charges nothing.
TEST_F(RoundTest, DealChargesTheWholeStakeOrOpensTheStore) {
    // In credits, coin index 0 is 1, index 2 is 25 and index 3 is 100. Three cards at 25 need 75,
    // and 50 is too little; four cards at bet 10 of 100 need 4000, so 40.00 just passes and 39.99
    // fails. With free spins left, neither the check nor the charge applies.
    const struct {
        const char* name;
        float cash;
        int coinIndex, bet, cards, freeSpins;
        bool starts;
        std::int64_t creditsAfter;
    } cases[] = {
        {"one card of 25 from 50", 0.50f, 2, 1, 1, 0, true, 25},
        {"three cards of 25 from 50", 0.50f, 2, 1, 3, 0, false, 50},
        {"two cards of 25 from 50, to the last credit", 0.50f, 2, 1, 2, 0, true, 0},
        {"four cards at bet 10 of 1.00", 40.0f, 3, 10, 4, 0, true, 0},
        {"four cards at bet 10 of 1.00, one short", 39.99f, 3, 10, 4, 0, false, 3999},
        {"free round with no cash", 0.0f, 2, 10, 4, 3, true, 0},
        {"free round keeps the balance", 5.0f, 2, 10, 4, 1, true, 500},
        {"smallest coin", 0.05f, 0, 5, 1, 0, true, 0},
    };
    for (const auto& c : cases) {
        // Drops the last row's scene and listeners; Open registers its listeners again, and
        // leftovers would count a start twice.
        Fresh();
        gHeard = {};
        Open(c.cash, c.coinIndex, c.bet);
        table->cards = c.cards;
        table->freeSpins = c.freeSpins;
        EventManager::Input::OnDealButtonPressed.Raise();
        EXPECT_EQ(gHeard.gameStarts, c.starts ? 1 : 0) << c.name;
        EXPECT_EQ(GameManager::Credits(), c.creditsAfter) << c.name;
        EXPECT_EQ(GameStateManager::Instance()->gameCoins, static_cast<float>(c.creditsAfter) / 100.0f) << c.name;
        EXPECT_EQ(Settings::GetFloat("gameCoins"), static_cast<float>(c.creditsAfter) / 100.0f) << c.name;
        EXPECT_EQ(StoreShown(), !c.starts) << c.name;
        EXPECT_EQ(Round()->isGameReadyToStart, !c.starts) << c.name;
        if (c.starts) {
            // The list is compared in full, so order counts. Both outcomes share the first two
            // calls: board and texts are reset whether or not the stake is covered.
            EXPECT_EQ(table->calls, (std::vector<std::string>{"ResetBoardForDeal", "UpdateHitAndWinTexts",
                                                              "ResetKenoBallPositions", "DisableButtons"}))
                << c.name;
            EXPECT_TRUE(Round()->isGameStarting) << c.name;
        } else {
            // A refused deal gives the buttons back and stops auto spin, so it does not go on
            // dealing without cash.
            EXPECT_EQ(table->calls, (std::vector<std::string>{"ResetBoardForDeal", "UpdateHitAndWinTexts",
                                                              "EnableButtons", "CancelAutoSpin"}))
                << c.name;
            EXPECT_TRUE(gHeard.betPlaced.empty()) << c.name;
        }
    }
}

TEST_F(RoundTest, TheChargeRedrawsTheLabelsWithTheNewBalance) {
    Open(25.0f, 2, 2);
    table->cards = 4;
    EventManager::Input::OnDealButtonPressed.Raise();  // 0.25 x 100 x 2 x 4 = 200
    EXPECT_EQ(gHeard.betPlaced, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2500, 2300}}));
    EXPECT_EQ(Label("creditText"), "92");
    EXPECT_EQ(Label("cashText"), "$23.00");
    EXPECT_EQ(table->switchCredits, "92");
    EXPECT_EQ(table->switchCash, "$23.00");
}

TEST_F(RoundTest, AChargeBeyondTheCreditsLeavesZeroAndDrawsIt) {
    Open(25.0f);
    // Written to the field because the setter would copy the value into the wallet, and the two
    // have to differ here. Three cards need 75, which the wallet of 0.75 just covers; 50 - 75
    // would be -25, so the credits are held at 0.
    GameManager::_credits = 50;  // the table holds less than the wallet says
    GameStateManager::Instance()->gameCoins = 0.75f;
    table->cards = 3;
    EventManager::Input::OnDealButtonPressed.Raise();
    EXPECT_EQ(GameManager::Credits(), 0);
    EXPECT_EQ(gHeard.betPlaced, (std::vector<std::pair<std::int64_t, std::int64_t>>{{50, 0}}));
    EXPECT_EQ(Label("creditText"), "0");
    EXPECT_EQ(GameStateManager::Instance()->gameCoins, 0.0f);
}

TEST_F(RoundTest, BetInput) {
    Open(25.0f, 2, 9);
    EventManager::Input::OnAddBetOneButtonPressed.Raise();  // 9 -> 10 deals at once
    EXPECT_EQ(GameManager::CurrentBet(), 10);
    EXPECT_EQ(gHeard.gameStarts, 1);

    // The deal left the round running; this makes it ready again without playing it out.
    Round()->MarkGameReady();
    EventManager::Input::OnAddBetOneButtonPressed.Raise();  // 10 -> 1, no deal
    EXPECT_EQ(GameManager::CurrentBet(), 1);
    EXPECT_EQ(gHeard.gameStarts, 1);

    EventManager::Input::OnClearBet.Raise();
    GameManager::CurrentBet(4);
    EventManager::Input::OnClearBet.Raise();
    EXPECT_EQ(GameManager::CurrentBet(), 1);

    table->calls.clear();
    EventManager::Input::OnAddBetMaxButtonPressed.Raise();
    EXPECT_EQ(GameManager::CurrentBet(), 10);
    EXPECT_EQ(gHeard.gameStarts, 2);
    EXPECT_EQ(table->calls.front(), "ResetCheckMark");

    // Not ready: every input is ignored.
    EventManager::Input::OnAddBetMaxButtonPressed.Raise();
    // Were this one heard, the bet would wrap from 10 to 1.
    EventManager::Input::OnAddBetOneButtonPressed.Raise();
    EventManager::Input::OnClearBet.Raise();
    EventManager::Input::OnDealButtonPressed.Raise();
    EXPECT_EQ(GameManager::CurrentBet(), 10);
    EXPECT_EQ(gHeard.gameStarts, 2);
}

TEST_F(RoundTest, EveryBetAssignmentIsAnnounced) {
    Open(25.0f);
    std::vector<std::pair<std::int64_t, std::int64_t>> changes;
    EventManager::Credits::OnCurrentBetValueChanged.Register(&changes, [&](std::int64_t o, std::int64_t n) {
        changes.push_back({o, n});
    });
    GameManager::CurrentBet(3);
    GameManager::CurrentBet(3);
    EXPECT_EQ(changes, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 3}, {3, 3}}));
}

TEST_F(RoundTest, CreditsFallingAnnounceTheBetRisingRefreshesThroughTheWin) {
    Open(10.0f);
    GameManager::Credits(900);
    EXPECT_EQ(gHeard.betPlaced, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1000, 900}}));
    EXPECT_EQ(GameStateManager::Instance()->gameCoins, 9.0f);
    gHeard.betPlaced.clear();
    // A win raises no OnBetPlaced, yet the labels are redrawn: 1000 credits are 40 coins of 25.
    Round()->AddWinAmount(100);
    EXPECT_TRUE(gHeard.betPlaced.empty());
    EXPECT_EQ(GameManager::Credits(), 1000);
    EXPECT_EQ(Label("cashText"), "$10.00");
    EXPECT_EQ(Label("creditText"), "40");
}

TEST_F(RoundTest, LeavingTheTableDropsEveryRegistration) {
    Open(25.0f);
    // Shows that a registration existed, so that the zeros below mean something.
    EXPECT_EQ(EventManager::Input::OnClearBet.Count(), 1);
    // This listener belongs to the test, not to the scene, so the scene change would not take it
    // away.
    EventManager::Credits::OnBetPlaced.Remove(&gHeard);
    LoadScene("elsewhere", [] {});
    EXPECT_EQ(GameManager::Instance(), nullptr);
    for (int n : {EventManager::Input::OnClearBet.Count(), EventManager::Input::OnDealButtonPressed.Count(),
                  EventManager::Game::OnGamePayout.Count(), EventManager::Animation::OnDealAnimComplete.Count(),
                  EventManager::Credits::OnBetPlaced.Count()})
        EXPECT_EQ(n, 0);
}

TEST_F(RoundTest, ASecondRoundControllerDestroysItself) {
    Open(25.0f);
    auto* first = Round();
    auto* go = GameObject::Create("second");
    go->AddComponent<GameManager>();
    // The object goes at the next frame, but it must hold no registration even now, or one press
    // would reach two controllers.
    EXPECT_EQ(EventManager::Input::OnDealButtonPressed.Count(), 1);
    Frames(1);
    EXPECT_EQ(Round(), first);
    EXPECT_EQ(engine::Engine::Find("second"), nullptr);
}

// ---- poker ---------------------------------------------------------------------

TEST_F(RoundTest, EachVariantGetsItsMultiplierTable) {
    // The tables have 10, 11 or 12 entries and end in 0 for a hand that pays nothing, so a hand's
    // index depends on the variant. A value outside the named types, such as 42, gets the same
    // table as kNone.
    const struct {
        CurrentGameType type;
        std::vector<std::int32_t> table;
    } cases[] = {
        {CurrentGameType::kJacksOrBetter, {250, 50, 25, 8, 6, 4, 3, 2, 1, 0}},
        {CurrentGameType::kTensOrBetter, {250, 50, 20, 6, 5, 4, 3, 2, 1, 0}},
        {CurrentGameType::kJokerPoker, {250, 200, 100, 50, 17, 7, 5, 3, 2, 1, 1, 0}},
        {CurrentGameType::kDeucesWild, {250, 200, 20, 12, 10, 4, 4, 3, 2, 1, 0}},
        {CurrentGameType::kDoubleDeucesWild, {250, 400, 25, 15, 9, 4, 3, 2, 2, 1, 0}},
        {CurrentGameType::kAllAmerican, {250, 200, 25, 8, 8, 8, 3, 1, 1, 0}},
        {CurrentGameType::kNone, {250, 50, 25, 9, 6, 4, 3, 2, 1, 0}},
        {static_cast<CurrentGameType>(42), {250, 50, 25, 9, 6, 4, 3, 2, 1, 0}},
    };
    Open(25.0f);
    for (const auto& c : cases) {
        // The type has to be set first: AssignHandMultipliers picks the table from it and replaces
        // the one in the static handMultipliers.
        GameStateManager::Instance()->gameType = c.type;
        Round()->AssignHandMultipliers();
        EXPECT_EQ(PokerHands::handMultipliers, c.table) << static_cast<int>(c.type);
    }
}

TEST_F(RoundTest, PokerPayoutMultipliesByTheHandsEntryTheBetAndTheCoin) {
    using H = PokerHands;
    // won is entry x bet x coin x 100: a full house at 8, bet 5 and coin 1.00 gives 4000;
    // JACKSORBETTER at 1, bet 2 and coin 0.25 gives 50.
    const struct {
        CurrentGameType type;
        H::Hands hand;
        int bet, coinIndex;
        std::int64_t won;
    } cases[] = {
        {CurrentGameType::kJacksOrBetter, H::FULLHOUSE, 5, 3, 4000},
        {CurrentGameType::kJacksOrBetter, H::ROYALFLUSH, 1, 3, 25000},
        {CurrentGameType::kJacksOrBetter, H::JACKSORBETTER, 2, 2, 50},
        {CurrentGameType::kJokerPoker, H::KINGSORBETTER, 1, 3, 100},
        {CurrentGameType::kJokerPoker, H::ROYALFLUSHJOKER, 1, 3, 10000},
        {CurrentGameType::kDeucesWild, H::FOURDEUCES, 1, 3, 20000},
        {CurrentGameType::kDeucesWild, H::ROYALFLUSHWITHWILDS, 1, 3, 2000},
        {CurrentGameType::kDoubleDeucesWild, H::FIVEOFAKIND, 1, 3, 1500},
        {CurrentGameType::kNone, H::ROYALFLUSH, 1, 3, 25000},
        {CurrentGameType::kNone, H::FULLHOUSE, 1, 3, 0},
    };
    for (const auto& c : cases) {
        Fresh();
        Settings::SetInt("defaultCoins", c.coinIndex);
        Open(1000.0f, c.coinIndex, c.bet);
        GameStateManager::Instance()->gameType = c.type;
        Round()->AssignHandMultipliers();
        // Set after Fresh, which puts this hook back to null.
        GameManager::playerHandValue = [h = c.hand] { return h; };
        std::vector<std::pair<std::int64_t, std::int64_t>> payout;
        // The listener holds a reference to this row's payout; Fresh in the next row, or TearDown
        // after the last, removes it before another raise.
        EventManager::Animation::OnStartAnimatePayout.Register(&payout, [&](std::int64_t o, std::int64_t n) {
            payout.push_back({o, n});
        });
        EventManager::Game::OnGamePayout.Raise();
        EXPECT_EQ(GameManager::Credits(), 100000 + c.won) << static_cast<int>(c.type) << " " << c.hand;
        // One announcement runs from the old balance to the new, and a win of 0 is announced as
        // well.
        EXPECT_EQ(payout, (std::vector<std::pair<std::int64_t, std::int64_t>>{{100000, 100000 + c.won}}));
    }
}

TEST_F(RoundTest, NothingPaysNothingInEveryVariant) {
    Open(25.0f);
    GameManager::playerHandValue = [] { return PokerHands::NOTHING; };
    for (int t = 0; t <= 6; ++t) {
        GameStateManager::Instance()->gameType = static_cast<CurrentGameType>(t);
        Round()->AssignHandMultipliers();
        // The index must land on the closing 0, which is at 9, 10 or 11 depending on the table.
        EXPECT_EQ(PokerHands::handMultipliers[Round()->GetIndexForWiningHand(PokerHands::NOTHING)], 0) << t;
        EventManager::Game::OnGamePayout.Raise();
        EXPECT_EQ(GameManager::Credits(), 2500) << t;
    }
}

TEST_F(RoundTest, PokerRoundFlagsChangeAtTheEndOfTheFrame) {
    Open(25.0f);
    std::vector<std::int32_t> held;
    EventManager::Card::OnCardHeld.Register(&held, [&](std::int32_t i) { held.push_back(i); });
    EventManager::Input::OnDealButtonPressed.Raise();
    EXPECT_TRUE(Round()->isGameStarting);

    // The end of the deal animation leads from starting to waiting for hold, but the flags move at
    // the end of the frame. A hold pressed in between is dropped, not kept for later: held has a
    // single 2 after the second press.
    EventManager::Animation::OnDealAnimComplete.Raise();
    EventManager::Input::OnHoldButtonPressed.Raise(2);  // same frame: still the old flags
    EXPECT_TRUE(held.empty());
    Frames(1);
    EXPECT_FALSE(Round()->isGameStarting);
    EXPECT_TRUE(Round()->isGameWaitingForHold);
    EventManager::Input::OnHoldButtonPressed.Raise(2);
    EXPECT_EQ(held, (std::vector<std::int32_t>{2}));

    int redeals = 0, payouts = 0;
    EventManager::Game::OnRedeal.Register(&redeals, [&] { ++redeals; });
    EventManager::Game::OnGamePayout.Register(&payouts, [&] { ++payouts; });
    bool readyAtPayoutAnimEnd = true;
    EventManager::Animation::OnPayoutAnimComplete.Register(&readyAtPayoutAnimEnd,
                                                           [&] { readyAtPayoutAnimEnd = Round()->isGameReadyToStart; });
    // Takes effect at once: OnRedeal is raised and the waiting flag falls without a frame.
    Round()->Redeal();
    EXPECT_EQ(redeals, 1);
    EXPECT_FALSE(Round()->isGameWaitingForHold);
    // The same event as after the first deal, but with the round redealing it leads to the payout
    // instead of a hold.
    EventManager::Animation::OnDealAnimComplete.Raise();  // the redeal's cards are down
    EXPECT_EQ(payouts, 1);
    EXPECT_TRUE(Round()->isGameRedealing);
    // The presentation's payout animation ends a frame later; ready follows at that frame's end.
    Frames(1);
    EXPECT_FALSE(Round()->isGameRedealing);
    EXPECT_TRUE(Round()->shouldResetCurrentBet);
    EXPECT_FALSE(readyAtPayoutAnimEnd);
    EXPECT_TRUE(Round()->isGameReadyToStart);
}
