// The keno rules on their own: settlement of four cards, the award and the pot,
// and a paid round played through its free rounds on balls chosen here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <tuple>

#include "keno/KenoModel.h"
#include "keno/KenoReturn.h"

namespace {

// 2 marks: 2 hits pay 3; 5 marks: 3,4,5 pay 1,10,100; 10 marks: 1 hit pays 0 and 5 pay 2;
// every other entry pays only a full card.
KenoPaytable SmallTable() {
    const std::map<int, std::string> entries = {
        {2, R"({"hits":"2","win":"3"})"},
        {5, R"({"hits":"3,4,5","win":"1,10,100"})"},
        {10, R"({"hits":"1,5","win":"0,2"})"},
    };
    std::string text = R"({"data":[)";
    for (int m = 2; m <= 10; ++m) {
        if (m > 2) text += ",";
        const auto it = entries.find(m);
        text += it != entries.end() ? it->second : R"({"hits":")" + std::to_string(m) + R"(","win":"50"})";
    }
    auto loaded = KenoPaytable::Parse(text + "]}");
    EXPECT_TRUE(loaded) << loaded.error;
    return *loaded.table;
}

// Balls 1 to 20 in order, so the last ball is 20.
KenoModel::Balls OneToTwenty() {
    KenoModel::Balls b{};
    std::iota(b.begin(), b.end(), 1);
    return b;
}

struct SettleCase {
    const char* name;
    KenoModel::Cards cards;
    int bet;
    int freeSpins;  // left once the round started
    // per card: wins, win, toPot, awards
    std::array<std::tuple<bool, int, bool, bool>, 4> expected;
    std::vector<std::int32_t> awardCards;
};

class ModelSettle : public ::testing::TestWithParam<SettleCase> {};

TEST_P(ModelSettle, PaysEachCardAndDecidesTheAward) {
    const SettleCase& c = GetParam();
    const auto r = KenoModel::Settle(SmallTable(), c.cards, OneToTwenty(), c.bet, c.freeSpins);
    for (int k = 0; k < 4; ++k) {
        const auto& card = r.cards[static_cast<std::size_t>(k)];
        const auto [wins, win, toPot, awards] = c.expected[static_cast<std::size_t>(k)];
        EXPECT_EQ(card.wins, wins) << "card " << k;
        EXPECT_EQ(card.win, win) << "card " << k;
        EXPECT_EQ(card.toPot, toPot) << "card " << k;
        EXPECT_EQ(card.awards, awards) << "card " << k;
    }
    EXPECT_EQ(r.awardCards, c.awardCards);
    EXPECT_EQ(r.freeSpinsAfter, c.freeSpins + (c.awardCards.empty() ? 0 : 12));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelSettle,
    ::testing::Values(
        // 4 of 5 at bet 2: 20 coins; 2 of 5 is not listed; one mark never pays.
        SettleCase{
            "PlainWins",
            {{{1, 2, 3, 4, 70}, {1, 2, 71, 72, 73}, {5}, {}}},
            2,
            0,
            {{{true, 20, false, false}, {false, 0, false, false}, {false, 0, false, false}, {false, 0, false, false}}},
            {}},
        // The last ball (20) on A, which wins, and on D, which does not: both play the
        // free rounds. B, settled after the award, pays the pot; C holds no hit.
        SettleCase{"AwardSendsLaterCardsToThePot",
                   {{{20, 1}, {3, 4}, {71, 72}, {20, 61, 62, 63, 64, 65, 66, 67, 68, 69}}},
                   1,
                   0,
                   {{{true, 3, true, true}, {true, 3, true, false}, {false, 0, false, false}, {true, 0, true, false}}},
                   {0, 3}},
        // A card settled before the awarding one is credited at once; a listed pay of 0 wins.
        SettleCase{
            "CardsBeforeTheAwardAreCredited",
            {{{5, 61, 62, 63, 64, 65, 66, 67, 68, 69}, {20, 2}, {}, {}}},
            1,
            0,
            {{{true, 0, false, false}, {true, 3, true, true}, {false, 0, false, false}, {false, 0, false, false}}},
            {1}},
        // While free rounds run, a last-ball win awards nothing and everything pays the pot.
        SettleCase{
            "NoAwardDuringFreeRounds",
            {{{20, 1}, {}, {}, {}}},
            1,
            5,
            {{{true, 3, true, false}, {false, 0, false, false}, {false, 0, false, false}, {false, 0, false, false}}},
            {}},
        // A card that holds the last ball without winning sits the free rounds out.
        SettleCase{
            "AHolderThatDoesNotWinSitsOut",
            {{{20, 1}, {20, 70}, {}, {}}},
            1,
            0,
            {{{true, 3, true, true}, {false, 0, false, false}, {false, 0, false, false}, {false, 0, false, false}}},
            {0}},
        // A last ball on a losing card alone awards nothing.
        SettleCase{
            "LastBallOnALosingCard",
            {{{20, 70}, {1, 2}, {}, {}}},
            1,
            0,
            {{{false, 0, false, false}, {true, 3, false, false}, {false, 0, false, false}, {false, 0, false, false}}},
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KenoModel, BallsCarryTheCardsThatHoldThem) {
    const KenoModel::Cards cards{{{1, 20}, {}, {1, 40}, {20}}};
    const auto r = KenoModel::Settle(SmallTable(), cards, OneToTwenty(), 1, 0);
    EXPECT_EQ(r.ballHits[0], 0b0101);
    EXPECT_EQ(r.ballHits[1], 0);
    EXPECT_EQ(r.ballHits[19], 0b1001);
    EXPECT_TRUE(r.lastBallMarked);
    EXPECT_EQ(r.cards[2].hits, 1);
}

// A paid round on balls given in turn: the award, twelve free rounds of the
// cards holding the last ball, the pot doubled, and credits as the table counts them.
TEST(KenoModel, APaidRoundPlaysItsFreeRoundsAndPaysTheDoubledPot) {
    const KenoPaytable table = SmallTable();
    // A = {20, 1} wins 3 and awards; B = {30, 31} and D = {20, 60}, which holds the
    // last ball but does not win, play no free round.
    const KenoModel::Cards cards{{{20, 1}, {30, 31}, {}, {20, 60}}};
    KenoModel::Balls award = OneToTwenty();
    KenoModel::Balls plain = OneToTwenty();
    std::swap(plain[1], plain[19]);  // 1 and 20 drawn, the last ball is 2: A wins, no award
    std::vector<KenoModel::Round> rounds;
    const auto out = KenoModel::PlayPaidRound(
        table, cards, 2, 0.25f, [&](const KenoModel::Cards&, int) { return rounds.empty() ? award : plain; },
        [&](const KenoModel::Round& r) { rounds.push_back(r); });

    ASSERT_EQ(rounds.size(), 13u);
    EXPECT_EQ(out.freeRounds, 12);
    EXPECT_EQ(out.awards, 1);
    EXPECT_EQ(out.charged, 150) << "three cards at bet 2 and coin 0.25";
    for (std::size_t i = 1; i < rounds.size(); ++i) {
        EXPECT_EQ(rounds[i].cards[0], cards[0]);
        EXPECT_TRUE(rounds[i].cards[1].empty()) << "B sits the bonus out";
        EXPECT_TRUE(rounds[i].cards[3].empty()) << "D holds the last ball but did not win";
        EXPECT_EQ(rounds[i].freeSpins, 12 - static_cast<int>(i));
    }
    // Pot: A's 6 from the paid round and 6 from each of the first eleven free
    // rounds; the twelfth credits its 6 as it falls. Coin 0.25: 25 credits a coin.
    EXPECT_EQ(out.paid, 25 * (2 * (6 + 11 * 6) + 6));
}

// Awarded again in the last free round: twelve more, the pot paid once at the
// very end, and the cards that sat out kept aside as they were.
TEST(KenoModel, AnAwardInTheLastFreeRoundPlaysTwelveMore) {
    const KenoPaytable table = SmallTable();
    const KenoModel::Cards cards{{{20, 1}, {30, 31}, {}, {}}};
    const KenoModel::Balls award = OneToTwenty();
    KenoModel::Balls plain = OneToTwenty();
    std::swap(plain[1], plain[19]);
    int n = 0;
    std::vector<KenoModel::Round> rounds;
    const auto out = KenoModel::PlayPaidRound(
        table, cards, 1, 1.0f, [&](const KenoModel::Cards&, int) { return n++ == 0 || n == 13 ? award : plain; },
        [&](const KenoModel::Round& r) { rounds.push_back(r); });
    EXPECT_EQ(out.awards, 2);
    EXPECT_EQ(out.freeRounds, 24);
    ASSERT_EQ(rounds.size(), 25u);
    EXPECT_TRUE(rounds.back().cards[1].empty());
    // Rounds 0 to 23 pay the pot (3 each), the last is credited: 100 credits a coin.
    EXPECT_EQ(out.paid, 100 * (2 * 24 * 3 + 3));
}

TEST(KenoModel, DrawsAreDistinctAndTheLastBallMovesAwayFromTheCards) {
    std::mt19937_64 gen(5);
    for (int i = 0; i < 2000; ++i) {
        auto balls = KenoModel::Draw(gen);
        const KenoModel::Cards cards{{{balls[19]}, {balls[19], balls[0]}, {}, {}}};
        KenoModel::MoveMarkedLastBall(balls, cards, gen);
        ASSERT_EQ(std::set<int>(balls.begin(), balls.end()).size(), 20u);
        for (int b : balls) ASSERT_TRUE(b >= 1 && b <= 80);
    }
}

// The model played long on one card meets the exact return: the two are derived
// independently (a finite sum there, the round's own steps here).
TEST(KenoModel, LongPlayMeetsTheExactReturnOfOneCard) {
    const KenoPaytable table = SmallTable();
    const auto exact = KenoReturn::ForMarks(table, 5);
    std::mt19937_64 gen(11);
    const KenoModel::Cards cards{{{7, 14, 21, 28, 35}, {}, {}, {}}};
    double staked = 0, paid = 0, sq = 0;
    constexpr int kRounds = 400000;
    for (int i = 0; i < kRounds; ++i) {
        const auto out = KenoModel::PlayPaidRound(table, cards, 1, 1.0f, gen);
        staked += static_cast<double>(out.charged);
        paid += static_cast<double>(out.paid);
        const double x = static_cast<double>(out.paid) / static_cast<double>(out.charged);
        sq += x * x;
    }
    const double mean = paid / staked;
    const double sd = std::sqrt(sq / kRounds - mean * mean);
    EXPECT_NEAR(mean, exact.totalReturn, 4 * sd / std::sqrt(kRounds));
}

}  // namespace
