#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

// The table presentation: the credit and cash readouts, the bet label, the coin
// picker, the store panel and the message box, and the pieces of the poker round.
class UIManager : public engine::Component {
public:
    // Poker pieces (sprites are asset paths).
    std::vector<engine::Handle<engine::Image>> cardDisplays;
    std::vector<engine::Handle<engine::Image>> payoutDisplays;
    std::vector<engine::Handle<engine::Text>> heldDisplays;
    engine::Handle<engine::Text> handText;
    engine::Handle<engine::Text> gameName;
    engine::Handle<engine::Text> winText;
    engine::Handle<engine::Text> betText;
    // Shared readouts.
    engine::Handle<engine::Text> creditText;
    engine::Handle<engine::Text> cashText;
    engine::Handle<engine::GameObject> gameOverObject;
    std::vector<std::string> clubSprites, diamondSprites, heartSprites, spadeSprites;
    std::string cardBackSprite;
    std::string jokerSprite;
    engine::Color payoutHighlightColor{1, 0, 0, 1};
    engine::Color payoutNormalColor{0, 0, 1, 1};
    float animSpeedMultiplier = 5;
    static engine::Handle<UIManager> _instance;
    std::string payTableImage;
    std::vector<engine::Handle<engine::Image>> payoutBorders;
    engine::Handle<engine::GameObject> coinsSelection;
    engine::Handle<engine::GameObject> alert;
    engine::Handle<engine::GameObject> store;
    engine::Handle<engine::Text> selectedBetText;

    static UIManager* Instance() { return _instance.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnBetPlaced(std::int64_t oldVal, std::int64_t newVal);
    void OnCurrentBetValueChanged(std::int64_t oldVal, std::int64_t newVal);
    void UpdateCreditText(std::int64_t newVal);
    void RefreshScores();
    void ShowCoins();
    void ShowStore();
    void ShowAlert(const std::string& text);
    void UpdateBetText(const std::string& text);
    void UpdateCreditsText(const std::string& text);
    // Value of the selected denomination, from the picker in coinsSelection.
    float CoinValue() const;

    // ---- poker round (handlers registered with the readouts) ----
    void OnGameStart();
    void OnGameEnd();
    void OnCardHeld(std::int32_t index);
    void OnStartAnimatePayout(std::int64_t oldVal, std::int64_t newVal);
};

// The table presentation's object "UIManager" under parent, with creditText,
// cashText, selectedBetText, the picker coinsSelection, the message box alert
// and the store panel (store; an empty hidden "store" when none is given).
engine::GameObject* BuildTablePresentation(engine::GameObject* parent, engine::GameObject* store = nullptr);
