/*
 * Starts the splash with a faded-out play button, fades it in after a delay and opens the lobby
 * when it is pressed. Button and caption fade together through FadePlayButton, which skips an
 * empty handle.
 */
#include "shell/SplashLoader.h"

#include "core/AudioController.h"
#include "platform/Engine.h"
#include "platform/Settings.h"
#include "platform/Tween.h"

namespace {
void FadePlayButton(SplashLoader& s, float alpha, float duration) {
    if (s.playButton) engine::Tween::Fade(s.playButton->gameObject(), alpha, duration);
    if (s.buttonText) engine::Tween::Fade(s.buttonText->gameObject(), alpha, duration);
}
}  // namespace

void SplashLoader::Awake() { FadePlayButton(*this, 0.0f, 0.01f); }

void SplashLoader::Start() {
    Invoke(
        "LoadGameOnDelay", [this] { LoadGameOnDelay(); }, kRevealDelay);
    // Written only when absent, so a stored flag survives later launches.
    if (!engine::Settings::HasKey("VIP_PLAYER")) {
        engine::Settings::SetInt("VIP_PLAYER", 0);
        engine::Settings::Save();
    }
    // A missing setting counts as sound on.
    if (engine::Settings::GetInt("soundsEnabled", 1) == 1)
        if (auto* audio = AudioController::Instance()) audio->PlayLobbyMusic("Splash");
}

void SplashLoader::LoadGameOnDelay() {
    if (playButton) playButton->gameObject()->SetActive(true);
    FadePlayButton(*this, 1.0f, 1.0f);
}

void SplashLoader::PlayGameAction() {
    PlayTap();
    engine::SceneManager::LoadScene("Lobby");
}
