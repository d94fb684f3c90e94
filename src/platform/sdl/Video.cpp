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

// Where the front layer's copies go at time t, in the rect's unrotated frame:
// it tiles, so two copies a scrolled axis cover the rect.
struct FrontCopies {
    float x[2], y[2];
    int ys;
};
FrontCopies FrontAt(const Motion& m, float t, float w, float h, float unit) {
    const float sway = std::sin(t * 0.5f) * m.sway * unit;
    const float ox = Wrap(m.dx * unit * t + sway, w), oy = Wrap(m.dy * unit * t, h);
    if (m.dy == 0) return {{ox - w, ox}, {0, 0}, 1};
    return {{ox - w, ox}, {oy - h, oy}, 2};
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
    std::optional<CachedTexture> whole;
    const Front* front = FrontOf(th.sprite + "_front", w, h, whole);
    if (!front && !whole) return;

    const FrontCopies at = FrontAt(th.motion, static_cast<float>(VideoTime(v)), p.w, p.h, px(1));
    SDL_Rect bounds{static_cast<int>(p.centre.x - p.w / 2), static_cast<int>(p.centre.y - p.h / 2), w, h}, clip;
    if (!SDL_IntersectRect(&bounds, &clip_, &clip)) return;
    SDL_RenderSetClipRect(r_, &clip);
    for (float x : at.x)
        for (int j = 0; j < at.ys; ++j) {
            if (!front) {
                Blit(whole->tex, nullptr, {x, at.y[j], p.w, p.h}, p, Color::White());
                continue;
            }
            // Its raster is the size drawn: each band lands on the rows it came from.
            for (const Front::Band& b : front->bands)
                Blit(b.tex.get(), nullptr, {x, at.y[j] + static_cast<float>(b.y), p.w, static_cast<float>(b.h)}, p,
                     Color::White());
        }
    SDL_RenderSetClipRect(r_, &clip_);
}

bool Painter::VideoMotion(const Item& it, double from, std::vector<SDL_Rect>& out) {
    const Placement& p = it.p;
    if (!it.video || std::abs(p.angle) > 0.01 || p.flip) return false;
    const Theme th = ThemeOf(it.video->clip);
    const int w = static_cast<int>(std::lround(p.w)), h = static_cast<int>(std::lround(p.h));
    if (!sprites_.Get(VideoBack(it.video->clip), w, h, frames_)) return false;  // a still gradient
    std::optional<CachedTexture> whole;
    const Front* front = FrontOf(th.sprite + "_front", w, h, whole);
    if (!front) return !whole;  // the back alone does not move; else its parts are not known yet
    const std::vector<SDL_Rect>* parts = &front->parts;
    const float unit = box_.scale * p.scaleY;
    const float left = p.centre.x - p.w / 2, top = p.centre.y - p.h / 2;
    const SDL_Rect bounds{static_cast<int>(left), static_cast<int>(top), w, h};
    const auto sx = static_cast<float>(w) / static_cast<float>(std::max(1, front->w)),
               sy = static_cast<float>(h) / static_cast<float>(std::max(1, front->h));
    const std::size_t before = out.size();
    const FrontCopies was = FrontAt(th.motion, static_cast<float>(from), p.w, p.h, unit),
                      now = FrontAt(th.motion, static_cast<float>(it.videoTime), p.w, p.h, unit);
    // A part where a copy was, and where it is: one box while it moved a little.
    const auto place = [&](const SDL_Rect& r, float x, float y) {
        // A pixel or two of room for the rounding of where a copy goes.
        const SDL_Rect moved{static_cast<int>(std::floor(left + x + static_cast<float>(r.x) * sx)) - 2,
                             static_cast<int>(std::floor(top + y + static_cast<float>(r.y) * sy)) - 2,
                             static_cast<int>(std::ceil(static_cast<float>(r.w) * sx)) + 4,
                             static_cast<int>(std::ceil(static_cast<float>(r.h) * sy)) + 4};
        SDL_Rect on{0, 0, 0, 0};
        SDL_IntersectRect(&moved, &bounds, &on);
        return on;
    };
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < now.ys; ++j)
            for (const SDL_Rect& r : *parts) {
                const SDL_Rect a = place(r, was.x[i], was.y[j]), b = place(r, now.x[i], now.y[j]);
                if (SDL_HasIntersection(&a, &b)) {
                    SDL_Rect box;
                    SDL_UnionRect(&a, &b, &box);
                    out.push_back(box);
                    continue;
                }
                if (a.w > 0 && a.h > 0) out.push_back(a);
                if (b.w > 0 && b.h > 0) out.push_back(b);
            }
    videoDamage_.assign(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
    videoDamageFrom_ = from;
    return true;
}

// The front layer's raster read back once, cut into bands of rows that are
// not clear, each cut into runs of columns that are not; the raster is then
// let go.
const Painter::Front* Painter::FrontOf(const std::string& sprite, int w, int h, std::optional<CachedTexture>& whole) {
    whole.reset();
    for (Front& f : fronts_)
        if (f.w == w && f.h == h && f.sprite == sprite) {
            f.seen = frames_;
            return &f;
        }
    whole = sprites_.Get(sprite, w, h, frames_);
    // Missing, or a raster of another size standing in while the size changes.
    if (!whole || !whole->tex || whole->w != w || whole->h != h) return nullptr;
    TexturePtr t(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    SDL_Texture* before = SDL_GetRenderTarget(r_);
    if (!t || SDL_SetRenderTarget(r_, t.get()) != 0) return nullptr;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(whole->tex, &mode);
    SDL_SetTextureBlendMode(whole->tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(whole->tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(whole->tex, 255);
    std::vector<Uint32> px(static_cast<std::size_t>(w) * h);
    const bool read = SDL_RenderCopy(r_, whole->tex, nullptr, nullptr) == 0 &&
                      SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) == 0;
    SDL_SetTextureBlendMode(whole->tex, mode);
    SDL_SetRenderTarget(r_, before);
    SDL_RenderSetClipRect(r_, &clip_);
    t.reset();
    if (!read) return nullptr;

    Front f;
    f.sprite = sprite;
    f.w = w, f.h = h;
    f.seen = frames_;
    // Tiles of 16 pixels; gaps narrower than 4 tiles are kept in a run, as a
    // pass costs more than the few pixels it would leave out.
    constexpr int kTile = 16, kGap = 4;
    const int cols = (w + kTile - 1) / kTile;
    std::vector<char> row(static_cast<std::size_t>(cols));
    std::vector<char> band(static_cast<std::size_t>(cols), 0);
    int bandTop = -1;
    bool made = true;
    auto closeBand = [&](int bottom) {
        for (int c = 0; c < cols;) {
            if (!band[static_cast<std::size_t>(c)]) {
                ++c;
                continue;
            }
            int end = c + 1, gap = 0;
            for (int k = c + 1; k < cols && gap < kGap; ++k) {
                if (band[static_cast<std::size_t>(k)])
                    end = k + 1, gap = 0;
                else
                    ++gap;
            }
            f.parts.push_back({c * kTile, bandTop, std::min(w, end * kTile) - c * kTile, bottom - bandTop});
            c = end;
        }
        Front::Band b{
            TexturePtr(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, bottom - bandTop)),
            bandTop, bottom - bandTop};
        const SDL_Rect rows{0, 0, w, b.h};
        made = made && b.tex &&
               SDL_UpdateTexture(b.tex.get(), &rows, px.data() + static_cast<std::size_t>(bandTop) * w, w * 4) == 0 &&
               SDL_SetTextureBlendMode(b.tex.get(), SDL_BLENDMODE_BLEND) == 0;
        f.bands.push_back(std::move(b));
        std::fill(band.begin(), band.end(), 0);
        bandTop = -1;
    };
    for (int y0 = 0; y0 < h; y0 += kTile) {
        std::fill(row.begin(), row.end(), 0);
        bool any = false;
        for (int y = y0; y < std::min(h, y0 + kTile); ++y) {
            const Uint32* line = px.data() + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x)
                if (line[x] >> 24) row[static_cast<std::size_t>(x / kTile)] = 1, any = true;
        }
        if (!any) {
            if (bandTop >= 0) closeBand(y0);
            continue;
        }
        if (bandTop < 0) bandTop = y0;
        for (int c = 0; c < cols; ++c) band[static_cast<std::size_t>(c)] |= row[static_cast<std::size_t>(c)];
    }
    if (bandTop >= 0) closeBand(h);
    if (!made) return nullptr;  // drawn whole from its raster
    whole.reset();
    sprites_.Forget(sprite, w, h);
    fronts_.push_back(std::move(f));
    return &fronts_.back();
}

std::string Painter::VideoBack(const std::string& clip) { return ThemeOf(clip).sprite + "_back"; }

}  // namespace engine::sdl
