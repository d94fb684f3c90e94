/*
 * Pins the hand values the poker evaluator gives, one table row per hand and variant, then the
 * behaviour around them: card order, the wild-card budget, log text and hands of the wrong size.
 * The one-argument CalculateHandValue follows gVariant, so a test sets that before calling it,
 * while the two-argument form takes the variant directly. The budget is shared state held in
 * PokerHands and Deck, and ResetWilds arms it from a hand. Tests that read log lines start a
 * capture before the call whose text they look at.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PokerTestSupport.h"
#include "core/PokerHands.h"

using pokertest::Cards;
using pokertest::gVariant;
using V = CurrentGameType;
using H = PokerHands::Hands;

namespace {
class EvalTest : public pokertest::PokerFixture {};

// A row reads as variant, cards, outcome. Under deuces wild, three deuces give FULLHOUSE with 7s
// 7h and with 7s 9h alike, and As 2h Js Qs Ks is a FLUSH although 2h Ts Js Qs Ks is a wild royal.
// Variant number 9, cast in by hand, is held to the jacks or better outcome.
struct Case {
    V variant;
    const char* hand;
    H expected;
};

// The house rules, quirks included: each row is an outcome the game must give.
const Case kCases[] = {
    {V::kJacksOrBetter, "As Ts Js Qs Ks", H::ROYALFLUSH},
    {V::kJacksOrBetter, "Ah 2d 3c 4s 5h", H::STRAIGHT},
    {V::kJacksOrBetter, "Th Jd Qc Ks Ah", H::STRAIGHT},
    {V::kJacksOrBetter, "Ah Ad 3c 4s 9h", H::JACKSORBETTER},
    {V::kJacksOrBetter, "Jh Jd 3c 4s 9h", H::JACKSORBETTER},
    {V::kJacksOrBetter, "Th Td 3c 4s 9h", H::NOTHING},
    {V::kJacksOrBetter, "5h 5d 5c 9s 9h", H::FULLHOUSE},
    {V::kJacksOrBetter, "9s Ts Js Qs Ks", H::STRAIGHTFLUSH},
    {V::kJacksOrBetter, "9s 9h 9c 9d 3s", H::FOUROFAKIND},
    {V::kJacksOrBetter, "5h 5d 9c 9s Kh", H::TWOPAIR},
    {V::kJacksOrBetter, "2h 7h 9h Jh Kh", H::FLUSH},
    {V::kJacksOrBetter, "Qs Qd Ah Kc 3s", H::JACKSORBETTER},
    {V::kTensOrBetter, "Th Td 3c 4s 9h", H::TENSORBETTER},
    {V::kTensOrBetter, "9h 9d 3c 4s Ah", H::NOTHING},
    {V::kAllAmerican, "Jh Jd 3c 4s 9h", H::JACKSORBETTER},
    {V::kAllAmerican, "Th Td 3c 4s 9h", H::NOTHING},
    {V::kNone, "5h 5d 5c 9s 9h", H::FULLHOUSE},
    {V::kNone, "Ah Ad 3c 4s 9h", H::JACKSORBETTER},
    {static_cast<V>(9), "Ah Ad 3c 4s 9h", H::JACKSORBETTER},

    {V::kJokerPoker, "As Ts Js Qs X", H::ROYALFLUSH},
    {V::kJokerPoker, "5s 6s 7s 8s X", H::ROYALFLUSHJOKER},
    {V::kJokerPoker, "9s Ts Js Ks X", H::ROYALFLUSHJOKER},
    {V::kJokerPoker, "9h 9d 9c 9s X", H::FIVEOFAKIND},
    {V::kJokerPoker, "9h 9d 9c 4s X", H::FOUROFAKIND},
    {V::kJokerPoker, "5h 5d 9c 9s X", H::FULLHOUSE},
    {V::kJokerPoker, "5h 6d 7c 8s X", H::STRAIGHT},
    {V::kJokerPoker, "5h 6d 8c 9s X", H::NOTHING},
    {V::kJokerPoker, "Ks 4d 7c 8s X", H::KINGSORBETTER},
    {V::kJokerPoker, "As 4d 7c 8s X", H::NOTHING},
    {V::kJokerPoker, "Kh Kd 7c 8s 2h", H::KINGSORBETTER},
    {V::kJokerPoker, "Qh Qd 7c 8s 2h", H::NOTHING},
    {V::kJokerPoker, "5h 5d 9c Ks X", H::THREEOFAKIND},
    {V::kJokerPoker, "As Ts Js Qs Ks", H::ROYALFLUSH},
    {V::kJokerPoker, "5h 5d 9c 9s Kh", H::TWOPAIR},

    {V::kDeucesWild, "2h 2d 2c 2s 9h", H::FOURDEUCES},
    {V::kDeucesWild, "2h Ts Js Qs Ks", H::ROYALFLUSHWITHWILDS},
    {V::kDeucesWild, "As 2h Js Qs Ks", H::FLUSH},
    {V::kDeucesWild, "9h 9d 9c 2s 2h", H::FIVEOFAKIND},
    {V::kDeucesWild, "9h 9d 4c 2s 2h", H::FOUROFAKIND},
    {V::kDeucesWild, "2h 2d 2c 7s 7h", H::FULLHOUSE},
    {V::kDeucesWild, "2h 2d 2c 7s 9h", H::FULLHOUSE},
    {V::kDeucesWild, "2h 5d 6c 7s 8h", H::STRAIGHT},
    {V::kDeucesWild, "2h 5d 6c 8s 9h", H::NOTHING},
    {V::kDeucesWild, "2s 6s 7s 8s 9s", H::STRAIGHTFLUSH},
    {V::kDeucesWild, "2h 2d 5c 6s 7h", H::THREEOFAKIND},
    {V::kDeucesWild, "2h 5d 5c 8s Kh", H::THREEOFAKIND},
    {V::kDeucesWild, "5h 5d 9c 9s Kh", H::NOTHING},
    {V::kDeucesWild, "As Ts Js Qs Ks", H::ROYALFLUSH},
    {V::kDeucesWild, "Ah Ad 3c 4s 9h", H::NOTHING},
    {V::kDoubleDeucesWild, "2h 2d 2c 2s 9h", H::FOURDEUCES},
    {V::kDoubleDeucesWild, "2h Ts Js Qs Ks", H::ROYALFLUSHWITHWILDS},
    {V::kDoubleDeucesWild, "As 2h Js Qs Ks", H::FLUSH},
    {V::kDoubleDeucesWild, "9h 9d 4c 2s 2h", H::FOUROFAKIND},
    {V::kDoubleDeucesWild, "2h 2d 5c 6s 7h", H::THREEOFAKIND},
    {V::kDoubleDeucesWild, "5h 5d 9c 9s Kh", H::NOTHING},

    // The control bar's diagnostic hand, under every variant.
    {V::kJacksOrBetter, "2d 6h 9h 9s 2s", H::TWOPAIR},
    {V::kTensOrBetter, "2d 6h 9h 9s 2s", H::TWOPAIR},
    {V::kJokerPoker, "2d 6h 9h 9s 2s", H::TWOPAIR},
    {V::kAllAmerican, "2d 6h 9h 9s 2s", H::TWOPAIR},
    {V::kDeucesWild, "2d 6h 9h 9s 2s", H::FOUROFAKIND},
    {V::kDoubleDeucesWild, "2d 6h 9h 9s 2s", H::FOUROFAKIND},
};
}  // namespace

TEST_F(EvalTest, EveryListedHandGivesItsOutcome) {
    for (const Case& c : kCases) {
        gVariant = c.variant;
        const auto hand = Cards(c.hand);
        // Both sides go through HandName so that a failure prints names instead of enum numbers.
        EXPECT_EQ(PokerHands::HandName(PokerHands::CalculateHandValue(hand)), PokerHands::HandName(c.expected))
            << "variant " << static_cast<int>(c.variant) << ": " << c.hand;
        // The explicit form gives the same answer whatever the wallet says.
        gVariant = CurrentGameType::kNone;
        // With gVariant now at kNone, a row such as 2h 2d 2c 2s 9h, FOURDEUCES under deuces wild,
        // would expose an argument that was ignored.
        EXPECT_EQ(PokerHands::CalculateHandValue(hand, c.variant), c.expected) << c.hand;
    }
}

// Walks each row through its distinct orders, up to 5! = 120 for five different cards, so the
// evaluator cannot lean on the order in which a row happens to be written. The variant is passed
// as an argument, which leaves gVariant out of it.
TEST_F(EvalTest, EveryOrderOfTheCardsGivesTheSameValue) {
    for (const Case& c : kCases) {
        auto hand = Cards(c.hand);
        // next_permutation stops once it has passed the last order, so the walk must begin at the
        // lowest one or the earlier orders are missed. The sort and the step need the same
        // comparison for that to hold.
        std::sort(hand.begin(), hand.end(), [](const Card& a, const Card& b) { return a.CompareTo(b) < 0; });
        do {
            // ASSERT ends the test at the first bad order, which is printed, instead of repeating
            // the failure for up to 120 orders.
            ASSERT_EQ(PokerHands::CalculateHandValue(hand, c.variant), c.expected)
                << c.hand << " as " << hand[0].ShortText() << " " << hand[1].ShortText() << " " << hand[2].ShortText()
                << " " << hand[3].ShortText() << " " << hand[4].ShortText();
        } while (std::next_permutation(hand.begin(), hand.end(),
                                       [](const Card& a, const Card& b) { return a.CompareTo(b) < 0; }));
    }
}

TEST_F(EvalTest, LeavesTheCallersOrderAlone) {
    gVariant = V::kDeucesWild;
    // The cards are out of rank order on purpose: an evaluator that sorted the caller's hand in
    // place would change it and fail the last check.
    const auto original = Cards("Ks Qs 2h Js Ts");
    auto hand = original;
    EXPECT_EQ(PokerHands::CalculateHandValue(hand), H::ROYALFLUSHWITHWILDS);
    EXPECT_EQ(hand, original);
}

// The skips argument must not change the answer. The result for 0 skips is the reference, and -1,
// 1, 2 and 5 are compared with it, so the test holds the calls to each other and not to a fixed
// outcome.
TEST_F(EvalTest, ThreeOfAKindIgnoresAvailableSkips) {
    for (V v : {V::kJacksOrBetter, V::kJokerPoker, V::kDeucesWild}) {
        gVariant = v;
        for (const char* text : {"5h 5d 5c 9s Kh", "5d 5h 9c Ks X", "2d 2h 5c 6s 7h", "3h 5d 7c 9s Jh"}) {
            const auto hand = Cards(text);
            PokerHands::ResetWilds(hand);
            const bool expected = PokerHands::IsHandThreeOfAKind(hand, 0);
            for (int skips : {-1, 1, 2, 5}) {
                // The budget is armed again before each call, so that wild cards used up by one
                // call cannot colour the next.
                PokerHands::ResetWilds(hand);
                EXPECT_EQ(PokerHands::IsHandThreeOfAKind(hand, skips), expected) << text << " skips " << skips;
            }
        }
    }
}

TEST_F(EvalTest, WildBudgetIsArmedFromTheHand) {
    gVariant = V::kJokerPoker;
    engine::Log::StartCapture();
    // The hand holds two deuces as well as the joker, yet deucesCount must stay 0, because deuces
    // are plain cards under joker poker.
    PokerHands::ResetWilds(Cards("2h 2d X 7s 9h"));
    EXPECT_TRUE(PokerHands::jokerAvailable);
    EXPECT_TRUE(Deck::Instance().hasJoker);
    EXPECT_EQ(Deck::Instance().deucesCount, 0);
    EXPECT_TRUE(engine::Log::Contains("joker hand"));

    gVariant = V::kDoubleDeucesWild;
    // Follows the joker hand without a reset between them, so it also shows that arming a new hand
    // clears both joker flags. The three deuces of the hand give a count of 3.
    PokerHands::ResetWilds(Cards("2h 2d 2c 7s 9h"));
    EXPECT_FALSE(PokerHands::jokerAvailable);
    EXPECT_FALSE(Deck::Instance().hasJoker);
    EXPECT_EQ(Deck::Instance().deucesCount, 3);
}

// Log text is part of what is checked here, so rewording a trace line in the evaluator breaks this
// test even when the hand values stay right.
TEST_F(EvalTest, RoyalWithWildsWritesItsTrace) {
    gVariant = V::kDeucesWild;
    engine::Log::StartCapture();
    EXPECT_EQ(PokerHands::CalculateHandValue(Cards("2h Ts Js Qs Ks")), H::ROYALFLUSHWITHWILDS);
    EXPECT_TRUE(engine::Log::Contains("IsHandRoyalFlushWithWilds"));
    EXPECT_TRUE(engine::Log::Contains("IsHandStraightFlush"));
    EXPECT_TRUE(engine::Log::Contains("rankSortedHand[0].rankTWO"));
    // The deuce is traced as rankSortedHand[0].rankTWO for this hand; the CCC lines belong to the
    // hand below.
    EXPECT_FALSE(engine::Log::Contains("CCCTWO"));

    engine::Log::StartCapture();
    EXPECT_EQ(PokerHands::CalculateHandValue(Cards("2s 6s 7s 8s 9s")), H::STRAIGHTFLUSH);
    // Keeps the lines that begin with CCC, in the order they were logged. The comparison is exact,
    // so a missing, extra or reordered line fails: one line per card, from the deuce up to the
    // nine.
    std::vector<std::string> ccc;
    for (const auto& l : engine::Log::Captured())
        if (l.text.rfind("CCC", 0) == 0) ccc.push_back(l.text);
    EXPECT_EQ(ccc, (std::vector<std::string>{"CCCTWO", "CCCSIX", "CCCSEVEN", "CCCEIGHT", "CCCNINE"}));
}

// The same five cards pass in one order and fail in another, because CheckCombination does not
// sort them first. The verdict is read from the last captured line, so nothing may be logged after
// it.
TEST_F(EvalTest, CheckCombinationTestsTheCardsAsGiven) {
    gVariant = V::kJacksOrBetter;
    engine::Log::StartCapture();
    PokerHands::CheckCombination(Cards("As Ts Js Qs Ks"));
    EXPECT_EQ(engine::Log::Captured().back().text, "Passed");
    PokerHands::CheckCombination(Cards("Ks Qs Js Ts As"));
    EXPECT_EQ(engine::Log::Captured().back().text, "Failed");
}

TEST_F(EvalTest, AHandOfAnyOtherSizeIsRefused) {
    gVariant = V::kJacksOrBetter;
    // Sizes 0, 2, 4 and 6 lie on both sides of five. Each must give NOTHING and a message naming
    // its own count, and the capture is restarted for each hand.
    for (const char* text : {"", "As Ks", "As Ks Qs Js", "As Ks Qs Js Ts 9s"}) {
        engine::Log::StartCapture();
        EXPECT_EQ(PokerHands::CalculateHandValue(Cards(text)), H::NOTHING) << text;
        const auto n = Cards(text).size();
        EXPECT_TRUE(
            engine::Log::Contains("Cannot evaluate a hand of " + std::to_string(n) + " cards; five are needed"));
    }
    // The single checks can be called without CalculateHandValue and its size test, so they must
    // answer false for hands this short by themselves.
    for (const char* text : {"", "As", "As Ks"}) {
        const auto hand = Cards(text);
        EXPECT_FALSE(PokerHands::IsHandRoyalFlush(hand));
        EXPECT_FALSE(PokerHands::IsHandFullHouse(hand));
        EXPECT_FALSE(PokerHands::IsHandRoyalFlushWithWilds(hand));
        EXPECT_FALSE(PokerHands::IsHandThreeOfAKind(hand, 0));
    }
}

// Compares the whole vector, so the length of ten and the order, falling from 250 to 0, are fixed
// along with the values.
TEST_F(EvalTest, MultipliersStartAtTheDefaultTable) {
    EXPECT_EQ(PokerHands::handMultipliers, (std::vector<std::int32_t>{250, 50, 25, 9, 6, 4, 3, 2, 1, 0}));
}
