/*
 * Turns a wheel of eight prizes for a cost in gold and pays the piece that stops under the
 * pointer. BuildScreen reads the content and builds the hidden screen, and Awake lays out the
 * pieces. TurnWheel books the cost and fixes the final angle before TurnRoutine eases the wheel
 * there; the prize is then read back from the resting angle. Meanwhile Stopper shows each passing
 * piece in the header. ClaimReward pays the wallet, restarts the daily timer and hides the screen.
 * isStarted keeps a second turn from starting while one runs.
 */
#include "minigames/fortune_wheel/FortuneWheel.h"

#include <cmath>
#include <cstdlib>

#include "core/AudioController.h"
#include "core/GameStateManager.h"
#include "lobby/LobbyManager.h"
#include "lobby/Timer.h"
#include "minigames/Content.h"
#include "minigames/FrameScreen.h"
#include "minigames/OddsPanel.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"

namespace FortuneWheel {

using engine::Color;
using engine::GameObject;
using minigames::Category;
using namespace engine::ui;

engine::Handle<GameController> GameController::_ins;

namespace {
constexpr float kWheelSize = 820;
// Distance of a pin's centre from the middle of the wheel. The pointer's trigger is placed from
// the same constant, so the two still meet when it changes.
constexpr float kPinRadius = 372;
}  // namespace

// ---- categories -------------------------------------------------------------------

Category GameController::ToCategory(RewardEnum r) {
    switch (r) {
        case Gold: return Category::Gold;
        case Life: return Category::Life;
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

// Reverses ToCategory by trying each value from None to Gems. Category::None gives back None, not
// nullopt; nullopt means that no value maps to the category.
std::optional<GameController::RewardEnum> GameController::FromCategory(Category c) {
    for (int r = None; r <= Gems; ++r)
        if (ToCategory(static_cast<RewardEnum>(r)) == c) return static_cast<RewardEnum>(r);
    return std::nullopt;
}

// ---- content ----------------------------------------------------------------------

namespace {
std::optional<GameController::RewardEnum> ParseCategory(const nlohmann::json& v) {
    return minigames::ReadCategory(v, GameController::Gems, GameController::ToCategory);
}

using minigames::IsPicture;
}  // namespace

// All or nothing: the first fault fills error and returns nullopt, so a Content that comes back
// has eight pieces and eight icons. The caller must pass error in empty, since the loop below also
// reads it to tell whether a check failed.
std::optional<Content> ParseContent(const nlohmann::json& j, std::string& error) {
    Content c;
    if (!minigames::ReadInt(j, "turnCost", 0, 1000000, c.turnCost, error)) return std::nullopt;
    if (!minigames::ReadBool(j, "controlResultReward", c.controlResultReward, error) ||
        !minigames::ReadBool(j, "useCustomBackgrounds", c.useCustomBackgrounds, error))
        return std::nullopt;
    auto pieces = j.find("pieces");
    // Eight is built into the rest of the code: the thresholds, the random pick and the table of
    // resting angles all count on pieces 0 to 7.
    if (pieces == j.end() || !pieces->is_array() || pieces->size() != 8) {
        error = "\"pieces\" must list exactly 8 pieces";
        return std::nullopt;
    }
    for (size_t i = 0; i < 8; ++i) {
        const auto& p = (*pieces)[i];
        const std::string where = "piece " + std::to_string(i) + ": ";
        // Has to come before the value() calls, which throw on a json value that is not an object.
        if (!p.is_object()) {
            error = where + "not an object";
            return std::nullopt;
        }
        GameController::PieceFeatures f;
        const auto cat = ParseCategory(p.value("rewardCategory", nlohmann::json()));
        const auto colour = minigames::ReadColour(p.value("backgroundColor", nlohmann::json()));
        if (!cat)
            error = where + "unknown \"rewardCategory\"";
        else if (!colour)
            error = where + "\"backgroundColor\" is not #RRGGBB or #RRGGBBAA";
        else if (!IsPicture(p.value("backgroundSprite", nlohmann::json())))
            error = where + "no \"backgroundSprite\"";
        else if (!IsPicture(p.value("confetiIcon", nlohmann::json())))
            error = where + "no \"confetiIcon\"";
        // The picture checks leave their result only in error, so its text is tested along with
        // the two optionals; after this line both can be dereferenced.
        if (!cat || !colour || !error.empty()) return std::nullopt;
        std::string fieldError;
        // rewardChance is an upper threshold for a draw from 0 to 99, not the piece's own
        // percentage; PickByThresholds shows how it is used.
        if (!minigames::ReadInt(p, "rewardAmount", 0, 1000000, f.rewardAmount, fieldError) ||
            !minigames::ReadInt(p, "rewardChance", 0, 99, f.rewardChance, fieldError)) {
            error = where + fieldError;
            return std::nullopt;
        }
        f.rewardCategory = *cat;
        f.backgroundColor = *colour;
        f.backgroundSprite = p["backgroundSprite"].get<std::string>();
        f.confetiIcon = p["confetiIcon"].get<std::string>();
        c.pieces.push_back(f);
    }
    auto icons = j.find("categoryIcons");
    if (icons == j.end() || !icons->is_array() || icons->size() != 8) {
        error = "\"categoryIcons\" must list exactly 8 icons";
        return std::nullopt;
    }
    // The category is checked and stored, but SetValues picks a picture by position: icon 3 goes
    // on piece 3 whatever category it names.
    for (size_t i = 0; i < 8; ++i) {
        const auto& e = (*icons)[i];
        const auto cat = e.is_object() ? ParseCategory(e.value("category", nlohmann::json())) : std::nullopt;
        if (!cat || !IsPicture(e.value("rewardIcon", nlohmann::json()))) {
            error = "category icon " + std::to_string(i) + ": needs a known \"category\" and a \"rewardIcon\"";
            return std::nullopt;
        }
        c.icons.push_back({*cat, e["rewardIcon"].get<std::string>()});
    }
    // The list is asked for only when the switch is on; otherwise it stays empty and each piece
    // keeps its own background sprite.
    if (c.useCustomBackgrounds && !minigames::ReadPictures(j, "customBackgrounds", 8, c.customBackgrounds, error))
        return std::nullopt;
    return c;
}

// ---- Stopper ----------------------------------------------------------------------

void Stopper::Awake() {
    // Fetched once; with no Animator the flap stays at rest, while the header and the tick still
    // work.
    if (auto* a = gameObject()->GetComponent<engine::Animator>()) anim = a->Self<engine::Animator>();
}

// Reacts to pins alone. The pin must be a direct child of its piece, because the piece's number is
// read from the parent.
void Stopper::OnTriggerEnter2D(engine::Collider2D* other) {
    GameObject* g = other->gameObject();
    if (g->tag != "PinPoint") return;
    if (anim) anim->SetBool("isPlay", true);
    auto* piece = g->parent() ? g->parent()->GetComponent<PieceObject>() : nullptr;
    auto* c = GameController::ins();
    if (!piece || !c) return;
    c->ShowHeader(piece->index);
    // The header follows each contact, but the tick is heard only during a turn, so a pin touching
    // the flap while the wheel rests makes no sound.
    if (c->isStarted)
        if (auto* audio = AudioController::Instance()) audio->playSfx("wheelTick", 2);
}

void Stopper::OnTriggerExit2D(engine::Collider2D* other) {
    if (other->gameObject()->tag != "PinPoint") return;
    if (anim) anim->SetBool("isPlay", false);
}

// The "isPlay" animation: the flap kicks aside while a pin holds it and
// springs back when the pin lets go.
void Stopper::Update() {
    const float target = (anim && anim->GetBool("isPlay")) ? -16.0f : 0.0f;
    // Kicks out faster than it springs back. At 60 frames a second the first frame of a kick
    // covers two thirds of the way, 0 to about -10.7, while the first frame back goes from -16 to
    // about -12.3. The cap at 1 prevents overshooting on a long frame.
    const float k = std::min(1.0f, static_cast<float>(engine::Time::deltaTime) * (target < flick_ ? 40.0f : 14.0f));
    flick_ += (target - flick_) * k;
    gameObject()->transform.rotation = flick_;
}

// ---- PieceObject ------------------------------------------------------------------

void PieceObject::SetValues(int pieceNo) {
    // Needs the controller's handle and its PiecesOfWheel to be in place. A number out of range
    // leaves the piece unchanged.
    auto* c = GameController::ins();
    if (!c || pieceNo < 0 || pieceNo >= static_cast<int>(c->PiecesOfWheel.size())) return;
    index = pieceNo;
    auto& entry = c->PiecesOfWheel[static_cast<size_t>(pieceNo)];
    const auto at = static_cast<size_t>(pieceNo);
    // Both the switch and a list entry are needed; without either, a null is passed on and the
    // piece's own sprite goes with it.
    const bool custom = c->useCustomBackgrounds && at < c->CustomBackgrounds.size();
    // The piece's icon is the icon list's entry at its place.
    const std::string* icon = at < c->categoryIcons.size() ? &c->categoryIcons[at].rewardIcon : nullptr;
    Show(pieceNo, entry.rewardCategory, custom ? &c->CustomBackgrounds[at] : nullptr, entry.backgroundColor,
         entry.backgroundSprite, entry.rewardAmount, icon);
    // Copied into the entry because ShowHeader takes its picture from there, not from the icon
    // list.
    if (icon) entry.rewardIcon = *icon;
}

// ---- GameController ---------------------------------------------------------------

GameController::GameController() {
    hasWalletDisplay = false;
    // Cash and Gems are left out of the counters although pieces may carry them; winnings here go
    // through PayWallet.
    UseCounters({Category::Gold, Category::Energy, Category::Life, Category::Gem1, Category::Gem2, Category::Gem3,
                 Category::Gem4, Category::Money});
}

void GameController::Awake() {
    // Must be set before CreateWheel runs, since each piece reads its values through ins(). A
    // living earlier instance keeps the handle.
    if (!_ins || _ins->gameObject()->destroyed()) _ins = Self<GameController>();
    if (auto* gold = Slot(Category::Gold)) {
        // Levels previous with the total, so the gold display starts out without a difference to
        // make up.
        gold->previous = gold->total;
        if (gold->display) gold->display->text = std::to_string(gold->total);
    }
    if (turnCostText) turnCostText->text = std::to_string(turnCost);
    MiniGameController::Awake();
    CreateWheel();
}

// The wheel lives as long as the lobby, while the other games change the
// shared counters: it reads them again whenever it is shown.
void GameController::OnEnable() {
    // The first showing is skipped, as Awake has just set the counters up; later ones read the
    // progress again.
    if (shownBefore_) GetPlayerProgress();
    shownBefore_ = true;
}

void GameController::OnDestroy() {
    // Only the instance the handle points to clears it, so the end of another controller leaves
    // the pieces and the pointer connected.
    if (_ins.get() == this) _ins.reset();
    MiniGameController::OnDestroy();
}

// Runs once from Awake, so PiecesOfWheel must be filled by then. The position in the laid-out list
// becomes the piece's index, which ties thresholds, angles and prizes together.
void GameController::CreateWheel() {
    if (!wheelParent || !pieceTemplate) return;
    const auto laid = minigames::LayOutWheel(wheelParent.get(), pieceTemplate, PiecesOfWheel.size());
    for (size_t i = 0; i < laid.size(); ++i)
        if (auto* po = laid[i]->GetComponent<PieceObject>()) {
            po->SetValues(static_cast<int>(i));
            pieces.push_back(po->Self<PieceObject>());
        }
    // The pegs and dividers turn with the pieces and lie over them.
    if (auto* pegs = wheelParent->FindChild("wheelPegs")) pegs->SetAsLastSibling();
}

void GameController::ShowHeader(int pieceNo) {
    if (pieceNo < 0 || pieceNo >= static_cast<int>(PiecesOfWheel.size())) return;
    const auto& e = PiecesOfWheel[static_cast<size_t>(pieceNo)];
    if (rewardImageHeader) rewardImageHeader->sprite = e.rewardIcon;
    if (rewardTextHeader) rewardTextHeader->text = std::to_string(e.rewardAmount);
}

// Does nothing while a turn runs or when Book refuses the cost. Everything TurnRoutine reads is
// set before it starts, and the button stays off until the prize is claimed.
void GameController::TurnWheel() {
    if (!playable || isStarted) return;
    if (!Book(
            "turn", [this] { AddToCounter(Category::Gold, -turnCost); }, Play::Open))
        return;
    if (turnButton) turnButton->interactable = false;
    UpdateRewardAmount();
    // Gives 0, 1 or 2. TurnRoutine uses one easing for 0 and another for the other two, so the
    // second comes up twice as often.
    randomChange = engine::Random::Range(0, 3);
    currentLerpRotationTime = 0;
    if (firstSpin) {
        if (auto* hint = rewardTextHeader ? rewardTextHeader->gameObject()->parent()->FindChild("headerHint") : nullptr)
            hint->SetActive(false);
        // Piece 6 sits under the pointer at angle 0, so the header is right before the first pin
        // has gone by.
        ShowHeader(6);
        if (rewardImageHeader) rewardImageHeader->gameObject()->SetActive(true);
        if (rewardTextHeader) rewardTextHeader->gameObject()->SetActive(true);
        firstSpin = false;
    }
    // Five, six or seven full turns, as the upper end is left out.
    const int turns = engine::Random::Range(5, 8);
    // With controlResultReward on, the pieces' thresholds decide; otherwise each of the eight has
    // the same chance.
    const int i = controlResultReward ? GetRewardIndex() : engine::Random::Range(0, 8);
    // Full turns are subtracted so that the wheel runs on in one direction and still rests on the
    // sector: a sector angle of -90 with 5 turns gives -90 - 1800 = -1890.
    finalAngle = sectorsAngles[static_cast<size_t>(i)] - 360.0f * static_cast<float>(turns);
    isStarted = true;
    engine::StartCoroutine(this, TurnRoutine());
}

// Thresholds are cumulative and both ends count. With 9, 29, 59, 59, 79, 89, 94, 99 a draw of 9
// gives piece 0 and 10 gives piece 1, so those win 10 and 20 times in 100. Piece 3 cannot win,
// because a threshold no higher than an earlier one is never reached first. If r is above all of
// them, the previous index is returned.
std::int32_t GameController::PickByThresholds(const std::array<int, 8>& chances, int r, std::int32_t previous) {
    for (size_t i = 0; i < chances.size(); ++i)
        if (r <= chances[i]) return static_cast<std::int32_t>(i);
    return previous;
}

std::int32_t GameController::GetRewardIndex() {
    const int r = engine::Random::Range(0, 100);
    std::array<int, 8> chances{};
    // Copies the thresholds in piece order; that order matters, since the first match wins.
    for (size_t i = 0; i < chances.size() && i < PiecesOfWheel.size(); ++i) chances[i] = PiecesOfWheel[i].rewardChance;
    // The first piece whose threshold r does not exceed wins (the Part's latch).
    rewardSelected = false;
    selectedRewardIndex = PickByThresholds(chances, r, selectedRewardIndex);
    return selectedRewardIndex;
}

void GameController::ClaimTurnCost() {
    Book("turn", [this] { AddToCounter(Category::Gold, -turnCost); });
    UpdateRewardAmount();
}

// Moves the wheel by fixed steps, so a turn takes the same number of steps at any frame rate. It
// ends itself by clearing isStarted, which also opens the way for the next turn.
engine::Coroutine GameController::TurnRoutine() {
    while (isStarted) {
        const float t = currentLerpRotationTime / maxLerpRotationTime;
        // Both curves run from 0 to 1. The first starts fast and only slows down: halfway through
        // the time it has covered 0.75 of the way. The second is slow at both ends and has covered
        // 0.5.
        const float e = randomChange == 0 ? 1 - (1 - t) * (1 - t) : t * t * t * (t * (6 * t - 15) + 10);
        if (auto* w = wheelParent.get()) w->transform.rotation = startAngle + (finalAngle - startAngle) * e;
        currentLerpRotationTime += static_cast<float>(engine::Time::fixedDeltaTime);
        if (currentLerpRotationTime > maxLerpRotationTime) {
            currentLerpRotationTime = maxLerpRotationTime;
            isStarted = false;
            // Drops the full turns but keeps the sign: -1890 becomes -90. The next turn starts
            // from here, so the wheel does not jump.
            startAngle = std::fmod(finalAngle, 360.0f);
            GiveAwardByAngle();
        }
        co_await engine::WaitForFixedUpdate();
    }
}

void GameController::GiveAwardByAngle() {
    // The cast drops any fraction, so -90.4 still counts as -90. The match must otherwise be
    // exact, which holds because the wheel aims at sector angles and not at a free position.
    const int a = static_cast<int>(startAngle);
    int piece = -1;
    // Piece i rests at -90 - 45 * i, taken within one turn: piece 5 at -315, piece 6 at -360 or 0,
    // and piece 7 at -405, which is -45.
    switch (a) {
        case -90: piece = 0; break;
        case -135: piece = 1; break;
        case -180: piece = 2; break;
        case -225: piece = 3; break;
        case -270: piece = 4; break;
        case -315: piece = 5; break;
        case -360:
        case 0: piece = 6; break;
        case -45: piece = 7; break;
        default: break;
    }
    if (piece < 0) {
        engine::Log::Warning("There is no reward for this angle, please check angles");
        return;
    }
    // Kept for ClaimReward, which runs later, when the player takes the popup.
    rewardIndex = piece;
    RewardPopup(rewardIndex);
}

void GameController::RewardPopup(int index) { minigames::ShowPrizeLater(this, &GameController::PiecesOfWheel, index); }

// The wallet share follows from the piece's place and not from its category: even places pay the
// amount as cash, odd ones pay gems at 4, 1, 3 and 2 times the amount. Piece 5 with an amount of
// 20 pays 60 gems.
std::optional<minigames::WalletShare> GameController::PayOf(int index, std::int32_t amount) {
    switch (index) {
        case 0:
        case 2:
        case 4:
        case 6: return minigames::WalletShare{static_cast<float>(amount), 0};
        case 1: return minigames::WalletShare{0, 4 * amount};
        case 3: return minigames::WalletShare{0, amount};
        case 5: return minigames::WalletShare{0, 3 * amount};
        case 7: return minigames::WalletShare{0, 2 * amount};
        default: return std::nullopt;
    }
}

void GameController::ClaimReward() {
    // Passes once per popup, so a repeated press neither pays twice nor restarts the timer again.
    if (!TakePopup()) return;
    if (rewardIndex < 0 || rewardIndex >= static_cast<int>(PiecesOfWheel.size())) return;
    const auto& e = PiecesOfWheel[static_cast<size_t>(rewardIndex)];
    PlayConfetti(e.confetiIcon);
    // Worked out before the multiplier is put back to 1: 10 with a multiplier of 2 gives 20, and
    // PayOf applies the place's own factor on top.
    const std::int32_t amount = e.rewardAmount * rewardMultiplier;
    const auto share = PayOf(rewardIndex, amount);
    if (!share) engine::Log::Warning("There is no reward for this angle, please check angles");
    const float cash = share ? share->cash : 0;
    const std::int32_t gems = share ? share->gems : 0;
    rewardMultiplier = 1;
    if (turnButton) turnButton->interactable = true;
    // The payout and the restart of the daily timer land together.
    const std::int64_t now = engine::Clock::UnixSeconds();
    // The time is written in PayWallet's callback as text in Unix seconds, and the same value goes
    // to lastTime below, so the stored and the running timer agree.
    PayWallet(cash, gems, {}, [now] { engine::Settings::SetString("DayOfLastPlayedTs", std::to_string(now)); });
    engine::Settings::Save();
    if (auto* wallet = GameStateManager::Instance()) wallet->lastTime = now;
    if (auto* lobby = Timer::RegisteredLobby()) lobby->DisableSpinWheel();
    // The next opening of the panel starts at its choice of wheels again.
    gameObject()->SetActive(false);
}

// ---- the screen -------------------------------------------------------------------

namespace {

GameObject* BuildPiece(GameObject* parent) {
    // The piece points to the left of the wheel at no rotation, so that at the
    // wheel's angle 0 piece 6 sits under the pointer at the top.
    GameObject* piece =
        minigames::BuildWheelPiece<PieceObject>(parent, {kWheelSize, -200, 120, -310, {170, 70}, 54})->gameObject();
    // The pin's area spans a good part of the piece's arc, so that even at the
    // turn's top speed no pin passes the pointer between two steps.
    auto* pin = GameObject::Create("pinPoint", piece, {-kPinRadius, 0}, {40, 150});
    // Stopper tells pins from other colliders by this tag. Around radius 372 each piece has an arc
    // of about 292 units, of which the pin's area covers 150, so there is a clear gap in which the
    // flap can spring back.
    pin->tag = "PinPoint";
    pin->AddComponent<engine::Collider2D>()->isTrigger = true;
    return piece;
}

// Has to run before the controller wakes, because Awake shows turnCost and builds the wheel from
// these lists.
void ApplyContent(GameController* c, const Content& content) {
    c->PiecesOfWheel = content.pieces;
    c->categoryIcons = content.icons;
    c->CustomBackgrounds = content.customBackgrounds;
    c->turnCost = content.turnCost;
    c->controlResultReward = content.controlResultReward;
    c->useCustomBackgrounds = content.useCustomBackgrounds;
}

}  // namespace

// Builds the screen whether or not the content could be read; without it the wheel gets no pieces
// and no odds panel.
GameObject* BuildScreen(GameObject* parent, const std::string& contentPath) {
    // Not a top-level screen: the wheel lives in the daily-wheel panel.
    const auto start =
        minigames::StartScreen<GameController>(GameObject::Create("FortuneWheel", parent, {0, 0}, {1920, 1080}),
                                               contentPath, "Fortune wheel", ParseContent, "the wheel does not turn");
    auto* root = start.root;
    auto* c = start.controller;
    const auto& content = start.content;
    if (content) ApplyContent(c, *content);

    const minigames::FrameLook look{"FORTUNE WHEEL", "Sprites/MiniGames/bgFortune", false, {Category::Gold}};
    auto parts = minigames::BuildFrame(root, c, look);
    GameObject* area = parts.playArea;
    c->rewardImagePopup = parts.rewardImagePopup->Self<engine::Image>();
    c->rewardTextPopup = parts.rewardTextPopup->Self<engine::Text>();

    auto* title = Label(area, "fortuneTitle", {0, 480}, {900, 100}, "FORTUNE WHEEL", 64, kGold);
    title->bold = true;
    // Closing is refused while the wheel turns or the popup is open, so a paid turn gets to its
    // claim first. The lambda holds a handle and not a pointer, so a press after the screen is
    // gone does nothing.
    MakeButton(area, "fortuneCloseButton", {860, 460}, {100, 104}, "Sprites/iconClose", [h = root->handle()] {
        if (auto* c = h ? h->GetComponent<GameController>() : nullptr;
            c && !c->isStarted && !(c->popupPanel && c->popupPanel->activeSelf()))
            h->SetActive(false);
    });

    // The wheel: a shadow, the turning disc with its pieces and pegs, the fixed
    // rim with its lights, the hub and the pointer.
    auto* stand = GameObject::Create("wheelStand", area, {-40, -50}, {kWheelSize, kWheelSize});
    Panel(stand, "wheelShadow", {10, -24}, {900, 900}, "Sprites/MiniGames/fwShadow", Color::White(), false);
    auto* wheel = GameObject::Create("wheelParent", stand, {0, 0}, {kWheelSize, kWheelSize});
    c->wheelParent = wheel->handle();
    c->pieceTemplate = BuildPiece;
    Panel(wheel, "wheelPegs", {0, 0}, {kWheelSize, kWheelSize}, "Sprites/MiniGames/fwPegs", Color::White(), false);
    Panel(stand, "wheelRim", {0, 0}, {940, 940}, "Sprites/MiniGames/fwRim", Color::White(), false);
    Panel(stand, "wheelHub", {0, 0}, {190, 190}, "Sprites/MiniGames/fwHub", Color::White(), false);
    auto* stopper = Panel(stand, "stopper", {0, 470}, {110, 160}, "Sprites/MiniGames/fwPointer", Color::White(), false);
    // Hung from the middle of its top edge, so the rotation set by Stopper::Update swings the
    // lower tip.
    stopper->transform.pivot = {0.5f, 1.0f};
    stopper->AddComponent<engine::Animator>();
    stopper->AddComponent<Stopper>();
    auto* area2 = stopper->AddComponent<engine::Collider2D>();
    area2->isTrigger = true;
    area2->size = {24, 40};
    // The offset counts from the flap's pivot at y 470: 470 - 470 + 372 puts the trigger at 372,
    // right on the circle the pins travel.
    area2->offset = {0, -470 + kPinRadius};

    // The header: the prize under the pointer.
    auto* header =
        Panel(area, "headerPlate", {640, 300}, {420, 200}, "Sprites/MiniGames/headerPlate", Color::White(), false);
    Label(header, "headerCaption", {0, 62}, {380, 50}, "PRIZE", 32, kGold)->bold = true;
    auto* hImg = Panel(header, "rewardImageHeader", {-80, -20}, {110, 110}, "", Color::White(), false);
    c->rewardImageHeader = hImg->GetComponent<engine::Image>()->Self<engine::Image>();
    auto* hText = Label(header, "rewardTextHeader", {70, -20}, {200, 90}, "", 60);
    hText->bold = true;
    c->rewardTextHeader = hText->Self<engine::Text>();
    // Picture and amount stay hidden behind the hint until the first turn, when TurnWheel swaps
    // them; it finds the hint by the name headerHint under the same plate.
    hImg->SetActive(false);
    hText->gameObject()->SetActive(false);
    Label(header, "headerHint", {0, -20}, {380, 70}, "SPIN TO WIN!", 40)->bold = true;

    // Gold in hand, the turn's cost and the turn control.
    auto* goldPlate = Panel(area, "goldPlate", {640, 90}, {360, 90}, "Sprites/hudPill", Color::White(), false);
    Panel(goldPlate, "goldIcon", {-160, 0}, {80, 80}, "Sprites/MiniGames/iconGold", Color::White(), false);
    // Used without a null check because the constructor has already set up a Gold counter. Awake
    // writes the real total over the 0.
    c->Slot(Category::Gold)->display =
        Label(goldPlate, "totalGoldText", {20, 0}, {280, 70}, "0", 40)->Self<engine::Text>();
    auto* turn = MakeButton(area, "turnButton", {640, -130}, {380, 150}, "Sprites/MiniGames/spinButton",
                            Call(c, &GameController::TurnWheel));
    Label(turn->gameObject(), "turnText", {0, 12}, {340, 90}, "SPIN", 66)->bold = true;
    c->turnButton = turn->Self<engine::Button>();
    c->turnCostText =
        minigames::CostPlate(area, {640, -270}, "turnCostText", "Sprites/MiniGames/iconGold")->Self<engine::Text>();
    if (!c->playable) {
        turn->interactable = false;
        minigames::ClosedNotice(area, {640, -370}, {600, 60}, "The wheel is closed for now", 30);
    }

    if (content) minigames::BuildOddsPanel(root, area, {640, -380}, minigames::FortuneWheelOdds(*content));

    std::vector<Category> cats;
    // Built from the pieces actually loaded, so with no content the profile gets an empty list.
    for (const auto& p : c->PiecesOfWheel) cats.push_back(GameController::ToCategory(p.rewardCategory));
    parts.profile->SetActiveElements(cats);
    // Hidden until the panel's fortune wheel is chosen; it wakes on its first showing.
    root->SetActive(false);
    return root;
}

}  // namespace FortuneWheel
