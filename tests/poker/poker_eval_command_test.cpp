/*
 * Runs the poker eval command as a separate process and checks what a caller sees: answers on
 * standard output, refusals on standard error, and the exit status. Hands arrive as arguments or
 * as lines of standard input, and each accepted one gives one line with its hand value. A refused
 * hand does not stop the ones after it but turns the status to 1, whereas an unknown variant ends
 * the run without an answer. The last test adds volume and a slow pipe to show that order and line
 * numbers hold.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CommandRun.h"

// `amberdraw poker eval` run as a user runs it: arguments, standard input, exit status.
namespace {
using Result = amber_test::CommandResult;

// Callers put single quotes around a hand so that its five cards arrive as one argument. Without
// input the command gets an empty standard input.
Result RunEval(const std::string& args, const std::string& input = "") {
    return amber_test::RunAmberdraw("poker eval " + args, input);
}

// A final newline adds no empty entry, and a last line without one still counts: "A\nB\n" and
// "A\nB" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}
}  // namespace

// Variants are accepted by name and by number, and the rows mix the two. Th Td 3c 4s 9h appears
// under variant 1 and under tens-or-better with different answers, which shows that the option
// reaches the evaluator.
TEST(PokerEvalCommand, AnswersHandsGivenAsArgumentsByNameOrNumber) {
    struct Case {
        const char* variant;
        const char* hand;
        const char* expected;
    };
    const Case cases[] = {
        {"jacks-or-better", "As Ts Js Qs Ks", "ROYALFLUSH"},
        {"1", "Th Td 3c 4s 9h", "NOTHING"},
        {"tens-or-better", "Th Td 3c 4s 9h", "TENSORBETTER"},
        {"3", "5s 6s 7s 8s X", "ROYALFLUSHJOKER"},
        {"joker-poker", "Ks 4d 7c 8s X", "KINGSORBETTER"},
        {"deuces-wild", "2h Ts Js Qs Ks", "ROYALFLUSHWITHWILDS"},
        {"5", "2h 2d 2c 2s 9h", "FOURDEUCES"},
        {"all-american", "5h 5d 5c 9s 9h", "FULLHOUSE"},
        {"none", "Ah Ad 3c 4s 9h", "JACKSORBETTER"},
    };
    for (const Case& c : cases) {
        const Result r = RunEval(std::string("--variant ") + c.variant + " '" + c.hand + "'");
        EXPECT_EQ(r.status, 0) << c.variant << " " << c.hand << ": " << r.err;
        EXPECT_EQ(r.out, std::string(c.expected) + "\n") << c.variant << " " << c.hand;
        EXPECT_EQ(r.err, "") << "only refusals belong on standard error";
    }
    // Two hands in one call give two lines, in the order of the arguments.
    const Result several = RunEval("--variant 4 '2s 6s 7s 8s 9s' '5h 5d 9c 9s Kh'");
    EXPECT_EQ(several.out, "STRAIGHTFLUSH\nNOTHING\n");
}

TEST(PokerEvalCommand, RefusesMalformedLinesAndAnswersTheRest) {
    const Result r = RunEval("--variant joker-poker",
                             "As Ts Js Qs X\n"
                             "\n"
                             "As Ts Js Qs\n"
                             "9h 9d 9c 9s X\r\n"
                             "Zh 9d 9c 9s 8h\n"
                             "9h 9x 9c 9s 8h\n"
                             "   \n"
                             "9h 9h 9c 9s 8h\n"
                             "X X 9c 9s 8h\n"
                             "As Ts Js Qs Ks 9s\n"
                             "5h 6d 8c 9s X\n");
    // One refusal is enough for status 1, although other lines were answered.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"ROYALFLUSH", "FIVEOFAKIND", "NOTHING"}));
    const auto err = Lines(r.err);
    // Has to be an ASSERT: the loop below runs to err.size() and indexes two arrays of six.
    ASSERT_EQ(err.size(), 6u) << r.err;
    const char* refused[] = {"As Ts Js Qs",    "Zh 9d 9c 9s 8h", "9h 9x 9c 9s 8h",
                             "9h 9h 9c 9s 8h", "X X 9c 9s 8h",   "As Ts Js Qs Ks 9s"};
    // Positions in the input counted from 1, blank lines included, so that a user can find the
    // line in an editor.
    const int lineNumbers[] = {3, 5, 6, 8, 9, 10};
    for (std::size_t i = 0; i < err.size(); ++i) {
        EXPECT_NE(err[i].find(std::string("\"") + refused[i] + "\""), std::string::npos) << err[i];
        EXPECT_NE(err[i].find("line " + std::to_string(lineNumbers[i]) + ":"), std::string::npos) << err[i];
    }
}

// The card text X is valid, but not for this variant. The refusal must quote the hand and mention
// the joker, and the hand after it is still answered.
TEST(PokerEvalCommand, JokerOnlyUnderJokerPoker) {
    const Result r = RunEval("--variant jacks-or-better 'As Ts Js Qs X' 'As Ts Js Qs Ks'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "ROYALFLUSH\n");
    EXPECT_NE(r.err.find("\"As Ts Js Qs X\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("joker"), std::string::npos) << r.err;
}

TEST(PokerEvalCommand, UnknownVariantIsAnError) {
    // Covers a number above and one below the range, a shortened name, a name in the wrong case
    // and an empty one. Names therefore have to match in full and in lower case.
    for (const char* v : {"7", "-1", "jacks", "Jacks-Or-Better", "''"}) {
        const Result r = RunEval(std::string("--variant ") + v + " 'As Ts Js Qs Ks'");
        EXPECT_NE(r.status, 0) << v;
        // The hand itself is good, so empty output shows that the variant is settled before
        // anything is answered.
        EXPECT_EQ(r.out, "") << v;
        EXPECT_NE(r.err.find("unknown variant"), std::string::npos) << v << ": " << r.err;
    }
}

// A long input is answered in batches by several threads: every answer in the
// order of the lines, the refusals numbered by their lines, a last line without
// its newline answered too; the same through a pipe that delivers it slowly.
TEST(PokerEvalCommand, LongInputsKeepTheirOrder) {
    const char* hands[] = {"As Ts Js Qs Ks", "5h 5d 5c 9s 9h", "Th Td 3c 4s 9h", "Jh Jd 3c 4s 9h", "2h 7h 9h Jh Kh"};
    const char* names[] = {"ROYALFLUSH", "FULLHOUSE", "NOTHING", "JACKSORBETTER", "FLUSH"};
    std::string input;
    std::vector<std::string> expected;
    std::vector<int> refusedAt;
    const int n = 150000;
    for (int i = 1; i <= n; ++i) {
        if (i % 37000 == 0) {
            input += "As Ts Js Qs\n";
            refusedAt.push_back(i);
            continue;
        }
        input += hands[i % 5];
        if (i < n) input += '\n';
        expected.emplace_back(names[i % 5]);
    }
    const Result r = RunEval("--variant 1", input);
    EXPECT_EQ(r.status, 1);
    const auto out = Lines(r.out);
    ASSERT_EQ(out.size(), expected.size());
    // Stops at the first difference; one lost answer would otherwise shift and report thousands of
    // lines.
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected[i]) << "answer " << i + 1;
    const auto err = Lines(r.err);
    ASSERT_EQ(err.size(), refusedAt.size()) << r.err;
    for (std::size_t i = 0; i < err.size(); ++i)
        EXPECT_NE(err[i].find("line " + std::to_string(refusedAt[i]) + ": refused"), std::string::npos) << err[i];

    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("amber-eval-pipe-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string cmd =
        "(printf 'As Ts Js Qs X\\n9h 9d'; sleep 0.3; printf ' 9c 9s X\\n'; sleep 0.3; "
        "printf 'Zh 9d 9c 9s 8h\\n5h 6d 8c 9s X') | '" AMBERDRAW_BIN "' poker eval --variant 3 >'" +
        (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    // Checks just that a shell could be started. The exit status is not judged here, and the 0 in
    // the Result below is a filler.
    ASSERT_NE(std::system(cmd.c_str()), -1);
    // Both files must be read before the directory is removed.
    const Result piped{0, amber_test::Slurp(dir / "out"), amber_test::Slurp(dir / "err")};
    fs::remove_all(dir);
    EXPECT_EQ(Lines(piped.out), (std::vector<std::string>{"ROYALFLUSH", "FIVEOFAKIND", "NOTHING"}));
    EXPECT_NE(piped.err.find("line 3: refused \"Zh 9d 9c 9s 8h\""), std::string::npos) << piped.err;
}
