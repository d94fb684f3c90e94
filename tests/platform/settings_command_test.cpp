/*
 * Runs the built program's settings command through a shell and compares exit code, stdout and
 * stderr with exact text. It also opens the same data directory with the in-process Settings
 * class, to show that the command and a running game share one store. Run puts the command's
 * streams in files under the fixture's directory, so the next run overwrites them and only the
 * returned Result keeps the text. The last test builds its own command lines, because there the
 * options come before the command and a misuse exits with 2 instead of 1.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "platform/Log.h"
#include "platform/Settings.h"

using engine::Settings;
namespace fs = std::filesystem;

namespace {

struct Result {
    // Stays -1 when the command did not exit normally; a real exit code is never negative, so the
    // two cannot be confused.
    int rc = -1;
    std::string out, err;
};

// Inside single quotes the shell takes everything literally except the quote itself, so each quote
// closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'. An empty string
// becomes '', which still arrives as an argument of its own.
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class SettingsCommandTest : public SettingsDirTest {
protected:
    // The data directory goes after the caller's arguments, so arguments containing "--" cannot be
    // used here: the option behind them would be read as a plain word.
    Result Run(const std::vector<std::string>& args) {
        std::string cmd = ShellQuote(AMBERDRAW_BIN) + " settings";
        for (const auto& a : args) cmd += " " + ShellQuote(a);
        cmd += " --data-dir " + ShellQuote((dir / "data").string());
        cmd += " >" + ShellQuote((dir / "out").string()) + " 2>" + ShellQuote((dir / "err").string());
        Result r;
        // system() waits for the command to end, so both output files are complete when they are
        // read below. It returns a wait status, which has to be unpacked to get the exit code.
        int status = std::system(cmd.c_str());
        r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(dir / "out");
        r.err = ReadFile(dir / "err");
        return r;
    }
};

TEST_F(SettingsCommandTest, SetGetListDelete) {
    EXPECT_EQ(Run({"set", "gameCoins", "float", "0.1"}).rc, 0);
    EXPECT_EQ(Run({"set", "defaultCoins", "int", "-3"}).rc, 0);
    EXPECT_EQ(Run({"set", "gameGems", "string", "10 gems\tand a tab"}).rc, 0);

    auto list = Run({"list"});
    EXPECT_EQ(list.rc, 0);
    // Rows come in key order, not in the order of the writes. Tabs separate the fields, so the tab
    // inside the value is printed as a backslash and a t.
    EXPECT_EQ(list.out,
              "defaultCoins\tint\t-3\n"
              "gameCoins\tfloat\t0.100000001\n"
              "gameGems\tstring\t10 gems\\tand a tab\n");

    auto get = Run({"get", "gameCoins"});
    EXPECT_EQ(get.rc, 0);
    EXPECT_EQ(get.out, "0.100000001\n");
    EXPECT_EQ(std::stof(get.out), 0.1f);  // what is printed reads back as the same float

    EXPECT_EQ(Run({"delete", "gameCoins"}).rc, 0);
    auto missing = Run({"get", "gameCoins"});
    EXPECT_EQ(missing.rc, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "amberdraw settings: no key \"gameCoins\"\n");
    EXPECT_EQ(Run({"delete", "gameCoins"}).rc, 1);

    // The game reads what the command wrote, with its type.
    ASSERT_TRUE(Settings::Open((dir / "data").string()));
    EXPECT_EQ(Settings::GetInt("defaultCoins"), -3);
    EXPECT_EQ(Settings::GetString("gameGems"), "10 gems\tand a tab");
}

TEST_F(SettingsCommandTest, RefusalsLeaveTheStoreUnchanged) {
    ASSERT_EQ(Run({"set", "k", "int", "7"}).rc, 0);
    const std::string before = Run({"list"}).out;
    // 3000000000 is above INT_MAX (2147483647), -2147483649 is one below INT_MIN, and 1e40 is
    // beyond the largest float, about 3.4e38. The numeric prefixes 12, 5 and 1 all differ from the
    // stored 7, so a parser that stopped at the first bad character would change the final list.
    const std::vector<std::vector<std::string>> refused = {
        {"set", "k", "int", "12x"},
        {"set", "k", "int", "3000000000"},
        {"set", "k", "int", "-2147483649"},
        {"set", "k", "int", ""},
        {"set", "k", "int", " 5"},
        {"set", "k", "int", "1.5"},
        {"set", "k", "float", "nan"},
        {"set", "k", "float", "inf"},
        {"set", "k", "float", "1e40"},
        {"set", "k", "float", "2.5f"},
        {"set", "k", "float", " 2.5"},
        {"set", "k", "bool", "1"},
        {"set", "k", "int"},
        {"get"},
        {"delete", "k", "extra"},
    };
    for (const auto& args : refused) {
        // Brackets make an empty argument or a leading space visible in a failure message.
        std::string shown;
        for (const auto& a : args) shown += "[" + a + "]";
        auto r = Run(args);
        EXPECT_EQ(r.rc, 1) << shown;
        EXPECT_NE(r.err.find("amberdraw settings: "), std::string::npos) << shown << ": " << r.err;
        EXPECT_EQ(r.out, "") << shown;
    }
    EXPECT_EQ(Run({"list"}).out, before);
}

TEST_F(SettingsCommandTest, SharesTheFileWithARunningGame) {
    ASSERT_TRUE(Settings::Open((dir / "data").string()));
    Settings::SetFloat("gameCoins", 25.0f);  // committed, never saved or closed
    EXPECT_EQ(Run({"get", "gameCoins"}).out, "25\n");
    EXPECT_EQ(Run({"set", "gameCoins", "float", "30.5"}).rc, 0);
    // The store is not reopened between the command's write and this read, so a value remembered
    // from before the command would fail here.
    EXPECT_EQ(Settings::GetFloat("gameCoins"), 30.5f);
}

TEST_F(SettingsCommandTest, AWriteBlockedByTheGameFailsLoudly) {
    ASSERT_TRUE(Settings::Open((dir / "data").string()));
    Settings::SetInt("k", 1);
    Result blocked;
    // The game holds the write lock for longer than the command waits.
    EXPECT_TRUE(Settings::Transaction([&] {
        Settings::SetInt("k", 2);
        // The command runs while this thread is still inside the transaction, so the lock cannot
        // be released before the command returns. It has to give up by itself, or the test would
        // hang.
        blocked = Run({"set", "k", "int", "3"});
    }));
    EXPECT_EQ(blocked.rc, 1);
    EXPECT_NE(blocked.err.find("amberdraw settings: Cannot use the settings store " +
                               (dir / "data" / "settings.db").string() + ": another process holds it locked."),
              std::string::npos)
        << blocked.err;
    EXPECT_EQ(Settings::GetInt("k"), 2);
}

TEST_F(SettingsCommandTest, ValuesThatStartWithADashAndKeysThatHoldLineBreaks) {
    EXPECT_EQ(Run({"set", "k", "string", "-x"}).rc, 0);
    EXPECT_EQ(Run({"get", "k"}).out, "-x\n");
    EXPECT_EQ(Run({"set", "n", "int", "-5"}).rc, 0);
    // After "--" nothing is an option, not even what looks like one.
    const std::string data = ShellQuote((dir / "data").string());
    // Built by hand because Run would put its own --data-dir after the "--", where it no longer
    // counts as an option.
    EXPECT_EQ(std::system(
                  (ShellQuote(AMBERDRAW_BIN) + " settings --data-dir " + data + " set k string -- --data-dir").c_str()),
              0);
    EXPECT_EQ(Run({"get", "k"}).out, "--data-dir\n");
    // A key cannot forge a line of the list: its breaks, tabs and backslashes are escaped.
    EXPECT_EQ(Run({"set", "evil\nforged\tint\t1", "string", "a\\b"}).rc, 0);
    EXPECT_EQ(Run({"list"}).out,
              "evil\\nforged\\tint\\t1\tstring\ta\\\\b\n"
              "k\tstring\t--data-dir\n"
              "n\tint\t-5\n");
}

}  // namespace

// The options before a command reach the commands that take them; the rest refuse them rather than
// quietly reading or writing the default store.
TEST_F(SettingsCommandTest, OptionsBeforeTheCommandAreHonouredOrRefused) {
    ASSERT_EQ(Run({"set", "gameGems", "int", "7"}).rc, 0);
    const std::string data = ShellQuote((dir / "data").string());
    // Takes raw shell text, so callers quote what must stay one argument, such as the five cards
    // of the poker case.
    const auto shell = [&](const std::string& args) {
        const std::string cmd = ShellQuote(AMBERDRAW_BIN) + " " + args + " >" + ShellQuote((dir / "out").string()) +
                                " 2>" + ShellQuote((dir / "err").string());
        const int status = std::system(cmd.c_str());
        return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "out"), ReadFile(dir / "err")};
    };
    const Result read = shell("--data-dir " + data + " settings get gameGems");
    EXPECT_EQ(read.rc, 0) << read.err;
    EXPECT_EQ(read.out, "7\n");
    EXPECT_EQ(shell("--data-dir " + data + " history").rc, 0);
    // A seed before the command is the command's seed: the same figures as with the seed after it.
    const Result before = shell("--seed 5 simulate --rounds 2000 --mode model --json");
    const Result after = shell("simulate --rounds 2000 --mode model --json --seed 5");
    const Result other = shell("simulate --rounds 2000 --mode model --json --seed 6");
    ASSERT_EQ(before.rc, 0) << before.err;
    // Cuts from the key up to the line break and leaves the break. If no break follows, the count
    // is huge and erase stops at the end of the string.
    const auto returnOf = [](std::string json) {  // all but the speed, which differs from run to run
        const auto at = json.find("\"roundsPerSecond\"");
        return at == std::string::npos ? json : json.erase(at, json.find('\n', at) - at);
    };
    EXPECT_EQ(returnOf(before.out), returnOf(after.out));
    // A different seed must change the figures; otherwise the equality above would also hold if
    // the seed were ignored.
    EXPECT_NE(returnOf(before.out), returnOf(other.out));

    struct Case {
        std::string args, says;
    } refused[] = {
        {"--data-dir " + data + " rtp", "--data-dir is not an option of \"rtp\""},
        {"--size 800x600 settings list --data-dir " + data, "--size is not an option of \"settings\""},
        {"--seed 3 poker eval --variant 0 'As Ks Qs Js Ts'", "--seed is not an option of \"poker\""},
        {"--data-dir /nowhere settings list --data-dir " + data, "--data-dir is given twice"},
    };
    for (const auto& c : refused) {
        const Result r = shell(c.args);
        // Misplaced options exit with 2, whereas the bad values refused by the settings command
        // above exit with 1.
        EXPECT_EQ(r.rc, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}
