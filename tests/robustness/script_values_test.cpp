// Values a script or the command line gives that do not fit what they set are
// refused with a line naming them, and nothing runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CommandRun.h"

namespace {

using amber_test::RunAmberdraw;

// Writes the text to a temporary file and returns its path; the caller removes it. The unnamed
// stream is destroyed at the end of its statement, so the file is flushed and closed before a
// command reads it.
std::string ScriptFile(const std::string& name, const std::string& text) {
    const auto p = std::filesystem::temp_directory_path() / ("amber-values-" + std::to_string(getpid()) + "-" + name);
    std::ofstream(p) << text;
    return p.string();
}

TEST(ScriptValues, WaitsAndMomentsBeyondTheClockAreRefusedByName) {
    const struct {
        const char* script;
        const char* line;
    } cases[] = {
        {"boot\nwait 1e19\n", ":2: expected a number of seconds from 0 to 860000000000, found \"1e19\""},
        {"clock set 1e15\nboot\n",
         ":1: expected a moment the clock holds (Unix seconds from -62135596800 to 860000000000), found \"1e15\""},
        {"boot\nclock advance -1e13\n",
         ":2: expected a number of seconds the clock holds (at most 860000000000 either way), found \"-1e13\""},
        {"boot\nuntil scene Lobby 1e300\n", ":2: expected a number of seconds from 0 to 860000000000, found \"1e300\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string file = ScriptFile("s.script", c.script);
        const auto r = RunAmberdraw("script '" + file + "'");
        std::filesystem::remove(file);
        EXPECT_EQ(r.status, 1);
        // Path and line are searched for as one piece, such as the file's path followed by ":2:
        // expected", so a message that names the wrong file or line fails.
        EXPECT_NE(r.err.find(file + c.line), std::string::npos) << r.err;
    }
}

TEST(ScriptValues, SeedsOutsideSixtyFourBitsAreRefused) {
    const std::string file = ScriptFile("boot.script", "boot\n");
    // The second value is 2 to the 64th, one more than the largest seed. The signed ones matter
    // because C's strtoull would take both and turn -1 into the largest seed.
    for (const char* seed : {"-1", "18446744073709551616", "+5", "x"}) {
        SCOPED_TRACE(seed);
        for (const std::string& command : {"script '" + file + "'", std::string("simulate --rounds 1")}) {
            const auto r = RunAmberdraw(command + " --seed " + seed);
            EXPECT_NE(r.status, 0);
            EXPECT_NE(r.err.find(std::string("\"") + seed +
                                 "\" is not a seed (a whole number from 0 to 18446744073709551615)"),
                      std::string::npos)
                << r.err;
        }
    }
    // The largest 64-bit value itself is still a seed, so the limit is inclusive.
    EXPECT_EQ(RunAmberdraw("script '" + file + "' --seed 18446744073709551615").status, 0);
    std::filesystem::remove(file);
}

TEST(ScriptValues, SimulateWithoutBonusAwardsSaysNever) {
    // This seed and these marks give one round without a bonus award. With 0 awards there is no N
    // for a "1 in N" figure, so the report has to say never instead of dividing.
    const auto r = RunAmberdraw("simulate --rounds 1 --seed 3 --marks 2 --cards 1");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("1 in 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("of paid rounds (never), 0 awards"), std::string::npos) << r.out;
}

}  // namespace
