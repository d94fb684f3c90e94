/*
 * Empties the event channels in one call, dropping their listeners without notifying them; a
 * channel added to the header has to be added here too.
 */
#include "core/EventManager.h"

void EventManager::ClearAll() {
    // One list can hold these because they share the type Channel<>; channels with arguments are
    // cleared singly below.
    for (auto* c : {&Game::OnAddBetMax, &Game::OnAddBetOne, &Game::OnGameReadyToStart, &Game::OnGameStart,
                    &Game::OnGameWaitingForHold, &Game::OnRedeal, &Game::OnGameEnd, &Game::OnGamePayout,
                    &Animation::OnDealAnimComplete, &Animation::OnPayoutAnimComplete, &Animation::OnOneCardDrawAnimated,
                    &Animation::OnOneCreditPayoutAnimated, &Input::OnAddBetOneButtonPressed,
                    &Input::OnAddBetMaxButtonPressed, &Input::OnDealButtonPressed, &Input::OnClearBet})
        c->Clear();
    Card::OnCardHeld.Clear();
    Input::OnHoldButtonPressed.Clear();
    Animation::OnStartAnimatePayout.Clear();
    Credits::OnBetPlaced.Clear();
    Credits::OnCurrentBetValueChanged.Clear();
}
