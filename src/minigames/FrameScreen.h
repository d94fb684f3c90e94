#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "minigames/Content.h"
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

// What every game's screen starts with: its root, its controller and its content.
template <class Controller, class Content>
struct ScreenStart {
    engine::GameObject* root = nullptr;
    Controller* controller = nullptr;
    std::optional<Content> content;  // empty: the file was refused and the game does not play
};

// The top-level root of a game's screen, named after the game, under parent when given.
engine::GameObject* ScreenRoot(engine::GameObject* parent, const std::string& name);

// Adds the controller to root and reads the content at path with parse (the game's
// ParseContent). A refused file is logged and leaves the controller unplayable.
template <class Controller, class Parse>
auto StartScreen(engine::GameObject* root, const std::string& contentPath, const std::string& game, Parse parse,
                 const std::string& consequence = "the game does not play") {
    using Content = typename std::invoke_result_t<Parse, const nlohmann::json&, std::string&>::value_type;
    ScreenStart<Controller, Content> s;
    s.root = root;
    s.controller = root->AddComponent<Controller>();
    s.content = ReadContent(contentPath, parse, game, consequence);
    if (!s.content) s.controller->playable = false;
    return s;
}

// The notice in place of a game that does not play.
engine::Text* ClosedNotice(engine::GameObject* area, engine::Vec2 pos, engine::Vec2 size,
                           const std::string& text = "This game is closed for now", int fontSize = 32);
// The plate under a play control: "COST", the currency's icon and the amount's label, named textName.
engine::Text* CostPlate(engine::GameObject* area, engine::Vec2 pos, const std::string& textName,
                        const std::string& icon = "Sprites/gem");

// One line of a popup that lists several rewards ("popupRewardItem[i]").
engine::GameObject* AddPopupLine(engine::GameObject* popupParent, int index, const std::string& icon,
                                 const std::string& amount);

// The picture of a category's icon.
std::string IconOf(Category c);

}  // namespace minigames
