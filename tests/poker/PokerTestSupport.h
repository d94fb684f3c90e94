#pragma once
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Card.h"
#include "core/Deck.h"
#include "core/GameTypes.h"
#include "platform/Log.h"

namespace pokertest {

// "As Ts X" -> cards; a typo in a test fails loudly rather than testing less.
inline std::vector<Card> Cards(const std::string& text) {
    std::vector<Card> cards;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        auto c = Card::Parse(token);
        if (!c) throw std::invalid_argument("bad card in test: " + token);
        cards.push_back(*c);
    }
    return cards;
}

inline CurrentGameType gVariant = CurrentGameType::kNone;
inline DeckDebugOverride gOverride;
inline bool gHasOverride = false;

// Stands in for the wallet and the debug component, and gives each test a fresh deck.
class PokerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        gVariant = CurrentGameType::kNone;
        gOverride = {};
        gHasOverride = false;
        Deck::SetGameTypeReader([] { return gVariant; });
        Deck::SetDebugReader([]() -> const DeckDebugOverride* { return gHasOverride ? &gOverride : nullptr; });
        Deck::clearDeck();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        Deck::clearDeck();
        Deck::SetGameTypeReader(nullptr);
        Deck::SetDebugReader(nullptr);
    }
    // The deck in its built order: an override that forces nothing stops the shuffle.
    static void Unshuffled() {
        gOverride = {};
        gHasOverride = true;
    }
};

}  // namespace pokertest
