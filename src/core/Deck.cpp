/*
 * Builds, shuffles and deals the single deck. The variant is read once, when the deck is
 * constructed, so a change of variant takes effect only after clearDeck and the next Instance.
 * Dealing moves currentIndex through the cards without removing them, and a shuffle rewinds it.
 */
#include "core/Deck.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"
#include "platform/Random.h"

namespace {
Deck::DebugReader gDebugReader = nullptr;
}  // namespace

std::unique_ptr<Deck> Deck::_instance;

void Deck::SetGameTypeReader(GameTypeReader reader) { ::SetGameTypeReader(reader); }
void Deck::SetDebugReader(DebugReader reader) { gDebugReader = reader; }

CurrentGameType Deck::GameType() { return ReadGameType(); }

const DeckDebugOverride* Deck::ActiveOverride() {
    // Asked anew at each call, so switching DEBUG_MODE affects the very next shuffle.
    const DeckDebugOverride* o = gDebugReader ? gDebugReader() : nullptr;
    return o && o->DEBUG_MODE ? o : nullptr;
}

Deck& Deck::Instance() {
    if (!_instance) _instance.reset(new Deck());
    return *_instance;
}

// References obtained from Instance() or Cards() are invalid after this.
void Deck::clearDeck() { _instance.reset(); }

Deck::Deck() {
    const bool withJoker = GameType() == CurrentGameType::kJokerPoker;
    cards.reserve(withJoker ? 53 : 52);
    for (int s = Card::CLUB; s <= Card::SPADE; ++s)
        for (int r = Card::ACE; r <= Card::KING; ++r)
            cards.emplace_back(static_cast<Card::Suit>(s), static_cast<Card::Rank>(r));
    if (withJoker) cards.emplace_back(Card::NONE, Card::JOKER);
    engine::Log::Info("AllCards: " + std::to_string(cards.size()));

    if (const DeckDebugOverride* o = ActiveOverride()) {
        // A card needs both halves: five ranks with three suits force three cards.
        std::size_t forced = std::min(o->debugCardRanks.size(), o->debugCardSuits.size());
        if (forced > cards.size()) {
            engine::Log::Warning("Debug deck lists " + std::to_string(forced) + " cards; only the first " +
                                 std::to_string(cards.size()) + " fit the deck");
            forced = cards.size();
        }
        for (std::size_t i = 0; i < forced; ++i) {
            // Overwrites rather than inserts, so the deck keeps its size, but the card that stood
            // here is gone and the forced one may occur twice.
            cards[i] = Card(o->debugCardSuits[i], o->debugCardRanks[i]);
            engine::Log::Info("Replacing card " + std::to_string(i) + " with " + cards[i].ToString());
        }
    }
    ShuffleDeck();
}

void Deck::ShuffleDeck() {
    engine::Log::Info("****SHUFFLE DECK*");
    currentIndex = 0;
    hasJoker = false;
    // A debug deck keeps its order, so the forced cards come out first every round.
    if (ActiveOverride()) return;
    // Each position, from the last down, trades with one at or below it, itself included.
    for (int i = static_cast<int>(cards.size()) - 1; i >= 1; --i) {
        const int j = engine::Random::Range(0, i + 1);
        std::swap(cards[i], cards[j]);
    }
}

Card Deck::DealCard() {
    // In a deck of 52, the 53rd deal finds the index at 52, reshuffles and returns the card at 0.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(cards.size())) {
        engine::Log::Error("Deck exhausted after " + std::to_string(cards.size()) + " cards; reshuffling");
        ShuffleDeck();
    }
    return cards[currentIndex++];
}
