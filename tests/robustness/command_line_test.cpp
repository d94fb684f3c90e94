// Numbers on the command line that are no numbers, or out of range: a clear line
// naming the option and the value, a failing exit, and nothing run.
#include <gtest/gtest.h>

#include <string>

#include "CommandRun.h"

namespace {

using amber_test::RunAmberdraw;

std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

TEST(CommandLine, BadNumbersAreRefusedWithWhatWasWanted) {
    const std::string script = ShellQuote(std::string(AMBER_TESTS_DIR) + "/scenarios/automation_boot.script");
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"simulate --rounds 0",
         "--rounds: \"0\" is not a count of rounds (a whole number from 1 to 9223372036854775807)"},
        {"simulate --rounds -3", "--rounds: \"-3\" is not a count of rounds"},
        {"simulate --rounds abc", "--rounds: \"abc\" is not a count of rounds"},
        {"simulate --rounds 2.5", "--rounds: \"2.5\" is not a count of rounds"},
        // Beyond 64 bits: refused instead of running for ever on whatever it wrapped to.
        {"simulate --rounds 99999999999999999999", "--rounds: \"99999999999999999999\" is not a count of rounds"},
        {"script " + script + " --dt 0", "--dt: \"0\" is not a number of seconds above 0"},
        {"script " + script + " --dt -0.5", "--dt: \"-0.5\" is not a number of seconds above 0"},
        {"script " + script + " --dt nan", "--dt: \"nan\" is not a number of seconds above 0"},
        {"script " + script + " --dt inf", "--dt: \"inf\" is not a number of seconds above 0"},
        {"script " + script + " --dt fast", "--dt: \"fast\" is not a number of seconds above 0"},
        // A stake the table would refuse at its first deal is refused before any table is built.
        {"simulate --rounds 3 --coin-index 15 --bet 10",
         "a stake of 4000000000 hundredths a round (coin 1e+06 x bet 10 x 4 cards) is more than a table takes"},
        {"rtp --paytable " + ShellQuote(AMBER_TESTS_DIR), "is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunAmberdraw(c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("1797693134862315708"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLine, GoodNumbersStillRun) {
    const std::string script = ShellQuote(std::string(AMBER_TESTS_DIR) + "/scenarios/automation_boot.script");
    EXPECT_EQ(RunAmberdraw("script " + script + " --dt 0.05").status, 0);
    const auto r = RunAmberdraw("simulate --rounds 2 --seed 1 --json");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"rounds\""), std::string::npos) << r.out;
}

}  // namespace
