/*
 * Runs the amberdraw program and checks its exit status, output and errors. The rtp figures are
 * compared with what KenoReturn computes in this process from the shipped paytable, or with a
 * small table written to a temporary directory. The simulate results are statistical, so they are
 * held to the exact return through the printed interval and a tolerance on the award count, while
 * charges and free rounds must match exactly.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "CommandRun.h"
#include "keno/KenoPaytable.h"
#include "keno/KenoReturn.h"

// `amberdraw rtp` run as a user runs it, and `amberdraw simulate` held against it.
namespace {
namespace fs = std::filesystem;

using Outcome = amber_test::CommandResult;

class RtpCommand : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart; tests within one process
    // reuse the path after TearDown has removed it.
    fs::path dir = fs::temp_directory_path() / ("amber-rtp-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    // Runs after a failed ASSERT too, since that only leaves the test body.
    void TearDown() override { fs::remove_all(dir); }

    Outcome Rtp(const std::string& args) { return Amberdraw("rtp " + args); }
    Outcome Amberdraw(const std::string& args) { return amber_test::RunAmberdraw(args); }
};

TEST_F(RtpCommand, JsonCarriesTheFiguresAndTheTable) {
    // Without --paytable the command's default has to match the shipped file read below.
    const Outcome r = Rtp("--json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = nlohmann::json::parse(r.out);
    const auto table = KenoPaytable::ParseFile(AMBER_ASSETS_DIR "/paytable.json");
    ASSERT_TRUE(table) << table.error;
    ASSERT_EQ(out["marks"].size(), 9u);
    for (const auto& row : out["marks"]) {
        const int marks = row["marks"];
        const auto f = KenoReturn::ForMarks(*table.table, marks);
        // EXPECT_DOUBLE_EQ allows only 4 units in the last place, so figures rounded for display
        // would fail.
        EXPECT_DOUBLE_EQ(row["totalReturn"].get<double>(), f.totalReturn) << marks;
        EXPECT_DOUBLE_EQ(row["triggerChance"].get<double>(), f.triggerChance) << marks;
        EXPECT_EQ(row["hits"].get<std::vector<int>>(),
                  std::vector<int>(table.table->ForMarks(marks).hits.begin(), table.table->ForMarks(marks).hits.end()));
    }
}

TEST_F(RtpCommand, TextShowsARowPerMarkCountAndThePays) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(dir / "tiny.json")
        << "{\"data\":[{\"hits\":\"2\",\"win\":\"10\"},{\"hits\":\"3\",\"win\":\"0\"},"
           "{\"hits\":\"4\",\"win\":\"0\"},{\"hits\":\"5\",\"win\":\"0\"},{\"hits\":\"6\",\"win\":\"0\"},"
           "{\"hits\":\"7\",\"win\":\"0\"},{\"hits\":\"8\",\"win\":\"0\"},{\"hits\":\"9\",\"win\":\"0\"},"
           "{\"hits\":\"10\",\"win\":\"0\"}]}";
    const Outcome r = Rtp("--paytable '" + (dir / "tiny.json").string() + "'");
    // With p = 19/316 the columns are 10p = 60.13%, p = 6.01% and p/10 = 0.601%, or 1 in 166. The
    // doubled pot and the free rounds lift the return to 74.54%.
    ASSERT_EQ(r.status, 0) << r.err;
    // Two marks paying 10 for both, the case worked by hand in return_test.cpp.
    EXPECT_NE(r.out.find("    2       60.13%          6.01%       0.601% (1 in 166)        74.54%\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("    2  2:10\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("   10  10:0\n"), std::string::npos) << r.out;
}

TEST_F(RtpCommand, ABrokenOrMissingFileIsAnErrorOnStandardError) {
    // Valid JSON with an empty list, so the entry count is what fails; absent.json is never
    // written.
    std::ofstream(dir / "broken.json") << "{\"data\":[]}";
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {(dir / "broken.json").string(), "\"data\" has 0 entries, 9 are needed"},
        {(dir / "absent.json").string(), "cannot read"},
    };
    for (const auto& c : cases) {
        const Outcome r = Rtp("--paytable '" + c.file + "'");
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find("amberdraw rtp: " + c.file + ": paytable refused: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

// The real table, played fast: one card of 2 marks (the mark count whose return
// varies least from round to round) meets the exact figure within the interval
// the command prints, and awards the bonus about as often as the model says.
TEST_F(RtpCommand, SimulateAgreesWithTheExactReturnForOneCard) {
    constexpr int kRounds = 60000;
    const Outcome r =
        Amberdraw("simulate --rounds " + std::to_string(kRounds) + " --cards 1 --marks 2 --seed 7 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = nlohmann::json::parse(r.out);
    const auto table = KenoPaytable::ParseFile(AMBER_ASSETS_DIR "/paytable.json");
    ASSERT_TRUE(table) << table.error;
    const auto exact = KenoReturn::ForMarks(*table.table, 2);

    EXPECT_EQ(out["rounds"].get<long long>(), kRounds);
    EXPECT_DOUBLE_EQ(out["charged"].get<double>(), kRounds * 25.0) << "one card at bet 1 and coin 0.25, every round";
    // The width is checked first because a wide interval would hold almost any figure. A 95%
    // interval misses the true value for about one seed in twenty, so another seed or round count
    // can fail here with correct rules.
    const double low = out["ci95"][0], high = out["ci95"][1];
    EXPECT_LT(high - low, 0.08) << "too wide to tell anything";
    EXPECT_LE(low, exact.totalReturn);
    EXPECT_GE(high, exact.totalReturn);
    // Awards are binomial: about 1500 of them, so within 4 standard deviations.
    const double awards = out["bonusAwards"].get<double>();
    // For 1500 expected awards the square root is about 39, which allows about 155 either way.
    const double expected = kRounds * exact.triggerChance;
    EXPECT_NEAR(awards, expected, 4 * std::sqrt(expected));
    // Exact, because a repeated award also adds twelve rounds and a paid round ends only when its
    // free rounds are used up.
    EXPECT_EQ(out["freeRounds"].get<long long>(), 12 * out["bonusAwards"].get<long long>());
    EXPECT_GT(out["roundsPerSecond"].get<double>(), 0);
}

// The model alone, many rounds on all cores: the same exact figure within a far narrower interval.
TEST_F(RtpCommand, SimulateInModelModeAgreesWithTheExactReturn) {
    // Fifty times the rounds of the test above narrow the interval by the square root of 50, about
    // 7: a width of 0.08 becomes about 0.011, under the 0.015 allowed below.
    constexpr long long kRounds = 3000000;
    const Outcome r =
        Amberdraw("simulate --mode model --rounds " + std::to_string(kRounds) + " --cards 1 --marks 2 --seed 7 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = nlohmann::json::parse(r.out);
    const auto table = KenoPaytable::ParseFile(AMBER_ASSETS_DIR "/paytable.json");
    ASSERT_TRUE(table) << table.error;
    const auto exact = KenoReturn::ForMarks(*table.table, 2);
    // Shows that the option took effect, since the remaining checks would suit either mode.
    EXPECT_EQ(out["mode"], "model");
    EXPECT_EQ(out["rounds"].get<long long>(), kRounds);
    EXPECT_DOUBLE_EQ(out["charged"].get<double>(), kRounds * 25.0);
    const double low = out["ci95"][0], high = out["ci95"][1];
    EXPECT_LT(high - low, 0.015);
    EXPECT_LE(low, exact.totalReturn);
    EXPECT_GE(high, exact.totalReturn);
    EXPECT_EQ(out["freeRounds"].get<long long>(), 12 * out["bonusAwards"].get<long long>());
}

}  // namespace
