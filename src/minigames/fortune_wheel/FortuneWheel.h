#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "minigames/MiniGameController.h"
#include "minigames/Rewards.h"
#include "minigames/UIProfileController.h"
#include "minigames/WheelPieces.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

// The fortune wheel of the daily-wheel panel: eight pieces, a turn of five to
// seven rounds eased over 5 s onto a weighted piece, a pointer that ticks on
// the pins and shows the prize under it, and a claim that pays by position.
namespace FortuneWheel {

class GameController;

// The pointer: its trigger area meets the pins of the pieces as they pass.
class Stopper : public engine::Component {
public:
    engine::Handle<engine::Animator> anim;
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    float flick_ = 0;
};

class PieceObject : public minigames::WheelPiece {
public:
    void SetValues(int pieceNo);
};

class GameController : public minigames::MiniGameController {
public:
    enum RewardEnum : std::int32_t {
        None = 0,
        Gold = 1,
        Life = 2,
        Energy = 3,
        Gem1 = 4,
        Gem2 = 5,
        Gem3 = 6,
        Gem4 = 7,
        Money = 8,
        Cash = 9,
        Gems = 10
    };
    static minigames::Category ToCategory(RewardEnum r);
    static std::optional<RewardEnum> FromCategory(minigames::Category c);

    struct PieceFeatures : minigames::WheelPrize<RewardEnum> {
        std::int32_t rewardChance = 0;
    };
    using CategoryIcons = minigames::WheelCategoryIcon<RewardEnum>;

    static engine::Handle<GameController> _ins;
    static GameController* ins() { return _ins.get(); }

    std::vector<PieceFeatures> PiecesOfWheel;
    engine::Handle<engine::GameObject> wheelParent;
    engine::Template pieceTemplate;
    std::vector<std::string> CustomBackgrounds;
    std::vector<CategoryIcons> categoryIcons;
    std::int32_t turnCost = 0;
    bool controlResultReward = true;
    bool useCustomBackgrounds = false;
    engine::Handle<engine::Button> turnButton;
    engine::Handle<engine::Image> rewardImageHeader;
    engine::Handle<engine::Text> rewardTextHeader;
    engine::Handle<engine::Image> rewardImagePopup;
    engine::Handle<engine::Text> rewardTextPopup;
    engine::Handle<engine::Text> turnCostText;
    std::array<float, 8> sectorsAngles{-90, -135, -180, -225, -270, -315, -360, -45};
    float startAngle = 0;
    float finalAngle = 0;
    float currentLerpRotationTime = 0;
    float maxLerpRotationTime = 5.0f;
    std::int32_t rewardIndex = 0;
    std::int32_t randomChange = 0;
    std::int32_t selectedRewardIndex = 0;
    bool isStarted = false;
    bool firstSpin = true;
    bool rewardSelected = false;
    // The pieces built, in table order.
    std::vector<engine::Handle<PieceObject>> pieces;
    // False when the reward table was refused: the wheel does not turn.
    bool playable = true;

    GameController();
    void CreateWheel();
    void TurnWheel();
    std::int32_t GetRewardIndex();
    // The weighted walk on its own: the piece a draw r picks, or previous when r exceeds every threshold.
    static std::int32_t PickByThresholds(const std::array<int, 8>& chances, int r, std::int32_t previous);
    // What the wallet gets for amount on the piece at index: the position, not the category, decides.
    static std::optional<minigames::WalletShare> PayOf(int index, std::int32_t amount);
    void ClaimTurnCost();
    void GiveAwardByAngle();
    void RewardPopup(int index);
    void ClaimReward() override;
    void ShowHeader(int pieceNo);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool shownBefore_ = false;
    engine::Coroutine TurnRoutine();
};

// The wheel's content: pieces, icons, cost and choice, from its JSON file.
struct Content {
    std::vector<GameController::PieceFeatures> pieces;
    std::vector<GameController::CategoryIcons> icons;
    std::vector<std::string> customBackgrounds;
    std::int32_t turnCost = 0;
    bool controlResultReward = true;
    bool useCustomBackgrounds = false;
};
std::optional<Content> ParseContent(const nlohmann::json& j, std::string& error);

// The root "FortuneWheel" under parent (the daily-wheel panel), hidden.
engine::GameObject* BuildScreen(engine::GameObject* parent, const std::string& contentPath = "minigames/fortune_wheel");

}  // namespace FortuneWheel
