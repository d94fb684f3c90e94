#pragma once

namespace app {

// Hands each layer what it shows of the layers above it: the keno table's store
// panel, the lobby's mini-games and their odds. Safe to call more than once.
void JoinLayers();

// Joins the layers and registers the builders of every scene of the game
// ("Splash", "Lobby", "keno") with the scene manager. Safe to call more than once.
void RegisterGameScenes();

}  // namespace app
