#pragma once
#include "platform/GameObject.h"

// Breathes its object's scale around 1, so a still screen shows it is alive.
class Pulse : public engine::Component {
public:
    float amplitude = 0.03f;  // of the scale
    float period = 1.6f;      // seconds
    float phase = 0;          // seconds
    void Update() override;
};
