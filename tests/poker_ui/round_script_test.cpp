/*
 * Plays whole rounds on the scenes from PokerTestScene by running a text script through
 * ScriptRunner, which taps buttons and checks labels, sprites, sound and the stored wallet.
 * RoundScript writes the script, and Run executes it and hands back the failure text with the
 * number of failed steps. One test runs it without rendering; the other renders, takes screenshots
 * and checks that each is a PNG file. The scenes have to be registered before a script can load
 * them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PokerTestScene.h"
#include "ScriptRunner.h"
#include "platform/Log.h"

namespace {
namespace fs = std::filesystem;

// A whole round on the test table, as a player taps it, in virtual time. With a
// software renderer it also takes the screenshots (kept in AMBER_POKER_SHOTS
// when that names a folder) so the table can be looked at.
std::string RoundScript(const std::string& shots) {
    // Without a folder this adds nothing, so the same script also runs where nothing is rendered.
    auto shot = [&](const char* name) {
        return shots.empty() ? std::string() : "screenshot " + shots + "/" + name + "\n";
    };
    // The wallet holds $25.00, which is 100 credits of 0.25, and the stake leaves 99. The waits of
    // 0.12 and 0.14 s fall on either side of the first card's 0.125 s turn. Holding Ah and Jh puts
    // As, Ad and 5c into positions 1 to 3, so three aces pay 3: 99 + 3 = 102 credits, or $25.50.
    // On table 4 the 2s shows picture 13, the wild two.
    return "load PokerDebugTable1\n"
           "frames 2\n"
           "expect gameName text \"JACKS OR BETTER\"\n"
           "expect cardDisplays[0] sprite Sprites/Cards/back\n"
           "expect creditText text 100\n"
           "tap dealButton\n"
           "expect creditText text 99\n"  // one coin of 0.25 staked
           "wait 0.12\n"
           "expect cardDisplays[0] sprite Sprites/Cards/back\n"
           "wait 0.02\n"
           "expect cardDisplays[0] sprite Sprites/Cards/heart_0\n"
           "until cardDisplays[4] sprite Sprites/Cards/heart_10 1\n"
           "expect log \"Hand value is NOTHING\"\n"
           "expect handText active false\n"
           "frames 1\n" +
           shot("dealt.png") +
           "tap cardDisplays[0]\n"
           "tap cardDisplays[4]\n"
           "frames 1\n"
           "expect heldDisplays[0] active true\n"
           "expect heldDisplays[4] active true\n"
           "expect heldDisplays[2] active false\n"
           "expect audio 2 clip Sounds/hold\n" +
           shot("held.png") +
           "tap drawButton\n"
           "frames 1\n"  // the hand hands its cards on at the end of the frame
           "expect cardDisplays[2] sprite Sprites/Cards/back\n"
           "expect cardDisplays[0] sprite Sprites/Cards/heart_0\n"
           "until gameOverObject active true 1\n"
           "expect cardDisplays[1] sprite Sprites/Cards/spade_0\n"
           "expect cardDisplays[2] sprite Sprites/Cards/diamond_0\n"
           "expect cardDisplays[3] sprite Sprites/Cards/club_4\n"
           "expect handText text \"THREE OF A KIND\"\n"
           "expect winText text 0\n"
           "frames 1\n"
           "expect winText text 3\n"  // three of a kind pays 3 for 1
           "expect creditText text 102\n"
           "expect cashText text $25.50\n"
           "expect setting gameCoins 25.5\n" +
           shot("paid.png") +
           // The next round starts clean, holds and markers gone.
           "frames 1\n"
           "tap dealButton\n"
           "expect gameOverObject active false\n"
           "expect heldDisplays[0] active false\n"
           "expect handText active false\n"
           "until cardDisplays[4] sprite Sprites/Cards/heart_10 1\n"
           "tap paytableButton\n"
           "expect paytableImage sprite Paytable/jacksorbetter_pt\n" +
           shot("paytable.png") +
           "load PokerDebugTable4\n"
           "frames 2\n"
           "expect gameName text \"DEUCES WILD\"\n"
           "tap dealButton\n"
           "until cardDisplays[4] sprite Sprites/Cards/heart_10 1\n"
           "expect cardDisplays[3] sprite Sprites/Cards/spade_13\n"
           "tap paytableButton\n"
           "expect paytableImage sprite \"Paytable/Deuces wild_pt\"\n"
           "tap paytableButton\n"
           "frames 1\n" +
           shot("deuces.png");
}

class PokerRoundScript : public ::testing::Test {
protected:
    // Runs once, before either test, since the scene names are shared by both scripts.
    static void SetUpTestSuite() {
        engine::Log::SetQuiet(true);
        RegisterPokerTestScenes();
    }
    static std::string Run(const std::string& source, bool render, int& failed) {
        app::ScriptRunner::Options o;
        o.render = render;
        o.seed = 3;
        std::ostringstream out, failures;
        {
            // The inner block destroys the runner before the failures are read, so anything
            // written while it shuts down is included.
            app::ScriptRunner runner(o, out, failures);
            failed = runner.RunSource("round", source).failed;
        }
        return failures.str();
    }
};

TEST_F(PokerRoundScript, ARoundDealsHoldsRedealsAndPays) {
    int failed = 0;
    EXPECT_EQ(Run(RoundScript(""), false, failed), "");
    EXPECT_EQ(failed, 0);
}

TEST_F(PokerRoundScript, TheTableRendersReadably) {
    // The last argument 0 keeps a driver already set in the environment; the dummy is only the
    // default.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* keep = std::getenv("AMBER_POKER_SHOTS");
    // The process id in the name keeps parallel runs from writing into the same temporary folder.
    const fs::path dir =
        keep && *keep ? fs::path(keep) : fs::temp_directory_path() / ("amber-poker-" + std::to_string(::getpid()));
    int failed = 0;
    const std::string failures = Run(RoundScript(dir.string()), true, failed);
    // A machine without a usable renderer is no failure of the table. The skip leaves the test
    // here, before the screenshots are looked for.
    if (failures.find("could not start") != std::string::npos)
        GTEST_SKIP() << "no software renderer here: " << failures;
    EXPECT_EQ(failures, "");
    for (const char* name : {"dealt.png", "held.png", "paid.png", "paytable.png", "deuces.png"}) {
        std::ifstream in(dir / name, std::ios::binary);
        // A PNG file starts with one non-text byte followed by the letters PNG, hence the
        // comparison from the second byte. If the file is missing, the buffer stays zero and the
        // check fails.
        char magic[4] = {};
        in.read(magic, 4);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << name;
    }
    // Only the temporary folder is deleted; one named by the environment variable is kept for
    // viewing.
    if (!(keep && *keep)) fs::remove_all(dir);
}

}  // namespace
