#include "shell/GameScenes.h"

#include "lobby/LobbyScene.h"
#include "platform/Engine.h"
#include "shell/SplashScene.h"

namespace shell {

void RegisterGameScenes() {
    // Each subsystem adds its scene here as it lands.
    engine::SceneManager::Register("Splash", BuildSplashScene);
    engine::SceneManager::Register("Lobby", lobby::BuildLobbyScene);
}

}  // namespace shell
