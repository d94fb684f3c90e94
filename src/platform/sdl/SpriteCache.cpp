#include "platform/sdl/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace engine::sdl {

namespace {
constexpr long long kKeepFrames = 180;  // about three seconds unused
constexpr int kMaxRaster = 4096;
constexpr int kProbe = 512;

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && std::equal(s.end() - n, s.end(), suffix, [](char a, char b) { return std::tolower(a) == b; });
}
// Scaled to width or to height (the other 0), aspect kept.
SurfacePtr RasteriseSvgInto(const std::string& bytes, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SurfacePtr s(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return s;
}
SurfacePtr RasteriseSvg(const std::string& bytes, int width) { return RasteriseSvgInto(bytes, width, 0); }
}  // namespace

CachedTexture* TextureStore::Find(const std::string& key, long long frame) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastUsed = frame;
    return &it->second.view;
}

CachedTexture TextureStore::Put(const std::string& key, SurfacePtr surface, SDL_Renderer* r, long long frame, int padX) {
    if (!surface) return {};
    TexturePtr t(SDL_CreateTextureFromSurface(r, surface.get()));
    if (!t) {
        Log::Warning(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    ++created_;
    Entry e;
    e.view = {t.get(), surface->w, surface->h, padX};
    e.owner = std::move(t);
    e.lastUsed = frame;
    auto& slot = entries_[key];
    slot = std::move(e);
    return slot.view;
}

void TextureStore::Evict(long long frame) {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = frame - it->second.lastUsed > kKeepFrames ? entries_.erase(it) : std::next(it);
}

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
        // Only the aspect is needed here: a probe fitted into a small box, never the
        // SVG's declared size, which a broken file may make gigapixels large.
        // A one-pixel-wide pass tells which side is the long one; the probe fits that side.
        SurfacePtr rough = RasteriseSvgInto(info.bytes, 1, 0);
        if (rough) natural = rough->h <= rough->w ? RasteriseSvgInto(info.bytes, kProbe, 0) : RasteriseSvgInto(info.bytes, 0, kProbe);
    } else {
        natural.reset(IMG_Load(info.file.c_str()));
    }
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        Log::Warning("Renderer: cannot read sprite " + sprite + ": " + IMG_GetError());
        return info;
    }
    info.w = natural->w;
    info.h = natural->h;
    info.ok = true;
    return info;
}

std::optional<CachedTexture> SpriteCache::Get(const std::string& sprite, int pxW, int pxH, long long frame) {
    const Info& info = Lookup(sprite);
    if (!info.ok) return std::nullopt;
    // Raster pictures have one size; SVG gets the smallest raster of its own
    // aspect that covers the drawn rect, so scaling only ever shrinks it.
    int rw = 0;
    if (info.svg) {
        const double s = std::max(static_cast<double>(std::max(pxW, 1)) / info.w, static_cast<double>(std::max(pxH, 1)) / info.h);
        rw = std::clamp(static_cast<int>(std::ceil(info.w * s - 1e-3)), 1, kMaxRaster);
        // A tall picture is held to the limit by its height as well.
        rw = std::max(1, std::min(rw, static_cast<int>(static_cast<double>(kMaxRaster) * info.w / info.h)));
    }
    const std::string key = sprite + '@' + std::to_string(rw);
    if (auto* hit = store_.Find(key, frame)) return *hit;
    SurfacePtr surface;
    if (info.svg)
        surface = RasteriseSvg(info.bytes, rw);
    else
        surface.reset(IMG_Load(info.file.c_str()));
    CachedTexture t = store_.Put(key, std::move(surface), r_, frame);
    if (!t.tex) return std::nullopt;
    return t;
}

}  // namespace engine::sdl
