/*
 * Scales its object by a sine of game time; a period of zero or less is skipped.
 */
#include "shell/Pulse.h"

#include <cmath>

#include "platform/Engine.h"

void Pulse::Update() {
    if (period <= 0) return;
    const double t = (engine::Time::time + phase) / period;
    const float s = 1.0f + amplitude * static_cast<float>(std::sin(t * 2 * 3.14159265358979));
    transform().localScale = {s, s};
}
