#pragma once

namespace lobby {

// Builds the scene "Splash", the first of the game: the long-lived services
// (wallet, audio, chest timer, and the purchase, ad and reminder managers) and
// the splash screen with its hidden play button.
void BuildSplashScene();

// The long-lived services, audio first so the wallet's sound switch reaches its
// sources. The splash builds them; a scene opened without the splash (a script,
// a test) builds them too, and any that already exist destroy their duplicates.
void BuildLongLivedServices();

}  // namespace lobby
