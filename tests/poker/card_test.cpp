/*
 * Fixes Card's long and short text forms and its two sort orders: the ascending comparer looks at
 * rank before suit, CompareTo at suit before rank. Hands are written as short text, so the sorting
 * tests also depend on Card::Parse.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PokerTestSupport.h"

using pokertest::Cards;

TEST(Card, TextNamesRankAndPluralSuit) {
    EXPECT_EQ(Card(Card::SPADE, Card::ACE).ToString(), "ACE of SPADES");
    EXPECT_EQ(Card(Card::HEART, Card::TEN).ToString(), "TEN of HEARTS");
    EXPECT_EQ(Card(Card::NONE, Card::JOKER).ToString(), "JOKER of NONES");
}

TEST(Card, ShortTextReadsBackForEveryCard) {
    for (int s = Card::CLUB; s <= Card::SPADE; ++s)
        for (int r = Card::ACE; r <= Card::KING; ++r) {
            const Card c(static_cast<Card::Suit>(s), static_cast<Card::Rank>(r));
            EXPECT_EQ(Card::Parse(c.ShortText()), c) << c.ToString();
        }
    EXPECT_EQ(Card::Parse("X"), Card(Card::NONE, Card::JOKER));
    // Case matters in both letters, ten is written T and not 10, and extra characters are refused,
    // not ignored.
    for (const char* bad : {"", "A", "AS", "as", "1s", "10s", "Ax", "Xs", "Ass"})
        EXPECT_FALSE(Card::Parse(bad).has_value()) << bad;
}

TEST(Card, AscendingRankOrderPutsAcesFirstAndJokerLast) {
    auto hand = Cards("X Ks 2h As Kc 2c Ad");
    std::sort(hand.begin(), hand.end(), Card::GetAscendingRankComparer());
    // Equal ranks follow the suit order clubs, diamonds, hearts, spades, so Ad comes before As.
    EXPECT_EQ(hand, Cards("Ad As 2c 2h Kc Ks X"));

    auto sameRank = Cards("7s 7c 7h 7d");
    std::sort(sameRank.begin(), sameRank.end(), Card::GetAscendingRankComparer());
    EXPECT_EQ(sameRank, Cards("7c 7d 7h 7s"));
    EXPECT_EQ(Card::GetAscendingRankComparer().Compare(Card(Card::CLUB, Card::NINE), Card(Card::CLUB, Card::NINE)), 0);
}

TEST(Card, NaturalOrderIsSpadesFirstKingDownToAce) {
    auto cards = Cards("Ac Kc As Ks Qh Ah 2d");
    // CompareTo is a three-way result, while std::sort needs a strict less-than, hence the test
    // against zero.
    std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) { return a.CompareTo(b) < 0; });
    EXPECT_EQ(cards, Cards("Ks As Qh Ah 2d Kc Ac"));
    EXPECT_EQ(Card(Card::HEART, Card::FIVE).CompareTo(Card(Card::HEART, Card::FIVE)), 0);
    EXPECT_EQ(Card(Card::CLUB, Card::KING).CompareTo(Card(Card::SPADE, Card::ACE)), 1);
}
