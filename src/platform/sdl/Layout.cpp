/*
 * Converts between output pixels and the fixed canvas, and turns plain values into sizes, a safe
 * area and a renderer choice. Letterbox::Fit sets the scale and offsets that ToCanvas and ToPixels
 * apply in opposite directions. The other functions keep no state and depend only on their
 * arguments.
 */
#include "platform/sdl/Layout.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/Engine.h"

namespace engine::sdl {

Letterbox Letterbox::Fit(int w, int h) {
    Letterbox lb;
    // An empty output keeps scale 1, so ToCanvas never divides by zero here.
    if (w <= 0 || h <= 0) return lb;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The smaller ratio lets both sides fit. An output of 2400x1080 gives min(1.25, 1) = 1, with
    // bars of 240 pixels left and right and none above or below.
    lb.scale = std::min(fw / Screen::kCanvasWidth, fh / Screen::kCanvasHeight);
    lb.offsetX = (fw - Screen::kCanvasWidth * lb.scale) / 2;
    lb.offsetY = (fh - Screen::kCanvasHeight * lb.scale) / 2;
    return lb;
}

Vec2 Letterbox::ToCanvas(float px, float py) const {
    return {(px - offsetX) / scale, Screen::kCanvasHeight - (py - offsetY) / scale};
}

Vec2 Letterbox::ToPixels(Vec2 c) const {
    return {offsetX + c.x * scale, offsetY + (Screen::kCanvasHeight - c.y) * scale};
}

std::optional<std::pair<int, int>> ParseSize(const std::string& s) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto num = [](const char* b, const char* e) -> std::optional<int> {
        int v = 0;
        auto [p, ec] = std::from_chars(b, e, v);
        // Requiring p to reach the end rejects trailing text: "1280x720x2" fails because its
        // second part is "720x2". Overflow and an empty part set ec.
        if (ec != std::errc() || p != e || v < 1 || v > 16384) return std::nullopt;
        return v;
    };
    auto w = num(s.data(), s.data() + x);
    auto h = num(s.data() + x + 1, s.data() + s.size());
    if (!w || !h) return std::nullopt;
    return std::make_pair(*w, *h);
}

Rect SimulatedSafeArea(int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // 2400x1080 is about 2.22:1, so the notch takes 96 pixels and leaves 2304; exactly 2:1 loses
    // nothing.
    if (h > 0 && fw / fh > 2.0f) {
        const float notch = fw * 0.04f;
        return {notch, 0, fw - notch, fh};
    }
    return {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

RendererPlan PlanRenderer(const char* forcedDriver, const char* glSoftware, bool hasRenderNode) {
    const std::string forced = forcedDriver ? forcedDriver : "";
    if (forced == "software") return {false, true, "SDL_RENDER_DRIVER is software"};
    // Tested before the OpenGL variable and the render node, so a named driver overrides both.
    if (!forced.empty()) return {true, true, ""};  // the driver asked for, as SDL reads it
    const std::string soft = glSoftware ? glSoftware : "";
    if (!soft.empty() && soft != "0" && soft != "false") return {false, false, "LIBGL_ALWAYS_SOFTWARE is set"};
    if (!hasRenderNode) return {false, false, "no GPU (no render node in /dev/dri)"};
    return {true, false, ""};
}

bool IsSoftwareOpenGl(const std::string& name) {
    std::string n;
    // The cast matters: tolower is undefined for negative char values other than EOF.
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (n.find(soft) != std::string::npos) return true;
    return false;
}

std::pair<int, int> FitWindow(int w, int h, int maxW, int maxH) {
    if (w <= maxW && h <= maxH) return {w, h};
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // At least one ratio is below 1 here, so this only shrinks: 2400x1080 within 1200x1000 gives
    // 0.5, hence 1200x540. The floor of 1 keeps a very thin side from truncating to zero.
    const float s = std::min(static_cast<float>(maxW) / fw, static_cast<float>(maxH) / fh);
    return {std::max(1, static_cast<int>(fw * s)), std::max(1, static_cast<int>(fh * s))};
}

}  // namespace engine::sdl
