// The theme "videos": each theme's back picture with its transparent front
// layer scrolled over it, driven by the player's time.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/sdl/Painter.h"

namespace engine::sdl {

namespace {

struct Motion {
    float dx, dy;  // canvas units a second, y down
    float sway;    // sideways swing, canvas units
};

struct Theme {
    std::string sprite;  // "Sprites/<name>" of the _back and _front layers
    Motion motion;
    Color top, bottom;  // drawn when the pictures are missing
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Clips name a theme as the game does ("beachTheme") or by its short name ("beach").
Theme ThemeOf(const std::string& clip) {
    const std::string c = Lower(clip);
    if (c.rfind("beach", 0) == 0)
        return {"Sprites/beachTheme", {-18, 0, 0}, Color::FromHex(0x3FA9E8FF), Color::FromHex(0xF2C879FF)};
    if (c.rfind("aqua", 0) == 0 || c.rfind("underwater", 0) == 0)
        return {"Sprites/aquaTheme", {0, -24, 30}, Color::FromHex(0x0B6FA8FF), Color::FromHex(0x022B4FFF)};
    if (c.rfind("christmas", 0) == 0)
        return {"Sprites/ChristmasTheme", {8, 36, 20}, Color::FromHex(0x0E1A40FF), Color::FromHex(0x3A2F6BFF)};
    return {"Sprites/" + clip, {-12, 0, 0}, Color::FromHex(0x2B2F3AFF), Color::FromHex(0x14161CFF)};
}

float Wrap(float v, float span) {
    const float r = std::fmod(v, span);
    return r < 0 ? r + span : r;
}

}  // namespace

SDL_Texture* Painter::Gradient(const std::string& clip, Color top, Color bottom) {
    auto& slot = gradients_[clip];
    if (slot) return slot.get();
    constexpr int kSteps = 256;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, kSteps, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    auto b = [](float v) { return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < kSteps; ++y) {
        const Color c = Color::Lerp(top, bottom, static_cast<float>(y) / static_cast<float>(kSteps - 1));
        static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4)] = (b(c.a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
    }
    slot.reset(SDL_CreateTextureFromSurface(r_, s.get()));
    if (slot) SDL_SetTextureScaleMode(slot.get(), SDL_ScaleModeLinear);
    return slot.get();
}

double Painter::VideoTime(const VideoPlayer& v) { return std::floor(v.time * kVideoSteps) / kVideoSteps; }

void Painter::DrawVideo(const VideoPlayer& v, const Placement& p) {
    const Theme th = ThemeOf(v.clip);
    const auto px = [&](float canvasUnits) { return canvasUnits * box_.scale * p.scaleY; };
    const int w = static_cast<int>(std::lround(p.w)), h = static_cast<int>(std::lround(p.h));
    const auto back = sprites_.Get(VideoBack(v.clip), w, h, frames_);
    if (!back) {  // the sprite cache said which picture is missing
        if (SDL_Texture* g = Gradient(v.clip, th.top, th.bottom)) Blit(g, nullptr, {0, 0, p.w, p.h}, p, Color::White());
        return;
    }
    Blit(back->tex, nullptr, {0, 0, p.w, p.h}, p, Color::White());
    const auto front = sprites_.Get(th.sprite + "_front", w, h, frames_);
    if (!front) return;

    // The front layer tiles, so two copies a scrolled axis cover the rect.
    const float t = static_cast<float>(VideoTime(v));
    const float sway = std::sin(t * 0.5f) * px(th.motion.sway);
    const float ox = Wrap(px(th.motion.dx) * t + sway, p.w), oy = Wrap(px(th.motion.dy) * t, p.h);
    SDL_Rect bounds{static_cast<int>(p.centre.x - p.w / 2), static_cast<int>(p.centre.y - p.h / 2), w, h}, clip;
    if (!SDL_IntersectRect(&bounds, &clip_, &clip)) return;
    SDL_RenderSetClipRect(r_, &clip);
    for (float x : {ox - p.w, ox})
        for (float y : {oy - p.h, oy}) {
            if (th.motion.dy == 0 && y != oy) continue;
            Blit(front->tex, nullptr, {x, th.motion.dy == 0 ? 0 : y, p.w, p.h}, p, Color::White());
        }
    SDL_RenderSetClipRect(r_, &clip_);
}

std::string Painter::VideoBack(const std::string& clip) { return ThemeOf(clip).sprite + "_back"; }

}  // namespace engine::sdl
