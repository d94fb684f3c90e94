#pragma once
#include <cstdint>
#include <functional>

#include "core/PokerHands.h"
#include "platform/GameObject.h"

// The round controller of a table scene: credits, the bet, the round flags,
// and the turn of the control bar's input into rounds. Lives with its scene.
class GameManager : public engine::Component {
public:
    std::int64_t startingCredits = 0;
    bool isGameReadyToStart = false;
    bool isGameStarting = false;
    bool isGameWaitingForHold = false;
    bool isGameRedealing = false;
    bool shouldResetCurrentBet = false;

    static engine::Handle<GameManager> _instance;
    static std::int64_t _credits;  // hundredths of a cash unit
    static std::int32_t _currentBet;

    static GameManager* Instance() { return _instance.get(); }
    static std::int64_t Credits() { return _credits; }
    static void Credits(std::int64_t value);
    static std::int32_t CurrentBet() { return _currentBet; }
    static void CurrentBet(std::int32_t value);

    // The player's hand value for a poker payout (ObjectReferences.playerHand);
    // installed by the poker hand, NOTHING while it is absent.
    static inline std::function<PokerHands::Hands()> playerHandValue;
    // Asks the ad service for a banner before a deal; installed by the ad service.
    static inline std::function<void()> requestBanner;

    void AddWinAmount(std::int64_t value);
    void MarkGameReady() { isGameReadyToStart = true; }
    bool IsGameRunning() const { return isGameReadyToStart; }
    void StartGame();
    void Redeal();
    void AssignHandMultipliers();
    std::int32_t GetIndexForWiningHand(PokerHands::Hands hand) const;

    void OnGameReadyToStart();
    void OnGameStart();
    void OnGameWaitingForHold();
    void OnGameEnd();
    void OnGamePayout();
    void OnDealAnimComplete();
    void OnPayoutAnimComplete();
    void OnHoldButtonPressed(std::int32_t index);
    void OnAddBetOneButtonPressed();
    void OnAddBetMaxButtonPressed();
    void OnDealButtonPressed();
    void onClearBetTapped();

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // The selected coin value, from the table presentation's picker when there is one.
    static float SelectedCoinValue();
    // The stake of a paid round in hundredths, every card in play, in the float
    // arithmetic the deal check and the charge both use.
    static float StakeOf(float coin, std::int32_t bet, int cards) {
        return coin * 100.0f * static_cast<float>(bet) * static_cast<float>(cards);
    }
};
