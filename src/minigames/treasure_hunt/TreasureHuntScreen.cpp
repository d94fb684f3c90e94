/*
 * Builds the screen's object tree in code and hands its widgets to a GameController. BuildScreen
 * loads the content, opens an engine batch, makes the canvas, the controller and the shared frame,
 * then passes the frame's play area to BuildBoxes and BuildKeyPanel, which fill in the
 * controller's handles. With content it then applies the rewards and adds the odds panel; without
 * it a closed notice is shown. Both ways end by closing the batch.
 */
#include "minigames/treasure_hunt/TreasureHuntScreen.h"

#include <string>

#include "lobby/LobbyManager.h"
#include "lobby/Timer.h"
#include "minigames/FrameScreen.h"
#include "minigames/OddsPanel.h"
#include "minigames/treasure_hunt/GameController.h"
#include "minigames/treasure_hunt/Lootbox.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

namespace TreasureHunt {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;
using MG = minigames::MiniGameController;

constexpr Vec2 kGridCentre{-150, -70};
// Cells are 260 by 240, so columns stand 70 apart and rows touch without overlapping.
constexpr Vec2 kGridStep{330, 240};

engine::Image* ImageOf(GameObject* g) { return g->GetComponent<engine::Image>(); }

// A closed box: body, lid over it, and what the opening brings out.
GameObject* BuildLootbox(GameObject* parent) {
    // The whole box is one button with an alpha of 0, so only the panels placed on it are seen.
    auto* box = MakeButton(parent, "lootbox", {0, 0}, {240, 250}, "", {}, Color{1, 1, 1, 0})->gameObject();
    // Lootbox::Awake looks for the Animator on this object, so it must be there by the time the
    // Lootbox wakes.
    box->AddComponent<engine::Animator>();
    auto* lootbox = box->AddComponent<Lootbox>();
    // Made first so that it lies behind the other parts; Lootbox::Open places the open lid by the
    // glow's sibling index.
    auto* glow = Panel(box, "glow", {0, 40}, {280, 280}, "Sprites/TreasureHunt/lootboxGlow", Color::White(), false);
    glow->SetActive(false);
    auto* body =
        Panel(box, "background", {0, -50}, {240, 150}, "Sprites/TreasureHunt/lootboxBody", Color::White(), false);
    auto* prize = Panel(box, "rewardImage", {0, 60}, {120, 120}, "", Color::White(), false);
    // The glow, prize and amount start inactive, and Lootbox::Open turns each one on.
    prize->SetActive(false);
    auto* lid = Panel(box, "lid", {0, 10}, {240, 100}, "Sprites/TreasureHunt/lootboxLid", Color::White(), false);
    // With the pivot on the bottom edge, Open's vertical scaling folds the lid onto that edge and
    // not towards its middle.
    lid->transform.pivot = {0.5f, 0};
    auto* amount = Label(box, "rewardText", {0, -80}, {200, 60}, "", 46, kGold);
    amount->bold = true;
    amount->gameObject()->SetActive(false);
    lootbox->rewardImage = ImageOf(prize)->Self<engine::Image>();
    lootbox->rewardText = amount->Self<engine::Text>();
    lootbox->background = ImageOf(body)->Self<engine::Image>();
    lootbox->lid = lid->handle();
    lootbox->lidOpenSprite = "Sprites/TreasureHunt/lootboxLidOpen";
    lootbox->glow = glow->handle();
    return box;
}

void BuildBoxes(GameObject* root, GameController* gc) {
    auto* grid = GameObject::Create("lootboxGrid", root, kGridCentre, {1000, 740});
    for (int i = 0; i < GameController::kBoxes; ++i) {
        // Columns run -1, 0, 1 from the left and rows 1, 0, -1 from the top: box 0 sits at (-330,
        // 240) and box 5 at (330, 0).
        const Vec2 at{kGridStep.x * static_cast<float>(i % 3 - 1), kGridStep.y * static_cast<float>(1 - i / 3)};
        // The container's parent holds the box's overlay second: it keeps an
        // opened box from being tapped again.
        auto* cell = GameObject::Create("lootboxCell[" + std::to_string(i) + "]", grid, at, {260, 240});
        auto* container = GameObject::Create("lootboxContainers[" + std::to_string(i) + "]", cell, {0, 0}, {240, 250});
        auto* overlay = Panel(cell, "lootboxOverlay", {0, 0}, {260, 250}, "", Color{1, 1, 1, 0});
        // Off at first, or the cell could not be tapped at all.
        overlay->SetActive(false);
        // Pushed in grid order, so a container's index is also its cell number.
        gc->lootboxContainers.push_back(container->handle());
    }
    // Only the function is stored, and the containers are still empty here: a box comes into being
    // when the template is called with a parent.
    gc->lootboxTemplate = &BuildLootbox;
}

void BuildKeyPanel(GameObject* root, GameController* gc) {
    auto* panel = Panel(root, "keyPanel", {700, -40}, {400, 560}, "Sprites/panelMessage", Color::White(), false);
    Label(panel, "keysTitle", {0, 220}, {360, 60}, "KEYS", 48, kGold)->bold = true;
    auto* key = Panel(panel, "keyObject", {-40, 100}, {220, 100}, "Sprites/TreasureHunt/key", Color::White(), false);
    key->AddComponent<engine::Animator>();
    gc->keyObject = key->handle();
    auto* count = Label(panel, "keyCountText", {120, 100}, {100, 80}, "", 64);
    count->bold = true;
    gc->keyCountText = count->Self<engine::Text>();
    Label(panel, "priceCaption", {-40, -10}, {300, 50}, "NEXT BOX", 32);
    Panel(panel, "priceIcon", {-10, -75}, {64, 64}, "Sprites/gem", Color::White(), false);
    auto* price = Label(panel, "priceText", {60, -75}, {80, 60}, "", 44, kGold);
    price->bold = true;
    gc->priceText = price->Self<engine::Text>();
    auto* add = MakeButton(panel, "addKeyButton", {0, -190}, {300, 100}, "Sprites/buttonGreen",
                           Call(gc, &GameController::AddKey));
    Label(add->gameObject(), "addKeyText", {0, 0}, {280, 80}, "+ ADD KEY", 40)->bold = true;

    auto* label =
        Panel(root, "noMoreKeyLabel", {-150, -465}, {620, 110}, "Sprites/TreasureHunt/plate", Color::White(), false);
    gc->noMoreKeyLabel = label->handle();
    // The text is a sibling of the plate, made after it so that it lies on top, and the controller
    // gets a handle to each.
    auto* text = Label(root, "noMoreKeyText", {-150, -462}, {580, 70}, "NO KEYS LEFT - ADD A KEY", 38);
    text->bold = true;
    gc->noMoreKeyText = text->gameObject()->handle();
}

}  // namespace

engine::GameObject* BuildScreen(engine::GameObject* parent) {
    // An empty result does not stop the build: the frame, boxes and key panel are made all the
    // same, and the last branch puts up a notice.
    const auto content = GameController::LoadContent();
    // Built as one batch, so the controller wakes with its screen and content in place.
    engine::Engine::BeginBatch();
    auto* root = Canvas("TreasureHunt");
    if (parent) root->SetParent(parent);
    // The controller comes before the frame and the panels because they take its pointer, for
    // instance for the add-key button.
    auto* gc = root->AddComponent<GameController>();
    auto parts = minigames::BuildFrame(root, gc, {"TREASURE HUNT", "Sprites/TreasureHunt/room", true});
    BuildBoxes(parts.playArea, gc);
    BuildKeyPanel(parts.playArea, gc);
    // The results list their lines; the single reward's picture and amount stay empty.
    parts.rewardImagePopup->gameObject()->SetActive(false);
    // This text and the picture above belong to the frame; they are only turned off, so the
    // frame's own structure stays whole.
    parts.rewardTextPopup->gameObject()->SetActive(false);
    gc->popupParent = parts.popupParent->handle();
    if (content) {
        gc->Apply(*content);
        // As the frame's walk, but this game's last profile element is never
        // hidden by an entry that pays no counter.
        auto& elements = parts.profile->UIProfileElements;
        // Reward i is matched with profile element i. One that pays a counter goes to
        // FindThatElement; any other hides element i unless that is the last or past the end. With
        // 5 elements, rewards 0 to 3 can hide theirs and reward 4 cannot.
        for (size_t i = 0; i < content->rewards.size(); ++i) {
            const auto c = minigames::CategoryFromName(GameController::Name(content->rewards[i].rewardType));
            if (c && minigames::CounterOf(*c))
                parts.profile->FindThatElement(*c);
            else if (i + 1 < elements.size() && elements[i].UIElement)
                elements[i].UIElement->SetActive(false);
        }
        // The odds come from the same content that was applied to the controller, so the panel and
        // the game share one source.
        minigames::BuildOddsPanel(root, parts.playArea, {-800, -470}, minigames::TreasureHuntOdds(*content));
    } else {
        Label(parts.playArea, "outOfOrderText", {-150, -465}, {900, 100},
              "THE TREASURE ROOM IS CLOSED - COME BACK LATER", 40, kGold)
            ->bold = true;
        gc->noMoreKeyLabel->SetActive(false);
    }
    // Both branches must reach this call: an early return added above would leave the batch open.
    engine::Engine::EndBatch();
    return root;
}

}  // namespace TreasureHunt
