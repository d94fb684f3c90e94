#pragma once
#include <cstdint>
#include <string>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

class Alert;

// The lobby screen. This holds the labels, controls and operations that the
// wallet, the coin picker and the message-box callers use; the lobby work
// completes the rest of the component.
class LobbyManager : public engine::Component {
public:
    engine::Handle<engine::GameObject> store;
    engine::Handle<engine::GameObject> coinsSelection;
    engine::Handle<engine::Text> coinsText;
    engine::Handle<engine::Text> betText;
    engine::Handle<engine::Text> creditsText;
    engine::Handle<Alert> alertInstance;
    std::int32_t coinIndex = 0;
    engine::Handle<engine::Text> spinTime;
    engine::Handle<engine::Text> dailyTime;
    engine::Handle<engine::Button> spinButton;
    engine::Handle<engine::Button> dailyBonusButton;
    engine::Handle<engine::Text> hudGems;
    engine::Handle<engine::Button> SoundsButton;
    std::string soundsOn;   // icon shown while sound is muted
    std::string soundsOff;  // icon shown while sound is enabled

    void UpdateCoinsText();
    void UpdateGemsText();
    void UpdateBetText(const std::string& text);
    void UpdateCreditsText(const std::string& text);
    void StoreAction(int index);
    void ShowAlert(const std::string& text);
};
