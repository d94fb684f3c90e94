#pragma once
#include <string>
#include <vector>

#include "minigames/MiniGameController.h"
#include "minigames/UIProfileController.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

namespace minigames {

// The look of a game's screen: its title, backdrop and the colour of its plates.
struct FrameLook {
    std::string title;
    std::string background;  // full-screen picture; empty: the shared dark backdrop
    bool walletBar = true;   // Home, wallet readouts and store (not in the fortune wheel)
    // Counters whose display the game places itself; their profile elements keep their place.
    std::vector<Category> ownDisplays = {};
};

// The parts the frame builds on a game's root; the game puts its mechanics in
// playArea, which lies under the popup and the confetti.
struct FrameParts {
    engine::GameObject* playArea = nullptr;
    UIProfileController* profile = nullptr;
    engine::Image* rewardImagePopup = nullptr;
    engine::Text* rewardTextPopup = nullptr;
    engine::GameObject* popupParent = nullptr;  // lines of a popup that lists several rewards
};

// Builds the shared screen on root for controller c, whose counters are
// already listed: backdrop, top bar, profile bar (one element per counter,
// hidden until SetActiveElements), popup with Claim and Double, confetti.
FrameParts BuildFrame(engine::GameObject* root, MiniGameController* c, const FrameLook& look);

// One line of a popup that lists several rewards ("popupRewardItem[i]").
engine::GameObject* AddPopupLine(engine::GameObject* popupParent, int index, const std::string& icon,
                                 const std::string& amount);

// The picture of a category's icon.
std::string IconOf(Category c);

}  // namespace minigames
