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

// Coin drop: a coin slides over a board of pins and five prize slots; the
// player pays and drops it, and the first slot it falls into is the prize.
namespace DropGame {

// The label of a slot's prize.
class Reward : public engine::Component {
public:
    engine::Handle<engine::Text> rewardAmountText;
};

// The slot prize's "isRewardFly" animation: it lifts and glows while won.
class PrizeFly : public engine::Component {
public:
    engine::Handle<engine::Animator> anim;
    void Awake() override;
    void Update() override;

private:
    float t_ = 0;
    float lift_ = 0;
};

class CoinObject : public engine::Component {
public:
    bool collisitonDetected = false;
    void SetRewardIndex(int index);
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnCollisionEnter2D(engine::Collider2D* other) override;
    void FixedUpdate() override;

private:
    double lastClink_ = -1;
    int stillSteps_ = 0;  // physics steps the falling coin has hardly moved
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
        Money = 7,
        Cash = 8,
        Gems = 9
    };
    static minigames::Category ToCategory(RewardEnum r);

    struct MultiDimensionalArray {
        RewardEnum rewardType = None;
        engine::Template rewardTemplate;
        std::string icon;
        std::string confetiIcon;
        std::int32_t rewardAmount = 0;
    };

    static engine::Handle<GameController> _ins;
    static GameController* ins() { return _ins.get(); }

    std::vector<MultiDimensionalArray> RewardSlots;
    std::vector<engine::Handle<engine::GameObject>> rewardSpawnPosition;
    engine::Template coinObjectTemplate;
    std::int32_t minXLimit = -360;
    std::int32_t maxXLimit = 360;
    std::int32_t dropCost = 0;
    engine::Handle<engine::GameObject> coinContainer;
    engine::Handle<engine::Image> rewardIcon;
    engine::Handle<engine::Text> rewardAmount;
    engine::Handle<engine::Button> dropButton;
    engine::Handle<engine::Text> dropCostText;
    std::int32_t collectedRewardIndex = 0;
    std::int32_t CollectedRewardIndex() const { return collectedRewardIndex; }
    void SetCollectedRewardIndex(std::int32_t i) { collectedRewardIndex = i; }
    float coinSpeedTime = 0;
    float waitTime = 0.1f;
    bool isDrop = false;
    std::string moveDirection = "Left";
    engine::Vec2 coinStartPosition{0, 780};
    engine::Handle<engine::GameObject> coinObject;
    // How long a dropped coin may take to reach a slot before its cost is given back.
    float dropGuardSeconds = 12;
    bool playable = true;

    GameController();
    void MoveCoinStep();  // one step of the slide
    void DropCoin();
    void ClaimDropCost();
    void RewardResults();
    void ClaimReward() override;
    void ResetGame();
    void UpdateRewardsAmount() { UpdateRewardAmount(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Coroutine SpawnRewards();
    engine::Coroutine MoveCoin();
    void CreateCoin();
    engine::Animator* PrizeAnimator(int slot);
};

struct Content {
    struct Slot {
        GameController::RewardEnum rewardType;
        std::string icon, confetiIcon;
        std::int32_t rewardAmount;
    };
    std::vector<Slot> slots;
    std::int32_t dropCost = 0, minXLimit = -360, maxXLimit = 360;
};
std::optional<Content> ParseContent(const nlohmann::json& j, std::string& error);

engine::GameObject* BuildScreen(engine::GameObject* parent);
engine::GameObject* BuildScreenFrom(engine::GameObject* parent, const std::string& contentPath);

}  // namespace DropGame
