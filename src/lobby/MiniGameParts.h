#pragma once
#include <functional>
#include <string>
#include <vector>

#include "lobby/SpinToWinManager.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace lobby {

// What the lobby shows of the mini-games. They build on the lobby, so the game
// hands these over at start; an empty part leaves its place in the lobby empty.
struct MiniGameParts {
    // The screens behind the mini-game buttons 1 to 5, in button order.
    std::function<std::vector<engine::Template>()> screens;
    // The fortune wheel, built hidden into the daily-wheel panel; nullptr while there is none.
    std::function<engine::GameObject*(engine::GameObject* parent)> fortuneWheel;
    // The odds control of a spin-to-win list at pos on parent, its panel on top of root.
    std::function<engine::GameObject*(engine::GameObject* root, engine::GameObject* parent, engine::Vec2 pos,
                                      const SpinToWinManager::Config& config)>
        spinToWinOdds;
    // An odds control that only lists fixed prizes.
    std::function<void(engine::GameObject* root, engine::GameObject* parent, engine::Vec2 pos, const std::string& title,
                       const std::vector<std::string>& lines)>
        fixedPrizePanel;
    // Gives back the price of the plays a kill cut short before their claim; the player's message, or empty.
    std::function<std::string()> refundCutPlays;
};

void SetMiniGameParts(MiniGameParts parts);
const MiniGameParts& GetMiniGameParts();

}  // namespace lobby
