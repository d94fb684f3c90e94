#pragma once
#include <memory>
#include <vector>

#include "core/Card.h"
#include "core/GameTypes.h"

// The cards a debug component forces onto the top of the deck, position by
// position. Holding one with DEBUG_MODE on also stops the deck from shuffling.
struct DeckDebugOverride {
    bool DEBUG_MODE = true;
    std::vector<Card::Rank> debugCardRanks;
    std::vector<Card::Suit> debugCardSuits;
};

// The one deck of the poker table, built on first use for the variant current
// then: 52 cards, or 53 with the joker at the end under joker poker.
class Deck {
public:
    // The deck and the evaluator read the variant from the wallet and the
    // override from the debug component through these, so neither has to exist:
    // without a reader the variant is kNone and the override is off.
    using GameTypeReader = ::GameTypeReader;
    using DebugReader = const DeckDebugOverride* (*)();
    static void SetGameTypeReader(GameTypeReader reader);
    static void SetDebugReader(DebugReader reader);
    static CurrentGameType GameType();

    static Deck& Instance();
    // Drops the singleton; the next Instance() builds a deck for the variant of then.
    static void clearDeck();

    void ShuffleDeck();
    // Deals from the front. The table reshuffles every round, so running out is a
    // caller's error: it is logged and the deck is reshuffled rather than read past its end.
    Card DealCard();

    const std::vector<Card>& Cards() const { return cards; }

    int currentIndex = 0;
    // Scratch budget of the evaluator, re-armed from every hand it scans.
    bool hasJoker = false;
    int deucesCount = 0;

private:
    Deck();
    static const DeckDebugOverride* ActiveOverride();

    std::vector<Card> cards;
    static std::unique_ptr<Deck> _instance;
};
