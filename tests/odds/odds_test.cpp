// The shown odds against the games' own seeded plays, and `amberdraw odds` on content of known chances.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "CommandRun.h"
#include "minigames/MeasuredOdds.h"
#include "minigames/MiniGameTestSupport.h"
#include "minigames/Odds.h"
#include "minigames/fortune_wheel/FortuneWheel.h"
#include "minigames/knife_hit/HitReward.h"
#include "minigames/slot_machine/Column.h"
#include "minigames/slot_machine/GameController.h"
#include "platform/Assets.h"
#include "platform/Context.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Tween.h"

using nlohmann::json;

namespace {

// Every shown chance holds the measured frequency within four standard errors: a fault
// of a point or more shows, a seed's luck does not.
void ExpectWithinShown(const minigames::OddsTable& t, const std::vector<long long>& counts, long long plays) {
    ASSERT_EQ(counts.size(), t.rows.size());
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const double p = t.rows[i].chance, f = static_cast<double>(counts[i]) / static_cast<double>(plays);
        // The floor of 1e-9 keeps the band above zero for a chance of 0 or 1, yet too narrow to
        // forgive a stray win: at 6000 plays it is about 1.6e-6, while one win is a frequency of
        // 1.7e-4. For a chance of 0.125 over 40000 plays the band is about 0.0066.
        const double band = 4 * std::sqrt(std::max(p * (1 - p), 1e-9) / static_cast<double>(plays)) + 1e-9;
        EXPECT_NEAR(f, p, band) << t.title << ": " << t.rows[i].prize;
    }
}

json Asset(const std::string& name) {
    std::ifstream in(std::string(AMBER_ASSETS_DIR) + "/" + name + ".json");
    return json::parse(in);
}

std::string WriteTemp(const std::string& name, const json& j) {
    // The process id keeps test processes running side by side off each other's files, and the
    // name keeps the files of one process apart. The caller removes the file.
    const auto p = std::filesystem::temp_directory_path() / ("odds-" + std::to_string(getpid()) + "-" + name + ".json");
    std::ofstream(p) << j.dump();
    return p.string();
}

class OddsPlayTest : public MiniGameTest {};

TEST_F(OddsPlayTest, DailyPrizeWheelDealsAndSpinsAtTheShownChances) {
    struct Case {
        const char* name;
        std::vector<PrizeElement> prizes;
    };
    const std::vector<Case> cases = {
        {"the shipped list", SpinToWinManager::LoadConfig("lobby/spin_to_win").prizes},
        // Three prizes on eight slots: dealt three, three and two, so a deal's weights vary.
        {"a short list", {{"$1", 3}, {"$2", 1}, {"$3", 0}}},
    };
    engine::Random::Seed(1818);
    auto& w = *SpinToWin::instance;
    for (const auto& k : cases) {
        SpinToWinManager::Config cfg;
        cfg.prizes = k.prizes;
        const auto t = minigames::SpinToWinOdds(cfg);
        w.prizeList = k.prizes;
        std::vector<long long> counts(t.rows.size(), 0);
        const long long plays = 6000;
        for (long long n = 0; n < plays; ++n) {
            // Each play deals the slots afresh, because the table averages over deals as well as
            // spins. The outcome is set as soon as Spin returns, so the animations are killed and
            // no frames are run.
            w.PopulatPrizes();
            w.spinned = false;
            w.Spin();
            for (auto* g : {w.spinnerPanel.get(), w.spinner.get(), w.tapToSpinButton.get()}) engine::Tween::Kill(g);
            for (size_t s = 0; s < w.finalAngles.size(); ++s) {
                // The winning slot is the one whose angle was chosen. Its prize text leads back to
                // the index in the prize list, since a deal may put one prize on several slots.
                if (w.finalAngles[s] != w.finalPrizeAngle) continue;
                for (size_t i = 0; i < k.prizes.size(); ++i)
                    if (k.prizes[i].prize == w.finalPrizeList[s].prize) ++counts[i];
            }
        }
        SCOPED_TRACE(k.name);
        ExpectWithinShown(t, counts, plays);
    }
}

TEST_F(OddsPlayTest, FortuneWheelTurnsLandAtTheShownChances) {
    Lobby().ShowSpinWheel();
    Tap("fortuneWheelSlot");
    Frames(2);
    auto& c = *FortuneWheel::GameController::ins();
    struct Case {
        const char* name;
        std::array<int, 8> thresholds;  // empty: the shipped ones
        bool weighted;
    };
    const std::vector<Case> cases = {
        {"shipped", {}, true},
        // Above 79 the wheel repeats its last piece; piece 5 (threshold 60 after 60) never wins.
        {"a gap above the thresholds", {10, 30, 60, 60, 79, 0, 0, 0}, true},
        {"uniform", {}, false},
    };
    std::string error;
    const auto shipped = FortuneWheel::ParseContent(Asset("minigames/fortune_wheel"), error);
    ASSERT_TRUE(shipped) << error;
    engine::Random::Seed(77);
    for (const auto& k : cases) {
        // The copy feeds the table, and the lines below give the running wheel the same thresholds
        // and mode, so both sides work from equal content. With thresholds ending at 79, 80 of 100
        // draws pick a piece, and the first, with 11 of them, has a long-run chance of 11 / 80 =
        // 13.75%.
        auto content = *shipped;
        content.controlResultReward = k.weighted;
        if (k.thresholds != std::array<int, 8>{})
            for (size_t i = 0; i < 8; ++i) content.pieces[i].rewardChance = k.thresholds[i];
        for (size_t i = 0; i < 8; ++i) c.PiecesOfWheel[i].rewardChance = content.pieces[i].rewardChance;
        c.controlResultReward = k.weighted;
        const auto t = minigames::FortuneWheelOdds(content);
        std::vector<long long> counts(8, 0);
        const long long plays = 40000;
        for (long long n = 0; n < plays; ++n) {
            // Clearing the flag lets the next turn start at once; finalAngle is already set when
            // TurnWheel returns, so no frames are needed between plays.
            c.isStarted = false;
            c.TurnWheel();
            // Whole turns are taken off and the remainder keeps its sign: -1845 leaves -45. An
            // exact number of turns leaves 0, which is looked up in sectorsAngles as -360.
            float rest = std::fmod(c.finalAngle, 360.0f);
            if (rest == 0) rest = -360;
            for (size_t i = 0; i < 8; ++i)
                if (c.sectorsAngles[i] == rest) ++counts[i];
        }
        // Lowered before the frame runs, so that the next case does not begin with a turn under
        // way.
        c.isStarted = false;
        Frames(1);
        SCOPED_TRACE(k.name);
        ExpectWithinShown(t, counts, plays);
    }
}

TEST_F(OddsPlayTest, SlotMachinePullsWinAtTheShownChances) {
    // Gems for the thousands of pulls below, so that none is refused for want of them; a pull that
    // does not start fails the gameStarted check.
    SetGems(1'000'000);
    Open(3);
    Frames(40);
    auto& slot = *SlotMachine::GameController::ins();
    auto content = SlotMachine::GameController::LoadContent();
    ASSERT_TRUE(content);
    struct Case {
        const char* name;
        // Negative keeps the shipped ratio, which leaves 0 free as a value to test.
        int chanceRatio;
        std::array<std::pair<int, int>, 3> reels;  // {0, 0}: the shipped ones
    };
    const std::vector<Case> cases = {
        {"shipped", -1, {}},
        // Short ranges: where a reel stops depends on where it stood, so the long run counts.
        {"short reels, mostly by chance", 10, {{{3, 5}, {2, 3}, {4, 7}}}},
    };
    engine::Random::Seed(4242);
    for (const auto& k : cases) {
        auto c = *content;
        if (k.chanceRatio >= 0) c.chanceRatio = k.chanceRatio;
        for (size_t i = 0; i < 3; ++i)
            if (k.reels[i].second > 0) c.reels[i] = {k.reels[i].first, k.reels[i].second};
        // The running game gets the same ratio and reel ranges as the copy from which the table is
        // computed. The reels are not put back between pulls, so each starts where the last pull
        // left it.
        slot.chanceRatio = c.chanceRatio;
        for (size_t i = 0; i < 3; ++i) {
            slot.rows[i]->minShiftCount = c.reels[i].minShiftCount;
            slot.rows[i]->maxShiftCount = c.reels[i].maxShiftCount;
        }
        const auto t = minigames::SlotMachineOdds(c);
        std::vector<long long> counts(t.rows.size(), 0);
        const long long plays = k.chanceRatio >= 0 ? 5000 : 3000;
        for (long long n = 0; n < plays; ++n) {
            slot.CheckResults();
            ASSERT_TRUE(slot.gameStarted) << k.name << ": pull " << n;
            // Steps of 0.1 in place of 1/60 make a pull take fewer frames. The cap of 400 turns a
            // reel that does not stop into a failed check instead of a hang.
            for (int f = 0; f < 400 && slot.gameStarted; ++f) Frames(1, 0.1);
            ASSERT_FALSE(slot.gameStarted);
            const int a = slot.rows[0]->currentSlot;
            // Three equal slots are a win, and the slot number is also the row in the table; the
            // last row stands for all other outcomes. A win is claimed before the next pull, while
            // a loss has nothing to claim.
            if (a == slot.rows[1]->currentSlot && a == slot.rows[2]->currentSlot) {
                ++counts[static_cast<size_t>(a)];
                Frames(6, 0.1);
                slot.ClaimReward();
            } else {
                ++counts.back();
            }
        }
        SCOPED_TRACE(k.name);
        ExpectWithinShown(t, counts, plays);
    }
}

TEST(OddsCommand, ContentOfKnownChances) {
    auto wheel = Asset("minigames/fortune_wheel");
    // A draw from 0 to 99 goes to the first piece whose threshold is not below it: 10 takes the 11
    // draws from 0 to 10, 30 takes the next 20, 60 the next 30 and 99 the last 39. The zeros after
    // that get nothing, as earlier pieces have taken every draw.
    const int thresholds[8] = {10, 30, 60, 99, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) wheel["pieces"][i]["rewardChance"] = thresholds[i];
    auto gap = wheel;
    gap["pieces"][3]["rewardChance"] = 89;  // 10% of draws above every threshold
    auto slot = Asset("minigames/slot_machine");
    // At 100 the symbol thresholds decide every pull, so the expected chance of the eighth row, no
    // win, is exactly 0. The second 59 gives its symbol no draws.
    slot["chanceRatio"] = 100;
    const int symbolThresholds[7] = {9, 29, 59, 59, 79, 98, 99};
    for (int i = 0; i < 7; ++i) slot["symbols"][i]["rewardChance"] = symbolThresholds[i];
    const json prizes = {{"prizes",
                          {{{"prize", "$1"}, {"winWeight", 3}},
                           {{"prize", "$2"}, {"winWeight", 1}},
                           {{"prize", "$3"}, {"winWeight", 0}}}}};
    struct Case {
        std::string game, file;
        std::vector<double> chances;
        // Expected payout by unit. Units not listed here are not compared, so the empty map of the
        // gap case leaves only its chances to check.
        std::map<std::string, double> payout;
    };
    // Three prizes on eight slots: $1 on two or three of them, $2 likewise, averaged over the deals.
    const double one = (9.0 / 12 + 9.0 / 11 + 6.0 / 9) / 3;
    // For the prize list, the three deals give $1 the shares 9/12, 9/11 and 6/9, a mean of about
    // 0.745, and so a payout of about 1.255. In the gap case the 90 draws that pick a piece share
    // the whole chance, hence the divisor 0.9.
    const std::vector<Case> cases = {
        {"fortune_wheel",
         WriteTemp("wheel", wheel),
         {0.11, 0.20, 0.30, 0.39, 0, 0, 0, 0},
         {{"cash", 0.11 * 5 + 0.30 * 10}, {"gems", 0.20 * 8 + 0.39 * 5}}},
        {"fortune_wheel", WriteTemp("gap", gap), {0.11 / 0.9, 0.20 / 0.9, 0.30 / 0.9, 0.29 / 0.9, 0, 0, 0, 0}, {}},
        {"slot_machine",
         WriteTemp("slot", slot),
         {0.10, 0.20, 0.30, 0, 0.20, 0.19, 0.01, 0},
         {{"coins", 0.10 * 50 + 0.20 * 100 + 0.30 * 150 + 0.20 * 500}, {"gems", 0.19 * 2 + 0.01 * 5}}},
        {"spin_to_win", WriteTemp("spin", prizes), {one, 1 - one, 0}, {{"cash", one + 2 * (1 - one)}}},
    };
    for (const auto& k : cases) {
        const auto r = amber_test::RunAmberdraw("odds --json --game " + k.game + " --content '" + k.file + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto j = json::parse(r.out);
        EXPECT_TRUE(j["exact"].get<bool>());
        ASSERT_EQ(j["prizes"].size(), k.chances.size()) << k.file;
        // These odds are computed, not sampled, so they must agree to within rounding and get no
        // statistical band.
        for (size_t i = 0; i < k.chances.size(); ++i)
            EXPECT_NEAR(j["prizes"][i]["chance"].get<double>(), k.chances[i], 1e-9) << k.file << " row " << i;
        for (const auto& p : j["expectedPayout"])
            if (k.payout.count(p["unit"])) {
                EXPECT_NEAR(p["perPlay"].get<double>(), k.payout.at(p["unit"]), 1e-9) << p;
            }
        std::filesystem::remove(k.file);
    }
    const auto text = amber_test::RunAmberdraw("odds --game fortune_wheel");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("expected payout of a play"), std::string::npos) << text.out;
}

TEST(OddsCommand, RefusesAnUnknownGameAndABrokenFile) {
    auto r = amber_test::RunAmberdraw("odds --game roulette");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("unknown game \"roulette\""), std::string::npos) << r.err;
    auto slot = Asset("minigames/slot_machine");
    slot["symbols"].erase(0);
    const auto file = WriteTemp("broken", slot);
    r = amber_test::RunAmberdraw("odds --game slot_machine --content '" + file + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("seven symbols"), std::string::npos) << r.err;
    // A refused file must leave standard output empty, so that a caller reading it does not take a
    // partial table for a result.
    EXPECT_TRUE(r.out.empty());
    std::filesystem::remove(file);
}

// A measured game whose screen will not play the content says so and measures nothing.
TEST(OddsCommand, AMeasuredGameOnContentItWillNotPlaySaysSoAndPrintsNothing) {
    const auto file = WriteTemp("unplayable", json::object());
    for (const auto& game : minigames::MeasuredGames()) {
        SCOPED_TRACE(game);
        const auto r = amber_test::RunAmberdraw("odds --game " + game + " --plays 5 --content '" + file + "'");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(file + ": the content was refused"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    std::filesystem::remove(file);
}

// ---- the games measured by playing them ----------------------------------------------------

TEST(MeasuredOdds, TheShippedMeasurementsAreMadeOnTheShippedContent) {
    for (const auto& game : minigames::MeasuredGames()) {
        const auto t = minigames::ShippedOdds(game);
        ASSERT_TRUE(t) << game << ": its content changed since it was measured; measure again with "
                       << "`amberdraw odds --snapshot > assets/minigames/measured_odds.json`";
        EXPECT_FALSE(t->exact);
        EXPECT_TRUE(t->timingMatters);
        EXPECT_GE(t->plays, 5000) << game;
    }
}

// `odds` shows the shipped intervals; a fresh seeded play of the headless game lands in them.
TEST(MeasuredOdds, ASeededHeadlessMeasurementFallsInsideTheShownIntervals) {
    const long long plays = 200;
    for (const auto& game : minigames::MeasuredGames()) {
        SCOPED_TRACE(game);
        const auto r = amber_test::RunAmberdraw("odds --json --game " + game);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto shown = minigames::OddsFromJson(json::parse(r.out));
        ASSERT_TRUE(shown);
        std::string error;
        engine::Log::SetQuiet(true);
        const auto fresh = minigames::MeasureOdds(game, "", plays, 7, error);
        ASSERT_TRUE(fresh) << error;
        // The fresh run may have rows that the shipped table lacks; three such plays in 200 are
        // 0.015 and pass, four are 0.02 and fail.
        const auto n = static_cast<double>(plays);
        // A row the shipped measurement never saw (a given-back play) must stay rare.
        for (size_t i = shown->rows.size(); i < fresh->rows.size(); ++i) EXPECT_LT(fresh->rows[i].chance, 0.02);
        for (size_t i = 0; i < shown->rows.size(); ++i) {
            const auto& s = shown->rows[i];
            // Rows are paired by position and prize. A prize that the fresh run did not meet has
            // no matching row and counts as frequency 0.
            const double f = i < fresh->rows.size() && fresh->rows[i].prize == s.prize ? fresh->rows[i].chance : 0;
            // Both sides are samples, so half the width of the shown interval is added to four
            // standard errors of the fresh run. For a chance of 0.125 those errors come to about
            // 0.094 at 200 plays. The floor of 1e-3 gives rare rows about 0.009, room for a single
            // play.
            const double band = 4 * std::sqrt(std::max(s.chance * (1 - s.chance), 1e-3) / n) + (s.high - s.low) / 2;
            EXPECT_NEAR(f, s.chance, band) << s.prize;
        }
        ASSERT_EQ(fresh->payout.size(), shown->payout.size());
        for (size_t i = 0; i < shown->payout.size(); ++i) {
            const auto& s = shown->payout[i];
            const auto& f = fresh->payout[i];
            ASSERT_EQ(f.unit, s.unit);
            // The margin takes twice the full width of the fresh interval and half that of the
            // shown one; the 1e-9 covers rounding when both widths are zero.
            EXPECT_NEAR(f.perPlay, s.perPlay, 2 * (f.high - f.low) + (s.high - s.low) / 2 + 1e-9) << s.unit;
        }
    }
}

// A wheel turning at an even speed, met at a random moment: each of its eight pieces 1 in 8.
TEST(MeasuredOdds, AKnifeThrownAtRandomMomentsMeetsEveryPieceEvenly) {
    auto content = Asset("minigames/knife_hit");
    content["turningSpeed"] = 250;
    const auto file = WriteTemp("knife", content);
    const long long plays = 400;
    const auto r = amber_test::RunAmberdraw("odds --json --game knife_hit --plays " + std::to_string(plays) +
                                            " --content '" + file + "'");
    // Removed before the assertions, so a failed run leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = json::parse(r.out);
    EXPECT_FALSE(j["exact"].get<bool>());
    EXPECT_TRUE(j["timingMatters"].get<bool>());
    EXPECT_EQ(j["plays"].get<long long>(), plays);
    ASSERT_EQ(j["prizes"].size(), 8u) << r.out;  // no throw met nothing
    // At 400 plays this is about 0.066, so a piece may take roughly 24 to 76 throws around the
    // even share of 50.
    const double band = 4 * std::sqrt(0.125 * 0.875 / static_cast<double>(plays));
    for (const auto& row : j["prizes"]) {
        EXPECT_NEAR(row["chance"].get<double>(), 0.125, band) << row;
        EXPECT_LE(row["interval"][0].get<double>(), row["chance"].get<double>());
        EXPECT_GE(row["interval"][1].get<double>(), row["chance"].get<double>());
    }
    const auto text = amber_test::RunAmberdraw("odds --game knife_hit");
    EXPECT_NE(text.out.find("Timing matters"), std::string::npos) << text.out;
}

}  // namespace

namespace {

class OddsPanelTest : public MiniGameTest {};

TEST_F(OddsPanelTest, EachGamesControlOpensItsTableOverAPanelThatTakesThePresses) {
    SetGems(50);
    Open(3);
    Frames(40);
    auto content = SlotMachine::GameController::LoadContent();
    ASSERT_TRUE(content);
    const auto t = minigames::SlotMachineOdds(*content);
    EXPECT_FALSE(Active("SlotMachine/oddsPanel"));
    Tap("SlotMachine/oddsButton");
    ASSERT_TRUE(Active("SlotMachine/oddsPanel"));
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const std::string row = "SlotMachine/oddsRow[" + std::to_string(i) + "]";
        EXPECT_EQ(TextOf(row + "/prize"), t.rows[i].prize);
        EXPECT_EQ(TextOf(row + "/chance"), minigames::PercentText(t.rows[i].chance));
    }
    // Bound to the shipped slot content: tuning its prizes or chances can change this figure.
    EXPECT_NE(TextOf("SlotMachine/oddsPayout").find("35.41 coins"), std::string::npos);
    // The pull lever lies under the panel: a press there pulls nothing.
    Tap("SlotMachine/pullButton");
    EXPECT_FALSE(SlotMachine::GameController::ins()->gameStarted);
    EXPECT_EQ(Wallet().playerGems, 50);
    Tap("SlotMachine/oddsCloseButton");
    EXPECT_FALSE(Active("SlotMachine/oddsPanel"));
    // The same tap now starts a pull, which shows that the panel, not a dead lever, stopped the
    // earlier one.
    Tap("SlotMachine/pullButton");
    EXPECT_TRUE(SlotMachine::GameController::ins()->gameStarted);

    Tap("SlotMachine/homeButton");
    Frames(2);
    Open(4);
    Frames(40);
    Tap("TreasureHunt/oddsButton");
    EXPECT_TRUE(Active("TreasureHunt/oddsPanel"));
    // Row 8 is the ninth, and 11.11% is 1 in 9.
    EXPECT_EQ(TextOf("TreasureHunt/oddsRow[8]/chance"), "11.11%");
}

TEST_F(OddsPanelTest, AMeasuredGameShowsItsShippedTableAtOnceAndSaysTimingMatters) {
    const auto shipped = minigames::ShippedOdds("knife_hit");
    ASSERT_TRUE(shipped);
    SetGems(50);
    Open(1);
    Frames(40);
    Tap("HitReward/oddsButton");
    ASSERT_TRUE(Active("HitReward/oddsPanel"));
    EXPECT_EQ(TextOf("HitReward/oddsRow[0]/prize"), shipped->rows[0].prize);
    // rfind with position 0 tests for a prefix. Only the chance and the opening bracket are
    // compared, so the text after them is free to differ.
    EXPECT_EQ(TextOf("HitReward/oddsRow[0]/chance").rfind(minigames::PercentText(shipped->rows[0].chance) + "  (", 0),
              0u);
    EXPECT_EQ(TextOf("HitReward/oddsNote[0]").rfind("Timing matters", 0), 0u);
    Tap("HitReward/hitButton");  // under the panel
    EXPECT_EQ(Wallet().playerGems, 50);
    Tap("HitReward/oddsCloseButton");
    Tap("HitReward/hitButton");
    // A throw costs 5, taken at the tap, so 50 becomes 45 only once the panel is closed.
    EXPECT_EQ(Wallet().playerGems, 45);
}

// Content changed since the shipped measurement: the panel lists the prizes and says they are being measured.
TEST_F(OddsPanelTest, AMeasuredGameWhoseContentChangedShowsNoStaleChances) {
    auto content = Asset("minigames/knife_hit");
    // One changed amount is enough to part the content from the shipped measurement, and 999 is
    // easy to find again in the row's text.
    content["rewards"][0]["rewardAmount"] = 999;
    const auto dir = std::filesystem::temp_directory_path() / ("odds-panel-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "minigames");
    std::ofstream(dir / "minigames" / "knife_hit_changed.json") << content.dump();
    engine::Assets::AddSearchPath(dir.string());
    engine::Instantiate(
        [](engine::GameObject* p) { return HitReward::BuildScreenFrom(p, "minigames/knife_hit_changed"); }, nullptr);
    Frames(2);
    // The screen has its content by now, so the search path and the directory go before a failed
    // assertion can end the test and leave them behind.
    engine::Assets::ResetSearchPaths();
    std::filesystem::remove_all(dir);
    Tap("HitReward/oddsButton");
    ASSERT_TRUE(Active("HitReward/oddsPanel"));
    EXPECT_EQ(TextOf("HitReward/oddsRow[0]/prize"), "piece 1: 999 Gold (9.99 cash)");
    EXPECT_EQ(TextOf("HitReward/oddsRow[0]/chance"), "being measured");
    EXPECT_EQ(TextOf("HitReward/oddsPayout"), "Expected payout of a play: being measured");
}

TEST_F(OddsPanelTest, BothDailyWheelsShowTheirOdds) {
    Lobby().ShowSpinWheel();
    Tap("fortuneWheelSlot");
    Frames(2);
    Tap("FortuneWheel/oddsButton");
    ASSERT_TRUE(Active("FortuneWheel/oddsPanel"));
    // This figure and the 0.99% of the other wheel below come from the shipped content and move
    // with it.
    EXPECT_EQ(TextOf("FortuneWheel/oddsRow[0]/chance"), "31.00%");
    Tap("FortuneWheel/turnButton");  // under the panel
    EXPECT_FALSE(FortuneWheel::GameController::ins()->isStarted);
    Tap("FortuneWheel/oddsCloseButton");
    EXPECT_FALSE(Active("FortuneWheel/oddsPanel"));

    SpinToWin::Show();
    Frames(20);
    Tap("spinToWin/oddsButton");
    ASSERT_TRUE(Active("spinToWin/oddsPanel"));
    EXPECT_EQ(TextOf("spinToWin/oddsRow[7]/prize"), "$50 cash");
    EXPECT_EQ(TextOf("spinToWin/oddsRow[7]/chance"), "0.99%");
    Tap("tapToSpinButton");
    EXPECT_FALSE(SpinToWin::instance->spinned);
}

// The back key closes the odds as it closes any popup, and leaves what they were opened over as it was.
TEST_F(OddsPanelTest, TheBackKeyClosesTheOddsAndNothingUnderThem) {
    struct Case {
        const char* over;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"dailyBonus", [] { Lobby().ShowDailyCoins(); }},
        {"HitReward", [] { Open(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.over);
        c.open();
        Frames(40);
        const std::string odds = std::string(c.over) + "/oddsPanel";
        Tap(std::string(c.over) + "/oddsButton");
        ASSERT_TRUE(Active(odds));
        // True means that the key was used. The odds panel must be the one thing it closed, so the
        // screen underneath is checked as well.
        EXPECT_TRUE(engine::Engine::Back());
        Frames(1);
        EXPECT_FALSE(Active(odds));
        EXPECT_TRUE(Active(c.over));
    }
}

TEST_F(OddsPanelTest, TheDailyBonusSaysItsPrizesAndTheChestsAreFixed) {
    Lobby().ShowDailyCoins();
    Frames(2);
    EXPECT_EQ(TextOf("dailyBonus/fixedPrizeText"), "Fixed prizes: nothing here is left to chance.");
    Tap("dailyBonus/oddsButton");
    ASSERT_TRUE(Active("dailyBonus/oddsPanel"));
    // Notes count from 0, so note 6 is day 7 and the chest follows at 7.
    EXPECT_EQ(TextOf("dailyBonus/oddsPanel/oddsNote[6]"), "Daily bonus, day 7: $15 (twice with a video)");
    EXPECT_EQ(TextOf("dailyBonus/oddsPanel/oddsNote[7]"), "Chest, each time it opens: $1");
}

}  // namespace
