#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "minigames/MiniGameController.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace TreasureHunt {

// Shuffled treasure boxes opened one by one, each for a key and a price in gems.
class GameController : public minigames::MiniGameController {
public:
    enum class RewardEnum : std::int32_t {
        None = 0,
        Gold = 1,
        Energy = 2,
        Life = 3,
        Gem1 = 4,
        Gem2 = 5,
        Gem3 = 6,
        Gem4 = 7,
        Money = 8,
        Cash = 9,
        Gems = 10
    };

    struct MultiDimensionalRewards {
        RewardEnum rewardType = RewardEnum::None;
        std::string icon;
        std::string confetiIcon;
        std::int32_t rewardAmount = 0;
        std::int32_t lootboxId = -1;
    };

    // What assets/minigames/treasure_hunt.json holds.
    struct Content {
        std::vector<MultiDimensionalRewards> rewards;
        std::int32_t keyCount = 0;
    };
    static constexpr int kBoxes = 9;
    static constexpr const char* kContentPath = "minigames/treasure_hunt";
    static std::optional<Content> ParseContent(const nlohmann::json& doc, std::string& error);
    // Reads the asset; a missing or broken one is logged as an error and gives nothing.
    static std::optional<Content> LoadContent(const std::string& assetPath = kContentPath);

    static const char* Name(RewardEnum e);

    // Fisher-Yates with the game's shared generator, so seeded runs replay.
    static void Shuffle(std::vector<std::int32_t>& array);

    // One line of the results: a category's total and the table index whose icon it shows.
    struct ResultLine {
        RewardEnum type;
        std::int32_t index;
        std::int32_t total;
    };
    // The categories the hunt collects, in the order of the results' lines.
    static constexpr RewardEnum kCollected[8] = {RewardEnum::Gold,  RewardEnum::Energy, RewardEnum::Gem1,
                                                 RewardEnum::Gem2,  RewardEnum::Gem3,   RewardEnum::Gem4,
                                                 RewardEnum::Money, RewardEnum::Life};
    // The results' lines for the prizes opened, in opening order.
    static std::vector<ResultLine> Collect(const std::vector<MultiDimensionalRewards>& rewards,
                                           const std::vector<std::int32_t>& selectedRewardIds);

    static engine::Handle<GameController> _ins;
    static GameController* ins() { return _ins.get(); }

    std::vector<MultiDimensionalRewards> LootboxRewards;
    engine::Template lootboxTemplate;
    std::vector<engine::Handle<engine::GameObject>> lootboxContainers;
    std::int32_t keyCount = 0;
    engine::Handle<engine::GameObject> popupParent;
    // The results' lines, made by the frame's line builder.
    engine::Handle<engine::GameObject> keyObject;
    engine::Handle<engine::GameObject> noMoreKeyLabel, noMoreKeyText;
    engine::Handle<engine::Text> keyCountText;
    engine::Handle<engine::Text> priceText;  // the price of the next box
    std::vector<std::int32_t> selectedRewardIds;
    std::vector<std::int32_t> LootboxIndex;
    std::int32_t openedLootboxCount = 0;
    std::int32_t collectedGold = 0, collectedEnergy = 0, collectedGem1 = 0, collectedGem2 = 0, collectedGem3 = 0,
                 collectedGem4 = 0, collectedLife = 0, collectedMoney = 0;
    std::int32_t goldIndex = 0, energyIndex = 0, gem1Index = 0, gem2Index = 0, gem3Index = 0, gem4Index = 0,
                 moneyIndex = 0, lifeIndex = 0;

    void SpawnLootboxes();
    void SetLootboxIndexes();
    void SetRewardPositions();
    void LootboxSelected(std::int32_t index);
    void SetAnimationFalse();
    void AddKey();
    engine::Coroutine RewardResults();
    void CreateRewardItem(std::int32_t index, std::int32_t count);
    void ClaimRewards();
    void ClaimReward() override { ClaimRewards(); }
    void ResetGame();

    // True from the opening that used the last key until the claim.
    bool HuntOver() const { return huntOver_; }
    bool IsOpened(std::int32_t position) const;

    GameController();
    void Awake() override;
    void Start() override;

    void Apply(const Content& content);

private:
    void ShowKeys();
    void ShowNoKeyNotice(bool on);
    void TurnKey(bool used);
    std::vector<bool> opened_;
    std::vector<engine::Handle<engine::GameObject>> boxes_;
    bool huntOver_ = false;
    std::int32_t* Collected(RewardEnum type);
    std::int32_t* IndexOf(RewardEnum type);
};

}  // namespace TreasureHunt
