#pragma once
#include <string>

#include "table/UIManager.h"

// A poker table for tests and screenshots; the game itself has none. The
// presentation turns the cards the hand gives it, and a driver deals the first
// five when a round starts, since nothing in the game does.
//
// Scenes "PokerTable1" to "PokerTable6" play the variant of that number with a
// shuffled deck; "PokerDebugTable1" to "PokerDebugTable6" carry a DebugObject
// that deals Ah Kd 7c 2s Jh, then As Ad 5c 9h Jc, every round.
// Controls: dealButton (Input.OnDealButtonPressed), cardDisplays[i] (hold),
// drawButton (the round controller's Redeal, while holds are awaited),
// paytableButton (shows or hides paytableImage with the variant's picture).
void RegisterPokerTestScenes();

// The presentation of those scenes: deals whatever the hand hands it.
class DealingPresentation : public UIManager {
public:
    void UpdateCards(std::span<const std::optional<Card>> cards, std::span<const bool> willUpdatePosition) override {
        AnimateCardDealing(cards, willUpdatePosition);
    }
};
