#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Widgets.h"

namespace engine::sdl {

namespace {
constexpr float kPi = 3.14159265358979f;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// FNV-1a over the bytes of each value.
void Mix(std::uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
}
template <class T>
void Mix(std::uint64_t& h, const T& v) {
    Mix(h, &v, sizeof v);
}
void Mix(std::uint64_t& h, const std::string& s) {
    Mix(h, s.size());
    Mix(h, s.data(), s.size());
}
void Mix(std::uint64_t& h, Color c) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    Mix(h, v, sizeof v);
}
}  // namespace

Painter::Painter(SDL_Renderer* r) : r_(r), sprites_(r), texts_(r) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) {
        SDL_FillRect(s.get(), nullptr, 0xffffffff);
        white_.reset(SDL_CreateTextureFromSurface(r_, s.get()));
        if (white_) SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
    }
}

RenderStats Painter::Stats() const {
    RenderStats st;
    st.framesDrawn = frames_;
    st.texturesCreated = sprites_.store().created() + texts_.store().created();
    st.texturesCached = sprites_.store().size() + texts_.store().size();
    return st;
}

void Painter::Draw() {
    ++frames_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    box_ = Letterbox::Fit(w, h);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    // Nothing spills into the bars.
    const SDL_Rect canvas = canvasClip_ = SDL_Rect{static_cast<int>(std::lround(box_.offsetX)), static_cast<int>(std::lround(box_.offsetY)),
                          static_cast<int>(std::lround(Screen::kCanvasWidth * box_.scale)),
                          static_cast<int>(std::lround(Screen::kCanvasHeight * box_.scale))};
    SDL_RenderSetClipRect(r_, &canvas);
    SDL_SetRenderDrawColor(r_, 18, 22, 28, 255);
    SDL_RenderFillRect(r_, &canvas);
    for (GameObject* root : Engine::AllRoots()) DrawObject(*root);
    if (Physics2D::drawColliders) DrawColliders();
    SDL_RenderSetClipRect(r_, nullptr);
    sprites_.store().Evict(frames_);
    texts_.store().Evict(frames_);
}

void Painter::DrawColliders() {
    for (const auto& o : Physics2D::ColliderOutlines()) {
        std::vector<SDL_FPoint> pts;
        for (Vec2 p : o.points) {
            const Vec2 px = box_.ToPixels(p);
            pts.push_back({px.x, px.y});
        }
        if (pts.empty()) continue;
        pts.push_back(pts.front());
        if (o.trigger)
            SDL_SetRenderDrawColor(r_, 255, 60, 220, 255);
        else
            SDL_SetRenderDrawColor(r_, 60, 255, 90, 255);
        SDL_RenderDrawLinesF(r_, pts.data(), static_cast<int>(pts.size()));
    }
}

bool Painter::Place(const GameObject& g, Placement& p) const {
    const Affine m = g.WorldMatrix();
    const Vec2 size = g.RectSize();
    const Vec2 pivot = g.transform.pivot;
    const Vec2 centre = m.Apply({size.x * (0.5f - pivot.x), size.y * (0.5f - pivot.y)});
    p.scaleX = std::hypot(m.a, m.b);
    p.scaleY = std::hypot(m.c, m.d);
    p.flip = m.a * m.d - m.b * m.c < 0;
    p.w = size.x * p.scaleX * box_.scale;
    p.h = size.y * p.scaleY * box_.scale;
    if (!(p.w >= 0.5f && p.h >= 0.5f) || !std::isfinite(p.w) || !std::isfinite(p.h)) return false;
    const Vec2 c = box_.ToPixels(centre);
    p.centre = {c.x, c.y};
    // Canvas turns counter-clockwise with y up; SDL turns clockwise with y down.
    p.angle = -std::atan2(m.b, m.a) * 180.0 / kPi;
    return std::isfinite(c.x) && std::isfinite(c.y);
}

void Painter::DrawObject(const GameObject& g) {
    if (!g.activeSelf() || g.destroyed()) return;
    const Image* img = nullptr;
    const Text* text = nullptr;
    const VideoPlayer* video = nullptr;
    for (const auto& c : g.components()) {
        if (!c->enabled()) continue;
        if (auto* i = dynamic_cast<const Image*>(c.get())) img = i;
        else if (auto* t = dynamic_cast<const Text*>(c.get())) text = t;
        else if (auto* v = dynamic_cast<const VideoPlayer*>(c.get())) video = v;
    }
    if (img || text || video) {
        Placement p;
        if (Place(g, p)) {
            if (img) DrawImage(g, *img, p);
            if (video) DrawVideo(*video, p);
            if (text) DrawText(*text, p);
        }
    }
    for (const auto& child : g.children()) DrawObject(*child);
}

std::uint64_t Painter::Signature() const {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    int w = 0, ht = 0;
    SDL_GetRendererOutputSize(r_, &w, &ht);
    Mix(h, w);
    Mix(h, ht);
    for (GameObject* root : Engine::AllRoots()) HashObject(*root, h);
    return h;
}

// Follows DrawObject and hashes what each drawing call reads.
void Painter::HashObject(const GameObject& g, std::uint64_t& h) const {
    if (!g.activeSelf() || g.destroyed()) return;
    Mix(h, &g);
    for (const auto& c : g.components()) {
        if (!c->enabled()) continue;
        if (auto* i = dynamic_cast<const Image*>(c.get())) {
            Mix(h, i->sprite);
            Mix(h, i->color);
            Mix(h, i->fillAmount);
            Mix(h, i->preserveAspect);
            if (auto* b = g.GetComponent<Button>()) Mix(h, b->StateTint());
        } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
            Mix(h, t->text);
            Mix(h, t->color);
            Mix(h, t->fontSize);
            Mix(h, t->alignment);
            Mix(h, t->richText);
            Mix(h, t->bold);
        } else if (auto* v = dynamic_cast<const VideoPlayer*>(c.get())) {
            Mix(h, v->clip);
            Mix(h, VideoTime(*v));
        } else {
            continue;
        }
        const Affine m = g.WorldMatrix();
        const float geo[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        Mix(h, geo, sizeof geo);
        Mix(h, g.RectSize());
        Mix(h, g.transform.pivot);
    }
    Mix(h, g.children().size());
    for (const auto& child : g.children()) HashObject(*child, h);
}

void Painter::Blit(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& part, const Placement& p, Color tint) {
    if (!tex || tint.a <= 0) return;
    SDL_FRect dst{p.centre.x - p.w / 2 + part.x, p.centre.y - p.h / 2 + part.y, part.w, part.h};
    SDL_SetTextureColorMod(tex, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(tex, Byte(tint.a));
    if (std::abs(p.angle) > 0.01 || p.flip) {
        const SDL_FPoint pivot{p.centre.x - dst.x, p.centre.y - dst.y};
        SDL_RenderCopyExF(r_, tex, src, &dst, p.angle, &pivot, p.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    // Upright and about the texture's own size: a plain copy on whole pixels,
    // which stays sharp and is much cheaper for the software renderer.
    int tw = 0, th = 0;
    if (src) tw = src->w, th = src->h;
    else SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (std::abs(dst.w - tw) < 0.75f && std::abs(dst.h - th) < 0.75f)
        dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(tw), static_cast<float>(th)};
    SDL_RenderCopyF(r_, tex, src, &dst);
}

void Painter::FillPart(const SDL_FRect& part, const Placement& p, Color c) {
    if (std::abs(p.angle) > 0.01) {
        Blit(white_.get(), nullptr, part, p, c);
        return;
    }
    // Upright fills skip texturing: a stretched copy costs the software renderer dearly.
    const SDL_FRect dst{p.centre.x - p.w / 2 + part.x, p.centre.y - p.h / 2 + part.y, part.w, part.h};
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderFillRectF(r_, &dst);
}

void Painter::DrawPlaceholder(const Placement& p, float alpha) {
    const float border = std::max(1.0f, std::min(p.w, p.h) * 0.06f);
    FillPart({0, 0, p.w, p.h}, p, {0.35f, 0.36f, 0.40f, alpha});
    FillPart({border, border, p.w - 2 * border, p.h - 2 * border}, p, {0.62f, 0.63f, 0.66f, alpha});
}

void Painter::DrawImage(const GameObject& g, const Image& img, const Placement& p) {
    Color tint = img.color;
    if (auto* b = g.GetComponent<Button>()) tint = Times(tint, b->StateTint());
    const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (tint.a <= 0 || fill <= 0) return;
    if (img.sprite.empty()) {
        FillPart({0, 0, p.w * fill, p.h}, p, tint);
        return;
    }
    const auto tex = sprites_.Get(img.sprite, static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)), frames_);
    if (!tex) {
        DrawPlaceholder(p, tint.a);
        return;
    }
    SDL_FRect area{0, 0, p.w, p.h};
    if (img.preserveAspect) {
        const float s = std::min(p.w / tex->w, p.h / tex->h);
        area = {(p.w - tex->w * s) / 2, (p.h - tex->h * s) / 2, tex->w * s, tex->h * s};
    }
    const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tex->w * fill))), tex->h};
    area.w *= fill;
    Blit(tex->tex, &src, area, p, tint);
}

void Painter::DrawText(const Text& t, const Placement& p) {
    if (t.color.a <= 0 || p.scaleY <= 0) return;
    const float scale = box_.scale * p.scaleY;  // raster scale; a wider x scale stretches
    const float stretch = p.scaleX / p.scaleY;
    const int boxW = static_cast<int>(std::floor(p.w / stretch)), boxH = static_cast<int>(std::floor(p.h));
    const auto tex = texts_.Get(t, scale, boxW, boxH, frames_);
    if (!tex) return;
    const float tw = tex->w * stretch, th = static_cast<float>(tex->h), pad = tex->padX * stretch;
    float x = 0, y = 0;
    switch (t.alignment) {
        case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: x = -pad; break;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: x = p.w - tw + pad; break;
        default: x = (p.w - tw) / 2; break;
    }
    switch (t.alignment) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: y = 0; break;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: y = p.h - th; break;
        default: y = (p.h - th) / 2; break;
    }
    Blit(tex->tex, nullptr, {x, y, tw, th}, p, {1, 1, 1, t.color.a});
}

SurfacePtr Painter::ReadBack() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) return nullptr;
    return s;
}

bool Painter::SavePng(SDL_Surface* s, const std::string& path) const {
    if (!s) return false;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (IMG_SavePNG(s, path.c_str()) != 0) {
        Log::Error("Renderer: cannot write the screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
