#pragma once
#include "platform/GameObject.h"
#include "platform/Widgets.h"

// The splash screen: seeds the payer flag on a first launch, starts the splash
// music, reveals the play button after a delay and loads the lobby from it.
class SplashLoader : public engine::Component {
public:
    engine::Handle<engine::Button> playButton;
    engine::Handle<engine::Text> buttonText;

    static constexpr double kRevealDelay = 2.0;

    void LoadGameOnDelay();
    void PlayGameAction();

    void Awake() override;
    void Start() override;
};
