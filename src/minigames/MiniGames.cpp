/*
 * Gives the lobby the builders of its numbered mini-game screens as a list of templates, and
 * builds the fortune wheel straight away through a separate call, because the wheel has no place
 * in that list.
 */
#include "minigames/MiniGames.h"

#include "minigames/claw_machine/ClawMachine.h"
#include "minigames/coin_drop/DropGame.h"
#include "minigames/fortune_wheel/FortuneWheel.h"
#include "minigames/knife_hit/HitReward.h"
#include "minigames/slot_machine/SlotMachineScreen.h"
#include "minigames/treasure_hunt/TreasureHuntScreen.h"

namespace minigames {

std::vector<engine::Template> ScreenTemplates() {
    // A button finds its screen by position, so inserting or removing an entry in the middle
    // shifts every later game.
    return {
        HitReward::BuildScreen,                        // 1 knife hit
        DropGame::BuildScreen,                         // 2 coin drop
        engine::Template{&SlotMachine::BuildScreen},   // 3 slot machine
        engine::Template{&TreasureHunt::BuildScreen},  // 4 treasure hunt
        ClawMachine::BuildScreen,                      // 5 claw machine
    };
}

engine::GameObject* BuildFortuneWheel(engine::GameObject* parent) { return FortuneWheel::BuildScreen(parent); }

}  // namespace minigames
