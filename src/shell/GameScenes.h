#pragma once

namespace shell {

// Registers the builders of every scene of the game ("Splash", "Lobby",
// "keno") with the scene manager. Safe to call more than once.
void RegisterGameScenes();

}  // namespace shell
