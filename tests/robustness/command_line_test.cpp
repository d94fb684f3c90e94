// Numbers on the command line that are no numbers, or out of range: a clear line
// naming the option and the value, a failing exit, and nothing run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Result {
    int rc = -1;
    std::string out, err;
};

Result Amberdraw(const std::string& args) {
    const auto dir = std::filesystem::temp_directory_path() / ("amber_cli_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cmd = ShellQuote(AMBERDRAW_BIN) + " " + args + " >" + ShellQuote((dir / "out").string()) +
                            " 2>" + ShellQuote((dir / "err").string()) + " </dev/null";
    const int status = std::system(cmd.c_str());
    Result r;
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(dir / "out");
    r.err = ReadFile(dir / "err");
    std::filesystem::remove_all(dir);
    return r;
}

TEST(CommandLine, BadNumbersAreRefusedWithWhatWasWanted) {
    const std::string script = ShellQuote(std::string(AMBER_TESTS_DIR) + "/scenarios/automation_boot.script");
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"simulate --rounds 0", "--rounds: \"0\" is not a count of rounds (a whole number from 1 to 9223372036854775807)"},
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = Amberdraw(c.args);
        EXPECT_NE(r.rc, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("1797693134862315708"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLine, GoodNumbersStillRun) {
    const std::string script = ShellQuote(std::string(AMBER_TESTS_DIR) + "/scenarios/automation_boot.script");
    EXPECT_EQ(Amberdraw("script " + script + " --dt 0.05").rc, 0);
    const Result r = Amberdraw("simulate --rounds 2 --seed 1 --json");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("\"rounds\""), std::string::npos) << r.out;
}

}  // namespace
