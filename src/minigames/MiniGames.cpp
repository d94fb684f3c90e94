#include "minigames/MiniGames.h"

#include "minigames/fortune_wheel/FortuneWheel.h"
#include "minigames/slot_machine/SlotMachineScreen.h"
#include "minigames/treasure_hunt/TreasureHuntScreen.h"

namespace minigames {

std::vector<engine::Template> ScreenTemplates() {
    return {
        engine::Template{},  // 1 knife hit
        engine::Template{},  // 2 coin drop
        engine::Template{&SlotMachine::BuildScreen},   // 3 slot machine
        engine::Template{&TreasureHunt::BuildScreen},  // 4 treasure hunt
        engine::Template{},  // 5 claw machine
    };
}

engine::GameObject* BuildFortuneWheel(engine::GameObject* parent) { return FortuneWheel::BuildScreen(parent); }

}  // namespace minigames
