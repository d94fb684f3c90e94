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

// Which renderer a window asks for. A GPU renderer where there may be a GPU;
// where there is none (no render node), or OpenGL is forced to software, SDL's
// software renderer drawing into the window's own framebuffer: OpenGL there
// would be a software rasteriser again, at a cost of cores and memory.
struct RendererPlan {
    bool tryGpu = true;
    bool forced = false;  // the player named a driver: take what it gives
    std::string reason;   // why not, when not
};
// forcedDriver: $SDL_RENDER_DRIVER; glSoftware: $LIBGL_ALWAYS_SOFTWARE (either
// may be null); hasRenderNode: a /dev/dri/renderD* exists (Linux).
RendererPlan PlanRenderer(const char* forcedDriver, const char* glSoftware, bool hasRenderNode);
// True for the names OpenGL gives its software rasterisers (llvmpipe, softpipe,
// swrast, "Software Rasterizer"): a GPU renderer on them is no GPU at all.
bool IsSoftwareOpenGl(const std::string& glRendererName);

// The largest window of the screen's aspect that fits inside maxW x maxH
// (the screen itself when it fits).
std::pair<int, int> FitWindow(int width, int height, int maxW, int maxH);

}  // namespace engine::sdl
