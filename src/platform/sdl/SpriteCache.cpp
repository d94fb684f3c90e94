#include "platform/sdl/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/sdl/RasterMaker.h"
#include "platform/sdl/SvgSize.h"

namespace engine::sdl {

namespace {
constexpr long long kKeepFrames = 180;  // about three seconds unused
// A size that holds this many frames has settled (a breath stays on one size
// for fewer at its turns).
constexpr long long kSettleFrames = 12;
constexpr int kMaxRaster = 4096;
constexpr int kProbe = 512;

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n &&
           std::equal(s.end() - n, s.end(), suffix, [](char a, char b) { return std::tolower(a) == b; });
}
// Scaled to width or to height (the other 0), aspect kept.
SurfacePtr RasteriseSvgInto(const std::string& bytes, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SurfacePtr s(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return s;
}
std::string KeyOf(const std::string& sprite, int w, int h) {
    return sprite + '@' + std::to_string(w) + 'x' + std::to_string(h);
}
}  // namespace

bool TextureStore::Has(const std::string& key) const { return entries_.count(key) > 0; }

CachedTexture* TextureStore::Find(const std::string& key, long long frame) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastUsed = frame;
    return &it->second.view;
}

CachedTexture TextureStore::Put(const std::string& key, SurfacePtr surface, SDL_Renderer* r, long long frame,
                                int padX) {
    if (!surface) return {};
    // In the canvas's own format: a copy between formats takes the software
    // renderer's slow converting blitters, several times a plain copy.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        if (SurfacePtr argb{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0)})
            surface = std::move(argb);
    const bool opaque = Opaque(surface.get());
    return Put(key, std::move(surface), opaque, r, frame, padX);
}

CachedTexture TextureStore::Put(const std::string& key, SurfacePtr surface, bool opaque, SDL_Renderer* r,
                                long long frame, int padX) {
    if (!surface) return {};
    TexturePtr t(SDL_CreateTextureFromSurface(r, surface.get()));
    if (!t) {
        Log::Warning(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
        return {};
    }
    // An opaque picture is copied, not blended: the software renderer's
    // blending costs several times a copy on every pixel.
    SDL_SetTextureBlendMode(t.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return Adopt(key, std::move(t), surface->w, surface->h, frame, padX);
}

CachedTexture TextureStore::Adopt(const std::string& key, TexturePtr t, int w, int h, long long frame, int padX) {
    if (!t) return {};
    ++created_;
    Entry e;
    e.view = {t.get(), w, h, padX, created_};
    e.owner = std::move(t);
    e.lastUsed = frame;
    auto& slot = entries_[key];
    if (slot.owner) bytes_ -= static_cast<std::size_t>(slot.view.w) * slot.view.h * 4;
    slot = std::move(e);
    bytes_ += static_cast<std::size_t>(slot.view.w) * slot.view.h * 4;
    const CachedTexture view = slot.view;
    // Over budget: the least recently used go, never one drawn this frame.
    while (bytes_ > kBudgetBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < frame &&
                (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == entries_.end()) break;
        bytes_ -= static_cast<std::size_t>(oldest->second.view.w) * oldest->second.view.h * 4;
        entries_.erase(oldest);
    }
    return view;
}

void TextureStore::Evict(long long frame, long long inUseSince) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        const long long used = it->second.lastUsed;
        if (frame - used > kKeepFrames && used < inUseSince) {
            bytes_ -= static_cast<std::size_t>(it->second.view.w) * it->second.view.h * 4;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureStore::Erase(const std::string& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    bytes_ -= static_cast<std::size_t>(it->second.view.w) * it->second.view.h * 4;
    entries_.erase(it);
}

void SpriteCache::Forget(const std::string& sprite, int w, int h) { store_.Erase(KeyOf(sprite, w, h)); }

const SpriteCache::Info& SpriteCache::Lookup(const std::string& sprite) {
    if (auto it = info_.find(sprite); it != info_.end()) return it->second;
    Info& info = info_[sprite];
    info.file = Assets::Resolve(sprite);
    if (info.file.empty()) {
        Log::Warning("Renderer: sprite not found: " + sprite);
        return info;
    }
    info.svg = EndsWith(info.file, ".svg");
    SurfacePtr natural;
    if (info.svg) {
        std::ifstream in(info.file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        info.bytes = ss.str();
        // Only the aspect is needed here, and the root element declares it:
        // nothing is rasterised before the sprite is drawn.
        if (const auto size = DeclaredSvgSize(info.bytes)) {
            const double s = kProbe / std::max(size->width, size->height);
            info.w = std::max(1, static_cast<int>(std::lround(size->width * s)));
            info.h = std::max(1, static_cast<int>(std::lround(size->height * s)));
            info.aw = size->width;
            info.ah = size->height;
            info.ok = true;
            return info;
        }
        // Else a probe fitted into a small box, never the SVG's declared size,
        // which a broken file may make gigapixels large. A one-pixel-wide pass
        // tells which side is the long one; the probe fits that side.
        SurfacePtr rough = RasteriseSvgInto(info.bytes, 1, 0);
        if (rough)
            natural = rough->h <= rough->w ? RasteriseSvgInto(info.bytes, kProbe, 0)
                                           : RasteriseSvgInto(info.bytes, 0, kProbe);
    } else {
        natural.reset(IMG_Load(info.file.c_str()));
    }
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        Log::Warning("Renderer: cannot read sprite " + sprite + ": " + IMG_GetError());
        return info;
    }
    info.w = natural->w;
    info.h = natural->h;
    info.aw = natural->w;
    info.ah = natural->h;
    info.ok = true;
    return info;
}

SpriteCache::Size SpriteCache::RasterSize(const Info& info, int pxW, int pxH, bool fit) {
    double tw = std::max(pxW, 1), th = std::max(pxH, 1);
    if (fit) {
        const double s = std::min(tw / info.aw, th / info.ah);
        tw = info.aw * s, th = info.ah * s;
    }
    // Held to the limit, its shape kept.
    const double limit = std::min(1.0, kMaxRaster / std::max(tw, th));
    return {std::max(1, static_cast<int>(std::lround(tw * limit))),
            std::max(1, static_cast<int>(std::lround(th * limit)))};
}

// Other sizes asked for within the last few frames: the sprite is animating.
bool SpriteCache::Resizing(const Info& info, Size size, long long frame) {
    for (const auto& z : info.sizes)
        if (!z.standIn && (z.w != size.w || z.h != size.h) && frame - z.asked <= kSettleFrames) return true;
    return false;
}

void SpriteCache::MakeAhead(const std::vector<Wanted>& wanted, long long frame) {
    ahead_.clear();
    std::vector<RasterJob> jobs;
    std::vector<std::string> keys;
    for (const Wanted& want : wanted) {
        const Info& info = Lookup(*want.sprite);
        if (!info.ok || !info.svg) continue;
        const Size size = RasterSize(info, want.w, want.h, want.fit);
        std::string key = KeyOf(*want.sprite, size.w, size.h);
        // A sprite changing size is left to Get, which may draw a larger raster instead.
        if (store_.Has(key) || Resizing(info, size, frame) || std::find(keys.begin(), keys.end(), key) != keys.end())
            continue;
        RasterJob job;
        job.svg = &info.bytes;
        job.aw = info.aw, job.ah = info.ah;
        job.w = size.w, job.h = size.h;
        jobs.push_back(std::move(job));
        keys.push_back(std::move(key));
    }
    if (jobs.empty()) return;
    RasterMaker::Make(jobs);
    for (std::size_t i = 0; i < jobs.size(); ++i) ahead_[keys[i]] = std::move(jobs[i]);
}

std::optional<CachedTexture> SpriteCache::Get(const std::string& sprite, int pxW, int pxH, long long frame, bool fit) {
    Lookup(sprite);
    Info& info = info_[sprite];
    if (!info.ok) return std::nullopt;
    if (!info.svg) {
        const std::string key = sprite + "@file";
        if (auto* hit = store_.Find(key, frame)) return *hit;
        SurfacePtr surface(IMG_Load(info.file.c_str()));
        CachedTexture t = store_.Put(key, std::move(surface), r_, frame);
        if (!t.tex) return std::nullopt;
        return t;
    }
    const Size size = RasterSize(info, pxW, pxH, fit);
    const int w = size.w, h = size.h;
    if (auto* hit = store_.Find(KeyOf(sprite, w, h), frame)) return *hit;

    // While other sizes were asked for within the last few frames the sprite
    // is animating (a breath, a bounce): a raster at least as large is scaled
    // instead of rasterising one a frame. Once its size holds, it is
    // rasterised exactly.
    const bool resizing = Resizing(info, size, frame);
    for (auto it = info.sizes.begin(); it != info.sizes.end();)
        it = frame - it->asked > kKeepFrames ? info.sizes.erase(it) : std::next(it);
    const auto self = std::find_if(info.sizes.begin(), info.sizes.end(),
                                   [&](const Info::Size& z) { return !z.standIn && z.w == w && z.h == h; });
    if (self == info.sizes.end())
        info.sizes.push_back({w, h, frame, false});
    else
        self->asked = frame;
    int rw = w, rh = h;
    if (resizing) {
        Info::Size* bestSize = nullptr;
        const CachedTexture* best = nullptr;
        for (auto& sz : info.sizes)
            if (sz.w >= w && sz.h >= h)
                if (auto* t = store_.Find(KeyOf(sprite, sz.w, sz.h), frame);
                    t && (!best || t->w * t->h < best->w * best->h))
                    best = t, bestSize = &sz;
        if (best) {
            if (bestSize->standIn) bestSize->asked = frame;  // in use
            return *best;
        }
        // Room to grow: the next frames of a growing sprite fit in it too.
        rw = std::min(kMaxRaster, static_cast<int>(std::lround(w * 1.25)));
        rh = std::min(kMaxRaster, static_cast<int>(std::lround(h * 1.25)));
    }
    const std::string key = KeyOf(sprite, rw, rh);
    if (auto* hit = store_.Find(key, frame)) return *hit;
    RasterJob made;
    if (auto ahead = ahead_.find(key); ahead != ahead_.end()) {
        made = std::move(ahead->second);
        ahead_.erase(ahead);
    } else {
        made.svg = &info.bytes;
        made.aw = info.aw, made.ah = info.ah;
        made.w = rw, made.h = rh;
        RasterMaker::Make(made);
    }
    if (!made.surface) {  // declared well but does not rasterise: said once, then a placeholder
        Log::Warning("Renderer: cannot read sprite " + sprite + ": " + made.error);
        info.ok = false;
        return std::nullopt;
    }
    if (rw != w || rh != h) info.sizes.push_back({rw, rh, frame, true});
    CachedTexture t = store_.Put(key, std::move(made.surface), made.opaque, r_, frame);
    if (!t.tex) return std::nullopt;
    return t;
}

std::optional<CachedTexture> SpriteCache::Tinted(const CachedTexture& base, SDL_Color tint, long long frame) {
    if (!base.tex) return std::nullopt;
    char key[64];
    std::snprintf(key, sizeof key, "#tint %lld %02x%02x%02x%02x", base.id, tint.r, tint.g, tint.b, tint.a);
    if (auto* hit = store_.Find(key, frame)) return *hit;
    if (tintsAsked_.size() > 512)
        for (auto it = tintsAsked_.begin(); it != tintsAsked_.end();)
            it = frame - it->second > kKeepFrames ? tintsAsked_.erase(it) : std::next(it);
    const auto asked = tintsAsked_.try_emplace(key, frame).first;
    if (asked->second == frame) return std::nullopt;
    tintsAsked_.erase(asked);

    // Drawn by the renderer itself, so the colours are what its modulation gives.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(base.tex, &mode);
    TexturePtr t(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, base.w, base.h));
    SDL_Texture* before = SDL_GetRenderTarget(r_);
    if (!t || SDL_SetRenderTarget(r_, t.get()) != 0) return std::nullopt;
    SDL_Rect clip;
    const bool clipped = SDL_RenderIsClipEnabled(r_);
    SDL_RenderGetClipRect(r_, &clip);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetTextureBlendMode(base.tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(base.tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(base.tex, tint.a);
    const bool drawn = SDL_RenderCopy(r_, base.tex, nullptr, nullptr) == 0;
    SDL_SetTextureBlendMode(base.tex, mode);
    SDL_SetRenderTarget(r_, before);
    SDL_RenderSetClipRect(r_, clipped ? &clip : nullptr);
    if (!drawn) return std::nullopt;
    SDL_SetTextureBlendMode(t.get(),
                            mode == SDL_BLENDMODE_NONE && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return store_.Adopt(key, std::move(t), base.w, base.h, frame);
}

}  // namespace engine::sdl
