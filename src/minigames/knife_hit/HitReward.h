#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "minigames/MiniGameController.h"
#include "minigames/WheelPieces.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

// Knife hit: a wheel of eight prize pieces turns; the player pays and throws a
// knife up at it; the piece the knife sticks in is the prize once the wheel
// has slowed to a stop.
namespace HitReward {

class Piece : public minigames::WheelPiece {
public:
    void SetValues(int pieceNo);
};

class Knife : public engine::Component {
public:
    float speed = 0.4f;  // world units (metres of the physics scale) a physics step
    bool move = true;
    void HitTarget();
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Coroutine MoveRoutine();
    bool flying_ = false;
};

// Gives the wheel's table a short jolt when a knife strikes (its "isKnifeHit" animation).
class TableJolt : public engine::Component {
public:
    engine::Handle<engine::Animator> anim;
    void Awake() override;
    void Update() override;

private:
    bool was_ = false;
    float jolt_ = 0;
    engine::Vec2 rest_{};
};

class GameController : public minigames::MiniGameController {
public:
    enum RewardEnum : std::int32_t {
        None = 0,
        Gold = 1,
        Energy = 2,
        Life = 3,
        Gem1 = 4,
        Gem2 = 5,
        Gem3 = 6,
        Gem4 = 7,
        Money = 8
    };
    static minigames::Category ToCategory(RewardEnum r);

    struct MultiDimensionalArray : minigames::WheelPrize<RewardEnum> {};
    using CategoryIcons = minigames::WheelCategoryIcon<RewardEnum>;

    static engine::Handle<GameController> _ins;
    static GameController* ins() { return _ins.get(); }

    std::vector<MultiDimensionalArray> Rewards;
    bool useCustomBackgrounds = false;
    std::vector<std::string> CustomBackgrounds;
    std::vector<CategoryIcons> rewardCategoryIcons;
    engine::Template pieceTemplate;
    engine::Template knifeTemplate;
    engine::Handle<engine::GameObject> knifeContainer;
    engine::Handle<engine::GameObject> wheelParent;
    std::int32_t playCost = 0;
    engine::Handle<engine::Button> hitButton;
    engine::Handle<engine::Image> rewardImagePopup;
    engine::Handle<engine::Text> rewardTextPopup;
    engine::Handle<engine::Text> turnCostText;
    engine::Handle<engine::GameObject> WheelTable;
    engine::Handle<engine::Animator> animationHit;
    engine::Handle<engine::GameObject> knife;
    bool turnWheel = false;
    float turningSpeed = 330;
    std::int32_t rewardIndex = 0;
    // Content beyond the Part's fields: the free speed, the knife's speed, and
    // how long a throw may take before its cost is given back.
    float freeTurningSpeed = 330;
    float knifeSpeed = 0.4f;
    float throwGuardSeconds = 4;
    bool playable = true;

    GameController();
    void CreateWheel();
    void CreateKnife();
    void HitReward();
    void ClaimDropCost();
    void PlayHitAnim();
    void SlowDownWheel();
    void RewardResults();
    void RewardPopup(int index);
    void ClaimReward() override;
    void ResetGame();
    // The knife's first contact: it sticks in piece and the wheel slows down.
    void KnifeStuck(Knife* k, engine::GameObject* piece);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Coroutine TurnRoutine();
    engine::Coroutine SlowDown();
    void StartTurning();
};

struct Content {
    std::vector<GameController::MultiDimensionalArray> rewards;
    std::vector<GameController::CategoryIcons> icons;
    std::vector<std::string> customBackgrounds;
    std::int32_t playCost = 0;
    bool useCustomBackgrounds = false;
    float turningSpeed = 330;
    float knifeSpeed = 0.4f;
};
std::optional<Content> ParseContent(const nlohmann::json& j, std::string& error);

// The screen "HitReward" (a top-level object), for the lobby's first mini-game button.
engine::GameObject* BuildScreen(engine::GameObject* parent);
engine::GameObject* BuildScreenFrom(engine::GameObject* parent, const std::string& contentPath);

}  // namespace HitReward
