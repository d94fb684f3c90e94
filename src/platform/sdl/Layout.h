#pragma once
#include <optional>
#include <string>

#include "platform/Math.h"

// Pure geometry of the backend: where the reference canvas sits in a window,
// and the screen a --size option simulates. No SDL here, so tests use it as is.
namespace engine::sdl {

// The 1920x1080 canvas scaled to fit an output of w x h pixels, centred, with
// bars on the two sides that are too long.
struct Letterbox {
    float scale = 1, offsetX = 0, offsetY = 0;
    static Letterbox Fit(int outputWidth, int outputHeight);
    // Output pixel (y down) to canvas units (y up).
    Vec2 ToCanvas(float px, float py) const;
    // Canvas units (y up) to output pixels (y down).
    Vec2 ToPixels(Vec2 canvas) const;
};

// Parses "WxH" (both 1..16384); nullopt when it is not that.
std::optional<std::pair<int, int>> ParseSize(const std::string& s);

// The safe area (screen pixels, y up) of a simulated phone screen: wide screens
// (aspect above 2:1) lose a notch strip of 4% of the width at the left.
Rect SimulatedSafeArea(int width, int height);

// The largest window of the screen's aspect that fits inside maxW x maxH
// (the screen itself when it fits).
std::pair<int, int> FitWindow(int width, int height, int maxW, int maxH);

}  // namespace engine::sdl
