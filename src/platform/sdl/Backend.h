#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Engine.h"

// The SDL2 backend: the only place that includes SDL headers.
namespace engine::sdl {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Amber Draw";
    // The size is a phone's screen: Screen reports it with a simulated safe
    // area, and the window shows it scaled down when the display is smaller.
    bool simulateScreen = false;
};

// Draws the object tree into an off-screen software surface of the reference
// canvas, so screenshots work with no display. nullptr when SDL cannot start.
// Still objects are cached in layers unless `layers` is false (to compare).
std::unique_ptr<IRenderer> CreateOffscreenRenderer(int width = 1920, int height = 1080, bool layers = true);

// Opens the window and runs the main loop until the player quits; boot() is
// called once the window and audio are up. Returns the process exit status
// (1 with a message when there is no display).
int RunWindow(const WindowOptions& options, const std::function<void()>& boot);

}  // namespace engine::sdl
