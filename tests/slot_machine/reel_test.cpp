// The reels' arithmetic, the certain win's choice and the content file.
#include <gtest/gtest.h>

#include "ContentCases.h"

#include <fstream>
#include <sstream>

#include "minigames/slot_machine/Column.h"
#include "minigames/slot_machine/GameController.h"
#include "platform/Assets.h"
#include "platform/Log.h"

using SlotMachine::Column;
using SlotMachine::GameController;

namespace {
// Runs the steps of a spin from position `from` and gives the position shown after them.
int PositionAfter(int from, int steps) {
    // Position 0 lies at y = 0 and each further one lies a row lower: with rows of 150, position 2
    // starts at -300.
    float y = -Column::yValuePerRow * static_cast<float>(from);
    for (int i = 0; i < steps; ++i) y = Column::StepY(y);
    return Column::SlotAt(y);
}
}  // namespace

TEST(Reel, SteeredSpinOfTheExampleTakes31StepsAndEndsOnItsSymbol) {
    // The arguments are the target, the current position, the shift and the number of symbols.
    // From 2 to 5 is 3 steps, and 28 more make four whole laps, the fewest that cover a shift of
    // 23; 3 + 28 = 31.
    EXPECT_EQ(Column::SteeredSteps(5, 2, 23, 7), 31);
    EXPECT_EQ(PositionAfter(2, 31), 5);
}

TEST(Reel, EverySteeredSpinEndsOnTheChosenSymbolAfterWholeLapsOfItsShift) {
    for (int next = 0; next < 7; ++next)
        for (int from = 0; from < 7; ++from)
            for (int shift = 0; shift < 40; ++shift) {
                const int steps = Column::SteeredSteps(next, from, shift, 7);
                // Walking the steps one by one checks the count against StepY and SlotAt, not
                // against a second copy of the formula.
                ASSERT_EQ(PositionAfter(from, steps), next) << next << " " << from << " " << shift;
                // At least the way there and at most one lap more than the shift.
                ASSERT_GE(steps, 1);
                ASSERT_LE(steps, shift + 13);
            }
}

TEST(Reel, StepsOneCellDownAndJumpsFromSixBackToZero) {
    struct Case {
        // Six is the last position, so the step from -900 goes back to 0 instead of on to -1050.
        float from, to;
    } cases[] = {{0, -150}, {-150, -300}, {-750, -900}, {-900, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Column::StepY(c.from), c.to) << c.from;
    // SlotAt must undo the position-to-height rule for each of the seven cells.
    for (int p = 0; p < 7; ++p) EXPECT_EQ(Column::SlotAt(-150.0f * static_cast<float>(p)), p);
}

TEST(CertainWin, TheFirstThresholdThatReachesTheDrawChoosesAndLaterLowerOnesNeverDo) {
    std::vector<GameController::MultiDimensionalArray> symbols(4);
    // Thresholds are tried in list order, and the first one not below the draw wins. A draw of 30
    // passes 29 and 10 and stops at 60, symbol 2. Any draw of 10 or less has already been taken by
    // symbol 0.
    const int thresholds[] = {29, 10, 60, 99};  // symbol 1 sits under symbol 0's threshold
    for (int i = 0; i < 4; ++i) symbols[static_cast<size_t>(i)].rewardChance = thresholds[i];
    struct Case {
        int r, chosen;
    } cases[] = {{0, 0}, {10, 0}, {29, 0}, {30, 2}, {60, 2}, {61, 3}, {99, 3}};
    for (const auto& c : cases) EXPECT_EQ(GameController::ChooseSymbol(symbols, c.r), c.chosen) << c.r;
    for (int r = 0; r < 100; ++r) EXPECT_NE(GameController::ChooseSymbol(symbols, r), 1);
    // With the last threshold lowered to 80, a draw of 81 reaches none, and the result is empty
    // rather than a default symbol.
    symbols[3].rewardChance = 80;
    EXPECT_EQ(GameController::ChooseSymbol(symbols, 81), std::nullopt);
}

TEST(SlotContent, TheShippedMachineHasSevenSymbolsWithRisingThresholds) {
    engine::Log::SetQuiet(true);
    const auto c = GameController::LoadContent();
    // The content is dereferenced below, so a refused file must end the test here.
    ASSERT_TRUE(c);
    ASSERT_EQ(c->symbols.size(), 7u);
    // Each threshold must be strictly above the one before. An equal or lower one is covered by
    // its predecessor, and that symbol could not be drawn.
    for (size_t i = 1; i < c->symbols.size(); ++i)
        EXPECT_GT(c->symbols[i].rewardChance, c->symbols[i - 1].rewardChance) << "symbol " << i << " is never chosen";
    for (const auto& s : c->symbols) EXPECT_TRUE(engine::Assets::Exists(s.slotIcon)) << s.slotIcon;
    EXPECT_TRUE(engine::Assets::Exists(c->rewardIconGold));
    EXPECT_TRUE(engine::Assets::Exists(c->rewardIconDiamond));
}

TEST(SlotContent, BrokenFilesAreRefusedWithTheReason) {
    const std::string good = *engine::Assets::LoadText(GameController::kContentPath);
    // Every case changes one detail of the shipped text, so the expected reason can only come from
    // that change. The search strings must match the shipped file exactly, spaces and line breaks
    // included.
    auto with = [&](const std::string& from, const std::string& to) { return amber_test::Replaced(good, from, to); };
    // Each pair holds the text to parse and a part of the reason it must be refused with. Besides
    // values out of range, the cases cover a wrong type, a missing field and a list one symbol
    // short.
    amber_test::ExpectRefused(
        GameController::ParseContent,
        {
            {"{ not json", "not a JSON object"},
            {with("\"chanceRatio\": 25", "\"chanceRatio\": 101"), "\"chanceRatio\" is 101, outside 0 to 100"},
            {with("\"pullCost\": 2", "\"pullCost\": -1"), "\"pullCost\""},
            {with("\"pullCost\": 2", "\"pullCost\": \"2\""), "\"pullCost\""},
            {with("\"maxShiftCount\": 17}", "\"maxShiftCount\": 10}"), "reel 0: \"maxShiftCount\" must be above"},
            {with("\"rewardCategory\": \"Coin\"", "\"rewardCategory\": \"Gold\""), "symbol 0: \"rewardCategory\""},
            {with("\"rewardChance\": 29", "\"rewardChance\": 100"), "symbol 0: \"rewardChance\""},
            {with("\"rewardValue\": 50,", ""), "symbol 0: \"rewardValue\""},
            {with(",\n    {\"rewardCategory\": \"Diamond\", \"rewardValue\": 5, \"rewardChance\": 99, \"slotIcon\": "
                  "\"Sprites/SlotMachine/diamond\"}",
                  ""),
             "\"symbols\" must list seven symbols"},
        });
    std::string error;
    // The unchanged text must parse; otherwise the refusals above would prove nothing about the
    // edits.
    EXPECT_TRUE(GameController::ParseContent(nlohmann::json::parse(good), error)) << error;
}

TEST(SlotContent, AMissingFileIsAnErrorLineAndNoContent) {
    engine::Log::SetQuiet(true);
    // Capturing is switched on for this test and off again at its end. The checks between are
    // EXPECTs, which do not leave the test early, so the last line is reached.
    engine::Log::StartCapture();
    EXPECT_FALSE(GameController::LoadContent("minigames/no_such_machine"));
    EXPECT_TRUE(engine::Log::Contains(
        "Slot machine: content \"minigames/no_such_machine\" refused (file not found); the machine does not play"));
    engine::Log::StopCapture();
}
