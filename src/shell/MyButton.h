#pragma once
#include "platform/Engine.h"
#include "platform/GameObject.h"

// The deal button's long press: held for 1.25 s it starts keno auto-play.
class MyButton : public engine::Component {
public:
    static constexpr double kLongPressSeconds = 1.25;
    bool buttonPressed = false;

    bool WantsPointer() const override { return true; }
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void CheckForLongPress();
};
