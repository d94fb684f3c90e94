/*
 * Checks the evaluator's table lookup against its rules in three ways. Classify and
 * ClassifyByRules are compared over complete decks, CalculateHandValue is compared with itself
 * with log capture off and on, and hands that no deck can deal are put through both comparisons.
 * Capture is the switch between the two paths, so the order of StopCapture, call, StartCapture,
 * call matters. The joker flags and the deuce count are shared state that an evaluation leaves
 * behind, so they are copied before the next call.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "PokerTestSupport.h"
#include "core/PokerHands.h"
#include "platform/Random.h"

// The evaluator's tables against the rules they are built from: every hand of
// every deck, the budget a hand leaves behind, and the hands the tables leave
// to the rules.
using pokertest::Cards;
using V = CurrentGameType;

namespace {
class TablesTest : public pokertest::PokerFixture {};

// Builds the suits from clubs to spades, ace to king in each, and puts the joker last, at index
// 52.
std::vector<Card> DeckOf(bool withJoker) {
    std::vector<Card> deck;
    for (int s = Card::CLUB; s <= Card::SPADE; ++s)
        for (int r = Card::ACE; r <= Card::KING; ++r)
            deck.emplace_back(static_cast<Card::Suit>(s), static_cast<Card::Rank>(r));
    if (withJoker) deck.emplace_back(Card::NONE, Card::JOKER);
    return deck;
}

// A snapshot of the wild-card state, which is spread over PokerHands and Deck. The defaulted
// comparison covers each member, so a field added here is compared without further work.
struct Budget {
    bool joker, hasJoker;
    int deuces;
    bool operator==(const Budget&) const = default;
};
// Reads the live values, so it has to be called straight after the evaluation it describes.
Budget Left() { return {PokerHands::jokerAvailable, Deck::Instance().hasJoker, Deck::Instance().deucesCount}; }
}  // namespace

// One variant of each rule set; the others share its tables (checked below).
TEST_F(TablesTest, EveryHandOfEveryDeckGivesWhatTheRulesGive) {
    // The joker deck has 2869685 hands and the other three have 2598960 each, so about 10.7
    // million hands are classified twice.
    for (V v : {V::kJacksOrBetter, V::kTensOrBetter, V::kJokerPoker, V::kDeucesWild}) {
        const auto deck = DeckOf(v == V::kJokerPoker);
        const int n = static_cast<int>(deck.size());
        long long differ = 0;
        std::array<Card, 5> hand = {deck[0], deck[0], deck[0], deck[0], deck[0]};
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                for (int c = b + 1; c < n; ++c)
                    for (int d = c + 1; d < n; ++d)
                        for (int e = d + 1; e < n; ++e) {
                            hand = {deck[a], deck[b], deck[c], deck[d], deck[e]};
                            // The count goes up for each disagreement, but just the first five are
                            // printed. A broken table could otherwise flood the output with
                            // millions of failures.
                            if (PokerHands::Classify(hand, v) != PokerHands::ClassifyByRules(hand, v) && ++differ <= 5)
                                ADD_FAILURE() << "variant " << static_cast<int>(v) << ": " << hand[0].ShortText() << " "
                                              << hand[1].ShortText() << " " << hand[2].ShortText() << " "
                                              << hand[3].ShortText() << " " << hand[4].ShortText();
                        }
        EXPECT_EQ(differ, 0) << "variant " << static_cast<int>(v);
    }
}

// Whether or not the log listens (rules or tables), a hand gives the same
// value and leaves the same budget, in every variant, unknown numbers included.
TEST_F(TablesTest, ListenedOrNotTheValueAndTheBudgetLeftAgree) {
    // The fixed seed makes the same hands come up on each run, so a failure can be repeated.
    engine::Random::Seed(17);
    for (int vi : {0, 1, 2, 3, 4, 5, 6, 9}) {
        const V v = static_cast<V>(vi);
        auto deck = DeckOf(v == V::kJokerPoker);
        for (int k = 0; k < 3000; ++k) {
            // Shuffles from the last card down, swapping each with one at or below it. This relies
            // on Range leaving out its upper bound: for i = 51 the bound is 52, which is no index
            // in a 52-card deck. The deck is not put back in order between rounds.
            for (int i = static_cast<int>(deck.size()) - 1; i >= 1; --i)
                std::swap(deck[i], deck[engine::Random::Range(0, i + 1)]);
            const std::array<Card, 5> hand = {deck[0], deck[1], deck[2], deck[3], deck[4]};
            engine::Log::StopCapture();
            const auto quiet = PokerHands::CalculateHandValue(hand, v);
            // Copied now because the second evaluation overwrites the same shared state.
            const Budget quietLeft = Left();
            engine::Log::StartCapture();
            const auto listened = PokerHands::CalculateHandValue(hand, v);
            ASSERT_EQ(quiet, listened) << "variant " << vi << ": " << hand[0].ShortText() << " " << hand[1].ShortText()
                                       << " " << hand[2].ShortText() << " " << hand[3].ShortText() << " "
                                       << hand[4].ShortText();
            ASSERT_TRUE(quietLeft == Left()) << "variant " << vi << ": budget left differs";
            // Comes after the budget check, so that this extra call cannot influence what Left
            // reads.
            ASSERT_EQ(PokerHands::Classify(hand, v), listened);
        }
    }
}

// Hands no deck deals are read by the rules, listened to or not.
TEST_F(TablesTest, HandsNoDeckDealsAreLeftToTheRules) {
    // Holds cards and not text, since some rows pair a suit and a rank that no deck contains, such
    // as an ace of suit WILD or a joker of spades.
    struct Case {
        V variant;
        std::vector<Card> hand;
    };
    const Case cases[] = {
        {V::kJacksOrBetter, Cards("As Ts Js Qs X")},  // the joker outside joker poker
        {V::kDeucesWild, Cards("2h Ts Js X Ks")},
        {V::kJokerPoker, Cards("X X 9c 9s 8h")},  // a card twice
        {V::kJacksOrBetter, Cards("9h 9h 9c 9s 8h")},
        {V::kDeucesWild, Cards("2h 2h 2c 2s 8h")},
        {V::kJacksOrBetter,
         {Card(Card::WILD, Card::ACE), Card(Card::SPADE, Card::TEN), Card(Card::SPADE, Card::JACK),
          Card(Card::SPADE, Card::QUEEN), Card(Card::SPADE, Card::KING)}},
        {V::kJokerPoker,
         {Card(Card::SPADE, Card::JOKER), Card(Card::SPADE, Card::TEN), Card(Card::SPADE, Card::JACK),
          Card(Card::SPADE, Card::QUEEN), Card(Card::SPADE, Card::KING)}},
    };
    // Runs quiet first and listened second, as above, but with EXPECT, so one failing hand does
    // not hide the others.
    for (const Case& c : cases) {
        engine::Log::StopCapture();
        const auto quiet = PokerHands::CalculateHandValue(c.hand, c.variant);
        const Budget quietLeft = Left();
        engine::Log::StartCapture();
        EXPECT_EQ(quiet, PokerHands::CalculateHandValue(c.hand, c.variant)) << c.hand[0].ShortText();
        EXPECT_TRUE(quietLeft == Left()) << c.hand[0].ShortText();
        EXPECT_EQ(PokerHands::Classify(c.hand, c.variant), PokerHands::ClassifyByRules(c.hand, c.variant));
    }
    // Classify must handle a wrong size itself, as this call does not pass through
    // CalculateHandValue.
    EXPECT_EQ(PokerHands::Classify(Cards("As Ks"), V::kJacksOrBetter), PokerHands::NOTHING);
}
