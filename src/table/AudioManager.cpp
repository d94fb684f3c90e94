#include "table/AudioManager.h"

#include "core/EventManager.h"
#include "shell/AudioController.h"

void AudioManager::OnEnable() {
    EventManager::Animation::OnOneCardDrawAnimated.Register(this, &AudioManager::OnOneCardDrawAnimated);
    EventManager::Animation::OnOneCreditPayoutAnimated.Register(this, &AudioManager::OnOneCreditPayoutAnimated);
}

void AudioManager::OnDisable() {
    EventManager::Animation::OnOneCardDrawAnimated.Remove(this, &AudioManager::OnOneCardDrawAnimated);
    EventManager::Animation::OnOneCreditPayoutAnimated.Remove(this, &AudioManager::OnOneCreditPayoutAnimated);
}

void AudioManager::OnOneCardDrawAnimated() {
    if (index == 5) index = 2;
    if (auto* audio = AudioController::Instance()) audio->playSfx("card_turn2", index);
    ++index;
}

void AudioManager::OnOneCreditPayoutAnimated() {
    if (coin) coin->Play();
}
