/*
 * Listens for two animation events and turns each into a sound.
 */
#include "table/AudioManager.h"

#include "core/AudioController.h"
#include "core/EventManager.h"

void AudioManager::OnEnable() {
    EventManager::Animation::OnOneCardDrawAnimated.Listen(this, &AudioManager::OnOneCardDrawAnimated);
    EventManager::Animation::OnOneCreditPayoutAnimated.Listen(this, &AudioManager::OnOneCreditPayoutAnimated);
}

void AudioManager::OnOneCardDrawAnimated() {
    // Wrapping before the play gives the order 2, 3, 4, 2 when starting from 2.
    if (index == 5) index = 2;
    if (auto* audio = AudioController::Instance()) audio->playSfx("card_turn2", index);
    ++index;
}

void AudioManager::OnOneCreditPayoutAnimated() {
    if (coin) coin->Play();
}
