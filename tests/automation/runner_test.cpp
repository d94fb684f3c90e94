/*
 * Runs automation scripts, from files and from inline text, and checks the pass and fail counts,
 * the printed lines and the failure messages word for word. Most tests go through Collect, which
 * gives each run a fresh ScriptRunner and turns its two streams into lines. Two tests start the
 * built binary instead, to check its help and its exit status. Messages carry the script's line
 * numbers, so inserting or moving a line in a script file means updating the expectations here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "CommandRun.h"
#include "ScriptRunner.h"
#include "automation/TestScene.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

namespace fs = std::filesystem;
using app::ScriptCounts;
using app::ScriptRunner;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// What one run left behind: its counts, the lines it printed and the failures it reported, each
// list in the order written.
struct Outcome {
    ScriptCounts counts;
    std::vector<std::string> out;
    std::vector<std::string> failures;  // the file's folder cut off
};

// Splits text at newlines; a final newline adds no empty line, and empty text gives an empty list.
// The rfind from position 0 returns 0 only when the line begins with cut, so just those lines are
// shortened: with the scripts folder as cut, its until.script:3: ... becomes until.script:3: ...
// and other lines stay whole.
std::vector<std::string> Lines(const std::string& text, const std::string& cut = "") {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(cut.empty() || l.rfind(cut, 0) ? l : l.substr(cut.size()));
    return lines;
}

// The trailing slash is needed twice: file names are appended straight to it, and Collect cuts
// exactly this prefix from the failures.
const std::string kScripts = std::string(AMBER_TESTS_DIR) + "/automation/scripts/";

class AutomationTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since scripts can load the scenes only after
    // they are registered.
    static void SetUpTestSuite() {
        engine::Log::SetQuiet(true);
        RegisterAutomationTestScenes();
    }

    // The inner block destroys the runner before the streams are read, so nothing of it is left
    // when the results are compared or the next run starts. The streams are declared first because
    // they must outlive the runner that writes to them.
    static Outcome Collect(ScriptRunner::Options o, const std::function<ScriptCounts(ScriptRunner&)>& run) {
        std::ostringstream out, failures;
        Outcome r;
        {
            ScriptRunner runner(std::move(o), out, failures);
            r.counts = run(runner);
        }
        r.out = Lines(out.str());
        r.failures = Lines(failures.str(), kScripts);
        return r;
    }
    static Outcome File(const std::string& name, ScriptRunner::Options o = {}) {
        return Collect(std::move(o), [&](ScriptRunner& r) { return r.RunFile(kScripts + name); });
    }
    // The name given here stands where a file name would, so failures read inline:2: and so on.
    static Outcome Text(const std::string& source, ScriptRunner::Options o = {}) {
        return Collect(std::move(o), [&](ScriptRunner& r) { return r.RunSource("inline", source); });
    }

    // Returns a path unique to this process and test, cleared of leftovers but not created; a
    // caller that writes there itself must make the folder first. A second call in the same test
    // gives the same path and empties it again.
    fs::path TempDir() {
        auto dir = fs::temp_directory_path() / ("amber-automation-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        dirs_.push_back(dir);
        return dir;
    }
    // Runs even after a fatal assertion ended the test early, and removing a folder that was never
    // made is no error.
    void TearDown() override {
        for (auto& d : dirs_) fs::remove_all(d);
    }

private:
    std::vector<fs::path> dirs_;
};

TEST_F(AutomationTest, TapsReachOnlyTheTopmostReceiverAndPressReleaseSplitAClick) {
    const Outcome r = File("tap_routing.script");
    EXPECT_THAT(r.failures,
                ElementsAre("tap_routing.script:6: expected to tap coveredButton, found it covered by blocker",
                            "tap_routing.script:15: expected to tap lateLabel, found it inactive",
                            "tap_routing.script:16: expected to tap nosuchButton, found no object nosuchButton"));
    EXPECT_EQ(r.counts.passed, 12);
    EXPECT_EQ(r.counts.failed, 3);
}

// Each message names the limit that ran out and the value last seen, so a timeout can be told
// apart from a plain mismatch.
TEST_F(AutomationTest, UntilRunsFramesUntilItHoldsAndFailsAtTheLimitWithTheLastValue) {
    const Outcome r = File("until.script");
    EXPECT_THAT(r.failures, ElementsAre("until.script:3: expected lateLabel active true within 0.5 s, found false",
                                        "until.script:8: expected countLabel text \"9\" within 0.25 s, found \"0\"",
                                        "until.script:9: expected scene OtherScene within 0.1 s, found TestScene"));
    EXPECT_EQ(r.counts.passed, 6);
    EXPECT_EQ(r.counts.failed, 3);
}

// Every line that fails here is reported, so one run covers fifteen mismatches. Values are shown
// in the property's own form: text in quotes, colours as eight hex digits, a missing setting as
// <absent>. Audio indexes count from 0, so index 2 is past the end of a list of two sources.
TEST_F(AutomationTest, ExpectFailuresSayWhatWasExpectedAndWhatWasFound) {
    const Outcome r = File("expect_failures.script");
    EXPECT_THAT(
        r.failures,
        ElementsAre("expect_failures.script:3: expected countLabel text \"zero\", found \"0\"",
                    "expect_failures.script:5: expected countLabel color #00FF00FF, found #FF0000FF",
                    "expect_failures.script:6: expected tapButton interactable false, found true",
                    "expect_failures.script:7: expected countLabel interactable true, found no Button on countLabel",
                    "expect_failures.script:9: expected mover x 0.02, found 0",
                    "expect_failures.script:10: expected readouts children 3, found 2",
                    "expect_failures.script:11: expected nobody active false, found no object nobody",
                    "expect_failures.script:12: expected mover sprite \"Sprites/ball\", found \"\"",
                    "expect_failures.script:13: expected scene Lobby, found TestScene",
                    "expect_failures.script:14: expected setting taps 3, found <absent>",
                    "expect_failures.script:15: expected setting coins 2.6, found 2.5 (float)",
                    "expect_failures.script:16: expected log \"never written\", found no such line",
                    "expect_failures.script:18: expected audio 1 volume 0.25, found 0.5",
                    "expect_failures.script:19: expected audio 2 clip \"Sounds/tap\", found only 2 audio sources",
                    "expect_failures.script:20: expected notifications 2, found 0"));
    EXPECT_EQ(r.counts.passed, 4);
    EXPECT_EQ(r.counts.failed, 15);
}

TEST_F(AutomationTest, SettingsClockAudioAndNotificationsAllHold) {
    const Outcome r = File("services.script");
    EXPECT_THAT(r.failures, ElementsAre());
    EXPECT_EQ(r.counts.passed, 21);
    // The lines are indexed below, so a wrong number of them has to stop the test here.
    ASSERT_EQ(r.out.size(), 2u);
    EXPECT_EQ(r.out[0], "[]");
    const auto scheduled = nlohmann::json::parse(r.out[1]);
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0]["title"], "Come back");
    // Paused at 1700000000 + 1 s of frames + 3600 s advanced + one frame; reminder an hour on.
    EXPECT_EQ(scheduled[0]["fireTime"], 1700007201);
}

// The first line is compared as a raw string, which fixes the order of the keys as well as their
// values. The button has no text keys and its label no sprite or interactable key, so a changed
// set of keys fails too.
TEST_F(AutomationTest, DumpPrintsOneLineOfJsonInTheDocumentedShapeAndEchoKeepsQuotes) {
    const Outcome r = File("dump.script");
    EXPECT_THAT(r.failures, ElementsAre());
    ASSERT_EQ(r.out.size(), 4u);
    EXPECT_EQ(r.out[0],
              R"({"name":"tapButton","active":true,"visible":true,"x":0,"y":300,"w":200,"h":80,"angle":0,"scale":1,)"
              R"("color":"#FFFFFFFF","sprite":"Sprites/button","interactable":true,"children":[)"
              R"({"name":"buttonLabel","active":true,"visible":true,"x":0,"y":0,"w":300,"h":60,"angle":0,"scale":1,)"
              R"("text":"Tap","textcolor":"#FFFFFFFF"}]})");

    const auto scene = nlohmann::json::parse(r.out[1]);
    EXPECT_EQ(scene["scene"], "TestScene");
    std::vector<std::string> roots;
    for (auto& c : scene["children"]) roots.push_back(c["name"]);
    // Scene roots in order, then the persistent ones.
    EXPECT_THAT(roots,
                ElementsAre("coveredButton", "blocker", "tapButton", "countLabel", "saveButton", "lateLabel", "mover",
                            "director", "readouts", "greeting", "adsLabel", "randomLabel", "AudioController"));
    // Index 5 is lateLabel in the list above: an inactive object is still dumped, marked as
    // neither active nor visible.
    EXPECT_EQ(scene["children"][5]["active"], false);
    EXPECT_EQ(scene["children"][5]["visible"], false);

    EXPECT_EQ(r.out[2], "a \"quoted\" word");
    EXPECT_EQ(r.out[3], "plain words");
}

// Part of a frame counts as a whole one: 0.05 / 0.02 is 2.5 and runs 3 frames, taking the label
// from 7 to 10. A wait of 0 runs none, so the label stays at 12.
TEST_F(AutomationTest, WaitRunsWholeFramesOfTheGivenTime) {
    ScriptRunner::Options o;
    o.dt = 0.02;
    // 0.14 / 0.02 is a hair over 7 in floating point and must still be 7 frames.
    const Outcome r = Text(
        "load TestScene\n"
        "wait 0.14\n"
        "expect frameLabel text \"7\"\n"
        "wait 0.05\n"
        "expect frameLabel text \"10\"\n"
        "frames 2\n"
        "expect frameLabel text \"12\"\n"
        "wait 0\n"
        "expect frameLabel text \"12\"\n",
        o);
    EXPECT_THAT(r.failures, ElementsAre());
    // The load counts as a pass beside the four expects; wait and frames add nothing to the
    // counts.
    EXPECT_EQ(r.counts.passed, 5);
}

TEST_F(AutomationTest, BadLinesFailBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Numbers are refused for range as well as for form: 99999999999 is above the 32-bit maximum
    // of 2147483647, and 1e99 is far beyond the largest float, about 3.4e38. A command with
    // missing parts is answered with its full usage.
    const Case cases[] = {
        {"frobnicate", R"(expected a command, found "frobnicate")"},
        {"wait", "expected wait SECONDS, found wait"},
        {"wait soon", R"(expected a number of seconds from 0 to 860000000000, found "soon")"},
        {"frames -1", R"(expected a number of frames, found "-1")"},
        {"seed x", R"(expected a whole number as the seed, found "x")"},
        {"expect countLabel colour red",
         R"(expected a property (text, active, interactable, color, textcolor, sprite, x, y, angle, scale, alpha, children), found "colour")"},
        {"expect mover x far", R"(expected a number for x, found "far")"},
        {"expect countLabel color red", R"(expected a colour #RRGGBBAA for color, found "red")"},
        {"expect countLabel active yes", R"(expected true or false for active, found "yes")"},
        {"expect readouts children 1.5", R"(expected a count for children, found "1.5")"},
        {"expect audio one clip x", R"(expected an audio source index, found "one")"},
        {"expect audio 0 pitch 1", R"(expected an audio property (clip, volume, loop, playing, muted), found "pitch")"},
        {"expect scene", "expected expect scene NAME, found expect scene"},
        {"until countLabel text 1 soon", R"(expected a number of seconds from 0 to 860000000000, found "soon")"},
        {"tap a//b", R"(expected a selector of names joined by /, found "a//b")"},
        {"setting set k double 1", R"(expected int, float or string, found "double")"},
        {"setting set k int 1.5", R"(expected a 32-bit integer, found "1.5")"},
        {"setting set k int 99999999999", R"(expected a 32-bit integer, found "99999999999")"},
        {"setting set k float 1e99", R"(expected a finite float, found "1e99")"},
        {"setting set k float nan", R"(expected a finite float, found "nan")"},
        {"setting set k", "expected setting set KEY int|float|string VALUE | setting delete KEY, found setting set k"},
        {"iap init maybe",
         "expected iap init ok|fail | iap next approve|decline | iap deliver PRODUCT_ID, found iap init maybe"},
        {"ads offerwall credit lots", R"(expected a whole number of credits, found "lots")"},
        {"screenshot shot.bmp", R"(expected a file name ending in .png, found "shot.bmp")"},
        {"echo \"open", "expected a closing quote, found the end of the line"},
    };
    for (const auto& c : cases) {
        // The messages share this one loop, so the trace tells which script line a failure belongs
        // to.
        SCOPED_TRACE(c.line);
        const Outcome r = Text(std::string("echo before\n") + c.line + "\n");
        EXPECT_THAT(r.failures, ElementsAre(std::string("inline:2: ") + c.message));
        EXPECT_THAT(r.out, ElementsAre());
        EXPECT_EQ(r.counts.passed, 0);
        EXPECT_EQ(r.counts.failed, 1);
    }
}

// The help is made from the parser's table, so a form missing here is missing there.
TEST(ScriptHelp, ListsEveryFormInItsSection) {
    // This runs the real binary, and the status is asserted first so that a failed start shows its
    // error output instead of a row of missing forms.
    const amber_test::CommandResult r = amber_test::RunAmberdraw("script --help");
    ASSERT_EQ(r.status, 0) << r.err;
    // The three headings divide the help into ranges, and each case must be found inside its own.
    // They are asserted before use because a missing one would leave npos as a bound.
    const size_t before = r.out.find("\nBefore boot:\n"), any = r.out.find("\nAny time:\n");
    const size_t expectations = r.out.find("\nAn EXPECTATION is one of:\n");
    ASSERT_NE(before, std::string::npos);
    ASSERT_NE(any, std::string::npos);
    ASSERT_NE(expectations, std::string::npos);
    // The form must begin at or after from and before to; the last section ends with the output
    // itself.
    struct Case {
        const char* form;
        size_t from, to;
    };
    const Case cases[] = {
        {"seed N", before, any},
        {"clock set UNIX_SECONDS", before, any},
        {"setting set KEY int|float|string VALUE", before, any},
        {"setting delete KEY", before, any},
        {"iap init ok|fail", before, any},
        {"ads rewarded available|unavailable", before, any},
        {"ads interstitial ready|notready", before, any},
        {"boot", any, expectations},
        {"load SCENE", any, expectations},
        {"clock advance SECONDS", any, expectations},
        {"release SEL", any, expectations},
        {"until EXPECTATION [SECONDS]", any, expectations},
        {"iap deliver PRODUCT_ID", any, expectations},
        {"ads offerwall credit N", any, expectations},
        {"dump notifications", any, expectations},
        {"screenshot FILE.png", any, expectations},
        {"audio INDEX clip|volume|loop|playing|muted VALUE", expectations, r.out.size()},
        {"SEL PROPERTY VALUE", expectations, r.out.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // The newline and two spaces tie the match to the start of a row, so a form mentioned
        // inside a description does not count.
        const std::string row = std::string("\n  ") + c.form;
        const size_t at = r.out.find(row, c.from);
        // A form that is not found gives npos, which is larger than any bound here, so this one
        // check covers both a missing form and one in a later section.
        EXPECT_LT(at, c.to);
        // Only a found position may be used as an index. The character after the form must be
        // white space, so boot is not satisfied by a longer word that begins with it. The cast is
        // needed because isspace is undefined for negative char values.
        if (at < c.to) {
            EXPECT_TRUE(std::isspace(static_cast<unsigned char>(r.out[at + row.size()])));
        }
    }
    // This is the same property list that the message for an unknown property quotes in the test
    // above.
    EXPECT_NE(r.out.find("text, active, interactable, color, textcolor, sprite, x, y, angle, scale, alpha, children"),
              std::string::npos);
}

TEST_F(AutomationTest, ABeforeBootCommandAfterBootOrLoadIsRefusedAndNothingIsWritten) {
    ScriptRunner::Options o;
    o.dataDir = TempDir().string();
    const Outcome r = Text(
        "setting set early int 1\n"
        "load TestScene\n"
        "seed 4\n"
        "iap init fail\n",
        o);
    EXPECT_THAT(r.failures, ElementsAre("inline:3: expected seed before boot or load (line 2), found it after",
                                        "inline:4: expected iap init before boot or load (line 2), found it after"));
    EXPECT_EQ(r.counts.failed, 2);
    // The runner is gone by now, so the test opens the same directory itself to look for the key,
    // and closes it again so that no store stays open for later tests.
    ASSERT_TRUE(engine::Settings::Open(o.dataDir));
    EXPECT_FALSE(engine::Settings::HasKey("early"));
    engine::Settings::Close();
}

// These lines are well formed and fail only when run, so the script goes on after each. The failed
// load leaves OtherScene in place, which the last line confirms.
TEST_F(AutomationTest, RunTimeFailuresOfScenesDumpsAudioAndScreenshots) {
    const Outcome r = Text(
        "load OtherScene\n"
        "expect audio 0 playing true\n"
        "screenshot shots/x.png\n"
        "load NoSuchScene\n"
        "dump nothing\n"
        "expect scene OtherScene\n");
    ASSERT_EQ(r.failures.size(), 4u);
    EXPECT_EQ(r.failures[0], "inline:2: expected audio 0 playing true, found no audio service");
    EXPECT_EQ(r.failures[1], "inline:3: expected a screenshot in shots/x.png, found no renderer (run with --render)");
    EXPECT_THAT(r.failures[2],
                StartsWith("inline:4: expected to load scene NoSuchScene, found no such scene (registered: "));
    EXPECT_EQ(r.failures[3], "inline:5: expected to dump nothing, found no object nothing");
    // The passes are the first load and the final expect.
    EXPECT_EQ(r.counts.passed, 2);
    // A screenshot refused for want of a renderer must not leave its folder behind in the working
    // directory.
    EXPECT_FALSE(fs::exists("shots"));
}

TEST_F(AutomationTest, WithRenderAScreenshotIsWrittenAndItsFoldersMade) {
    // The final 0 keeps a video driver that is already set in the environment; the dummy driver is
    // only the fallback for machines without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ScriptRunner::Options o;
    o.render = true;
    // Neither the temporary folder nor deep exists yet, so the run has to create both.
    const fs::path shot = TempDir() / "deep" / "shot.png";
    const Outcome r = Text("load TestScene\nframes 2\nscreenshot " + shot.string() + "\n", o);
    // Only a renderer that could not start skips the test; any other failure goes on to the check
    // below.
    if (!r.failures.empty() && r.failures[0].find("could not start") != std::string::npos)
        GTEST_SKIP() << "no software renderer here: " << r.failures[0];
    EXPECT_THAT(r.failures, ElementsAre());
    std::ifstream in(shot, std::ios::binary);
    // A PNG file starts with one byte that is not text, followed by the letters PNG, hence the
    // offset of 1. If the file cannot be read, the array stays zero and the comparison fails.
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// Without a directory each run has settings of its own, so the 7 written by the first run is
// absent in the second. With the same directory given to both, the second run finds it.
TEST_F(AutomationTest, ADataDirectoryIsSharedOnlyWhenGiven) {
    const std::string write = "setting set shared int 7\n";
    const std::string read = "expect setting shared 7\n";
    EXPECT_EQ(Text(write).counts.failed, 0);
    EXPECT_THAT(Text(read).failures, ElementsAre("inline:1: expected setting shared 7, found <absent>"));

    ScriptRunner::Options o;
    o.dataDir = TempDir().string();
    EXPECT_EQ(Text(write, o).counts.failed, 0);
    EXPECT_EQ(Text(read, o).counts.passed, 1);
}

// The seed may come from the script or from the options, and 42 must give the same label either
// way. The label is drawn while the scene loads, so the seed has to be in place before that.
TEST_F(AutomationTest, TheSeedReplaysTheSameRun) {
    const std::string withSeed = "seed 42\nload TestScene\ndump randomLabel\n";
    const std::string withoutSeed = "load TestScene\ndump randomLabel\n";
    ScriptRunner::Options seeded;
    seeded.seed = 42;
    const auto a = Text(withSeed).out;
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(Text(withSeed).out, a);
    EXPECT_EQ(Text(withoutSeed, seeded).out, a);
    // The label is drawn from a range of a billion, so two seeds giving the same one by chance is
    // very unlikely.
    seeded.seed = 43;
    EXPECT_NE(Text(withoutSeed, seeded).out, a);
}

// The totals are those of the single-file tests plus one failure for the file that cannot be
// opened: 12 + 6 = 18 passed and 3 + 3 + 1 = 7 failed. The missing file is given last, so its
// message is the last failure.
TEST_F(AutomationTest, RunAllAddsUpTheFilesAndPrintsTheSummaryLast) {
    const Outcome r = Collect({}, [](ScriptRunner& runner) {
        return runner.RunAll({kScripts + "tap_routing.script", kScripts + "until.script", kScripts + "missing.script"});
    });
    EXPECT_EQ(r.counts.passed, 18);
    EXPECT_EQ(r.counts.failed, 7);
    EXPECT_EQ(r.failures.back(), "missing.script: expected a readable script, found it could not be opened");
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), "18 passed, 7 failed");
}

TEST_F(AutomationTest, TheCommandExitsNonZeroOnlyWhenSomethingFailed) {
    const fs::path dir = TempDir();
    fs::create_directories(dir);
    // Writes the script into the folder, runs the binary on it through the shell and returns the
    // exit status with the lines of both streams. WEXITSTATUS is needed because system returns a
    // wait status, in which an exit code of 1 is not simply 1.
    auto run = [&](const std::string& name, const std::string& source) {
        std::ofstream(dir / name) << source;
        const fs::path out = dir / (name + ".out"), err = dir / (name + ".err");
        const std::string cmd = std::string(AMBERDRAW_BIN) + " script " + (dir / name).string() + " > " + out.string() +
                                " 2> " + err.string();
        const int status = std::system(cmd.c_str());
        auto read = [](const fs::path& p) {
            std::ifstream in(p);
            std::stringstream text;
            text << in.rdbuf();
            return Lines(text.str());
        };
        return std::make_tuple(WEXITSTATUS(status), read(out), read(err));
    };
    // Setting a value is not counted, so the expect is the only pass.
    auto [okStatus, okOut, okErr] = run("ok.script", "setting set a int 1\nexpect setting a 1\n");
    EXPECT_EQ(okStatus, 0);
    EXPECT_THAT(okOut, ElementsAre("1 passed, 0 failed"));
    // The setting stored by the first script must not be seen here, since each command was started
    // without a shared data directory.
    auto [badStatus, badOut, badErr] = run("bad.script", "expect setting a 1\n");
    EXPECT_EQ(badStatus, 1);
    EXPECT_THAT(badOut, ElementsAre("0 passed, 1 failed"));
    // The message carries the script's path as it was given on the command line, and other lines
    // may stand beside it in the error output.
    EXPECT_THAT(badErr,
                ::testing::Contains((dir / "bad.script").string() + ":1: expected setting a 1, found <absent>"));
}

}  // namespace
