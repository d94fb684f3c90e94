#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Readouts.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

class Alert;

// The lobby screen: the wallet's readouts, the way to the keno tables, the two
// pages, and the doors to the store, the coin picker, the daily bonus, the prize
// wheels and the ads. It registers itself with the chest timer, where the
// readouts and the services find it.
class LobbyManager : public engine::Component, public ReadoutScreen {
public:
    engine::Handle<engine::GameObject> store;
    engine::Handle<engine::GameObject> coinsSelection;
    engine::Handle<engine::Text> rewardText;
    engine::Handle<engine::Button> bonusButton;
    engine::Handle<engine::Text> coinsText;
    engine::Handle<engine::Text> betText;
    engine::Handle<engine::Text> creditsText;
    engine::Handle<Alert> alertInstance;
    std::int32_t coinIndex = 0;
    engine::Handle<engine::Button> freeCoins;
    engine::Handle<engine::GameObject> spinWheel;
    engine::Handle<engine::GameObject> dailyBonus;
    engine::Handle<engine::Text> spinTime;
    engine::Handle<engine::Text> dailyTime;
    engine::Handle<engine::Button> spinButton;
    engine::Handle<engine::Button> dailyBonusButton;
    engine::Handle<engine::HorizontalLayoutGroup> layoutGroup;
    std::vector<engine::Handle<engine::GameObject>> lobby1;
    std::vector<engine::Handle<engine::GameObject>> lobby2;
    engine::Handle<engine::GameObject> homeButton;
    bool isMainLobby = true;
    // Entry n - 1 is the screen of mini-game button n; an empty entry is a game
    // still to come, and its button only says so.
    std::vector<engine::Template> miniGamesCanvasList;
    engine::Handle<engine::GameObject> canvasObject;
    std::int32_t currentCanvasIndex = 0;
    engine::Handle<engine::Text> hudGems;
    float waitTime = 1.0f;
    float timer = 0;
    engine::Handle<engine::Button> SoundsButton;
    std::string soundsOn;   // icon shown while sound is muted
    std::string soundsOff;  // icon shown while sound is enabled

    engine::Handle<engine::GameObject> settingsPanel;
    // Asks whether to quit; opened by the back key when nothing else is open.
    engine::Handle<engine::GameObject> quitPopup;

    // Names of the mini-games behind the buttons, for the "coming" message.
    std::vector<std::string> miniGameNames;

    void UpdateCoinsText();
    void UpdateGemsText();
    void UpdateBetText(const std::string& text);
    void UpdateCreditsText(const std::string& text);
    void LobbyBannerAction(int index);
    void VideoAction();
    void InterstitialAction();
    // The FREE COINS button: its wait starts again only when a video is shown.
    void FreeCoinsAction();
    void OfferwallAction();
    void StoreAction(int index);
    void SettingsAction();
    void BonusAction();
    void ShowAlert(const std::string& text);
    void showCoinsSelection();
    void DisableFreeCoins();
    void ShowDailyCoins();
    void DisableDailyBonus();
    void ShowSpinWheel();
    void ShowSpinner();
    void DisableSpinWheel();
    void ShowMiniLobby();
    void HideMiniLobby();
    void MiniGameButtonAction(int buttonIndex);
    void ChangeSoundState();
    // The back key with no popup open: home from the mini-games' page, else the quit question.
    void BackAction();
    void QuitAction();
    void HideQuitPopup();

    void Start() override;
    void Update() override;
    // The wallet's figures are drawn again every frame, so the bar never lags a change.
    void LateUpdate() override;

    // What the wallet and the services show, while this lobby is the registered one.
    void ShowCash() override { UpdateCoinsText(); }
    void ShowGems() override { UpdateGemsText(); }
    void ShowBet(const std::string& bet, const std::string& credits) override {
        UpdateBetText(bet);
        UpdateCreditsText(credits);
    }
    void ShowMessage(const std::string& text) override { ShowAlert(text); }
    void OpenStore() override { StoreAction(0); }
    void ShowSoundSwitch(bool soundOn) override;
    void ShowCoinIndex(int index) override { coinIndex = index; }
    void HideFreeCoins() override { DisableFreeCoins(); }

private:
    void ResetStrip();
    // The prize wheel's and the daily bonus's countdowns and buttons, from the wallet.
    void RefreshCountdowns();
};
