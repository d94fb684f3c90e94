#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "minigames/MiniGameController.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

// The claw: steered left and right while a move control is held; a pull
// descends with the arms opening, stops at the first contact, closes the arms
// and rises; at the top its inner area counts what it holds.
class ClawController : public engine::Component {
public:
    engine::Handle<engine::GameObject> pullButton;
    engine::Handle<engine::GameObject> clawMoveButtonL;
    engine::Handle<engine::GameObject> clawMoveButtonR;
    engine::Handle<engine::GameObject> clawInside;
    engine::Handle<engine::GameObject> clawArmL;
    engine::Handle<engine::GameObject> clawArmR;
    std::int32_t xMinValue = -400;
    std::int32_t xMaxValue = 400;
    float startPositionY = 0;
    std::string moveDirection;
    bool isPull = false;
    bool isClawMoving = false;

    void ControlButtons(const std::string& direction);
    void ControlButtonPointUp();
    void PullingReward();
    void ClawControlButtonsSettings(bool isActive);
    void ActivateInSideCollider(bool isActive);
    void ClawPositionReset();
    bool AtRest() const { return !isPull && !moving_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Coroutine ClawVerticalMovement(bool isGoingDown);
    engine::Coroutine ClawArmsRoutine(bool isOpenning);
    bool moving_ = false;  // a pull is under way, from the descent to the top
    double lastMotor_ = -1;
};

// A move control: holding it steers the claw.
class ClawHoldControl : public engine::Component {
public:
    engine::Handle<ClawController> claw;
    std::string direction;
    bool WantsPointer() const override { return true; }
    void OnPointerDown(const engine::PointerEvent&) override;
    void OnPointerUp(const engine::PointerEvent&) override;
    void OnDisable() override;
};

namespace ClawMachine {

// On each prize item: its category and whether the claw has counted it.
class Reward : public engine::Component {
public:
    std::int32_t rewardType = 0;  // GameController::RewardEnum
    bool collisitonDetected = false;
    void OnTriggerEnter2D(engine::Collider2D* other) override { Count(other); }
    void OnTriggerStay2D(engine::Collider2D* other) override { Count(other); }
    void FixedUpdate() override;

private:
    void Count(engine::Collider2D* other);
};

class GameController : public minigames::MiniGameController {
public:
    enum RewardEnum : std::int32_t {
        None = 0,
        Gold = 1,
        Energy = 2,
        Gem1 = 3,
        Gem2 = 4,
        Gem3 = 5,
        Gem4 = 6,
        Life = 7,
        Star = 8
    };
    static minigames::Category ToCategory(RewardEnum r);

    struct MultiDimensionalArray {
        RewardEnum rewardType = None;
        engine::Template rewardTemplate;
        std::string icon;
        std::int32_t minCount = 0, maxCount = 0;
        std::int32_t rewardAmount = 0;
    };

    static engine::Handle<GameController> _ins;
    static GameController* ins() { return _ins.get(); }

    engine::Handle<ClawController> clawController;
    std::vector<MultiDimensionalArray> Rewards;
    std::int32_t pullCost = 0;
    std::int32_t jumpForce = 0;
    engine::Handle<engine::GameObject> rewardsContainer;
    engine::Handle<engine::GameObject> popupParent;
    engine::Handle<engine::GameObject> spawnPositionL, spawnPositionR;
    engine::Handle<engine::Text> pullCostText;
    engine::Handle<engine::Text> rewardTextPopup;
    engine::Handle<engine::Image> rewardImagePopup;
    float waitTime = 0.08f;
    engine::Vec2 jump;
    bool rewardsCollected = false;
    bool RewardsCollected() const { return rewardsCollected; }
    float pullGuardSeconds = 15;
    bool playable = true;

    GameController();
    void PullReward();
    void ClaimPullCost();
    void RewardResults();
    void ClaimReward() override { ClaimRewards(); }
    void ClaimRewards();
    void ResetGame();
    void UpdateRewardsAmount() { UpdateRewardAmount(); }
    // An item in the claw's inner area, counted once.
    void CountItem(Reward& item);
    // The claw's contact, for the guard: the pull is going its way.
    void PullContact();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Coroutine SpawnRewards();
};

struct Content {
    struct Entry {
        GameController::RewardEnum rewardType;
        std::string icon;
        std::int32_t minCount, maxCount;
    };
    std::vector<Entry> entries;
    std::int32_t pullCost = 0, jumpForce = 0, xMinValue = -400, xMaxValue = 400;
};
std::optional<Content> ParseContent(const nlohmann::json& j, std::string& error);

engine::GameObject* BuildScreen(engine::GameObject* parent);
engine::GameObject* BuildScreenFrom(engine::GameObject* parent, const std::string& contentPath);

}  // namespace ClawMachine
