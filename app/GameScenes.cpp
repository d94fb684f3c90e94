/*
 * Connects the layers through stored functions, so that the keno table and the lobby can show
 * store, mini-game and odds panels built by code they do not call directly. Joining comes before
 * registering, so the hooks are in place by the time a scene builder runs.
 */
#include "GameScenes.h"

#include "keno/KenoScene.h"
#include "lobby/LobbyScene.h"
#include "lobby/MiniGameParts.h"
#include "lobby/SplashScene.h"
#include "minigames/MiniGameController.h"
#include "minigames/MiniGames.h"
#include "minigames/Odds.h"
#include "minigames/OddsPanel.h"
#include "platform/Engine.h"
#include "services/StoreController.h"

namespace app {

void JoinLayers() {
    keno::SetStorePanelBuilder(BuildStorePanel);
    lobby::MiniGameParts parts;
    parts.screens = minigames::ScreenTemplates;
    parts.fortuneWheel = minigames::BuildFortuneWheel;
    // Passes on the plain GameObject, so the lobby need not know the type that BuildOddsPanel
    // returns.
    parts.spinToWinOdds = [](engine::GameObject* root, engine::GameObject* parent, engine::Vec2 pos,
                             const SpinToWinManager::Config& config) {
        return minigames::BuildOddsPanel(root, parent, pos, minigames::SpinToWinOdds(config))->gameObject();
    };
    parts.fixedPrizePanel = [](engine::GameObject* root, engine::GameObject* parent, engine::Vec2 pos,
                               const std::string& title, const std::vector<std::string>& lines) {
        minigames::BuildFixedPrizePanel(root, parent, pos, title, lines);
    };
    parts.refundCutPlays = minigames::MiniGameController::RefundCutPlays;
    lobby::SetMiniGameParts(std::move(parts));
}

void RegisterGameScenes() {
    JoinLayers();
    engine::SceneManager::Register("Splash", lobby::BuildSplashScene);
    engine::SceneManager::Register("Lobby", lobby::BuildLobbyScene);
    engine::SceneManager::Register("keno", keno::BuildKenoScene);
}

}  // namespace app
