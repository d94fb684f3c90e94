/*
 * Opens the game: it creates the services that outlive the scene, then lays out the splash canvas.
 * The play button is built complete but inactive, and SplashLoader receives handles to it and its
 * caption.
 */
#include "lobby/SplashScene.h"

#include "core/AudioController.h"
#include "core/GameStateManager.h"
#include "lobby/Timer.h"
#include "platform/Widgets.h"
#include "services/Admanager.h"
#include "services/IAPManager.h"
#include "services/NotificationsManager.h"
#include "shell/Pulse.h"
#include "shell/SplashLoader.h"

namespace lobby {

void BuildLongLivedServices() {
    BuildAudioController();
    BuildGameStateManager();
    BuildTimer();
    BuildIAPManager();
    BuildAdmanager();
    BuildNotificationsManager();
}

void BuildSplashScene() {
    using engine::Color;
    using namespace engine::ui;
    // Comes before the canvas, so the services have been built by the time the loader is added.
    BuildLongLivedServices();

    auto* canvas = Canvas("SplashCanvas");
    auto* loader = canvas->AddComponent<SplashLoader>();
    Panel(canvas, "splashBg", {0, 0}, {1920, 1080}, "Sprites/splashBg", Color::White(), false);
    Panel(canvas, "logo", {0, 130}, {1100, 480}, "Sprites/logo", Color::White(), false)->AddComponent<Pulse>();

    auto* play = MakeButton(canvas, "playButton", {0, -330}, {420, 147}, "Sprites/buttonGold",
                            Call(loader, &SplashLoader::PlayGameAction));
    auto* text = Label(play->gameObject(), "buttonText", {0, 0}, {400, 130}, "PLAY", 64);
    text->bold = true;
    auto* beat = play->gameObject()->AddComponent<Pulse>();
    // Gives the button its own beat, while the logo keeps the default values of Pulse.
    beat->amplitude = 0.05f;
    beat->period = 1.1f;
    // Nothing to press before the delay has passed.
    play->gameObject()->SetActive(false);

    loader->playButton = play->Self<engine::Button>();
    loader->buttonText = text->Self<engine::Text>();
}

}  // namespace lobby
