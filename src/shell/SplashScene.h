#pragma once

namespace shell {

// Builds the scene "Splash", the first of the game: the long-lived services
// (wallet, audio, chest timer, and the purchase, ad and reminder managers) and
// the splash screen with its hidden play button.
void BuildSplashScene();

}  // namespace shell
