#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace TreasureHunt {

// One treasure box. Its animator's state "Loot Box Open" plays the opening:
// the lid swings back, light rises out of the box and the prize comes up.
class Lootbox : public engine::Component {
public:
    engine::Handle<engine::Image> rewardImage;
    engine::Handle<engine::Text> rewardText;
    engine::Handle<engine::Image> background;
    engine::Handle<engine::GameObject> lid, glow;
    std::string lidOpenSprite;  // the lid's inside, shown once it has swung back

    static constexpr const char* kOpenState = "Loot Box Open";

    void Awake() override;

private:
    void Open();
};

// One line of the results popup.
class PopupRewardItem : public engine::Component {
public:
    engine::Handle<engine::Image> rewardIcon;
    engine::Handle<engine::Text> rewardAmount;
};

}  // namespace TreasureHunt
