/*
 * Builds the slot machine's screen in code and hands its widgets to the controller. BuildScreen
 * loads the content, opens a batch, creates the canvas with the controller and the shared frame,
 * then adds the cabinet and the pay list, which store handles to their parts in the controller.
 * The content is applied after that, because it needs the reels registered by then. Without
 * content the screen is still built, but both pull controls are disabled and an out-of-order
 * notice stands over the play area.
 */
#include "minigames/slot_machine/SlotMachineScreen.h"

#include <string>

#include "lobby/LobbyManager.h"
#include "lobby/Timer.h"
#include "minigames/FrameScreen.h"
#include "minigames/OddsPanel.h"
#include "minigames/slot_machine/Column.h"
#include "minigames/slot_machine/GameController.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

namespace SlotMachine {
namespace {
using engine::Color;
using engine::GameObject;
using namespace engine::ui;

// The cabinet's windows, in the cabinet's own space (see tools/art/slot_treasure.py).
constexpr float kReelX[3] = {-260, 0, 260};
// The reel windows, their streaks and the lever's foot all take their height from this value, so
// they move together when it changes.
constexpr float kWinLineY = 50;
// A cell is drawn while any of it can show through its window; the cabinet's
// front covers the band beyond the window's edge.
constexpr float kVisibleReach = 285;

// Nests anchor, strip, motion object and cells. The anchor holds the window's place in the
// cabinet, the Column sits on the strip, and the cells hang from the motion object, so shifting
// that one object carries every picture with it. Cells start without a picture.
GameObject* BuildReel(GameObject* cabinet, int index, GameController* gc) {
    const std::string n = std::to_string(index);
    Panel(cabinet, "reelBack[" + n + "]", {kReelX[index], kWinLineY}, {230, 420}, "Sprites/SlotMachine/reelBack",
          Color::White(), false);
    auto* anchor = GameObject::Create("reel[" + n + "]", cabinet, {kReelX[index], kWinLineY}, {230, 150});
    auto* strip = GameObject::Create("rows[" + n + "]", anchor, {0, 0}, {230, 150});
    auto* column = strip->AddComponent<Column>();
    // True for reel 0 alone, so one column out of the three carries the ticking.
    column->ticks = index == 0;
    auto* motion = GameObject::Create("reelMotion", strip, {0, 0}, {230, 150});
    column->reelMotion = motion->handle();
    for (int k = 0; k < Column::kPositions; ++k) {
        auto* cell = Panel(motion, "rowImages[" + std::to_string(k) + "]",
                           {0, Column::yValuePerRow * static_cast<float>(k)}, {140, 140}, "", Color::White(), false);
        column->rowImages.push_back(cell->GetComponent<engine::Image>()->Self<engine::Image>());
    }
    // Copies beyond both ends, so a wrapped strip shows whole neighbours.
    const int copies[4][2] = {{-2, 5}, {-1, 6}, {7, 0}, {8, 1}};
    // Each pair is a strip position and the symbol repeated there, seven apart: position -2 shows
    // symbol 5 because -2 + 7 = 5, and position 8 shows symbol 1 because 8 - 7 = 1. The pairs are
    // written for a strip of seven, so changing Column::kPositions means changing them too.
    for (const auto& c : copies) {
        auto* cell = Panel(motion, "wrapImage", {0, Column::yValuePerRow * static_cast<float>(c[0])}, {140, 140}, "",
                           Color::White(), false);
        // Both lists grow in step: wrapSymbols[k] is the symbol that belongs in wrapImages[k].
        column->wrapImages.push_back(cell->GetComponent<engine::Image>()->Self<engine::Image>());
        column->wrapSymbols.push_back(c[1]);
    }
    column->visibleReach = kVisibleReach;
    gc->rows[static_cast<size_t>(index)] = column->Self<Column>();
    return strip;
}

void BuildCabinet(GameObject* root, GameController* gc) {
    auto* cabinet = GameObject::Create("cabinet", root, {-110, -40}, {1040, 860});
    Panel(cabinet, "cabinetBack", {0, 0}, {1040, 860}, "Sprites/SlotMachine/cabinetBack", Color::White(), false);
    for (int i = 0; i < 3; ++i) BuildReel(cabinet, i, gc);
    // A second loop, run once all three columns are in gc->rows. The streaks are created after the
    // strips and before the cabinet's front, which puts them over the pictures and under the
    // frame. They start hidden.
    for (int i = 0; i < 3; ++i) {
        auto* streak = Panel(cabinet, "motionStreak", {kReelX[i], kWinLineY}, {230, 420},
                             "Sprites/SlotMachine/reelStreak", Color::White(), false);
        streak->SetActive(false);
        gc->rows[static_cast<size_t>(i)]->motionStreak = streak->handle();
    }
    Panel(cabinet, "cabinetFront", {0, 0}, {1040, 860}, "Sprites/SlotMachine/cabinetFront", Color::White(), false);

    // The button and the lever's knob call the same CheckResults, so a pull follows one path
    // whichever control starts it.
    auto* pull = MakeButton(cabinet, "pullButton", {0, -295}, {380, 120}, "Sprites/buttonGreen",
                            Call(gc, &GameController::CheckResults));
    Label(pull->gameObject(), "pullText", {-50, 0}, {240, 80}, "SPIN", 56)->bold = true;
    Panel(pull->gameObject(), "priceIcon", {100, 0}, {60, 60}, "Sprites/gem", Color::White(), false);
    auto* price = Label(pull->gameObject(), "priceText", {150, 0}, {60, 60}, "", 40, kGold);
    price->bold = true;
    gc->pullButton = pull->Self<engine::Button>();
    gc->priceText = price->Self<engine::Text>();

    // The lever on the cabinet's right side: the knob is the control.
    Panel(cabinet, "leverMount", {560, kWinLineY}, {90, 200}, "Sprites/SlotMachine/leverMount", Color::White(), false);
    auto* arm =
        Panel(cabinet, "leverArm", {560, kWinLineY}, {40, 300}, "Sprites/SlotMachine/leverArm", Color::White(), false);
    // The pivot is at the arm's lower end, so a turn or a stretch leaves its foot on the mount.
    arm->transform.pivot = {0.5f, 0};
    // A zero-sized anchor at the arm's foot. The knob sits 300 above it, which equals the arm's
    // height, so it rests on the arm's upper end; change both numbers together.
    auto* knobAnchor = GameObject::Create("leverTip", cabinet, {560, kWinLineY}, {0, 0});
    auto* knob = MakeButton(knobAnchor, "pullHandle", {0, 300}, {110, 110}, "Sprites/SlotMachine/leverKnob",
                            Call(gc, &GameController::CheckResults));
    gc->pullHandle = knob->Self<engine::Button>();
    gc->leverArm = arm->handle();
    gc->leverKnob = knob->gameObject()->handle();
}

void BuildPayList(GameObject* root, GameController* gc) {
    auto* panel =
        Panel(root, "rewardTablePanel", {735, -40}, {390, 760}, "Sprites/SlotMachine/payPanel", Color::White(), false);
    gc->rewardTablePanel = panel->handle();
    // One row for each strip position, 92 apart going down: row 0 is at 240 and row 6 at 240 - 552
    // = -312. Rows are pushed in order, so an index into RewardListTable is also the row's place
    // on the panel.
    for (int i = 0; i < Column::kPositions; ++i) {
        auto* row = GameObject::Create("RewardListTable[" + std::to_string(i) + "]", panel,
                                       {0, 240 - 92.0f * static_cast<float>(i)}, {360, 88});
        GameController::RewarTable entry;
        for (int k = 0; k < 3; ++k)
            entry.rewardImages[static_cast<size_t>(k)] =
                Panel(row, "rewardImages[" + std::to_string(k) + "]", {-140 + 58.0f * static_cast<float>(k), 0},
                      {56, 56}, "", Color::White(), false)
                    ->GetComponent<engine::Image>()
                    ->Self<engine::Image>();
        entry.rewardText = Label(row, "rewardText", {60, 0}, {130, 60}, "", 34, kGold, engine::TextAnchor::MiddleRight)
                               ->Self<engine::Text>();
        entry.rewardCurrencyIcon = Panel(row, "rewardCurrencyIcon", {152, 0}, {50, 50}, "", Color::White(), false)
                                       ->GetComponent<engine::Image>()
                                       ->Self<engine::Image>();
        gc->RewardListTable.push_back(entry);
    }
    // The panel starts hidden.
    panel->SetActive(false);
}

}  // namespace

engine::GameObject* BuildScreen(engine::GameObject* parent) {
    const auto content = GameController::LoadContent();
    // Built as one batch, so the controller wakes with its screen and content in place.
    engine::Engine::BeginBatch();
    auto* root = Canvas("SlotMachine");
    if (parent) root->SetParent(parent);
    auto* gc = root->AddComponent<GameController>();
    auto parts = minigames::BuildFrame(root, gc, {"SLOT MACHINE", "Sprites/SlotMachine/background", true});
    BuildCabinet(parts.playArea, gc);
    BuildPayList(parts.playArea, gc);
    gc->rewardImagePopup = parts.rewardImagePopup->Self<engine::Image>();
    gc->rewardTextPopup = parts.rewardTextPopup->Self<engine::Text>();
    // This game's counters go by their own names.
    gc->Slot(minigames::Category::Coin)->display->gameObject()->name = "currentCoinsText";
    gc->Slot(minigames::Category::Diamond)->display->gameObject()->name = "currentDiamondsText";
    if (content) {
        gc->Apply(*content);
        // One category per symbol in content order, repeats included; a symbol that pays neither
        // coins nor diamonds is passed as None.
        std::vector<minigames::Category> table;
        for (const auto& s : content->symbols)
            table.push_back(s.rewardCategory == GameController::RewardEnum::Coin      ? minigames::Category::Coin
                            : s.rewardCategory == GameController::RewardEnum::Diamond ? minigames::Category::Diamond
                                                                                      : minigames::Category::None);
        parts.profile->SetActiveElements(table);
        minigames::BuildOddsPanel(root, parts.playArea, {-800, -470}, minigames::SlotMachineOdds(*content));
    } else {
        // Apply was skipped, so SlotTypes is still empty. Both controls are switched off, since
        // either one alone could start a pull.
        gc->showRewardListTable = false;
        gc->pullButton->interactable = false;
        gc->pullHandle->interactable = false;
        Label(parts.playArea, "outOfOrderText", {-110, -40}, {900, 120}, "OUT OF ORDER - PLEASE COME BACK LATER", 44,
              kGold)
            ->bold = true;
    }
    engine::Engine::EndBatch();
    return root;
}

}  // namespace SlotMachine
