// Rounds on the real table: settlement against the paytable file, the ball
// timings, the charge before the draw, and must-win bookkeeping.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "KenoTestSupport.h"
#include "core/Money.h"
#include "keno/VerifiableDraw.h"

// Seeded rounds of four cards of 2, 4, 6 and 10 marks at bet 3: every card's
// hits and pay, the round's total and the credits, worked out here from the
// resource file alone.
TEST_F(KenoTest, SeededRoundsPayEveryCardByThePaytableFile) {
    const Pays pays = ReadPaysFromResource();
    engine::Settings::SetFloat("gameCoins", 1000);
    Open();
    const int marks[4] = {2, 4, 6, 10};
    for (int c = 0; c < 4; ++c) {
        auto quickPicked = Card(c);
        quickPicked.resize(static_cast<std::size_t>(marks[c]));
        MarkCard(c, quickPicked);
    }
    T().SetSelectedCard(0);
    GameManager::CurrentBet(3);
    const float coin = GameManager::SelectedCoinValue();
    ASSERT_FLOAT_EQ(coin, 0.25f);

    int checked = 0, paidCards = 0;
    for (int round = 0; round < 40 && checked < 25; ++round) {
        std::vector<std::vector<int>> cards;
        for (int c = 0; c < 4; ++c) cards.push_back(Card(c));
        const std::int64_t before = GameManager::Credits();
        const std::int64_t awards = T().bonusesAwarded;
        Deal();
        ASSERT_FALSE(Rounds().isGameReadyToStart) << "round " << round << " was not dealt";
        ASSERT_TRUE(RunToSettlement());
        if (T().bonusesAwarded != awards) continue;  // a bonus pays on; the checks below are for plain rounds
        const auto& drawn = T().droppingBalls;
        ASSERT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 20u);

        int total = 0;
        for (int c = 0; c < 4; ++c) {
            const int hits = HitsOf(cards[c], drawn);
            const auto& entry = pays.at(static_cast<int>(cards[c].size()));
            const int win = entry.count(hits) ? entry.at(hits) * 3 : 0;
            EXPECT_EQ(TextOf("cardsHitList[" + std::to_string(c) + "]"), std::to_string(hits)) << "card " << c;
            EXPECT_EQ(TextOf("cardsPayList[" + std::to_string(c) + "]"), std::to_string(win)) << "card " << c;
            total += win;
            if (entry.count(hits)) ++paidCards;
        }
        EXPECT_EQ(TextOf("switchWinText"), std::to_string(total));
        const std::int64_t stake = money::ToInt64(coin * 100.0f * 3 * 4);
        EXPECT_EQ(GameManager::Credits(), before - stake + static_cast<std::int64_t>(total) * 25 * 1)
            << "round " << round;
        if (total > 0) {
            EXPECT_EQ(TextOf("hintText"), "WINNER!");
        }
        for (int n : drawn) EXPECT_EQ(Cell(n)->CellColor(), TicketNumber::kRed) << n;
        ++checked;
    }
    EXPECT_GE(checked, 25);
    EXPECT_GT(paidCards, 0);
}

// A card shows its own result when the player switches to it after the draw:
// its hit count, the highlight of the row that paid, its win, its hits in red
// and the other drawn numbers back in the card's colour.
TEST_F(KenoTest, SwitchingToACardAfterTheDrawShowsItsResult) {
    Open();
    for (int c : {0, 2, 3}) MarkCard(c, {});
    const auto drawn = PredictDraw();
    // Card B alone: 5 marks, 4 of them drawn.
    const std::vector<int> b = {drawn[0], drawn[1], drawn[2], drawn[3], NotIn(drawn, 1)[0]};
    MarkCard(1, b);
    Deal();
    ASSERT_TRUE(RunToSettlement());
    T().SetSelectedCard(2);
    EXPECT_EQ(TextOf("hitCount"), "4");
    const auto pays = ReadPaysFromResource().at(5);
    EXPECT_EQ(TextOf("winCount"), std::to_string(pays.at(4)));
    const int row = static_cast<int>(std::distance(pays.begin(), pays.find(4)));
    for (int j = 0; j < 10; ++j) EXPECT_EQ(Find("winBg[" + std::to_string(j) + "]")->activeSelf(), j == row) << j;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Cell(b[i])->CellColor(), TicketNumber::kRed);
    const engine::Color cardB{236 / 255.0f, 98 / 255.0f, 8 / 255.0f, 1};
    EXPECT_EQ(Cell(drawn[10])->CellColor(), cardB) << "a drawn number off the card";
}

// A deal clears what the last round left on the board: every cell off the cards, drawn or
// not, looks as a fresh cell does, in the colour of the view on show (changed in between).
TEST_F(KenoTest, ADealLeavesNoCellOffTheCardsLookingDrawn) {
    engine::Settings::SetFloat("gameCoins", 100);
    Open();
    for (int c : {1, 2, 3}) MarkCard(c, {});
    const auto drawn = PredictDraw();
    MarkCard(0, {drawn[0], drawn[1], NotIn(drawn, 1)[0]});
    Deal();
    ASSERT_TRUE(RunToSettlement());
    T().SetSelectedCard(1);  // card A's colours, before the deal's own view
    Deal();
    ASSERT_FALSE(Rounds().isGameReadyToStart) << "the second round was dealt";
    for (int n = 1; n <= 80; ++n) {
        const TicketNumber* cell = Cell(n);
        if (cell->isSelected) continue;
        SCOPED_TRACE(n);
        EXPECT_EQ(cell->CellColor(), cell->resetColor);
        EXPECT_EQ(cell->numberText->color, TicketNumber::kYellow);
        EXPECT_EQ(cell->numberText->text, std::to_string(n));
        EXPECT_FALSE(cell->isWinningNumber);
        EXPECT_FALSE(cell->ballImage->activeSelf());
        EXPECT_FALSE(cell->lastBallAnim->activeSelf());
    }
    EXPECT_EQ(Cell(drawn[5])->resetColor, Cell(NotIn(drawn, 1)[0])->resetColor);
}

struct BallTiming {
    bool fast;
    int ball;
    double start, land;  // seconds after the deal; land < 0: not checked
};

class BallTimingTest : public KenoTest, public ::testing::WithParamInterface<BallTiming> {};

// When each ball starts to move (its cell turns red) and lands (it reaches its
// row), in virtual time, normal speed and auto-play speed.
TEST_P(BallTimingTest, BallsStartAndLandOnTime) {
    const BallTiming c = GetParam();
    constexpr double dt = 1.0 / 400;
    Open();
    const double t0 = engine::Time::time;
    if (c.fast)
        T().StartAutoSpin();
    else
        Deal();
    const int number = T().droppingBalls[static_cast<std::size_t>(c.ball)];
    const float target = 82.0f * static_cast<float>(c.ball / 2) - 367.0f;
    auto* ball = T().kenoBalls[static_cast<std::size_t>(c.ball)]->gameObject();
    double started = -1, landed = -1;
    while (engine::Time::time - t0 < 8 && (started < 0 || landed < 0)) {
        Step(dt);
        if (started < 0 && Cell(number)->CellColor() == TicketNumber::kRed) started = engine::Time::time - t0;
        if (started >= 0 && landed < 0 && std::fabs(ball->transform.anchoredPosition.y - target) < 1e-3f)
            landed = engine::Time::time - t0;
    }
    EXPECT_NEAR(started, c.start, dt + 1e-6) << "ball " << c.ball;
    if (c.land >= 0) {
        EXPECT_NEAR(landed, c.land, dt + 1e-6) << "ball " << c.ball;
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, BallTimingTest,
                         ::testing::Values(BallTiming{false, 0, 0, 1.5}, BallTiming{false, 11, 2.475, -1},
                                           BallTiming{false, 12, 2.775, -1}, BallTiming{false, 17, 4.275, -1},
                                           BallTiming{false, 18, 4.65, 5.745}, BallTiming{false, 19, 5.475, 6.57},
                                           BallTiming{true, 0, 0, 1.5}, BallTiming{true, 18, 3.1, 4.195},
                                           BallTiming{true, 19, 3.65, 4.745}));

// The round ends when the last ball lands: the table is ready again then, not before.
TEST_F(KenoTest, TheRoundSettlesWhenTheLastBallLands) {
    Open();
    Deal();
    Run(6.55);
    EXPECT_FALSE(Rounds().isGameReadyToStart);
    EXPECT_EQ(TextOf("hintText"), "DRAWING BALLS 20");
    Run(0.05);
    EXPECT_TRUE(Rounds().isGameReadyToStart);
    EXPECT_THAT(TextOf("hintText"), ::testing::AnyOf("ALL 20 BALLS DRAWN.", "WINNER!"));
}

// The hint counts the balls that are out: it rises as each ball starts to move.
TEST_F(KenoTest, TheBallCountFollowsTheBallsAsTheyComeOut) {
    Open();
    Deal();
    const double t0 = engine::Time::time;
    const double starts[] = {0, 0.225, 0.45, 0.675};  // the first four balls at normal speed
    for (int n = 1; n <= 4; ++n) {
        Run(t0 + starts[n - 1] + 0.03 - engine::Time::time);
        EXPECT_EQ(TextOf("hintText"), "DRAWING BALLS " + std::to_string(n)) << "ball " << n;
    }
}

// The charge reads the free-round count before the draw takes one, however the
// scene's components were enabled: the round controller re-enabled (its start
// handler then registered behind the table's) or the table re-enabled.
class EnableOrderTest : public KenoTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EnableOrderTest, TheChargeRunsBeforeTheDraw) {
    Open();
    engine::Component& last = GetParam() ? static_cast<engine::Component&>(Rounds()) : T();
    last.SetEnabled(false);
    last.SetEnabled(true);
    T().freeSpins = 1;  // the last free round of a bonus
    T().freeSpinHandTickets = T().handTicketNumbers;
    const std::int64_t before = GameManager::Credits();
    Deal();
    EXPECT_EQ(T().freeSpins, 0);
    EXPECT_EQ(GameManager::Credits(), before) << "a free round was charged";
    ASSERT_TRUE(RunToSettlement());

    const std::int64_t paid = GameManager::Credits();
    Deal();
    EXPECT_EQ(GameManager::Credits(), paid - money::ToInt64(0.25f * 100 * 4)) << "a paid round is charged as usual";
}

INSTANTIATE_TEST_SUITE_P(RoundControllerLastOrTableLast, EnableOrderTest, ::testing::Bool());

// Must-win is bookkeeping only: with the flag set the same seed draws the same
// balls. One card of two marks leaves fewer than four marked numbers undrawn,
// so the count must stop on its own. The seed is set after the opening, since
// the first opening in a process also builds (and shuffles) the poker deck.
TEST_F(KenoTest, MustWinNeverChangesTheDraw) {
    std::vector<std::vector<std::int32_t>> draws[2];
    for (int flag = 0; flag < 2; ++flag) {
        engine::Engine::Reset();
        // A fresh store, so both runs number their rounds alike, and the seed
        // before the table opens: it commits to its first draw then.
        engine::Settings::Close();
        engine::Random::Seed(99);
        Open();
        MarkCard(0, {7, 21});
        for (int c = 1; c < 4; ++c) MarkCard(c, {});
        T().SetSelectedCard(0);
        for (int round = 0; round < 3; ++round) {
            T().mustWin = flag == 1;
            Deal();
            ASSERT_TRUE(RunToSettlement());
            draws[flag].push_back(T().droppingBalls);
        }
    }
    EXPECT_EQ(draws[0], draws[1]);
}

// Over many draws every number turns up, about equally often, never twice in a round.
TEST_F(KenoTest, DrawsAreDistinctAndUniform) {
    std::vector<int> seen(81, 0);
    constexpr int kDraws = 4000;
    const std::string seed = VerifiableDraw::NewServerSeed();
    for (int d = 0; d < kDraws; ++d) {
        const auto drawn = VerifiableDraw::Balls({seed, "player", d + 1});
        ASSERT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 20u);
        for (int n : drawn) {
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 80);
            ++seen[static_cast<std::size_t>(n)];
        }
    }
    // Each number is drawn with chance 1/4: 1000 expected, sd about 27.
    for (int n = 1; n <= 80; ++n) EXPECT_NEAR(seen[static_cast<std::size_t>(n)], kDraws / 4, 140) << n;
}
