/*
 * Tests the one shared Deck: what it is built from, how its shuffle follows the random seed, how
 * forced cards replace the shuffle and what happens when it runs out. Instance builds the deck on
 * first use from the game type and override that the fixture supplies, so a test sets those and
 * the seed before calling it. A changed game type takes effect only after clearDeck. Where the
 * cards alone cannot show what the deck did, the tests count its log lines.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PokerTestSupport.h"
#include "platform/Random.h"

using pokertest::Cards;
using pokertest::gOverride;
using pokertest::gVariant;

namespace {
class DeckTest : public pokertest::PokerFixture {};

// Deals exactly one pass, which leaves the deck used up but does not yet trigger the reshuffle
// that one more card would.
std::vector<Card> DealAll(Deck& d) {
    std::vector<Card> out;
    for (std::size_t i = 0; i < d.Cards().size(); ++i) out.push_back(d.DealCard());
    return out;
}

int CountLinesStartingWith(const std::string& prefix) {
    int n = 0;
    // rfind with position 0 can match only at the start of the line; the comparison then adds 0 or
    // 1.
    for (const auto& l : engine::Log::Captured()) n += l.text.rfind(prefix, 0) == 0;
    return n;
}
}  // namespace

TEST_F(DeckTest, OnlyJokerPokerBuildsTheJokerDeck) {
    for (int v = 0; v <= 6; ++v) {
        gVariant = static_cast<CurrentGameType>(v);
        // Must come before Instance, which would otherwise shuffle the new deck and hide its built
        // order.
        Unshuffled();
        engine::Log::StartCapture();
        Deck& d = Deck::Instance();
        const std::size_t size = v == 3 ? 53 : 52;
        ASSERT_EQ(d.Cards().size(), size) << "variant " << v;
        EXPECT_TRUE(engine::Log::Contains("AllCards: " + std::to_string(size)));
        // Built order is suit by suit with 13 ranks each: index 12 ends the clubs, 13 starts the
        // diamonds, and 51 = 3 * 13 + 12 is the king of spades. A joker comes after them all.
        EXPECT_EQ(d.Cards()[0], Card(Card::CLUB, Card::ACE));
        EXPECT_EQ(d.Cards()[12], Card(Card::CLUB, Card::KING));
        EXPECT_EQ(d.Cards()[13], Card(Card::DIAMOND, Card::ACE));
        EXPECT_EQ(d.Cards()[51], Card(Card::SPADE, Card::KING));
        if (size == 53) {
            EXPECT_EQ(d.Cards()[52], Card(Card::NONE, Card::JOKER));
        }
        Deck::clearDeck();
    }
}

TEST_F(DeckTest, CompositionFollowsTheVariantOfFirstUseUntilCleared) {
    EXPECT_EQ(Deck::Instance().Cards().size(), 52u);
    gVariant = CurrentGameType::kJokerPoker;
    EXPECT_EQ(Deck::Instance().Cards().size(), 52u);
    Deck::clearDeck();
    EXPECT_EQ(Deck::Instance().Cards().size(), 53u);
    gVariant = CurrentGameType::kDeucesWild;
    EXPECT_EQ(Deck::Instance().Cards().size(), 53u);
}

TEST_F(DeckTest, ShuffleIsAPermutationReplayedBySeed) {
    // Seeded before Instance, because building the deck already shuffles it and draws random
    // numbers.
    engine::Random::Seed(42);
    const auto first = DealAll(Deck::Instance());
    Deck::clearDeck();
    engine::Random::Seed(42);
    EXPECT_EQ(DealAll(Deck::Instance()), first);
    Deck::clearDeck();
    engine::Random::Seed(43);
    EXPECT_NE(DealAll(Deck::Instance()), first);

    Deck::clearDeck();
    Unshuffled();
    const auto ordered = Deck::Instance().Cards();
    // Sorting both decks removes the order, so equality means that the shuffle neither lost nor
    // duplicated a card.
    auto sorted = first;
    std::sort(sorted.begin(), sorted.end(), Card::GetAscendingRankComparer());
    auto expected = ordered;
    std::sort(expected.begin(), expected.end(), Card::GetAscendingRankComparer());
    EXPECT_EQ(sorted, expected);
}

// Drawing j below i only (a cyclic shuffle) never leaves a card in its place;
// the uniform shuffle leaves about one card per shuffle where it was.
TEST_F(DeckTest, ShuffleCanLeaveACardInPlace) {
    engine::Random::Seed(7);
    Deck& d = Deck::Instance();
    // With about one unmoved card per shuffle, 100 rounds should give about 100. The limits 50 and
    // 150 leave wide room for chance, while a cyclic shuffle would give 0.
    int stayed = 0;
    for (int round = 0; round < 100; ++round) {
        const auto before = d.Cards();
        d.ShuffleDeck();
        for (std::size_t i = 0; i < before.size(); ++i) stayed += before[i] == d.Cards()[i];
    }
    EXPECT_GT(stayed, 50);
    EXPECT_LT(stayed, 150);
}

TEST_F(DeckTest, EveryShuffleRestartsDealing) {
    Deck& d = Deck::Instance();
    d.DealCard();
    d.DealCard();
    EXPECT_EQ(d.currentIndex, 2);
    // Set by hand, since this 52-card deck has no joker to deal; the shuffle must clear the flag
    // along with the index.
    d.hasJoker = true;
    d.ShuffleDeck();
    EXPECT_EQ(d.currentIndex, 0);
    EXPECT_FALSE(d.hasJoker);
    d.DealCard();
    d.ShuffleDeck();
    EXPECT_EQ(d.currentIndex, 0);
}

TEST_F(DeckTest, ForcedCardsAreDealtFirstEveryRound) {
    pokertest::gHasOverride = true;
    gOverride.debugCardRanks = {Card::ACE, Card::KING, Card::TWO};
    gOverride.debugCardSuits = {Card::SPADE, Card::HEART, Card::CLUB};
    engine::Log::StartCapture();
    Deck& d = Deck::Instance();
    EXPECT_TRUE(engine::Log::Contains("Replacing card 0 with ACE of SPADES"));
    EXPECT_TRUE(engine::Log::Contains("Replacing card 1 with KING of HEARTS"));
    EXPECT_TRUE(engine::Log::Contains("Replacing card 2 with TWO of CLUBS"));
    EXPECT_EQ(CountLinesStartingWith("Replacing card "), 3);
    for (int round = 0; round < 3; ++round) {
        // Shuffling again must put the same forced cards back on top, so the override applies to
        // each round and not just to the first build.
        d.ShuffleDeck();
        EXPECT_EQ(d.DealCard(), Card(Card::SPADE, Card::ACE));
        EXPECT_EQ(d.DealCard(), Card(Card::HEART, Card::KING));
        EXPECT_EQ(d.DealCard(), Card(Card::CLUB, Card::TWO));
        // The rest of the deck is untouched, duplicates included.
        EXPECT_EQ(d.DealCard(), Card(Card::CLUB, Card::FOUR));
    }
}

TEST_F(DeckTest, OverrideForcesNoMoreThanBothListsAndTheDeckHold) {
    struct Case {
        std::size_t ranks, suits, forced;
    };
    // The number forced is the smallest of ranks, suits and deck size: 3 and 2 give 2, 60 and 70
    // give 52.
    for (const Case c : {Case{3, 2, 2}, Case{1, 4, 1}, Case{0, 5, 0}, Case{60, 70, 52}}) {
        pokertest::gHasOverride = true;
        gOverride.debugCardRanks.assign(c.ranks, Card::QUEEN);
        gOverride.debugCardSuits.assign(c.suits, Card::DIAMOND);
        engine::Log::StartCapture();
        Deck& d = Deck::Instance();
        EXPECT_EQ(CountLinesStartingWith("Replacing card "), static_cast<int>(c.forced)) << c.ranks << "/" << c.suits;
        ASSERT_EQ(d.Cards().size(), 52u);
        const auto queens = std::count(d.Cards().begin(), d.Cards().end(), Card(Card::DIAMOND, Card::QUEEN));
        // The queen of diamonds at index 24 stays unless the forced cards reach it.
        EXPECT_EQ(static_cast<std::size_t>(queens), c.forced + (c.forced <= 24 ? 1 : 0)) << c.ranks << "/" << c.suits;
        // Without this the next case would get the deck already built here, and its own lists
        // would not be used in a new build.
        Deck::clearDeck();
    }
}

TEST_F(DeckTest, OverrideSwitchedOffShufflesAsUsual) {
    engine::Random::Seed(5);
    const auto plain = DealAll(Deck::Instance());
    Deck::clearDeck();
    pokertest::gHasOverride = true;
    // The override is present but switched off. Equal hands from the same seed show that it
    // neither forces cards nor uses up random numbers.
    gOverride.DEBUG_MODE = false;
    gOverride.debugCardRanks = {Card::ACE};
    gOverride.debugCardSuits = {Card::SPADE};
    engine::Random::Seed(5);
    engine::Log::StartCapture();
    EXPECT_EQ(DealAll(Deck::Instance()), plain);
    EXPECT_EQ(CountLinesStartingWith("Replacing card "), 0);
}

TEST_F(DeckTest, DealingPastTheEndReshufflesInsteadOfReadingBeyond) {
    Deck& d = Deck::Instance();
    DealAll(d);
    engine::Log::StartCapture();
    const Card extra = d.DealCard();
    // Card 53 triggers a reshuffle and is then taken from index 0, so the index stands at 1 and
    // not at 53.
    EXPECT_EQ(d.currentIndex, 1);
    EXPECT_EQ(extra, d.Cards()[0]);
    EXPECT_TRUE(engine::Log::Contains("Deck exhausted after 52 cards; reshuffling"));
}
