#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "keno/KenoPaytable.h"
#include "keno/KenoReturn.h"

namespace {

// A table whose entry for `marks` is the given one and every other entry pays nothing.
KenoPaytable TableWith(int marks, const std::string& hits, const std::string& win) {
    std::string text = "{\"data\":[";
    for (int m = 2; m <= 10; ++m) {
        if (m > 2) text += ",";
        text += m == marks ? "{\"hits\":\"" + hits + "\",\"win\":\"" + win + "\"}" : "{\"hits\":\"1\",\"win\":\"0\"}";
    }
    auto loaded = KenoPaytable::Parse(text + "]}");
    EXPECT_TRUE(loaded) << loaded.error;
    return *loaded.table;
}

// The other way round: the 20 drawn balls are fixed and the card's marks fall on
// them, C(20, h) C(60, k - h) / C(80, k), in floating point from scratch.
double ChanceByMarks(int k, int h) {
    auto choose = [](int n, int r) {
        double c = 1;
        for (int i = 1; i <= r; ++i) c = c * (n - r + i) / i;
        return c;
    };
    return choose(20, h) * choose(60, k - h) / choose(80, k);
}

TEST(KenoHitDistribution, IsExactAndSumsToOne) {
    EXPECT_EQ(KenoReturn::AllDraws(), 3535316142212174320ull);
    for (int k = 1; k <= 10; ++k) {
        std::uint64_t ways = 0;
        for (int h = 0; h <= k; ++h) {
            ways += KenoReturn::WaysToHit(k, h);
            EXPECT_NEAR(KenoReturn::HitChance(k, h), ChanceByMarks(k, h), 1e-12 * ChanceByMarks(k, h) + 1e-300)
                << k << " marks, " << h << " hits";
        }
        EXPECT_EQ(ways, KenoReturn::AllDraws()) << k << " marks";
        EXPECT_EQ(KenoReturn::WaysToHit(k, k + 1), 0u);
        EXPECT_EQ(KenoReturn::WaysToHit(k, -1), 0u);
    }
    // Figures every keno table quotes.
    EXPECT_NEAR(KenoReturn::HitChance(1, 1), 0.25, 1e-15);
    EXPECT_NEAR(KenoReturn::HitChance(2, 2), 19.0 / 316.0, 1e-15);
    EXPECT_NEAR(1 / KenoReturn::HitChance(5, 5), 1550.57, 0.01);
    EXPECT_NEAR(1 / KenoReturn::HitChance(10, 10), 8911711.18, 0.01);
    EXPECT_NEAR(KenoReturn::HitChance(10, 0), 0.0458, 0.0001);
}

// Two marks, 2 hits pay 10, worked by hand. p = 19/316 (both marks among the 20).
// A paid round wins 10 with chance p; the last ball is one of the two hits in 2/20
// of those, chance p/10: the bonus, and that win of 10 goes to the pot, so doubled.
// An award plays 11 doubled rounds (2 x 10p each), then a last round worth 10p,
// plus p/10 x (10 more, doubled again, and a new award): V = 230p + p + (p/10) V.
TEST(KenoReturnFormula, MatchesAHandComputedTable) {
    const double p = 19.0 / 316.0;
    const double V = 231 * p / (1 - p / 10);
    const double total = 10 * p * 9 / 10 + (p / 10) * (20 + V);

    const auto f = KenoReturn::ForMarks(TableWith(2, "2", "10"), 2);
    EXPECT_NEAR(f.baseReturn, 10 * p, 1e-12);
    EXPECT_NEAR(f.hitFrequency, p, 1e-12);
    EXPECT_NEAR(f.triggerChance, p / 10, 1e-12);
    EXPECT_NEAR(f.bonusValue, V, 1e-12);
    EXPECT_NEAR(f.totalReturn, total, 1e-12);
}

// The rules walked round by round as the table runs them, without the closed form:
// the free-round count falls at each round start; settlement awards only while the
// count is 0; a win goes to the pot whenever the count is above 0 after the award
// check; the pot counts double. `fromAward` is the worth of the 12 rounds an award
// starts, found as the fixed point of walking them again and again.
double WalkTheRules(int marks, const KenoPaytable& table) {
    double fromAward = 0;
    auto round = [&](int left) {  // expected coins of a round started with `left` free rounds
        double value = 0;
        for (int h = 0; h <= marks; ++h) {
            const auto pay = table.Pay(marks, h);
            if (!pay) continue;
            const double p = KenoReturn::HitChance(marks, h), last = h / 20.0;
            if (left > 1)
                value += p * 2 * *pay;
            else
                value += p * (last * (2 * *pay + fromAward) + (1 - last) * *pay);
        }
        return value;
    };
    for (int pass = 0; pass < 2000; ++pass) {
        double chain = 0;
        for (int left = 12; left >= 1; --left) chain += round(left);
        fromAward = chain;
    }
    return round(0);
}

TEST(KenoReturnFormula, AgreesWithTheRulesWalkedRoundByRound) {
    struct Case {
        int marks;
        const char* hits;
        const char* win;
    };
    const Case cases[] = {
        {2, "2", "10"},
        {2, "1,2", "0,12"},  // a zero pay still wins, so it can award the bonus
        {4, "1,2,3,4", "1,1,4,40"},
        {10, "10,9,8,7,6,5", "50000,5000,1600,175,10,1"},
        {10, "1,2,3,4,5,6,7,8,9,10", "1,1,1,1,1,1,1,1,1,1"},
    };
    for (const Case& c : cases) {
        const auto table = TableWith(c.marks, c.hits, c.win);
        EXPECT_NEAR(KenoReturn::ForMarks(table, c.marks).totalReturn, WalkTheRules(c.marks, table), 1e-9)
            << c.marks << " marks, hits " << c.hits;
    }
}

TEST(KenoReturnFormula, ListingAZeroPayRaisesTheTriggerChance) {
    const auto plain = KenoReturn::ForMarks(TableWith(2, "2", "12"), 2);
    const auto zero = KenoReturn::ForMarks(TableWith(2, "1,2", "0,12"), 2);
    EXPECT_DOUBLE_EQ(zero.baseReturn, plain.baseReturn);
    EXPECT_NEAR(zero.triggerChance - plain.triggerChance, KenoReturn::HitChance(2, 1) / 20, 1e-15);
    EXPECT_GT(zero.totalReturn, plain.totalReturn);
}

// Plays the rounds with real draws from a seeded generator: ball order matters,
// the last ball triggers, and free rounds move a marked last ball as the table does.
TEST(KenoReturnFormula, AgreesWithSeededPlay) {
    // Every hit count wins, so one round in eight awards and re-awards are common.
    const int marks = 10;
    const auto table = TableWith(marks, "1,2,3,4,5,6,7,8,9,10", "0,1,1,1,2,3,5,8,13,21");
    const double exact = KenoReturn::ForMarks(table, marks).totalReturn;

    std::mt19937_64 rng(20240611);
    std::array<int, 80> balls;
    std::iota(balls.begin(), balls.end(), 1);
    auto marked = [&](int n) { return n <= marks; };  // the card marks 1 to 10
    auto draw = [&] {
        for (int i = 0; i < 20; ++i) std::swap(balls[i], balls[i + rng() % (80 - i)]);
    };

    const int paidRounds = 300000;
    double sum = 0, sumSq = 0;
    for (int r = 0; r < paidRounds; ++r) {
        int freeSpins = 0;
        double credited = 0, pot = 0;
        for (;;) {
            const bool completed = freeSpins > 0 && --freeSpins == 0;
            draw();
            if (freeSpins > 0 && marked(balls[19])) std::swap(balls[1 + rng() % 19], balls[19]);
            int hits = 0;
            for (int i = 0; i < 20; ++i) hits += marked(balls[i]);
            if (const auto pay = table.Pay(marks, hits)) {
                if (marked(balls[19]) && freeSpins == 0) freeSpins += 12;
                (freeSpins == 0 ? credited : pot) += *pay;
            }
            if (freeSpins == 0) {
                if (completed) credited += 2 * pot;
                break;
            }
        }
        sum += credited;
        sumSq += credited * credited;
    }
    const double mean = sum / paidRounds;
    const double se = std::sqrt((sumSq / paidRounds - mean * mean) / paidRounds);
    EXPECT_LT(se, 0.02 * exact) << "too few rounds to tell anything";
    EXPECT_NEAR(mean, exact, 4 * se) << "exact " << exact << ", played " << mean << " +- " << se;
}

TEST(ShippedPaytable, ReturnsBetween92And97PercentForEveryMarkCount) {
    const auto loaded = KenoPaytable::ParseFile(AMBER_ASSETS_DIR "/paytable.json");
    ASSERT_TRUE(loaded) << loaded.error;
    for (const auto& f : KenoReturn::ForTable(*loaded.table)) {
        EXPECT_GE(f.totalReturn, 0.92) << f.marks << " marks";
        EXPECT_LE(f.totalReturn, 0.97) << f.marks << " marks";
        // The designer's promises: all marks caught is the top prize, more hits never pay less.
        const auto& e = loaded.table->ForMarks(f.marks);
        ASSERT_FALSE(e.hits.empty());
        EXPECT_EQ(loaded.table->Pay(f.marks, f.marks), *std::max_element(e.wins.begin(), e.wins.end()))
            << f.marks << " marks";
        std::int32_t previous = 0;
        for (int h = 1; h <= f.marks; ++h)
            if (const auto pay = loaded.table->Pay(f.marks, h)) {
                EXPECT_GT(*pay, previous) << f.marks << " marks, " << h << " hits";
                previous = *pay;
            }
    }
}

}  // namespace
