/*
 * Assembles the splash: the services first, then a canvas with background, logo and play button,
 * and finally the loader's handles. The loader drives the screen from there, fading and activating
 * the button through those handles, while a press comes back to it through the click listener.
 */
#include "shell/SplashScene.h"

#include "core/GameStateManager.h"
#include "lobby/Timer.h"
#include "platform/Widgets.h"
#include "shell/AudioController.h"
#include "shell/SplashLoader.h"

namespace shell {

void BuildSplashScene() {
    using engine::GameObject;
    // The audio service first: the splash's own start plays through it.
    BuildAudioController();
    BuildGameStateManager();
    BuildTimer();

    auto* canvas = GameObject::Create("SplashCanvas", nullptr, {0, 0}, {0, 0});
    canvas->transform.anchorMin = {0, 0};
    canvas->transform.anchorMax = {1, 1};
    // The loader sits on the canvas, not on the button, so it stays active while the button is
    // hidden.
    auto* loader = canvas->AddComponent<SplashLoader>();

    auto* bg = GameObject::Create("splashBg", canvas, {0, 0}, {1920, 1080})->AddComponent<engine::Image>();
    bg->sprite = "Sprites/splashBg";
    // The background and the logo are only pictures, so they are kept out of press detection.
    bg->raycastTarget = false;
    auto* logo = GameObject::Create("logo", canvas, {0, 130}, {1100, 480})->AddComponent<engine::Image>();
    logo->sprite = "Sprites/logo";
    logo->raycastTarget = false;

    auto* play = GameObject::Create("playButton", canvas, {0, -330}, {420, 147});
    play->AddComponent<engine::Image>()->sprite = "Sprites/buttonGold";
    auto* button = play->AddComponent<engine::Button>();
    // Holds a handle, so a click after the loader is gone does nothing.
    button->onClick.AddListener([h = loader->Self<SplashLoader>()] {
        if (h) h->PlayGameAction();
    });
    auto* text = GameObject::Create("buttonText", play, {0, 0}, {400, 130})->AddComponent<engine::Text>();
    text->text = "PLAY";
    text->fontSize = 64;
    text->bold = true;
    // Nothing to press before the delay has passed.
    play->SetActive(false);

    loader->playButton = button->Self<engine::Button>();
    loader->buttonText = text->Self<engine::Text>();
}

}  // namespace shell
