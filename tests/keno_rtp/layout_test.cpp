// Layouts of up to four cards: their exact return against the model played
// long, the worst layouts the search finds, and the honesty of simulate's interval.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "keno/KenoLayoutReturn.h"
#include "keno/KenoReturn.h"
#include "keno/KenoSimulation.h"

namespace {

using Layout = KenoLayoutReturn::Layout;
using Rule = KenoLayoutReturn::Rule;

const KenoPaytable& Shipped() {
    static const KenoPaytable table = *KenoPaytable::ParseFile(AMBER_ASSETS_DIR "/paytable.json").table;
    return table;
}

// Card A = {1, 2}; B, C and D of ten marks, each holding 1 and 2 and eight of its own.
Layout TwoInsideThreeTens() {
    Layout L;
    L.atoms[0b1111] = 2;
    for (int c = 1; c < 4; ++c) L.atoms[1 << c] = 8;
    return L;
}

TEST(KenoLayoutReturn, OneCardAloneIsTheSingleCardReturnUnderEitherRule) {
    for (int marks = 2; marks <= 10; ++marks) {
        Layout L;
        L.atoms[0b0100] = marks;  // card C alone
        const double single = KenoReturn::ForMarks(Shipped(), marks).totalReturn;
        EXPECT_NEAR(KenoLayoutReturn::Return(Shipped(), L, Rule::kWinnersJoin), single, 1e-12) << marks;
        EXPECT_NEAR(KenoLayoutReturn::Return(Shipped(), L, Rule::kHoldersJoin), single, 1e-12) << marks;
    }
}

// The exact sum against the model's own rounds: shared numbers, cards that sit
// out, a card of ten beside small ones. Independent: a finite sum over the draw's
// atoms there, round after round of the rules here.
TEST(KenoLayoutReturn, MeetsTheModelPlayedLong) {
    std::vector<Layout> layouts(3);
    layouts[0] = TwoInsideThreeTens();
    layouts[1].atoms[0b0011] = 2, layouts[1].atoms[0b0001] = 3, layouts[1].atoms[0b0010] = 1;
    layouts[1].atoms[0b1100] = 4, layouts[1].atoms[0b0100] = 2;
    layouts[2].atoms[0b1001] = 3, layouts[2].atoms[0b0001] = 1, layouts[2].atoms[0b1000] = 7;
    for (const Layout& L : layouts) {
        const double exact = KenoLayoutReturn::Return(Shipped(), L);
        std::mt19937_64 gen(41);
        const auto cards = L.Cards();
        double paid = 0, staked = 0, sq = 0;
        constexpr int kRounds = 200000;
        for (int i = 0; i < kRounds; ++i) {
            const auto out = KenoModel::PlayPaidRound(Shipped(), cards, 1, 1.0f, gen);
            paid += static_cast<double>(out.paid);
            staked += static_cast<double>(out.charged);
            const double x = static_cast<double>(out.paid) / static_cast<double>(out.charged);
            sq += x * x;
        }
        const double mean = paid / staked, sd = std::sqrt(sq / kRounds - mean * mean);
        EXPECT_NEAR(mean, exact, 4 * sd / std::sqrt(kRounds)) << L.Describe();
    }
}

// Under the rule before the mend (every card holding the last ball joins the
// free rounds) today's paytable let four cards return 123%; the search keeps finding it.
TEST(KenoLayoutReturn, TheSearchFindsTheLayoutThatMintedCoinsUnderTheOldRule) {
    const double known = KenoLayoutReturn::Return(Shipped(), TwoInsideThreeTens(), Rule::kHoldersJoin);
    EXPECT_NEAR(known, 1.2313, 0.0005);
    const auto worst = KenoLayoutReturn::Worst(Shipped(), 5, Rule::kHoldersJoin);
    ASSERT_FALSE(worst.empty());
    EXPECT_GE(worst.front().ret, known);
}

// The game's rule: no layout the search finds returns 100% or more.
TEST(KenoLayoutReturn, NoLayoutFoundReturnsAHundredPercentUnderTheGamesRule) {
    const auto worst = KenoLayoutReturn::Worst(Shipped(), 5);
    ASSERT_FALSE(worst.empty());
    EXPECT_LT(worst.front().ret, 1.0) << worst.front().layout.Describe();
    EXPECT_LT(KenoLayoutReturn::Return(Shipped(), TwoInsideThreeTens()), 1.0);
    EXPECT_GE(worst.front().ret, KenoLayoutReturn::Return(Shipped(), TwoInsideThreeTens()));
}

// Simulate's interval, over tables, covers the exact return about 95% of the
// time on short seeded runs of one card.
TEST(SimulateInterval, CoversTheExactReturnOnShortRuns) {
    const double exact = KenoReturn::ForMarks(Shipped(), 2).totalReturn;
    constexpr int kRuns = 150;
    int covered = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<keno::Tally> tables(16);
        for (std::size_t t = 0; t < tables.size(); ++t) {
            keno::RunSetup setup;
            setup.cards = 1;
            setup.marks = 2;
            setup.seed = 1000 * static_cast<std::uint64_t>(run) + t;
            keno::PlayModelRounds(Shipped(), setup, 0.25f, 500, tables[t]);
        }
        const auto s = keno::Summarise(tables);
        if (std::fabs(s.mean - exact) <= s.halfWidth95) ++covered;
    }
    // 95% nominal; 150 runs put the count within about 8 of 142.
    EXPECT_GE(covered, 132);
    EXPECT_LE(covered, 150);
}

}  // namespace
