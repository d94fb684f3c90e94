#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Card.h"
#include "core/PokerHands.h"
#include "core/Readouts.h"
#include "platform/Coroutine.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

// The table presentation: the credit and cash readouts, the bet label, the coin
// picker, the store panel and the message box, and the pieces of the poker round.
class UIManager : public engine::Component, public ReadoutScreen {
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

    // What the wallet and the services show while the table is up.
    void ShowCash() override { RefreshScores(); }
    void ShowBet(const std::string& bet, const std::string& credits) override {
        UpdateBetText(bet);
        UpdateCreditsText(credits);
    }
    void ShowMessage(const std::string& text) override { ShowAlert(text); }
    void OpenStore() override { ShowStore(); }
    std::optional<float> PlayedCoinValue() const override { return CoinValue(); }

    // ---- poker round (handlers registered with the readouts) ----
    void OnGameStart();
    void OnGameEnd();
    void HidePostgameElements();
    void OnCardHeld(std::int32_t index);
    void OnStartAnimatePayout(std::int64_t oldVal, std::int64_t newVal);
    // Called by the player hand once its cards are dealt; shows nothing itself,
    // so a table that deals cards overrides it (the keno table does not).
    virtual void UpdateCards(std::span<const std::optional<Card>> cards, std::span<const bool> willUpdatePosition);
    // Turns the cards whose entry is true, one after another; returns the sequence.
    engine::CoroutineId AnimateCardDealing(std::span<const std::optional<Card>> cards,
                                           std::span<const bool> willUpdatePosition);
    void UpdateHandText(PokerHands::Hands handValue);
    // Titles the table after the wallet's variant and names its paytable picture.
    std::string GetPathForPaytable();

    // The face of card under the table's variant, or empty (logged) when none fits.
    std::optional<std::string> CardFace(const Card& card) const;
    // "ROYAL FLUSH", ...; empty for NOTHING and values outside the list.
    static std::string_view HandText(PokerHands::Hands handValue);

private:
    engine::Coroutine UpdateHeldDisplayAtEndOfFrame(std::int32_t index);
    engine::Coroutine AnimatePayout(std::int64_t oldVal, std::int64_t newVal);
    engine::Coroutine DealingSequence(std::vector<std::optional<Card>> cards, std::vector<bool> willUpdatePosition);
    engine::Image* CardDisplay(std::size_t i) const;
};

// Fills a presentation's fields with its pieces under its object: the readouts
// creditText, cashText, selectedBetText, the picker coinsSelection, the message
// box alert, the store panel (an empty hidden "store" when none is given), and
// the poker pieces in "pokerTable", hidden until a poker round shows it.
void WireTablePresentation(UIManager* ui, engine::GameObject* store);

// The table presentation's object "UIManager" under parent. UI is UIManager
// or a table's own kind of it.
template <class UI = UIManager>
engine::GameObject* BuildTablePresentation(engine::GameObject* parent, engine::GameObject* store = nullptr) {
    // One batch, so Awake sees the wired fields (it fills the picker).
    engine::Engine::BeginBatch();
    auto* root = engine::GameObject::Create("UIManager", parent);
    WireTablePresentation(root->AddComponent<UI>(), store);
    engine::Engine::EndBatch();
    return root;
}
