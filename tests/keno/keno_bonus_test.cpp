// The last-ball bonus: the award, the free rounds of the cards holding the last
// number, the pot and its payout, and a new award in the last free round.
#include <algorithm>

#include "KenoTestSupport.h"
#include "core/Money.h"

namespace {

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class BonusTest : public KenoTest {
protected:
    // Card A: the last ball and one more drawn number (2 of 2: a win); card D:
    // the last ball and 9 undrawn numbers (1 of 10: no win); B and C: undrawn
    // numbers only. Dealt at bet 1; returns once the paid round has settled.
    void DealAwardingRound() {
        Open();
        const auto drawn = PredictDraw();
        last = drawn[19];
        const auto off = NotIn(drawn, 15);
        cards[0] = {last, drawn[0]};
        cards[3] = {last};
        cards[3].insert(cards[3].end(), off.begin(), off.begin() + 9);
        cards[1] = {off[9], off[10], off[11]};
        cards[2] = {off[12], off[13], off[14]};
        for (int c = 0; c < 4; ++c) MarkCard(c, cards[c]);
        T().SetSelectedCard(0);
        credits0 = GameManager::Credits();
        Deal();
        while (!Rounds().isGameReadyToStart) Step();
    }
    int PayOf(int card, const std::vector<std::int32_t>& drawn) const {
        const auto& entry = pays.at(static_cast<int>(cards[card].size()));
        const int hits = HitsOf(cards[card], drawn);
        return entry.count(hits) ? entry.at(hits) : 0;
    }

    Pays pays = ReadPaysFromResource();
    int last = 0;
    std::vector<int> cards[4];
    std::int64_t credits0 = 0;
};

}  // namespace

TEST_F(BonusTest, ALastBallHitOnAWinningCardPlaysTwelveFreeRoundsAndPaysTheDoubledPot) {
    DealAwardingRound();
    EXPECT_EQ(T().freeSpins, 12);
    EXPECT_EQ(T().freeSpinIndex, (std::vector<std::int32_t>{0})) << "A wins; D holds the number without winning";
    EXPECT_EQ(TextOf("titleText"), "2X Rewards");
    EXPECT_TRUE(Find("videoObject")->activeSelf());
    EXPECT_EQ(T().winAmtInFreeSpins, 3) << "the awarding card's own win goes to the pot";
    EXPECT_EQ(engine::Settings::GetInt("freeRoundPot"), 3) << "the pot is kept in the store as it grows";
    EXPECT_EQ(GameManager::Credits(), credits0 - 100) << "four cards charged, nothing credited yet";
    EXPECT_TRUE(Card(1).empty());
    EXPECT_TRUE(Card(2).empty());
    EXPECT_TRUE(Card(3).empty()) << "holding the last ball without winning sits the bonus out";
    EXPECT_EQ(Card(0), cards[0]);

    // The twelve free rounds, each read at its settlement.
    std::int64_t pot = 3, direct = 0;
    const std::vector<int> bonusCells = Sorted(cards[0]);
    std::vector<std::string> labels;
    for (int round = 1; round <= 12; ++round) {
        while (Rounds().isGameReadyToStart) Step();  // the next free round starts by itself
        while (!Rounds().isGameReadyToStart) Step();
        const auto& drawn = T().droppingBalls;
        const int win = PayOf(0, drawn);
        (round < 12 ? pot : direct) += win;
        labels.push_back(TextOf("spinActivetext"));
        if (round < 12) {
            EXPECT_EQ(Sorted(Numbers(*T().selectedNumbers)), bonusCells) << "only A plays, round " << round;
            EXPECT_TRUE(Card(1).empty() && Card(2).empty() && Card(3).empty()) << "round " << round;
            EXPECT_EQ(GameManager::Credits(), credits0 - 100) << "a free round is not charged, round " << round;
        }
    }
    ASSERT_EQ(T().bonusesAwarded, 1) << "this seed awards again in the last free round; pick another";
    EXPECT_EQ(labels.front(), "Free Spins: 11");
    EXPECT_EQ(labels[10], "Free Spins: 1");
    EXPECT_EQ(labels.back(), "HOLD FOR AUTO");

    EXPECT_TRUE(Find("alert")->activeSelf());
    EXPECT_EQ(TextOf("alerttext"),
              "Congratulations! You Won 2 * " + std::to_string(pot) + " = " + std::to_string(2 * pot) + " Credits");
    EXPECT_EQ(GameManager::Credits(), credits0 - 100 + 25 * direct + 25 * 2 * pot);
    // The frame that pays the pot shows it in every money readout, the bottom bar's too.
    EXPECT_EQ(TextOf("cashCount"), TextOf("cashText"));
    EXPECT_EQ(TextOf("switchCash"), TextOf("cashText"));
    EXPECT_EQ(TextOf("creditsCount"), TextOf("creditText"));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Card(c), cards[c]) << "card " << c << " back after the bonus";
    EXPECT_TRUE(T().freeSpinIndex.empty());
    EXPECT_EQ(TextOf("titleText"), "Last Ball HIT, gives 12 Free Bonus Spins");
    EXPECT_TRUE(Settled());
    EXPECT_FALSE(engine::Settings::HasKey("freeRoundPot")) << "paid, so no longer kept";
}

// Closed (or killed) during its free rounds, a table leaves its pot in the store;
// the next table pays it doubled, once, and says so.
TEST_F(BonusTest, APotLeftByATableClosedDuringItsFreeRoundsIsPaidDoubledByTheNextOnce) {
    DealAwardingRound();
    ASSERT_EQ(T().winAmtInFreeSpins, 3);
    const float cash = GameStateManager::Instance()->gameCoins;
    Open(1.7);
    EXPECT_EQ(T().freeSpins, 0) << "the free rounds themselves end with their table";
    EXPECT_FLOAT_EQ(GameStateManager::Instance()->gameCoins, cash + 0.25f * 2 * 3);
    EXPECT_EQ(engine::Settings::GetFloat("gameCoins"), GameStateManager::Instance()->gameCoins) << "stored at once";
    EXPECT_FALSE(engine::Settings::HasKey("freeRoundPot"));
    EXPECT_TRUE(Find("alert")->activeSelf());
    EXPECT_EQ(TextOf("alerttext"), "Congratulations! You Won 2 * 3 = 6 Credits");
    const float paid = GameStateManager::Instance()->gameCoins;
    Open(1.7);
    EXPECT_FLOAT_EQ(GameStateManager::Instance()->gameCoins, paid) << "paid once";
}

TEST_F(BonusTest, AStoredPotThatCannotBePaidIsDroppedWithAWarning) {
    engine::Settings::SetInt("freeRoundPot", 5);
    engine::Settings::SetFloat("freeRoundPotCoin", -1.0f);
    Open();
    const float cash = GameStateManager::Instance()->gameCoins;
    EXPECT_FALSE(engine::Settings::HasKey("freeRoundPot"));
    const auto log = engine::Log::Captured();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const engine::LogLine& l) {
                                return l.level == engine::LogLevel::Warning &&
                                       l.text == "Stored free-round pot is not payable (5 at coin -1.000000); dropped";
                            }),
              1);
    Open();
    EXPECT_FLOAT_EQ(GameStateManager::Instance()->gameCoins, cash);
}

TEST_F(BonusTest, ALastBallOnlyOnALosingCardAwardsNothing) {
    Open();
    const auto drawn = PredictDraw();
    const auto off = NotIn(drawn, 12);
    MarkCard(0, {drawn[0], drawn[1]});                         // wins without the last ball
    MarkCard(1, {drawn[19], off[0], off[1], off[2], off[3]});  // holds it, 1 of 5: no win
    MarkCard(2, {});
    MarkCard(3, {});
    T().SetSelectedCard(0);
    Deal();
    ASSERT_TRUE(RunToSettlement());
    EXPECT_TRUE(T().lastBallBonus);
    EXPECT_EQ(T().freeSpins, 0);
    EXPECT_EQ(T().bonusesAwarded, 0);
    EXPECT_TRUE(T().freeSpinIndex.empty());
}

// A pot of 150 at coin value 0.25: the alert, and 2 x 150 coins credited as 7500 credits.
TEST_F(BonusTest, ThePotIsDoubledAndPaidInCredits) {
    Open();
    T().freeSpinHandTickets = T().handTicketNumbers;
    T().winAmtInFreeSpins = 150;
    const std::int64_t before = GameManager::Credits();
    T().PerformFreeSpinCompleteAction();
    EXPECT_EQ(TextOf("alerttext"), "Congratulations! You Won 2 * 150 = 300 Credits");
    EXPECT_EQ(GameManager::Credits(), before + 7500);
    EXPECT_EQ(T().winAmtInFreeSpins, 0);
}

// Awarded again in the last free round, the bonus plays on with the bonus cards,
// and the cards that sat out come back at its end, as they were.
TEST_F(BonusTest, AnAwardInTheLastFreeRoundGivesBackEveryCardAtTheEnd) {
    DealAwardingRound();
    while (!(T().freeSpins == 1 && Rounds().isGameReadyToStart && T().IsInvoking("StartFreeSpin"))) Step();
    T().CancelInvoke("StartFreeSpin");
    // The last free round's draw hits card A on its last ball.
    const auto drawn = PredictDraw();
    T().handTicketNumbers[0] =
        std::make_shared<KenoGameManager::CardList>(KenoGameManager::CardList{Cell(drawn[19]), Cell(drawn[0])});
    T().StartFreeSpin();
    while (!Rounds().isGameReadyToStart) Step();
    EXPECT_EQ(T().bonusesAwarded, 2);
    EXPECT_EQ(T().freeSpins, 12);

    ASSERT_TRUE(RunToSettlement());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Card(c), cards[c]) << "card " << c;
}
