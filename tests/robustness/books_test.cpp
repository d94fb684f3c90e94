// The books balance after every commit of the store, not only at the end: a charge, a payout or a counter
// that lands in a commit of its own shows here as the one commit where the wallet and the records disagree.
// The scenarios are the kill harness's; a short ledger shows that its trimming keeps the books.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Books.h"
#include "ScriptRunner.h"
#include "core/GameStateManager.h"
#include "platform/Settings.h"

using engine::Settings;
namespace fs = std::filesystem;

namespace {

struct Case {
    const char* scenario;
    books::Start start;
    std::int64_t ledgerKept;
};

std::string Scenario(const std::string& name) {
    std::ifstream in(std::string(AMBER_TESTS_DIR) + "/robustness/scenarios/" + name + ".script");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Books, BalanceAfterEveryCommitOfEveryScenario) {
    const Case cases[] = {
        {"store", {}, 1000},
        {"lobby", {}, 1000},
        {"ads", {}, 1000},
        {"keno", {100.0f, 10}, 1000},
        {"minigames", {25.0f, 100}, 1000},
        // Trimmed to its newest two lines at every payout: the carried balance keeps the sums.
        {"minigames", {25.0f, 100}, 2},
        {"store", {}, 2},
    };
    const fs::path dir = fs::temp_directory_path() / ("amber-books-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + ", ledger of " + std::to_string(c.ledgerKept));
        fs::remove_all(dir);
        ASSERT_TRUE(Settings::Open(dir.string()));
        Settings::SetFloat("gameCoins", c.start.cash);
        Settings::SetString("gameGems", std::to_string(c.start.gems));
        // The chest ready at the scripts' moment, as the harness prepares it.
        Settings::SetString("LastButtonOpen", std::to_string((1'700'000'000LL - 1000 + 62135596800LL) * 10'000'000LL));
        Settings::Close();
        GameStateManager::ledgerKept = c.ledgerKept;
        int commits = 0;
        std::string firstFault;
        Settings::SetCommitHook([&] {
            ++commits;
            if (!firstFault.empty()) return;
            const auto report = books::Check(c.start, false);
            if (!report.faults.empty())
                firstFault = "after commit " + std::to_string(commits) + ": " + report.faults[0];
            if (report.ledgerLines > c.ledgerKept)
                firstFault = "the ledger holds " + std::to_string(report.ledgerLines) + " lines";
        });
        std::ostringstream out;
        app::ScriptRunner runner({dir.string(), 1, 1.0 / 60.0, false}, out, out);
        const auto counts = runner.RunSource(c.scenario, Scenario(c.scenario));
        Settings::SetCommitHook({});
        GameStateManager::ledgerKept = 1000;
        EXPECT_EQ(counts.failed, 0) << out.str();
        EXPECT_GT(commits, 3);
        EXPECT_EQ(firstFault, "");
        ASSERT_TRUE(Settings::Open(dir.string()));
        const auto report = books::Check(c.start, false);
        EXPECT_TRUE(report.faults.empty()) << report.faults[0];
        Settings::Close();
    }
    fs::remove_all(dir);
}

}  // namespace
