// The boxes' shuffle and the content file.
#include <gtest/gtest.h>

#include "ContentCases.h"

#include <algorithm>
#include <numeric>

#include "minigames/treasure_hunt/GameController.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Random.h"

using TreasureHunt::GameController;

// Checks the shuffle by its statistics and the content loader by its answers to good and broken
// text. The shuffle tests seed the engine's shared random source first, so their results repeat
// from run to run. The content tests load the shipped file, then feed edited copies of it to
// ParseContent and expect a matching reason for each.
TEST(Shuffle, EveryShuffleIsAPermutationAndEveryPrizeIsEquallyLikelyInEveryBox) {
    engine::Random::Seed(15);
    constexpr int kRuns = 90000;
    int seen[9][9] = {};
    std::vector<std::int32_t> positions(9);
    std::iota(positions.begin(), positions.end(), 0);
    for (int run = 0; run < kRuns; ++run) {
        GameController::Shuffle(positions);  // as the hunt does: the last order, shuffled again
        // Sorts a copy, because positions must keep its order for the next shuffle. Sorted values
        // of exactly 0 to 8 rule out lost or repeated boxes, and also keep the index into seen in
        // range.
        auto sorted = positions;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 9; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
        for (int prize = 0; prize < 9; ++prize) ++seen[prize][positions[static_cast<size_t>(prize)]];
    }
    // 10000 expected per pair; 5% is more than five standard deviations (about 94).
    for (int prize = 0; prize < 9; ++prize)
        for (int box = 0; box < 9; ++box)
            EXPECT_NEAR(seen[prize][box], kRuns / 9, kRuns / 9 * 0.05) << "prize " << prize << " box " << box;
}

TEST(Shuffle, TheSameSeedGivesTheSameBoxes) {
    auto run = [] {
        // Seeding inside the lambda puts both calls at the same starting state; seeding once
        // outside would let the second call continue the sequence.
        engine::Random::Seed(99);
        std::vector<std::int32_t> p{0, 1, 2, 3, 4, 5, 6, 7, 8};
        GameController::Shuffle(p);
        return p;
    };
    EXPECT_EQ(run(), run());
}

TEST(HuntContent, TheShippedHuntHasNinePrizesWithTheirPictures) {
    engine::Log::SetQuiet(true);
    const auto c = GameController::LoadContent();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->rewards.size(), 9u);
    EXPECT_GE(c->keyCount, 1);
    for (const auto& r : c->rewards) EXPECT_TRUE(engine::Assets::Exists(r.icon)) << r.icon;
}

TEST(HuntContent, BrokenFilesAreRefusedWithTheReason) {
    const std::string good = *engine::Assets::LoadText(GameController::kContentPath);
    auto with = [&](const std::string& from, const std::string& to) { return amber_test::Replaced(good, from, to); };
    // Each edit breaks one thing in otherwise good content. The last one removes a prize together
    // with the comma before it, so the text stays valid JSON and the count of eight is what gets
    // refused.
    amber_test::ExpectRefused(
        GameController::ParseContent,
        {
            {"[]", "not a JSON object"},
            {with("\"keyCount\": 3", "\"keyCount\": 10"), "\"keyCount\" is 10, outside 0 to 9"},
            {with("\"rewardType\": \"Gold\"", "\"rewardType\": \"Coin\""), "prize 0: \"rewardType\""},
            {with("\"rewardAmount\": 50", "\"rewardAmount\": -5"), "prize 0: \"rewardAmount\" is -5"},
            {with("\"rewardAmount\": 50", "\"rewardAmount\": 5.5"), "prize 0: \"rewardAmount\" is not a whole number"},
            {with("\"icon\": \"Sprites/TreasureHunt/gold\"", "\"icon\": 3"), "prize 0: \"icon\""},
            {with(",\n    {\"rewardType\": \"Gems\", \"rewardAmount\": 3, \"icon\": \"Sprites/TreasureHunt/gems\"}",
                  ""),
             "\"rewards\" must list nine prizes"},
        });
}
