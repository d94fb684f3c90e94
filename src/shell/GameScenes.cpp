#include "shell/GameScenes.h"

#include "keno/KenoScene.h"
#include "lobby/LobbyScene.h"
#include "platform/Engine.h"
#include "shell/SplashScene.h"

namespace shell {

void RegisterGameScenes() {
    // Each subsystem adds its scene here as it lands.
    engine::SceneManager::Register("Splash", BuildSplashScene);
    engine::SceneManager::Register("Lobby", lobby::BuildLobbyScene);
    engine::SceneManager::Register("keno", keno::BuildKenoScene);
}

}  // namespace shell
