// A mini-game play killed after its price and before its claim is given back at
// the next start, once, and the player is told; a play left by Home is forfeited
// as before. The books balance either way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "Books.h"
#include "ScriptRunner.h"
#include "minigames/MiniGameController.h"
#include "platform/Settings.h"

using engine::Settings;
namespace fs = std::filesystem;

namespace {

struct CutPlay {
    const char* game;
    const char* play;  // the script from the lobby's mini-games page to the play's price
    const char* gems;  // after the next start
    const char* message;
};

const std::string kLobby = "seed 3\nclock set 1700000000\nload Lobby\nwait 1.02\ntap miniLobbyButton\nframes 1\n";
const std::string kRefunded =
    "Your last mini-game play was cut short before its prize was claimed, so the price has been given back: ";

// Runs a script on the store in dir in a child; with kill, killed right after the commit that opens a play of game.
int RunLife(const fs::path& dir, const std::string& game, const std::string& script, bool kill) {
    const pid_t child = ::fork();
    if (child == 0) {
        Settings::SetCommitHook([game, kill] {
            if (kill && Settings::GetRecord(minigames::MiniGameController::kPlayRecords, game)) ::raise(SIGKILL);
        });
        std::ostringstream sink;
        app::ScriptRunner runner({dir.string(), 1, 1.0 / 60.0, false}, sink, sink);
        runner.RunSource(game, script);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(CutPlay, AKilledPlayIsGivenBackOnceAtTheNextStartAndHomeForfeitsIt) {
    const CutPlay cases[] = {
        {"HitReward", "tap miniGameButton[1]\nwait 0.6\ntap HitReward/hitButton\n", "20", "5 Gems."},
        {"DropGame", "tap miniGameButton[2]\nwait 0.7\ntap DropGame/dropButton\n", "20", "5 Gems."},
        {"ClawMachine",
         "tap miniGameButton[5]\nuntil ClawMachine/pullButton interactable true 6\ntap ClawMachine/pullButton\n", "20",
         "5 Gems."},
        {"SlotMachine", "tap miniGameButton[3]\nframes 40\ntap SlotMachine/pullButton\n", "20", "2 Gems."},
        // Home during the throw forfeits it, and nothing is given back later.
        {"HitReward", "tap miniGameButton[1]\nwait 0.6\ntap HitReward/hitButton\ntap HitReward/homeButton\nframes 2\n",
         "15", nullptr},
    };
    const fs::path dir = fs::temp_directory_path() / ("amber-cut-play-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + (c.message ? ", killed" : ", left by Home"));
        fs::remove_all(dir);
        ASSERT_TRUE(Settings::Open(dir.string()));
        Settings::SetString("gameGems", "20");
        Settings::Close();
        const int status = RunLife(dir, c.game, kLobby + c.play, c.message != nullptr);
        EXPECT_EQ(WIFSIGNALED(status), c.message != nullptr) << status;

        std::ostringstream out;
        app::ScriptRunner runner({dir.string(), 1, 1.0 / 60.0, false}, out, out);
        std::string next = "load Lobby\nframes 2\nexpect setting gameGems " + std::string(c.gems) + "\n";
        next += c.message ? "expect alertInstance/alerttext text \"" + kRefunded + c.message + "\"\n"
                          : "expect alertInstance active false\n";
        // A second start gives nothing more.
        next += "load Lobby\nframes 2\nexpect alertInstance active false\nexpect setting gameGems " +
                std::string(c.gems) + "\n";
        EXPECT_EQ(runner.RunSource("next start", next).failed, 0) << out.str();

        ASSERT_TRUE(Settings::Open(dir.string()));
        const auto report = books::Check({25.0f, 20}, false);
        EXPECT_TRUE(report.faults.empty()) << report.faults[0];
        EXPECT_TRUE(Settings::ListRecords(minigames::MiniGameController::kPlayRecords).empty());
        Settings::Close();
    }
    fs::remove_all(dir);
}

}  // namespace
