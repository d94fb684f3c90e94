/*
 * Slides a coin to and fro above rows of pins until the player pays and lets it fall towards five
 * prize slots. BuildScreenFrom reads the content, fills the controller and builds the board; the
 * controller then shows the prizes and starts the slide. DropCoin takes the cost and hands the
 * coin to the physics, and the coin reports its slot back through GameController::ins().
 * RewardResults opens the popup, ClaimReward pays, and ResetGame brings a fresh coin. isDrop and
 * collisitonDetected keep these steps in order, and a timed guard returns the cost when no slot is
 * reached.
 */
#include "minigames/coin_drop/DropGame.h"

#include <cmath>

#include "core/AudioController.h"
#include "core/GameStateManager.h"
#include "minigames/Content.h"
#include "minigames/FrameScreen.h"
#include "minigames/MeasuredOdds.h"
#include "minigames/OddsPanel.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"

namespace DropGame {

using engine::Color;
using engine::GameObject;
using minigames::Category;
using minigames::Sfx;
using namespace engine::ui;

engine::Handle<GameController> GameController::_ins;

namespace {
constexpr float kCoinRadius = 30;
constexpr float kWall = 410;       // inner faces of the side walls, container units
// 5 * 164 = 820, the whole distance between the wall faces at -410 and 410, so a change to kWall
// needs a matching change here.
constexpr float kSlotWidth = 164;  // five slots between the walls

// The index in this table is the slot number: BuildScreenFrom tags trigger i with entry i, and the
// coin turns the tag back into i to pick the prize from RewardSlots.
const char* const kSlotTags[5] = {"Slot01", "Slot02", "Slot03", "Slot04", "Slot05"};
}  // namespace

Category GameController::ToCategory(RewardEnum r) {
    switch (r) {
        case Gold: return Category::Gold;
        case Energy: return Category::Energy;
        case Gem1: return Category::Gem1;
        case Gem2: return Category::Gem2;
        case Gem3: return Category::Gem3;
        case Gem4: return Category::Gem4;
        case Money: return Category::Money;
        case Cash: return Category::Cash;
        case Gems: return Category::Gems;
        default: return Category::None;
    }
}

// All or nothing: the first bad field fills error and returns nullopt, so a Content that comes
// back has five slots in board order. The ranges for the two limits meet at 0, which keeps the
// coin's starting x between them.
std::optional<Content> ParseContent(const nlohmann::json& j, std::string& error) {
    Content c;
    if (!minigames::ReadInt(j, "dropCost", 0, 1000000, c.dropCost, error) ||
        !minigames::ReadInt(j, "minXLimit", -360, 0, c.minXLimit, error) ||
        !minigames::ReadInt(j, "maxXLimit", 0, 360, c.maxXLimit, error))
        return std::nullopt;
    auto slots = j.find("rewardSlots");
    // The board is built with five tags, five triggers and five anchors, and slot i is matched to
    // them by position alone.
    if (slots == j.end() || !slots->is_array() || slots->size() != 5) {
        error = "\"rewardSlots\" must list exactly 5 slots";
        return std::nullopt;
    }
    for (size_t i = 0; i < 5; ++i) {
        const auto& s = (*slots)[i];
        const std::string where = "slot " + std::to_string(i) + ": ";
        // The object test comes first because value() throws on a json value of another type; such
        // a slot ends in the same error as an unknown reward type.
        const auto type = s.is_object() ? minigames::ReadCategory(s.value("rewardType", nlohmann::json()),
                                                                  GameController::Gems, GameController::ToCategory)
                                        : std::nullopt;
        if (!type) {
            error = where + "unknown \"rewardType\"";
            return std::nullopt;
        }
        Content::Slot slot{*type, "", "", 0};
        // Kept apart from error so that the slot's number can be put in front of the field's own
        // message.
        std::string fieldError;
        if (!minigames::IsPicture(s.value("icon", nlohmann::json())) ||
            !minigames::IsPicture(s.value("confetiIcon", nlohmann::json()))) {
            error = where + "needs an \"icon\" and a \"confetiIcon\"";
            return std::nullopt;
        }
        if (!minigames::ReadInt(s, "rewardAmount", 0, 1000000, slot.rewardAmount, fieldError)) {
            error = where + fieldError;
            return std::nullopt;
        }
        // The picture checks above must stay ahead of these two reads: s is const, and operator[]
        // on a const json object must not be given a missing key.
        slot.icon = s["icon"].get<std::string>();
        slot.confetiIcon = s["confetiIcon"].get<std::string>();
        c.slots.push_back(slot);
    }
    return c;
}

// ---- the prize's animation and the coin ----------------------------------------------

void PrizeFly::Awake() {
    // Looked up once, so the Animator has to be on the prize before this runs; with an empty
    // handle Update treats the prize as not flying.
    if (auto* a = gameObject()->GetComponent<engine::Animator>()) anim = a->Self<engine::Animator>();
}

// Blends between rest and flight through lift_, which runs from 0 to 1, so the prize rises and
// settles smoothly when ClaimReward clears the flag in mid-bob.
void PrizeFly::Update() {
    const float dt = static_cast<float>(engine::Time::deltaTime);
    const bool on = anim && anim->GetBool("isRewardFly");
    t_ += dt;
    // Closes a share of the gap each frame: at 60 frames a second 8 / 60, about 13 percent. The
    // cap at 1 stops a frame longer than an eighth of a second from overshooting.
    lift_ += ((on ? 1.0f : 0.0f) - lift_) * std::min(1.0f, dt * 8);
    auto& tr = gameObject()->transform;
    // Fully lifted, the prize bobs between 32 and 48 units above its anchor and its scale swings
    // between 1.2 and 1.3; at lift_ 0 both terms vanish.
    tr.anchoredPosition = {0, lift_ * (40 + 8 * std::sin(t_ * 6))};
    const float s = 1 + lift_ * (0.25f + 0.05f * std::sin(t_ * 9));
    tr.localScale = {s, s};
}

// The flag is set before the controller is called, so a further trigger contact of the same coin
// is ignored even while the popup is being opened.
void CoinObject::SetRewardIndex(int index) {
    collisitonDetected = true;
    if (auto* c = GameController::ins()) {
        c->collectedRewardIndex = index;
        c->RewardResults();
    }
}

// The first slot touched decides the prize. A trigger whose tag is not in kSlotTags changes
// nothing.
void CoinObject::OnTriggerEnter2D(engine::Collider2D* other) {
    if (collisitonDetected) return;
    const std::string& tag = other->gameObject()->tag;
    for (int i = 0; i < 5; ++i)
        if (tag == kSlotTags[i]) {
            SetRewardIndex(i);
            return;
        }
}

// A coin can come to rest balanced on top of a pin, where the physics puts it to
// sleep and it would wait for the guard; a nudge sideways, as a shake of the
// board would give, sends it on.
void CoinObject::FixedUpdate() {
    auto* rb = gameObject()->GetComponent<engine::Rigidbody2D>();
    // While the coin is still kinematic on its slide, or has already found its slot, the count is
    // held at 0 so that no nudge builds up.
    if (collisitonDetected || !rb || rb->bodyType() != engine::RigidbodyType2D::Dynamic) {
        stillSteps_ = 0;
        return;
    }
    constexpr float kStillSpeed = 4;  // canvas units a second
    constexpr int kStillSteps = 20;   // 0.4 s at the physics step
    const engine::Vec2 v = rb->velocity();
    // Squares are compared to save the root: a speed of 4 gives the limit 16, and anything faster
    // restarts the count.
    if (v.x * v.x + v.y * v.y > kStillSpeed * kStillSpeed) {
        stillSteps_ = 0;
        return;
    }
    if (++stillSteps_ < kStillSteps) return;
    // Counting starts over after a nudge, so a coin that stays stuck gets another one after 20
    // more still steps.
    stillSteps_ = 0;
    // The push goes towards the middle of the board: a coin at x 200 is sent left, one at -200 or
    // exactly 0 is sent right.
    const float side = gameObject()->transform.anchoredPosition.x > 0 ? -1.0f : 1.0f;
    // Multiplying by the mass makes the change of speed 90 units a second whatever the coin's
    // density is set to.
    rb->AddImpulse({side * 90 * rb->mass(), 0});
}

// lastClink_ starts at -1, so a bounce at time 0 is heard too: 0 - (-1) = 1 is above the 0.06 s
// gap.
void CoinObject::OnCollisionEnter2D(engine::Collider2D* /*other*/) {
    // One clink per bounce, not one per touching shape.
    if (engine::Time::time - lastClink_ < 0.06) return;
    lastClink_ = engine::Time::time;
    Sfx("coinClink", 2);
}

// ---- GameController -----------------------------------------------------------------

GameController::GameController() {
    UseCounters({Category::Gold, Category::Energy, Category::Gem1, Category::Gem2, Category::Gem3, Category::Gem4,
                 Category::Money});
}

void GameController::Awake() {
    // A second controller leaves the handle alone while the first one lives; it takes over only an
    // empty handle or one whose object is destroyed.
    if (!_ins || _ins->gameObject()->destroyed()) _ins = Self<GameController>();
    if (dropCostText) dropCostText->text = std::to_string(dropCost);
    CreateCoin();
    MiniGameController::Awake();
    // Off until SpawnRewards has gone through the slots. With playable false, Start skips that
    // coroutine, so the button stays off and the coin does not slide.
    if (dropButton) dropButton->interactable = false;
}

void GameController::OnDestroy() {
    // Only the instance the handle points to may clear it, otherwise destroying a second
    // controller would cut the coin off from the first.
    if (_ins.get() == this) _ins.reset();
    MiniGameController::OnDestroy();
}

void GameController::Start() {
    if (playable) engine::StartCoroutine(this, SpawnRewards());
}

// Without a container or a template coinObject stays empty, and MoveCoinStep and DropCoin then
// return early.
void GameController::CreateCoin() {
    if (!coinContainer || !coinObjectTemplate) return;
    GameObject* coin = engine::Instantiate(coinObjectTemplate, coinContainer.get());
    coin->name = "coinObject";
    coin->transform.rotation = 0;
    coin->transform.anchoredPosition = coinStartPosition;
    coinObject = coin->handle();
}

// Fills the slots one after another, waitTime apart: five slots at 0.1 s take half a second, and
// only then do the button and the slide start. The shorter of the two lists ends the loop, so with
// no RewardSlots the anchors stay bare.
engine::Coroutine GameController::SpawnRewards() {
    for (size_t r = 0; r < RewardSlots.size() && r < rewardSpawnPosition.size(); ++r) {
        if (auto* anchor = rewardSpawnPosition[r].get(); anchor && RewardSlots[r].rewardTemplate) {
            GameObject* prize = engine::Instantiate(RewardSlots[r].rewardTemplate, anchor);
            prize->transform.anchoredPosition = {0, 0};
            if (auto* label = prize->GetComponentInChildren<Reward>(true); label && label->rewardAmountText)
                label->rewardAmountText->text = std::to_string(RewardSlots[r].rewardAmount);
            prize->transform.localScale = {0.2f, 0.2f};
            engine::Tween::Scale(prize, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack);
            Sfx("blip", 2);
        }
        co_await engine::WaitForSeconds(waitTime);
    }
    if (dropButton) dropButton->interactable = true;
    engine::StartCoroutine(this, MoveCoin());
}

// "Left" adds to x and "Right" takes away from it. Turning uses up a step without moving: with a
// limit of 360 the coin goes 350, 360, 360, 350.
void GameController::MoveCoinStep() {
    GameObject* coin = coinObject.get();
    if (!coin) return;
    const int x = static_cast<int>(std::lround(coin->transform.anchoredPosition.x));
    if (moveDirection == "Left") {
        // The limit is tested before the step, so one that is no multiple of 10 is passed once:
        // with 355 the coin at 350 still moves on to 360 and turns there.
        if (x < maxXLimit)
            coin->transform.anchoredPosition.x += 10;
        else
            moveDirection = "Right";
    } else if (moveDirection == "Right") {
        if (x > minXLimit)
            coin->transform.anchoredPosition.x -= 10;
        else
            moveDirection = "Left";
    }
}

// Steps the coin until isDrop is set. With coinSpeedTime at 0 it takes one step a frame. An
// earlier run must have ended before another is started, or both would move the same coin.
engine::Coroutine GameController::MoveCoin() {
    isDrop = false;
    while (!isDrop) {
        MoveCoinStep();
        if (coinSpeedTime > 0)
            co_await engine::WaitForSeconds(coinSpeedTime);
        else
            co_await engine::NextFrame();
    }
}

// Leaves everything as it was when a drop is under way, the coin is missing or TakePlayCost
// refuses. After a paid drop the button stays off until ResetGame.
void GameController::DropCoin() {
    if (!playable || isDrop || !coinObject) return;
    // The gold counter pays the drop too, booked with its gems.
    if (!TakePlayCost(dropCost, [this] { AddToCounter(Category::Gold, -dropCost); })) return;
    if (dropButton) dropButton->interactable = false;
    // Ends the MoveCoin loop at its next wake-up, so the slide no longer sets the position once
    // the body is dynamic.
    isDrop = true;
    ClaimDropCost();
    if (auto* rb = coinObject->GetComponent<engine::Rigidbody2D>()) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    Sfx("card_turn2", 2);
    // A coin that found no slot must not keep the cost and the control.
    GuardPlay(
        dropGuardSeconds,
        [this] {
            // The handle is read afresh each time the guard asks, so a coin that is gone by then
            // counts as nothing to wait for.
            auto* coin = coinObject ? coinObject->GetComponent<CoinObject>() : nullptr;
            return coin && !coin->collisitonDetected;
        },
        "Coin drop: the coin reached no slot; the drop's " + std::to_string(dropCost) + " gems and gold are given back",
        dropCost,
        [this] {
            // The gold was taken by the callback handed to TakePlayCost, so it is put back by hand
            // here before the board is made ready again.
            AddToCounter(Category::Gold, dropCost);
            if (auto* gold = Slot(Category::Gold); gold && gold->display)
                gold->display->text = std::to_string(gold->total);
            ResetGame();
        });
}

// Shows the lowered total at once and brings previous level with it: with 500 gold and a cost of
// 50, both the text and previous stand at 450.
void GameController::ClaimDropCost() {
    if (auto* gold = Slot(Category::Gold)) {
        if (gold->display) gold->display->text = std::to_string(gold->total);
        gold->previous = gold->total;
    }
    RefreshScores();
}

// Returns null for a slot out of range or an anchor that is gone, and callers test for it. The
// sign is checked before the cast, since -1 as size_t would be a huge index.
engine::Animator* GameController::PrizeAnimator(int slot) {
    if (slot < 0 || slot >= static_cast<int>(rewardSpawnPosition.size()) ||
        !rewardSpawnPosition[static_cast<size_t>(slot)])
        return nullptr;
    return rewardSpawnPosition[static_cast<size_t>(slot)]->GetComponentInChildren<engine::Animator>(true);
}

void GameController::RewardResults() {
    // The guard ends before the index is checked: the coin has landed, so the cost must not be
    // given back any more.
    EndPlayGuard();
    const int i = collectedRewardIndex;
    if (i < 0 || i >= static_cast<int>(RewardSlots.size())) return;
    if (auto* a = PrizeAnimator(i)) a->SetBool("isRewardFly", true);
    if (rewardIcon) rewardIcon->sprite = RewardSlots[static_cast<size_t>(i)].icon;
    if (rewardAmount) rewardAmount->text = std::to_string(RewardSlots[static_cast<size_t>(i)].rewardAmount);
    Sfx("win3", 3);
    ShowPopup();
}

void GameController::ClaimReward() {
    // TakePopup lets a claim through once per popup, so a second press does not pay again.
    if (!TakePopup()) return;
    const int i = collectedRewardIndex;
    if (i < 0 || i >= static_cast<int>(RewardSlots.size())) return;
    if (auto* a = PrizeAnimator(i)) a->SetBool("isRewardFly", false);
    const auto& e = RewardSlots[static_cast<size_t>(i)];
    // A prize of 50 with a multiplier of 2 becomes 100. The multiplier goes back to 1 below so
    // that it does not carry over to the next drop.
    const std::int32_t amount = e.rewardAmount * rewardMultiplier;
    const Category cat = ToCategory(e.rewardType);
    const auto share = minigames::ShareOf(minigames::PayRule::CashAndGemsOnly, cat, amount);
    if (cat == Category::None)
        engine::Log::Warning(
            "Reward can not be given unless Reward Categorgy selected for this slot... Here reward index: " +
            std::to_string(i));
    else
        AddToCounter(cat, amount);
    rewardMultiplier = 1;
    PlayConfetti(e.confetiIcon);
    UpdateRewardsAmount();
    ResetGame();
    // Uses the share and category worked out before the reset, so the new round cannot change what
    // is paid.
    PayWallet(share.cash, share.gems, {cat});
}

// Reached from a claim and from the guard's refund alike, so it must not assume that a popup was
// open or that a prize was won.
void GameController::ResetGame() {
    if (popupPanel) popupPanel->SetActive(false);
    isDrop = false;
    // The old coin is replaced, not rewound: a new one comes with collisitonDetected false, a
    // still count of 0 and a kinematic body.
    if (coinObject) engine::Destroy(coinObject.get());
    coinObject.reset();
    CreateCoin();
    // Every new coin sets off towards larger x.
    moveDirection = "Left";
    engine::StartCoroutine(this, MoveCoin());
    if (dropButton) dropButton->interactable = true;
}

// ---- the screen -----------------------------------------------------------------------

namespace {

GameObject* BuildCoin(GameObject* parent) {
    auto* coin = Panel(parent, "coinObject", {0, 0}, {2 * kCoinRadius, 2 * kCoinRadius}, "Sprites/MiniGames/cdCoin",
                       Color::White(), false);
    coin->AddComponent<CoinObject>();
    auto* rb = coin->AddComponent<engine::Rigidbody2D>();
    // Kinematic while MoveCoinStep sets its place by hand, so gravity does not pull it off the
    // slide; DropCoin makes it dynamic.
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    rb->bullet = true;
    auto* col = coin->AddComponent<engine::Collider2D>();
    col->shape = engine::Collider2D::Shape::Circle;
    col->bounciness = 0.35f;
    col->friction = 0.15f;
    col->density = 2;
    return coin;
}

// An empty sprite name gives a collider with nothing drawn, which the walls and the floor use.
void Solid(GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size, const std::string& sprite,
           float bounce) {
    auto* g = sprite.empty() ? GameObject::Create(name, parent, pos, size)
                             : Panel(parent, name, pos, size, sprite, Color::White(), false);
    auto* col = g->AddComponent<engine::Collider2D>();
    col->bounciness = bounce;
    col->friction = 0.1f;
}

void Pin(GameObject* parent, int n, engine::Vec2 pos) {
    auto* g = Panel(parent, "pin" + std::to_string(n), pos, {26, 26}, "Sprites/MiniGames/cdPin", Color::White(), false);
    auto* col = g->AddComponent<engine::Collider2D>();
    col->shape = engine::Collider2D::Shape::Circle;
    // The picture is 26 wide, so the solid circle ends 2 units inside its edge.
    col->radius = 11;
    col->bounciness = 0.45f;
    col->friction = 0.1f;
}

// The icon is captured by value because the template is run later, by SpawnRewards, when the
// content it came from is gone. The label stays empty until then too.
engine::Template PrizeTemplate(const std::string& icon) {
    return [icon](GameObject* parent) {
        auto* prize = GameObject::Create("prize", parent, {0, 0}, {150, 150});
        prize->AddComponent<engine::Animator>();
        prize->AddComponent<PrizeFly>();
        Panel(prize, "prizeIcon", {0, 22}, {92, 92}, icon, Color::White(), false);
        auto* reward = prize->AddComponent<Reward>();
        auto* amount = Label(prize, "rewardAmountText", {0, -48}, {150, 50}, "", 38);
        amount->bold = true;
        reward->rewardAmountText = amount->Self<engine::Text>();
        return prize;
    };
}

}  // namespace

GameObject* BuildScreen(GameObject* parent) { return BuildScreenFrom(parent, "minigames/coin_drop"); }

// Builds the full board even without content; RewardSlots is then empty and no prize is placed.
GameObject* BuildScreenFrom(GameObject* parent, const std::string& contentPath) {
    const auto start = minigames::StartScreen<GameController>(minigames::ScreenRoot(parent, "DropGame"), contentPath,
                                                              "Coin drop", ParseContent);
    auto* root = start.root;
    auto* c = start.controller;
    const auto& content = start.content;
    if (content) {
        for (const auto& s : content->slots)
            c->RewardSlots.push_back({s.rewardType, PrizeTemplate(s.icon), s.icon, s.confetiIcon, s.rewardAmount});
        c->dropCost = content->dropCost;
        c->minXLimit = content->minXLimit;
        c->maxXLimit = content->maxXLimit;
    }

    auto parts = minigames::BuildFrame(root, c, {"COIN DROP", "Sprites/MiniGames/bgCoin", true, {}});
    GameObject* area = parts.playArea;
    c->rewardIcon = parts.rewardImagePopup->Self<engine::Image>();
    c->rewardAmount = parts.rewardTextPopup->Self<engine::Text>();

    // The board, in the coin container's units: slots along the bottom (y 0 to
    // 170), rows of pins above, the coin sliding at 780.
    Panel(area, "board", {60, -65}, {900, 890}, "Sprites/MiniGames/cdBoard", Color::White(), false);
    // A container of no size puts its origin at the middle of the floor line, so x runs from -410
    // to 410 and y counts upwards from the floor.
    auto* box = GameObject::Create("coinContainer", area, {60, -450}, {0, 0});
    box->transform.pivot = {0.5f, 0.5f};
    c->coinContainer = box->handle();
    for (int i = 0; i < 5; ++i) {
        // The slot centres come out at -328, -164, 0, 164 and 328.
        const float x = -kWall + kSlotWidth * (static_cast<float>(i) + 0.5f);
        Panel(box, "slotPlate" + std::to_string(i + 1), {x, 95}, {156, 190},
              "Sprites/MiniGames/cdSlot" + std::to_string(i + 1), Color::White(), false);
        auto* anchor = GameObject::Create("rewardSpawnPosition[" + std::to_string(i) + "]", box, {x, 80}, {150, 150});
        c->rewardSpawnPosition.push_back(anchor->handle());
        // The trigger is 140 wide, which ends it 5 units short of each divider's face, so a coin
        // has to be inside a slot to touch it.
        auto* slot = GameObject::Create(kSlotTags[i], box, {x, 60}, {kSlotWidth - 24, 90});
        slot->tag = kSlotTags[i];
        slot->AddComponent<engine::Collider2D>()->isTrigger = true;
    }
    // Walls, floor and the dividers with their round caps: nothing flat for a
    // coin to rest on above the slots.
    Solid(box, "wallL", {-kWall - 15, 420}, {30, 860}, "", 0.3f);
    Solid(box, "wallR", {kWall + 15, 420}, {30, 860}, "", 0.3f);
    // Its top lies at y 0, and the extra 60 carries it under both walls to their outer faces.
    Solid(box, "floor", {0, -15}, {2 * kWall + 60, 30}, "", 0.1f);
    for (int i = 1; i < 5; ++i) {
        // The dividers stand on the slot borders at -246, -82, 82 and 246; numbering their caps
        // from 101 keeps the names apart from the pins counted by n.
        const float x = -kWall + kSlotWidth * static_cast<float>(i);
        Solid(box, "divider" + std::to_string(i), {x, 90}, {14, 180}, "Sprites/MiniGames/cdDivider", 0.3f);
        Pin(box, 100 + i, {x, 188});
    }
    int n = 0;
    for (int row = 0; row < 6; ++row) {
        // Rows lie at 660, 584, 508, 432, 356 and 280. Eight pins alternate with seven set 50
        // units further right, so the gaps of one row lie over pins of the next.
        const float y = 660 - 76.0f * static_cast<float>(row);
        // Pins sit 5 off the slide's 10-unit grid, so a coin never lands dead on top of one.
        if (row % 2 == 0)
            for (int k = 0; k < 8; ++k) Pin(box, n++, {-315.0f + 90.0f * static_cast<float>(k), y});
        else
            for (int k = 0; k < 7; ++k) Pin(box, n++, {-265.0f + 90.0f * static_cast<float>(k), y});
    }
    c->coinObjectTemplate = BuildCoin;

    auto* drop = MakeButton(area, "dropButton", {720, -300}, {340, 150}, "Sprites/MiniGames/spinButton",
                            Call(c, &GameController::DropCoin));
    Label(drop->gameObject(), "dropText", {0, 12}, {300, 90}, "DROP", 66)->bold = true;
    c->dropButton = drop->Self<engine::Button>();
    c->dropCostText = minigames::CostPlate(area, {720, -430}, "dropCostText")->Self<engine::Text>();
    Label(area, "hintText", {720, -170}, {460, 90}, "DROP THE COIN ON A PRIZE", 28, Color{1, 1, 1, 0.85f});
    if (c->playable)
        minigames::BuildOddsPanel(root, area, {-800, -470}, minigames::PanelOdds("coin_drop", contentPath));
    if (!c->playable) minigames::ClosedNotice(area, {720, 0}, {560, 60});

    std::vector<Category> cats;
    // Only categories this board can pay are handed to the profile; a category used by several
    // slots is listed once for each.
    for (const auto& s : c->RewardSlots) cats.push_back(GameController::ToCategory(s.rewardType));
    parts.profile->SetActiveElements(cats);
    return root;
}

}  // namespace DropGame
