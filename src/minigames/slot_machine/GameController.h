#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "minigames/MiniGameController.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace SlotMachine {

class Column;

// Three reels; three equal symbols pay that symbol's prize in coins or diamonds.
class GameController : public minigames::MiniGameController {
public:
    enum class RewardEnum : std::int32_t { None = 0, Coin = 1, Diamond = 2 };

    struct MultiDimensionalArray {
        RewardEnum rewardCategory = RewardEnum::None;
        std::int32_t rewardValue = 0;
        std::int32_t rewardChance = 0;
        std::string slotIcon;
    };

    // One row of the pay list.
    struct RewarTable {
        std::array<engine::Handle<engine::Image>, 3> rewardImages;
        engine::Handle<engine::Text> rewardText;
        engine::Handle<engine::Image> rewardCurrencyIcon;
    };

    // What assets/minigames/slot_machine.json holds.
    struct Content {
        std::vector<MultiDimensionalArray> symbols;
        std::int32_t pullCost = 0;
        std::int32_t chanceRatio = 0;
        bool showRewardListTable = true;
        struct Reel {
            std::int32_t minShiftCount = 0, maxShiftCount = 1;
        };
        std::array<Reel, 3> reels;
        std::string rewardIconGold, rewardIconDiamond, rewardTextureGold, rewardTextureDiamond;
    };
    static constexpr const char* kContentPath = "minigames/slot_machine";
    // The parsed content, or nothing with the reason in error.
    static std::optional<Content> ParseContent(const nlohmann::json& doc, std::string& error);
    // Reads the asset; a missing or broken one is logged as an error and gives nothing.
    static std::optional<Content> LoadContent(const std::string& assetPath = kContentPath);

    static const char* Name(RewardEnum e);

    // The certain win's symbol for the threshold draw r: the first whose
    // threshold reaches r; nothing when r exceeds them all.
    static std::optional<std::int32_t> ChooseSymbol(const std::vector<MultiDimensionalArray>& symbols, std::int32_t r);

    static engine::Handle<GameController> _ins;
    static GameController* ins() { return _ins.get(); }

    std::vector<MultiDimensionalArray> SlotTypes;  // empty when the content was refused: the machine does not play
    bool showRewardListTable = true;
    engine::Handle<engine::GameObject> rewardTablePanel;
    std::vector<RewarTable> RewardListTable;
    std::int32_t pullCost = 0;
    std::int32_t chanceRatio = 0;
    std::array<engine::Handle<Column>, 3> rows;
    std::string rewardIconGold, rewardIconDiamond;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::Text> rewardTextPopup;
    engine::Handle<engine::Image> rewardImagePopup;
    engine::Handle<engine::Button> pullButton, pullHandle;
    std::string rewardTextureGold, rewardTextureDiamond;
    std::string coinString = "totalCoin", diamondString = "totalDiamond";
    std::int32_t nextSlotIndex = 0;
    static constexpr float seconds = 0.5f;
    bool rewardSelected = false;
    bool nextSlotSelected = false;
    bool gameStarted = false;

    // The lever's moving parts.
    engine::Handle<engine::GameObject> leverArm, leverKnob;

    bool NextSlotSelected() const { return nextSlotSelected; }
    std::int32_t NextSlotIndex() const { return nextSlotIndex; }
    std::int32_t SymbolCount() const { return static_cast<std::int32_t>(SlotTypes.size()); }

    void RewardTableSettings();
    void CheckResults();
    void SelectReward();
    void SpinSlots();
    engine::Coroutine RewardPopup(std::int32_t rewardIndex);
    void ActivatePullButtons();
    void ClaimReward() override;
    void GiveReward();
    void UpdatePlayerProgress() { UpdateRewardAmount(); }
    std::int32_t currentCoin() { return Total(minigames::Category::Coin); }
    std::int32_t currentDiamond() { return Total(minigames::Category::Diamond); }

    // Sounds of the reels, from the reels.
    void ReelTick();
    void ReelStopped();

    GameController();
    void Awake() override;
    void Update() override;

    // Applies the content: symbols, prices, odds, the reels' ranges and their pictures.
    void Apply(const Content& content);

private:
    void PullLever();
};

}  // namespace SlotMachine
