#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "CommandRun.h"

// `amberdraw poker eval` run as a user runs it: arguments, standard input, exit status.
namespace {
using Result = amber_test::CommandResult;

Result RunEval(const std::string& args, const std::string& input = "") {
    return amber_test::RunAmberdraw("poker eval " + args, input);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}
}  // namespace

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
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"ROYALFLUSH", "FIVEOFAKIND", "NOTHING"}));
    const auto err = Lines(r.err);
    ASSERT_EQ(err.size(), 6u) << r.err;
    const char* refused[] = {"As Ts Js Qs", "Zh 9d 9c 9s 8h", "9h 9x 9c 9s 8h",
                             "9h 9h 9c 9s 8h", "X X 9c 9s 8h", "As Ts Js Qs Ks 9s"};
    const int lineNumbers[] = {3, 5, 6, 8, 9, 10};
    for (std::size_t i = 0; i < err.size(); ++i) {
        EXPECT_NE(err[i].find(std::string("\"") + refused[i] + "\""), std::string::npos) << err[i];
        EXPECT_NE(err[i].find("line " + std::to_string(lineNumbers[i]) + ":"), std::string::npos) << err[i];
    }
}

TEST(PokerEvalCommand, JokerOnlyUnderJokerPoker) {
    const Result r = RunEval("--variant jacks-or-better 'As Ts Js Qs X' 'As Ts Js Qs Ks'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "ROYALFLUSH\n");
    EXPECT_NE(r.err.find("\"As Ts Js Qs X\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("joker"), std::string::npos) << r.err;
}

TEST(PokerEvalCommand, UnknownVariantIsAnError) {
    for (const char* v : {"7", "-1", "jacks", "Jacks-Or-Better", "''"}) {
        const Result r = RunEval(std::string("--variant ") + v + " 'As Ts Js Qs Ks'");
        EXPECT_NE(r.status, 0) << v;
        EXPECT_EQ(r.out, "") << v;
        EXPECT_NE(r.err.find("unknown variant"), std::string::npos) << v << ": " << r.err;
    }
}
