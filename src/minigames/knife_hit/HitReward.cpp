/*
 * Runs a game in which the player throws a knife at a turning wheel of eight prizes and wins the
 * piece it sticks in. BuildScreenFrom reads the JSON content, fills the controller and builds the
 * scene; Awake then lays out the pieces, starts the turning and hangs up a knife. A throw takes
 * the cost and sends the knife upwards until its trigger meets a piece, which pins it there and
 * brakes the wheel. Once the wheel stands still the pinned piece gives the prize, and claiming it
 * pays out and resets for the next throw. The coroutines share turnWheel, turningSpeed and the
 * knife's move flag, so the order in which these change matters.
 */
#include "minigames/knife_hit/HitReward.h"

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
#include "platform/Widgets.h"

namespace HitReward {

using engine::Color;
using engine::GameObject;
using minigames::Category;
using minigames::Sfx;
using namespace engine::ui;

// The one live controller, through which Piece and Knife reach the game without holding a
// reference; both check for null because it is empty before Awake and after OnDestroy.
engine::Handle<GameController> GameController::_ins;

namespace {
constexpr float kWheelSize = 580;
constexpr float kRadius = kWheelSize / 2;
}  // namespace

Category GameController::ToCategory(RewardEnum r) {
    switch (r) {
        case Gold: return Category::Gold;
        case Energy: return Category::Energy;
        case Life: return Category::Life;
        case Gem1: return Category::Gem1;
        case Gem2: return Category::Gem2;
        case Gem3: return Category::Gem3;
        case Gem4: return Category::Gem4;
        case Money: return Category::Money;
        default: return Category::None;
    }
}

namespace {
std::optional<GameController::RewardEnum> ParseCategory(const nlohmann::json& v) {
    return minigames::ReadCategory(v, GameController::Money, GameController::ToCategory);
}
}  // namespace

// Stops at the first bad field, leaving its message in error and returning nothing, so a caller
// gets either complete content or none.
std::optional<Content> ParseContent(const nlohmann::json& j, std::string& error) {
    Content c;
    if (!minigames::ReadInt(j, "playCost", 0, 1000000, c.playCost, error)) return std::nullopt;
    if (!minigames::ReadBool(j, "useCustomBackgrounds", c.useCustomBackgrounds, error)) return std::nullopt;
    if (!minigames::ReadFloat(j, "turningSpeed", 1, 2000, c.turningSpeed, error) ||
        !minigames::ReadFloat(j, "knifeSpeed", 0.05f, 2, c.knifeSpeed, error))
        return std::nullopt;
    auto rewards = j.find("rewards");
    // The count is fixed because the hit area built in BuildPiece covers 45 degrees, an eighth of
    // the circle; another number of pieces would leave gaps or overlaps.
    if (rewards == j.end() || !rewards->is_array() || rewards->size() != 8) {
        error = "\"rewards\" must list exactly 8 pieces";
        return std::nullopt;
    }
    for (size_t i = 0; i < rewards->size(); ++i) {
        const auto& p = (*rewards)[i];
        const std::string where = "piece " + std::to_string(i) + ": ";
        GameController::MultiDimensionalArray e;
        // The is_object test must come first, since value() throws on JSON that is not an object.
        // Such an entry ends up with no category and is refused just below, before the later
        // value() calls are reached.
        const auto cat = p.is_object() ? ParseCategory(p.value("rewardCategory", nlohmann::json())) : std::nullopt;
        const auto colour =
            p.is_object() ? minigames::ReadColour(p.value("backgroundColor", nlohmann::json())) : std::nullopt;
        std::string fieldError;
        if (!cat) {
            error = where + "unknown \"rewardCategory\"";
            return std::nullopt;
        }
        if (!colour || !minigames::IsPicture(p.value("backgroundSprite", nlohmann::json())) ||
            !minigames::IsPicture(p.value("confetiIcon", nlohmann::json())) ||
            !minigames::IsPicture(p.value("rewardIcon", nlohmann::json()))) {
            error =
                where + "needs \"backgroundColor\" (#RRGGBB), \"backgroundSprite\", \"rewardIcon\" and \"confetiIcon\"";
            return std::nullopt;
        }
        if (!minigames::ReadInt(p, "rewardAmount", 0, 1000000, e.rewardAmount, fieldError)) {
            error = where + fieldError;
            return std::nullopt;
        }
        e.rewardCategory = *cat;
        e.backgroundColor = *colour;
        // Reading by key with [] is allowed only because the checks above have refused entries
        // without these pictures; on a const JSON object [] needs the key to exist.
        e.backgroundSprite = p["backgroundSprite"].get<std::string>();
        e.rewardIcon = p["rewardIcon"].get<std::string>();
        e.confetiIcon = p["confetiIcon"].get<std::string>();
        c.rewards.push_back(e);
    }
    auto icons = j.find("rewardCategoryIcons");
    if (icons == j.end() || !icons->is_array()) {
        error = "\"rewardCategoryIcons\" must be a list";
        return std::nullopt;
    }
    for (const auto& e : *icons) {
        const auto cat = e.is_object() ? ParseCategory(e.value("category", nlohmann::json())) : std::nullopt;
        if (!cat || !minigames::IsPicture(e.value("rewardIcon", nlohmann::json()))) {
            error = "a category icon needs a known \"category\" and a \"rewardIcon\"";
            return std::nullopt;
        }
        c.icons.push_back({*cat, e["rewardIcon"].get<std::string>()});
    }
    // The backgrounds are read only when the switch is on, so a file with the switch off may leave
    // the list out.
    if (c.useCustomBackgrounds && !minigames::ReadPictures(j, "customBackgrounds", 8, c.customBackgrounds, error))
        return std::nullopt;
    return c;
}

// ---- Piece ------------------------------------------------------------------------

void Piece::SetValues(int pieceNo) {
    auto* c = GameController::ins();
    if (!c || pieceNo < 0 || pieceNo >= static_cast<int>(c->Rewards.size())) return;
    auto& entry = c->Rewards[static_cast<size_t>(pieceNo)];
    const auto at = static_cast<size_t>(pieceNo);
    const bool custom = c->useCustomBackgrounds && at < c->CustomBackgrounds.size();
    // The last icon of the piece's category wins.
    const std::string* icon = nullptr;
    for (const auto& i : c->rewardCategoryIcons)
        if (i.category == entry.rewardCategory) icon = &i.rewardIcon;
    Show(pieceNo, entry.rewardCategory, custom ? &c->CustomBackgrounds[at] : nullptr, entry.backgroundColor,
         entry.backgroundSprite, entry.rewardAmount, icon);
    // Writes the category's icon back into the table, so that whatever reads Rewards later gets
    // the same picture as the piece. Without a match the row keeps the icon from its own entry.
    if (icon) entry.rewardIcon = *icon;
}

// ---- Knife ------------------------------------------------------------------------

void Knife::HitTarget() {
    if (flying_) return;
    flying_ = true;
    engine::StartCoroutine(this, MoveRoutine());
}

engine::Coroutine Knife::MoveRoutine() {
    while (move) {
        const engine::Vec2 p = gameObject()->WorldPosition();
        // The speed is in metres per physics step, not per second, as no step time is multiplied
        // in; changing the physics rate therefore changes how fast the knife flies.
        gameObject()->SetWorldPosition({p.x, p.y + speed * engine::Physics2D::kPixelsPerMetre});
        co_await engine::WaitForFixedUpdate();
    }
}

void Knife::OnTriggerEnter2D(engine::Collider2D* other) {
    // Once KnifeStuck has cleared move, contacts with neighbouring pieces are ignored, so a knife
    // near a border counts for the piece it met first. A knife still waiting in its container is
    // ignored too.
    if (!move || !flying_) return;
    // The collider sits on the hitArea child, so the Piece component is looked for one level up.
    GameObject* piece = other->gameObject()->parent();
    if (!piece || !piece->GetComponent<Piece>()) return;
    if (auto* c = GameController::ins()) c->KnifeStuck(this, piece);
}

// ---- TableJolt ----------------------------------------------------------------------

void TableJolt::Awake() {
    if (auto* a = gameObject()->GetComponent<engine::Animator>()) anim = a->Self<engine::Animator>();
    rest_ = gameObject()->transform.anchoredPosition;
}

void TableJolt::Update() {
    const bool now = anim && anim->GetBool("isKnifeHit");
    // Only the change from false to true starts a jolt. The flag stays true while the wheel
    // brakes, and testing its level alone would restart the jolt in each frame.
    if (now && !was_) jolt_ = 1;
    was_ = now;
    // The strength falls from 1 to 0 in a quarter of a second. Its square scales a 16 pixel swing,
    // so at 0.5 the limit is 4 pixels, and at 0 the table is exactly back at rest_.
    jolt_ = std::max(0.0f, jolt_ - static_cast<float>(engine::Time::deltaTime) * 4);
    const float kick = jolt_ * jolt_ * 16 * std::sin(jolt_ * 30);
    gameObject()->transform.anchoredPosition = {rest_.x, rest_.y + kick};
}

// ---- GameController -----------------------------------------------------------------

GameController::GameController() {
    UseCounters({Category::Gold, Category::Energy, Category::Life, Category::Gem1, Category::Gem2, Category::Gem3,
                 Category::Gem4, Category::Money});
}

void GameController::Awake() {
    // A live controller keeps the place; a new one takes it only when there is none or its object
    // is destroyed. OnDestroy likewise clears the handle only if it is its own.
    if (!_ins || _ins->gameObject()->destroyed()) _ins = Self<GameController>();
    if (auto* gold = Slot(Category::Gold)) gold->previous = gold->total;
    if (turnCostText) turnCostText->text = std::to_string(playCost);
    if (WheelTable)
        if (auto* a = WheelTable->GetComponent<engine::Animator>()) animationHit = a->Self<engine::Animator>();
    MiniGameController::Awake();
    CreateWheel();
}

void GameController::OnDestroy() {
    if (_ins.get() == this) _ins.reset();
    MiniGameController::OnDestroy();
}

void GameController::CreateWheel() {
    // With playable false nothing is laid out, nothing turns and no knife appears.
    if (!wheelParent || !pieceTemplate || !playable) return;
    const auto laid = minigames::LayOutWheel(wheelParent.get(), pieceTemplate, Rewards.size());
    for (size_t i = 0; i < laid.size(); ++i)
        if (auto* p = laid[i]->GetComponent<Piece>()) p->SetValues(static_cast<int>(i));
    StartTurning();
    CreateKnife();
}

void GameController::StartTurning() { engine::StartCoroutine(this, TurnRoutine()); }

engine::Coroutine GameController::TurnRoutine() {
    turnWheel = true;
    // Each start restores the full speed, because SlowDown leaves turningSpeed at zero or below.
    // The previous loop must have ended first, or both would add to the rotation and the wheel
    // would turn twice as fast.
    turningSpeed = freeTurningSpeed;
    while (turnWheel) {
        if (auto* w = wheelParent.get())
            w->transform.rotation += turningSpeed * static_cast<float>(engine::Time::fixedDeltaTime);
        co_await engine::WaitForFixedUpdate();
    }
}

void GameController::CreateKnife() {
    if (!knifeContainer || !knifeTemplate) return;
    GameObject* k = engine::Instantiate(knifeTemplate, knifeContainer.get());
    k->name = "knife";
    k->transform.anchoredPosition = {0, 0};
    if (auto* kc = k->GetComponent<Knife>()) kc->speed = knifeSpeed;
    knife = k->handle();
}

void GameController::HitReward() {
    if (!playable || !knife) return;
    auto* k = knife->GetComponent<Knife>();
    if (!k || !k->move) return;
    // The cost is taken only after the checks for a waiting knife, so a press with nothing to
    // throw costs nothing. The button then stays off until the prize is claimed or the guard gives
    // the throw back.
    if (!TakePlayCost(playCost)) return;
    if (hitButton) hitButton->interactable = false;
    ClaimDropCost();
    Sfx("card_turn2", 2);
    k->HitTarget();
    // A throw that met nothing must not keep the gems and the control.
    GuardPlay(
        throwGuardSeconds,
        [this] {
            // A missing knife or one that has stuck does not count as a lost throw; only one still
            // moving does.
            auto* flying = knife ? knife->GetComponent<Knife>() : nullptr;
            return flying && flying->move;
        },
        "Knife hit: the knife reached no piece; the throw's " + std::to_string(playCost) + " gems are given back",
        playCost,
        [this] {
            engine::Destroy(knife.get());
            knife.reset();
            // Only the knife is replaced here. The wheel was never braked, so its turning loop is
            // still running and must not be started again.
            CreateKnife();
            if (hitButton) hitButton->interactable = true;
        });
}

// TakePlayCost has taken the gems already; this is the Part's refresh of the display.
void GameController::ClaimDropCost() { RefreshScores(); }

void GameController::PlayHitAnim() {
    if (animationHit) animationHit->SetBool("isKnifeHit", true);
}

void GameController::KnifeStuck(Knife* k, GameObject* piece) {
    // The guard has to end before the prize is on its way, otherwise the cost could be given back
    // for a throw that hit.
    EndPlayGuard();
    PlayHitAnim();
    GameObject* g = k->gameObject();
    // Keep its place on the canvas while it changes parent.
    const engine::Vec2 at = g->WorldPosition();
    const float angle = g->WorldRotation();
    g->SetParent(piece, 0);
    // Local rotation is the world angle minus the piece's, which keeps the knife upright at the
    // moment of impact: a knife at 0 on a piece at 130 gets -130. From then on it turns along as
    // the piece's child.
    g->transform.rotation = angle - piece->WorldRotation();
    g->SetWorldPosition(at);
    // Clearing move ends the flight loop at its next test; without it the knife would keep
    // climbing out of the wheel.
    k->move = false;
    Sfx("knifeThunk", 2);
    SlowDownWheel();
}

void GameController::SlowDownWheel() { engine::StartCoroutine(this, SlowDown()); }

engine::Coroutine GameController::SlowDown() {
    while (turningSpeed > 0) {
        // TurnRoutine reads the same field at every physics step, so lowering it brakes the wheel.
        // From 200 it takes five steps of 0.3 s, 1.5 s in all; a faster wheel brakes longer.
        turningSpeed -= 40;
        co_await engine::WaitForSeconds(0.3);
    }
    engine::Log::Info("Stopped...");
    turnWheel = false;
    // The flag must drop again so that the next hit makes a fresh false-to-true change for
    // TableJolt.
    if (animationHit) animationHit->SetBool("isKnifeHit", false);
    RewardResults();
}

void GameController::RewardResults() {
    // The knife was made a child of the piece it hit, so its parents name the prize and no angle
    // has to be worked out.
    auto* p = knife ? knife->GetComponentInParent<Piece>() : nullptr;
    if (!p) return;
    rewardIndex = p->index;
    RewardPopup(rewardIndex);
}

void GameController::RewardPopup(int index) { minigames::ShowPrizeLater(this, &GameController::Rewards, index); }

void GameController::ClaimReward() {
    // Only a claim that takes the popup goes on, which keeps a repeated press from paying twice.
    if (!TakePopup()) return;
    if (rewardIndex < 0 || rewardIndex >= static_cast<int>(Rewards.size())) return;
    const auto& e = Rewards[static_cast<size_t>(rewardIndex)];
    PlayConfetti(e.confetiIcon);
    const std::int32_t amount = e.rewardAmount * rewardMultiplier;
    const Category cat = ToCategory(e.rewardCategory);
    // The gem counters grow by the same weighted amounts as the wallet's gems.
    const auto share = minigames::ShareOf(minigames::PayRule::GoldAndGemsToWallet, cat, amount);
    // With no gems in the share the counter grows by the plain amount: 50 at a multiplier of 2
    // adds 100.
    const std::int32_t counterGain = share.gems > 0 ? share.gems : amount;
    if (cat == Category::None)
        engine::Log::Warning("There is no reward for this angle, please check angles");
    else
        AddToCounter(cat, counterGain);
    // The multiplier holds for one prize; amount has already been worked out with it above.
    rewardMultiplier = 1;
    if (hitButton) hitButton->interactable = true;
    UpdateRewardAmount();
    ResetGame();
    PayWallet(share.cash, share.gems, {cat});
}

void GameController::ResetGame() {
    if (popupPanel) popupPanel->SetActive(false);
    // The stuck knife hangs under a piece, not in the container, so it must be destroyed before
    // CreateKnife overwrites the handle, or it would stay in the wheel.
    if (knife) engine::Destroy(knife.get());
    knife.reset();
    StartTurning();
    CreateKnife();
}

// ---- the screen -----------------------------------------------------------------------

namespace {

GameObject* BuildPiece(GameObject* parent) {
    // Pointing left at no rotation, like the fortune wheel's pieces.
    GameObject* piece =
        minigames::BuildWheelPiece<Piece>(parent, {kWheelSize, -150, 88, -228, {140, 56}, 42})->gameObject();
    // The piece's whole wedge is its hit area, so the knife meets it before anything else.
    auto* area = GameObject::Create("hitArea", piece, {0, 0}, {kWheelSize, kWheelSize});
    auto* col = area->AddComponent<engine::Collider2D>();
    col->shape = engine::Collider2D::Shape::Polygon;
    col->isTrigger = true;
    col->points.push_back({0, 0});
    for (int k = 0; k <= 4; ++k) {
        // The arc runs from 202.5 to 157.5 degrees in four steps of 11.25, centred on 180, which
        // is left. With a radius of 290 the first point is about (-267.9, -111.0) and the middle
        // one (-290, 0); the centre point closes the wedge.
        const float deg = 202.5f - 11.25f * static_cast<float>(k);
        const float r = deg * 3.14159265f / 180.0f;
        col->points.push_back({kRadius * std::cos(r), kRadius * std::sin(r)});
    }
    return piece;
}

GameObject* BuildKnife(GameObject* parent) {
    auto* k = Panel(parent, "knife", {0, 0}, {60, 240}, "Sprites/MiniGames/khKnife", Color::White(), false);
    k->AddComponent<Knife>();
    auto* col = k->AddComponent<engine::Collider2D>();
    col->isTrigger = true;
    col->size = {14, 36};
    // The knife is 240 high, so its top edge is 120 above the centre; this small box covers 82 to
    // 118, just the upper end, and the rest of the knife triggers nothing.
    col->offset = {0, 100};
    return k;
}

}  // namespace

GameObject* BuildScreen(GameObject* parent) { return BuildScreenFrom(parent, "minigames/knife_hit"); }

GameObject* BuildScreenFrom(GameObject* parent, const std::string& contentPath) {
    const auto start = minigames::StartScreen<GameController>(minigames::ScreenRoot(parent, "HitReward"), contentPath,
                                                              "Knife hit", ParseContent);
    auto* root = start.root;
    auto* c = start.controller;
    const auto& content = start.content;
    // Refused content leaves the controller's fields at their defaults, with an empty prize table,
    // and the screen is still built.
    if (content) {
        c->Rewards = content->rewards;
        c->rewardCategoryIcons = content->icons;
        c->useCustomBackgrounds = content->useCustomBackgrounds;
        c->CustomBackgrounds = content->customBackgrounds;
        c->playCost = content->playCost;
        c->freeTurningSpeed = content->turningSpeed;
        c->knifeSpeed = content->knifeSpeed;
    }

    auto parts = minigames::BuildFrame(root, c, {"KNIFE HIT", "Sprites/MiniGames/bgKnife", true, {}});
    GameObject* area = parts.playArea;
    c->rewardImagePopup = parts.rewardImagePopup->Self<engine::Image>();
    c->rewardTextPopup = parts.rewardTextPopup->Self<engine::Text>();

    auto* table = GameObject::Create("WheelTable", area, {60, 0}, {800, 900});
    table->AddComponent<engine::Animator>();
    table->AddComponent<TableJolt>();
    c->WheelTable = table->handle();
    Panel(table, "wheelStand", {0, -150}, {380, 330}, "Sprites/MiniGames/khStand", Color::White(), false);
    Panel(table, "wheelShadow", {8, 28}, {660, 660}, "Sprites/MiniGames/fwShadow", Color::White(), false);
    auto* wheel = GameObject::Create("wheelParent", table, {0, 50}, {kWheelSize, kWheelSize});
    c->wheelParent = wheel->handle();
    // The templates are functions, not objects: CreateWheel and CreateKnife run them later, and
    // both do nothing if their template is not set.
    c->pieceTemplate = BuildPiece;
    Panel(table, "wheelRing", {0, 50}, {632, 632}, "Sprites/MiniGames/khRing", Color::White(), false);
    Panel(table, "wheelHub", {0, 50}, {130, 130}, "Sprites/MiniGames/khHub", Color::White(), false);
    // The knife waits under the wheel, on the line through its centre.
    auto* container = GameObject::Create("knifeContainer", area, {60, -400}, {60, 240});
    c->knifeContainer = container->handle();
    c->knifeTemplate = BuildKnife;

    auto* hit = MakeButton(area, "hitButton", {640, -300}, {380, 150}, "Sprites/MiniGames/spinButton",
                           Call(c, &GameController::HitReward));
    Label(hit->gameObject(), "hitText", {0, 12}, {340, 90}, "THROW", 62)->bold = true;
    c->hitButton = hit->Self<engine::Button>();
    c->turnCostText = minigames::CostPlate(area, {640, -430}, "turnCostText")->Self<engine::Text>();
    Label(area, "hintText", {640, -170}, {520, 60}, "HIT A PRIZE WITH THE KNIFE", 28, Color{1, 1, 1, 0.85f});
    if (c->playable)
        minigames::BuildOddsPanel(root, area, {-800, -470}, minigames::PanelOdds("knife_hit", contentPath));
    // The frame stays visible, but the throw button is off and a notice takes the place of the
    // odds panel.
    if (!c->playable) {
        hit->interactable = false;
        minigames::ClosedNotice(area, {640, 0}, {600, 60});
    }

    std::vector<Category> cats;
    // The profile bar gets the categories found on the wheel, one entry per piece, so a category
    // on two pieces is listed twice.
    for (const auto& r : c->Rewards) cats.push_back(GameController::ToCategory(r.rewardCategory));
    parts.profile->SetActiveElements(cats);
    return root;
}

}  // namespace HitReward
