#pragma once
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

// A button that locks itself for msToWait after a press and shows the countdown
// on its label, then "WATCH ADS". It shares the chest's stored moment
// "LastButtonOpen" and pays nothing itself.
class ButtonTimerScript : public engine::Component {
public:
    engine::Handle<engine::Button> chestButton;
    std::uint64_t lastChestOpen = 0;
    float msToWait = 14400000.0f;
    engine::Handle<engine::Text> chestTimer;

    void ButtonClick();
    bool IsChestReady();
    void TimerScript();

    void Start() override;
    void Update() override;

private:
    float SecondsLeft() const;
};
