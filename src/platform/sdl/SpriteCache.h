#pragma once
// Internal: sprite textures by (sprite, raster size). SVG is rasterised at the
// size it is drawn at; other pictures are loaded once at their own size.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/sdl/SdlCommon.h"

namespace engine::sdl {

struct CachedTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int padX = 0;  // blank columns on each side (text keeps room for overhangs)
};

// Entries not used for a while are dropped, so animated sizes do not pile up.
class TextureStore {
public:
    CachedTexture* Find(const std::string& key, long long frame);
    CachedTexture Put(const std::string& key, SurfacePtr surface, SDL_Renderer* r, long long frame, int padX = 0);
    void Evict(long long frame);
    long long created() const { return created_; }
    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        TexturePtr owner;
        CachedTexture view;
        long long lastUsed = 0;
    };
    std::map<std::string, Entry> entries_;
    long long created_ = 0;
};

class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* r) : r_(r) {}
    // A texture good for drawing the sprite at about pxW x pxH; nullopt when
    // the sprite is missing or unreadable (said once in the log).
    std::optional<CachedTexture> Get(const std::string& sprite, int pxW, int pxH, long long frame);
    TextureStore& store() { return store_; }
    const TextureStore& store() const { return store_; }

private:
    struct Info {
        bool ok = false;
        bool svg = false;
        std::string file;
        std::string bytes;  // SVG source, kept to re-rasterise without the disk
        int w = 0, h = 0;   // natural size
    };
    const Info& Lookup(const std::string& sprite);
    SDL_Renderer* r_;
    std::map<std::string, Info> info_;
    TextureStore store_;
};

}  // namespace engine::sdl
