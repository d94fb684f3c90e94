#pragma once
#include <vector>

#include "platform/GameObject.h"

namespace minigames {

// The screens behind the lobby's mini-game buttons 1 to 5, in button order
// (knife hit, coin drop, slot machine, treasure hunt, claw machine); an empty
// entry is a game still to come.
std::vector<engine::Template> ScreenTemplates();

// The fortune wheel's root "FortuneWheel", built hidden into the lobby's
// daily-wheel panel; nullptr while the wheel does not exist.
engine::GameObject* BuildFortuneWheel(engine::GameObject* parent);

}  // namespace minigames
