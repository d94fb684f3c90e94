/*
 * Turns taps into work for others and keeps no round state of its own. Hold, bet and deal taps
 * raise input events, quick pick and erase call the current keno table directly, and the lobby
 * button loads a scene. Without a keno table the direct calls are skipped.
 */
#include "table/ButtonManager.h"

#include <array>

#include "core/AudioController.h"
#include "core/EventManager.h"
#include "core/KenoTable.h"
#include "core/PokerHands.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"

// Positions count from 0, so the first card raises 0 and the fifth raises 4.
void ButtonManager::OnCard1HoldPressed() { EventManager::Input::OnHoldButtonPressed.Raise(0); }
void ButtonManager::OnCard2HoldPressed() { EventManager::Input::OnHoldButtonPressed.Raise(1); }
void ButtonManager::OnCard3HoldPressed() { EventManager::Input::OnHoldButtonPressed.Raise(2); }
void ButtonManager::OnCard4HoldPressed() { EventManager::Input::OnHoldButtonPressed.Raise(3); }
void ButtonManager::OnCard5HoldPressed() { EventManager::Input::OnHoldButtonPressed.Raise(4); }

void ButtonManager::OnBetOnePressed() {
    PlayTap();
    EventManager::Input::OnAddBetOneButtonPressed.Raise();
}

void ButtonManager::OnBetMaxPressed() {
    PlayTap();
    EventManager::Input::OnAddBetMaxButtonPressed.Raise();
}

void ButtonManager::OnBetCleared() {
    PlayTap();
    EventManager::Input::OnClearBet.Raise();
}

void ButtonManager::OnDealPressed(bool /*forceSkip*/) {
    // A running auto spin is cancelled before the event goes out, and the event is raised in
    // either case.
    if (auto* table = KenoTable::Current(); table && table->AutoSpinRunning()) table->CancelAutoSpin();
    EventManager::Input::OnDealButtonPressed.Raise();
}

void ButtonManager::OnQuickPickPressed() {
    PlayTap();
    if (auto* table = KenoTable::Current()) table->PerformQuickPick();
}

void ButtonManager::OnErasePressed() {
    PlayTap();
    if (auto* table = KenoTable::Current()) table->PerformErase();
}

void ButtonManager::onLobbyPressed() {
    PlayTap();
    engine::SceneManager::LoadScene("Lobby");
    // The callback is tested because calling an empty std::function throws.
    if (engine::Settings::GetInt("VIP_PLAYER") == 0 && showAdInterstial) showAdInterstial();
}

// Logs the value of one fixed hand, a pair of twos, a pair of nines and a six, with jokerAvailable
// on.
void ButtonManager::TEST() {
    engine::Log::Info("###CHECKING COMBINATION###");
    PokerHands::jokerAvailable = true;
    const std::array<Card, 5> hand = {Card(Card::DIAMOND, Card::TWO), Card(Card::HEART, Card::SIX),
                                      Card(Card::HEART, Card::NINE), Card(Card::SPADE, Card::NINE),
                                      Card(Card::SPADE, Card::TWO)};
    engine::Log::Info("Result: " + std::string(PokerHands::HandName(PokerHands::CalculateHandValue(hand))));
}
