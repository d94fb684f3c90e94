/*
 * Runs the claw machine from content parsing to payout. BuildScreenFrom assembles the cabinet, and
 * SpawnRewards drops the pile and then enables the pull button. PullReward charges the player and
 * starts the claw's coroutines, which hand over to one another: descent until contact, arms
 * closing, ascent. Back at the top, the claw's inner area is switched on, Reward::Count adds up
 * the items inside it in each entry's rewardAmount, and RewardResults shows them. ClaimRewards
 * pays those totals before ResetGame clears them and drops a new pile.
 */
#include "minigames/claw_machine/ClawMachine.h"

#include <cmath>

#include "core/AudioController.h"
#include "core/GameStateManager.h"
#include "minigames/Content.h"
#include "minigames/FrameScreen.h"
#include "minigames/MeasuredOdds.h"
#include "minigames/OddsPanel.h"
#include "platform/Coroutine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Widgets.h"

using engine::Color;
using engine::GameObject;
using minigames::Category;
using minigames::Sfx;
using namespace engine::ui;

namespace {
constexpr float kItemSize = 92;

// The walk starts at g itself, so an object counts as within itself; a null g gives false.
bool IsWithin(const GameObject* g, const GameObject* root) {
    for (const GameObject* p = g; p; p = p->parent())
        if (p == root) return true;
    return false;
}
}  // namespace

// ---- ClawController -------------------------------------------------------------------

void ClawController::Awake() { ClawControlButtonsSettings(false); }

// The height read here is where the ascent ends and where a reset puts the claw, so the claw must
// be at its resting place when this runs.
void ClawController::Start() { startPositionY = gameObject()->transform.anchoredPosition.y; }

// Any other word is ignored and leaves the current direction and motion as they were.
void ClawController::ControlButtons(const std::string& direction) {
    if (direction != "Left" && direction != "Right") return;
    moveDirection = direction;
    isClawMoving = true;
}

void ClawController::ControlButtonPointUp() { isClawMoving = false; }

// The limit is tested before the step. Starting from 0 in steps of 10, a right limit of 435 still
// lets the claw go from 430 to 440.
void ClawController::Update() {
    if (!isClawMoving) return;
    auto& p = gameObject()->transform.anchoredPosition;
    if (moveDirection == "Left" && p.x > static_cast<float>(xMinValue)) p.x -= 10;
    if (moveDirection == "Right" && p.x < static_cast<float>(xMaxValue)) p.x += 10;
}

// isActive governs the pull button alone; the arrows accept presses for either value.
void ClawController::ClawControlButtonsSettings(bool isActive) {
    for (auto* g : {clawMoveButtonL.get(), clawMoveButtonR.get()})
        if (g)
            if (auto* img = g->GetComponent<engine::Image>()) img->raycastTarget = true;
    if (pullButton)
        if (auto* b = pullButton->GetComponent<engine::Button>()) b->interactable = isActive;
}

void ClawController::ActivateInSideCollider(bool isActive) {
    if (!clawInside) return;
    if (auto* c = clawInside->GetComponent<engine::Collider2D>()) c->SetEnabled(isActive);
}

void ClawController::PullingReward() {
    // isPull has to be true before the coroutines start: the descent loops only while it holds,
    // and OnTriggerEnter2D ignores contacts without it.
    isPull = true;
    moving_ = true;
    engine::StartCoroutine(this, ClawVerticalMovement(true));
    engine::StartCoroutine(this, ClawArmsRoutine(true));
}

// Handles both directions. The descent has no lower limit of its own and ends when
// OnTriggerEnter2D, or a reset, clears isPull. The ascent retraces the same steps of 7, so it
// comes back to the starting height.
engine::Coroutine ClawController::ClawVerticalMovement(bool isGoingDown) {
    auto& p = gameObject()->transform.anchoredPosition;
    if (isGoingDown) {
        ClawControlButtonsSettings(false);
        while (isPull) {
            p.y -= 7;
            // lastMotor_ is shared with the ascent, so the motor sound keeps its gap of more than
            // 0.9 seconds across the turn as well.
            if (engine::Time::time - lastMotor_ > 0.9) {
                lastMotor_ = engine::Time::time;
                Sfx("clawMotor", 4);
            }
            co_await engine::WaitForSeconds(0.01);
        }
        co_return;
    }
    while (p.y < startPositionY) {
        p.y += 7;
        if (engine::Time::time - lastMotor_ > 0.9) {
            lastMotor_ = engine::Time::time;
            Sfx("clawMotor", 4);
        }
        co_await engine::WaitForSeconds(0.01);
    }
    moving_ = false;
    auto* c = ClawMachine::GameController::ins();
    // rewardsCollected must be set before the inner area is enabled, because Reward::Count refuses
    // items while it is false.
    if (c) c->rewardsCollected = true;
    ActivateInSideCollider(true);
    // The second's wait gives physics time to report the items lying in the area before
    // RewardResults reads the totals.
    co_await engine::WaitForSeconds(1.0);
    // The controller is looked up again because the screen may have been destroyed during the
    // wait.
    if ((c = ClawMachine::GameController::ins())) c->RewardResults();
}

// Turns each arm by 45 steps of one degree. The steps are relative, so if contact comes while the
// arms are still opening, the two runs offset each other and the arms still end at their original
// angle.
engine::Coroutine ClawController::ClawArmsRoutine(bool isOpenning) {
    for (int i = 0; i < 45; ++i) {
        if (clawArmL) clawArmL->transform.rotation += isOpenning ? -1.0f : 1.0f;
        if (clawArmR) clawArmR->transform.rotation += isOpenning ? 1.0f : -1.0f;
        co_await engine::WaitForSeconds(0.01);
    }
    // The claw rises only once the arms have closed, so that the hooks are already beneath the
    // items.
    if (!isOpenning) engine::StartCoroutine(this, ClawVerticalMovement(false));
}

void ClawController::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!isPull) return;
    // The claw's own arms and inner area are no contact.
    if (IsWithin(other->gameObject(), gameObject())) return;
    // Cleared before anything else so that only the first contact counts; a second one would start
    // another closing run and another ascent.
    isPull = false;
    if (auto* c = ClawMachine::GameController::ins()) c->PullContact();
    engine::StartCoroutine(this, ClawArmsRoutine(false));
}

// Running coroutines are not stopped here. A caller that resets in the middle of a pull must stop
// them first, or an arm or ascent routine would go on moving the claw from its reset pose.
void ClawController::ClawPositionReset() {
    gameObject()->transform.anchoredPosition = {0, startPositionY};
    ActivateInSideCollider(false);
    isClawMoving = false;
    isPull = false;
    moving_ = false;
    if (clawArmL) clawArmL->transform.rotation = 0;
    if (clawArmR) clawArmR->transform.rotation = 0;
}

void ClawHoldControl::OnPointerDown(const engine::PointerEvent&) {
    if (claw) claw->ControlButtons(direction);
}
void ClawHoldControl::OnPointerUp(const engine::PointerEvent&) {
    if (claw) claw->ControlButtonPointUp();
}
// A control that is disabled while held may never get its pointer-up, and the claw would keep
// sliding without this.
void ClawHoldControl::OnDisable() {
    if (claw) claw->ControlButtonPointUp();
}

namespace ClawMachine {

engine::Handle<GameController> GameController::_ins;

// Translates the game's own numbering into the shared categories. An unmapped value becomes None,
// which ClaimRewards skips with a warning.
Category GameController::ToCategory(RewardEnum r) {
    switch (r) {
        case Gold: return Category::Gold;
        case Energy: return Category::Energy;
        case Gem1: return Category::Gem1;
        case Gem2: return Category::Gem2;
        case Gem3: return Category::Gem3;
        case Gem4: return Category::Gem4;
        case Life: return Category::Life;
        case Star: return Category::Star;
        default: return Category::None;
    }
}

// Stops at the first problem, describes it in error and returns nullopt, so a caller never gets
// half-read content.
std::optional<Content> ParseContent(const nlohmann::json& j, std::string& error) {
    Content c;
    // The chain short-circuits, so the error kept is that of the first field that failed.
    if (!minigames::ReadInt(j, "pullCost", 0, 1000000, c.pullCost, error) ||
        !minigames::ReadInt(j, "jumpForce", 0, 100000, c.jumpForce, error) ||
        !minigames::ReadInt(j, "xMinValue", -440, 0, c.xMinValue, error) ||
        !minigames::ReadInt(j, "xMaxValue", 0, 440, c.xMaxValue, error))
        return std::nullopt;
    auto rewards = j.find("rewards");
    if (rewards == j.end() || !rewards->is_array() || rewards->empty() || rewards->size() > 8) {
        error = "\"rewards\" must list 1 to 8 item kinds";
        return std::nullopt;
    }
    int total = 0;
    for (size_t i = 0; i < rewards->size(); ++i) {
        const auto& e = (*rewards)[i];
        const std::string where = "item kind " + std::to_string(i) + ": ";
        // The is_object test has to come first, since value() throws on JSON that is not an
        // object. The later value() calls on e rely on it too.
        const auto type = e.is_object() ? minigames::ReadCategory(e.value("rewardType", nlohmann::json()),
                                                                  GameController::Star, GameController::ToCategory)
                                        : std::nullopt;
        if (!type) {
            error = where + "unknown \"rewardType\"";
            return std::nullopt;
        }
        Content::Entry entry{*type, "", 0, 0};
        std::string fieldError;
        if (!minigames::IsPicture(e.value("icon", nlohmann::json()))) {
            error = where + "no \"icon\"";
            return std::nullopt;
        }
        if (!minigames::ReadInt(e, "minCount", 0, 12, entry.minCount, fieldError) ||
            !minigames::ReadInt(e, "maxCount", 0, 13, entry.maxCount, fieldError)) {
            error = where + fieldError;
            return std::nullopt;
        }
        // A maxCount of 0 switches the kind off, so any minCount passes with it. Otherwise 3 and 3
        // is refused while 3 and 4 is accepted.
        if (entry.maxCount > 0 && entry.minCount >= entry.maxCount) {
            error = where + "\"minCount\" must be below \"maxCount\"";
            return std::nullopt;
        }
        entry.icon = e["icon"].get<std::string>();
        total += entry.maxCount;
        c.entries.push_back(entry);
    }
    // The sum of the maxCounts bounds the pile: four kinds of 10 make 40 and pass, four of 11 make
    // 44 and fail.
    if (total > 40) {
        error = "the pile may hold at most 40 items";
        return std::nullopt;
    }
    return c;
}

// The closing arms are kinematic and squeeze hard; an item they pinch must not
// shoot across the cabinet.
void Reward::FixedUpdate() {
    auto* rb = gameObject()->GetComponent<engine::Rigidbody2D>();
    if (!rb) return;
    const engine::Vec2 v = rb->velocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    constexpr float kMaxSpeed = 650;
    // Scaling both components keeps the direction: (600, 800) has speed 1000, is multiplied by
    // 0.65 and becomes (390, 520).
    if (speed > kMaxSpeed) rb->SetVelocity(v * (kMaxSpeed / speed));
}

void Reward::Count(engine::Collider2D* other) {
    // The flag keeps an item from being counted twice, and the tag limits counting to the claw's
    // inner area, whatever else the item touches.
    if (collisitonDetected || other->gameObject()->tag != "clawInside") return;
    auto* c = GameController::ins();
    if (!c || !c->rewardsCollected) return;
    c->CountItem(*this);
}

GameController::GameController() {
    // These are the eight categories that ToCategory can return besides None.
    UseCounters({Category::Gold, Category::Energy, Category::Gem1, Category::Gem2, Category::Gem3, Category::Gem4,
                 Category::Life, Category::Star});
}

void GameController::Awake() {
    // A live instance keeps the slot; a newcomer takes it only when it is empty or its holder has
    // been destroyed.
    if (!_ins || _ins->gameObject()->destroyed()) _ins = Self<GameController>();
    if (pullCostText) pullCostText->text = std::to_string(pullCost);
    MiniGameController::Awake();
}

void GameController::Start() {
    if (playable) engine::StartCoroutine(this, SpawnRewards());
}

void GameController::OnDestroy() {
    // Only the holder empties the slot, so destroying another controller leaves the live one
    // reachable.
    if (_ins.get() == this) _ins.reset();
    MiniGameController::OnDestroy();
}

// Drops the items one at a time, waitTime apart. The loop holds references into Rewards across its
// waits, so the list must not grow or shrink while it runs.
engine::Coroutine GameController::SpawnRewards() {
    for (auto& e : Rewards) {
        // The comparison yields zero items for a kind whose maxCount is 0 and keeps an empty range
        // away from Range.
        const int count = e.maxCount > e.minCount ? engine::Random::Range(e.minCount, e.maxCount) : 0;
        for (int k = 0; k < count; ++k) {
            GameObject* from = engine::Random::Range(0, 2) == 1 ? spawnPositionL.get() : spawnPositionR.get();
            // The vertical part is drawn from negative numbers, so the push is downward. With
            // jumpForce 100, a jump of (1, -2) becomes an impulse of (100, -200).
            jump = {static_cast<float>(engine::Random::Range(-2, 3)), static_cast<float>(engine::Random::Range(-3, 0))};
            if (from && rewardsContainer && e.rewardTemplate) {
                GameObject* item = engine::Instantiate(e.rewardTemplate, rewardsContainer.get());
                item->name = minigames::CategoryName(ToCategory(e.rewardType));
                item->transform.rotation = 0;
                item->SetWorldPosition(from->WorldPosition());
                // The template knows only the picture, so the type that CountItem matches against
                // is stamped on each copy here.
                if (auto* r = item->GetComponent<Reward>()) r->rewardType = e.rewardType;
                if (auto* rb = item->GetComponent<engine::Rigidbody2D>())
                    rb->AddImpulse(jump * static_cast<float>(jumpForce));
            }
            co_await engine::WaitForSeconds(waitTime);
        }
    }
    // The button opens only after the last item has dropped, so no pull can start on a half-filled
    // pile.
    if (clawController) clawController->ClawControlButtonsSettings(true);
}

void GameController::PullReward() {
    // These checks come before the cost is taken, so a press while the claw is busy costs nothing.
    if (!playable || !clawController || !clawController->AtRest()) return;
    if (!TakePlayCost(pullCost)) return;
    ClaimPullCost();
    clawController->PullingReward();
    // A pull that never came back up must not keep the gems and the control.
    GuardPlay(
        pullGuardSeconds, [this] { return clawController && !clawController->AtRest(); },
        "Claw machine: the claw did not come back up; the pull's " + std::to_string(pullCost) + " gems are given back",
        pullCost,
        [this] {
            // The coroutines are stopped before the reset, otherwise their next step would move
            // the claw away from its resting pose.
            engine::StopAllCoroutines(clawController.get());
            clawController->ClawPositionReset();
            clawController->ClawControlButtonsSettings(true);
        });
}

// TakePlayCost has taken the gems; here the Part's count-up and refresh.
void GameController::ClaimPullCost() {
    UpdateRewardsAmount();
    RefreshScores();
}

void GameController::PullContact() {}

// Caught items only gather in rewardAmount here; the wallet and counters stay untouched until
// ClaimRewards.
void GameController::CountItem(Reward& item) {
    item.collisitonDetected = true;
    for (auto& e : Rewards)
        if (e.rewardType == item.rewardType) e.rewardAmount += 1;
}

void GameController::RewardResults() {
    // The pull has completed, so the guard ends first and its refund cannot follow a finished
    // play.
    EndPlayGuard();
    if (popupParent)
        for (auto& child : std::vector<std::shared_ptr<GameObject>>(popupParent->children()))
            engine::Destroy(child.get());
    // Also decides the outcome: if no line was added, the popup shows the losing texts and the win
    // sound stays silent.
    int line = 0;
    for (const auto& e : Rewards)
        if (e.rewardAmount > 0 && popupParent)
            minigames::AddPopupLine(popupParent.get(), line++, e.icon, std::to_string(e.rewardAmount));
    if (rewardImagePopup) rewardImagePopup->gameObject()->SetActive(false);
    if (rewardTextPopup) rewardTextPopup->text = line == 0 ? "SO CLOSE! TRY AGAIN" : "";
    if (popupPanel)
        if (auto* title = popupPanel->Find("popupTitle"))
            if (auto* t = title->GetComponent<engine::Text>()) t->text = line == 0 ? "NO LUCK!" : "YOU WON!";
    if (line > 0) Sfx("win3", 3);
    ShowPopup();
    if (clawController) clawController->ClawControlButtonsSettings(false);
}

void GameController::ClaimRewards() {
    if (!TakePopup()) return;
    float goldSum = 0;
    std::int32_t gemSum = 0;
    std::vector<Category> changed;
    for (size_t i = 0; i < Rewards.size(); ++i) {
        const auto& e = Rewards[i];
        if (e.rewardAmount < 1) continue;
        // The multiplier applies to the caught units before weighting: two Gem3 at multiplier 2
        // add 4 to the counter and 16 gems to the wallet.
        const std::int32_t amount = e.rewardAmount * rewardMultiplier;
        const Category cat = ToCategory(e.rewardType);
        if (cat == Category::None) {
            engine::Log::Warning(
                "Reward can not be given unless Reward Categorgy selected for this slot... Here reward index: " +
                std::to_string(i));
            continue;
        }
        // The counters take the caught units; the wallet the weighted share.
        AddToCounter(cat, amount);
        changed.push_back(cat);
        // Gold is summed whole and divided once in PayWallet's argument, so 150 units pay 1.5.
        if (cat == Category::Gold) goldSum += static_cast<float>(amount);
        gemSum += minigames::ShareOf(minigames::PayRule::GoldAndGemsToWallet, cat, amount).gems;
    }
    // The multiplier is used up by this claim; the next one starts from 1 again.
    rewardMultiplier = 1;
    PayWallet(goldSum / 100.0f, gemSum, changed);
    PlayConfetti("");
    UpdateRewardsAmount();
    // Must follow the payout, because it sets every rewardAmount back to zero.
    ResetGame();
    RefreshScores();
}

// Returns the game to the state before a pull. RewardResults has disabled the pull button, and it
// stays so until the new SpawnRewards run ends.
void GameController::ResetGame() {
    if (popupPanel) popupPanel->SetActive(false);
    if (popupParent)
        for (auto& child : std::vector<std::shared_ptr<GameObject>>(popupParent->children()))
            engine::Destroy(child.get());
    for (auto& e : Rewards) e.rewardAmount = 0;
    if (rewardsContainer)
        for (auto& child : std::vector<std::shared_ptr<GameObject>>(rewardsContainer->children()))
            engine::Destroy(child.get());
    // Done before the new pile drops, so that the claw's inner area is off while items fall.
    if (clawController) clawController->ClawPositionReset();
    if (playable) engine::StartCoroutine(this, SpawnRewards());
}

// ---- the screen -----------------------------------------------------------------------

namespace {

engine::Template ItemTemplate(const std::string& icon) {
    // The icon is captured by value because the template runs later, once for each spawned item,
    // when the content it came from may be gone.
    return [icon](GameObject* parent) {
        auto* item = Panel(parent, "item", {0, 0}, {kItemSize, kItemSize}, icon, Color::White(), false);
        item->AddComponent<Reward>();
        auto* rb = item->AddComponent<engine::Rigidbody2D>();
        rb->angularDamping = 0.8f;
        auto* col = item->AddComponent<engine::Collider2D>();
        col->shape = engine::Collider2D::Shape::Circle;
        // The radius is about 40.5 against a half-side of 46, so the pictures of two touching
        // items overlap slightly instead of showing a gap.
        col->radius = kItemSize * 0.44f;
        col->friction = 0.6f;
        col->bounciness = 0.15f;
        return item;
    };
}

// An arm hangs from its top; a bar and an inward hook, mirrored for the right arm.
void BuildArm(GameObject* arm, float side) {
    // The side factor mirrors x only: the hook's point (41, -214) becomes (-41, -214) on the right
    // arm. Bar and hook share the edge from (15, -180) to (-9, -190), so nothing slips between
    // them.
    auto add = [&](std::vector<engine::Vec2> pts) {
        auto* col = arm->AddComponent<engine::Collider2D>();
        col->shape = engine::Collider2D::Shape::Polygon;
        for (auto& p : pts) p.x *= side;
        col->points = pts;
        col->friction = 0.9f;
    };
    add({{-15, -4}, {7, -4}, {15, -180}, {-9, -190}});
    add({{15, -180}, {41, -214}, {25, -226}, {-9, -190}});
}

}  // namespace

GameObject* BuildScreen(GameObject* parent) { return BuildScreenFrom(parent, "minigames/claw_machine"); }

GameObject* BuildScreenFrom(GameObject* parent, const std::string& contentPath) {
    const auto start = minigames::StartScreen<GameController>(minigames::ScreenRoot(parent, "ClawMachine"), contentPath,
                                                              "Claw machine", ParseContent);
    auto* root = start.root;
    auto* c = start.controller;
    const auto& content = start.content;
    if (content) {
        // Rewards keeps the content's order, and each rewardAmount starts at 0.
        for (const auto& e : content->entries)
            c->Rewards.push_back({e.rewardType, ItemTemplate(e.icon), e.icon, e.minCount, e.maxCount, 0});
        c->pullCost = content->pullCost;
        c->jumpForce = content->jumpForce;
    }

    auto parts = minigames::BuildFrame(root, c, {"CLAW MACHINE", "Sprites/MiniGames/bgClaw", true, {}});
    GameObject* area = parts.playArea;
    c->popupParent = parts.popupParent->handle();
    c->rewardTextPopup = parts.rewardTextPopup->Self<engine::Text>();
    c->rewardImagePopup = parts.rewardImagePopup->Self<engine::Image>();
    parts.rewardTextPopup->gameObject()->transform.anchoredPosition = {0, -130};
    parts.rewardTextPopup->fontSize = 44;

    // The cabinet, in the box's units: the floor's top at 0, the glass from
    // -520 to 520, the claw resting at 620.
    Panel(area, "cabinet", {40, -40}, {1100, 940}, "Sprites/MiniGames/ccCabinet", Color::White(), false);
    auto* box = GameObject::Create("clawBox", area, {40, -420}, {0, 0});
    auto solid = [&](const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
        GameObject::Create(name, box, pos, size)->AddComponent<engine::Collider2D>()->friction = 0.7f;
    };
    // Positions are centres: a floor 60 high at -30 has its top at 0, and a wall 50 wide at -545
    // has its inner face at -520. The walls reach up to 850, above the spawn points and the
    // resting claw.
    solid("floor", {0, -30}, {1100, 60});
    solid("wallL", {-545, 400}, {50, 900});
    solid("wallR", {545, 400}, {50, 900});
    auto* items = GameObject::Create("rewardsContainer", box, {0, 0}, {0, 0});
    c->rewardsContainer = items->handle();
    // At 430 from the middle, an item with a half-side of 46 reaches 476 and clears the glass at
    // 520.
    c->spawnPositionL = GameObject::Create("spawnPositionL", box, {-430, 560}, {10, 10})->handle();
    c->spawnPositionR = GameObject::Create("spawnPositionR", box, {430, 560}, {10, 10})->handle();

    auto* claw = GameObject::Create("claw", box, {0, 620}, {220, 96});
    Panel(claw, "clawCable", {0, 330}, {24, 600}, "Sprites/MiniGames/ccCable", Color::White(), false);
    auto* cc = claw->AddComponent<ClawController>();
    if (content) {
        cc->xMinValue = content->xMinValue;
        cc->xMaxValue = content->xMaxValue;
    }
    c->clawController = cc->Self<ClawController>();
    auto* armL = Panel(claw, "clawArmL", {-75, -20}, {90, 230}, "Sprites/MiniGames/ccArmL", Color::White(), false);
    // The pivot at the top edge makes ClawArmsRoutine's rotation swing the arm from its top; a
    // central pivot would spin it about its middle.
    armL->transform.pivot = {0.5f, 1.0f};
    BuildArm(armL, 1);
    auto* armR = Panel(claw, "clawArmR", {75, -20}, {90, 230}, "Sprites/MiniGames/ccArmR", Color::White(), false);
    armR->transform.pivot = {0.5f, 1.0f};
    BuildArm(armR, -1);
    Panel(claw, "clawHub", {0, 0}, {220, 96}, "Sprites/MiniGames/ccHub", Color::White(), false);
    cc->clawArmL = armL->handle();
    cc->clawArmR = armR->handle();
    // What stops the descent: an area under the hub, above the open arms' tips, so
    // that the hooks close beneath what it touched.
    auto* touch = claw->AddComponent<engine::Collider2D>();
    touch->isTrigger = true;
    touch->size = {110, 40};
    // The area spans -155 to -115 below the claw's centre. Over a bare floor it makes contact once
    // the claw is below 155, on the 67th step of 7 from 620, by which time the 45 opening steps
    // are normally over.
    touch->offset = {0, -135};
    auto* inside = GameObject::Create("clawInside", claw, {0, -150}, {120, 170});
    // Reward::Count compares this exact tag, so the two strings must change together.
    inside->tag = "clawInside";
    auto* insideArea = inside->AddComponent<engine::Collider2D>();
    insideArea->isTrigger = true;
    insideArea->shape = engine::Collider2D::Shape::Polygon;
    // Relative to the claw's centre the area runs from -55 to -230, which covers the space between
    // the closed arms.
    insideArea->points = {{-62, 95}, {62, 95}, {68, -80}, {-68, -80}};
    // Stays off until the claw is back at the top, so items passed on the way down are not
    // counted.
    insideArea->SetEnabled(false);
    cc->clawInside = inside->handle();

    auto* pull = MakeButton(area, "pullButton", {780, -300}, {300, 150}, "Sprites/MiniGames/spinButton",
                            Call(c, &GameController::PullReward));
    Label(pull->gameObject(), "pullText", {0, 12}, {260, 90}, "GRAB", 62)->bold = true;
    cc->pullButton = pull->gameObject()->handle();
    c->pullCostText = minigames::CostPlate(area, {780, -430}, "pullCostText")->Self<engine::Text>();
    // The direction words must be the ones ControlButtons accepts. They are plain C strings, hence
    // the std::string wrapper that compares text instead of pointers.
    for (auto [name, sprite, x, dir] : {std::tuple{"clawMoveButtonL", "Sprites/MiniGames/ccArrowL", 700.0f, "Left"},
                                        std::tuple{"clawMoveButtonR", "Sprites/MiniGames/ccArrowR", 860.0f, "Right"}}) {
        auto* b = Panel(area, name, {x, -100}, {130, 136}, sprite, Color::White(), true);
        auto* hold = b->AddComponent<ClawHoldControl>();
        hold->claw = cc->Self<ClawController>();
        hold->direction = dir;
        (std::string(dir) == "Left" ? cc->clawMoveButtonL : cc->clawMoveButtonR) = b->handle();
    }
    Label(area, "hintText", {780, 40}, {420, 90}, "HOLD AN ARROW TO AIM", 28, Color{1, 1, 1, 0.85f});
    if (c->playable)
        minigames::BuildOddsPanel(root, area, {-800, -470}, minigames::PanelOdds("claw_machine", contentPath));
    if (!c->playable) minigames::ClosedNotice(area, {780, 160}, {500, 60});

    // Both lists run parallel to Rewards. A kind with maxCount 0 never spawns, so it does not
    // switch on its counter in the profile bar.
    std::vector<int> counts;
    std::vector<Category> cats;
    for (const auto& e : c->Rewards) {
        counts.push_back(e.maxCount);
        cats.push_back(GameController::ToCategory(e.rewardType));
    }
    // Element i of the bar is the counter of entry i's category.
    for (size_t i = 0; i < cats.size(); ++i)
        if (counts[i] >= 1) parts.profile->FindThatElement(cats[i]);
    return root;
}

}  // namespace ClawMachine
