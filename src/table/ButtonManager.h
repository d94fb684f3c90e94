#pragma once
#include <functional>

#include "platform/GameObject.h"

class MyButton;

// The control bar of the table scene: each operation is bound to one button.
// Most play the tap sound and raise an input channel for the round controller;
// quick pick, erase and the deal button also reach the keno table.
class ButtonManager : public engine::Component {
public:
    bool buttonPressed = false;
    engine::Handle<MyButton> startButton;

    // Shows an interstitial ad; installed by the ad service, nothing while it is absent.
    static inline std::function<void()> showAdInterstial;

    void OnCard1HoldPressed();
    void OnCard2HoldPressed();
    void OnCard3HoldPressed();
    void OnCard4HoldPressed();
    void OnCard5HoldPressed();
    void OnBetOnePressed();
    void OnBetMaxPressed();
    void OnBetCleared();
    void OnDealPressed(bool forceSkip = false);
    void OnQuickPickPressed();
    void OnErasePressed();
    void onLobbyPressed();
    // In parentheses, so a test framework's TEST macro does not swallow the name.
    void(TEST)();
};
