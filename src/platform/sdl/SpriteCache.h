#pragma once
// Internal: sprite textures by (sprite, raster size). SVG is rasterised at the
// size it is drawn at; other pictures are loaded once at their own size.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/RasterMaker.h"
#include "platform/sdl/SdlCommon.h"

namespace engine::sdl {

struct CachedTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int padX = 0;      // blank columns on each side (text keeps room for overhangs)
    long long id = 0;  // which raster, as its store counts them
    float scale = 1;   // drawn at w x h times this
};

// Entries not used for a while are dropped, so animated sizes do not pile up,
// and past a budget of bytes the least recently used go first.
class TextureStore {
public:
    CachedTexture* Find(const std::string& key, long long frame);
    bool Has(const std::string& key) const;
    CachedTexture Put(const std::string& key, SurfacePtr surface, SDL_Renderer* r, long long frame, int padX = 0);
    // A surface already in the canvas's format whose opacity is known.
    CachedTexture Put(const std::string& key, SurfacePtr surface, bool opaque, SDL_Renderer* r, long long frame,
                      int padX = 0);
    // A texture made otherwise, held like the rest.
    CachedTexture Adopt(const std::string& key, TexturePtr t, int w, int h, long long frame, int padX = 0);
    // Drops entries unused for a while, but none used at or after `inUseSince`
    // (what the picture on show is made of).
    void Evict(long long frame, long long inUseSince);
    void Erase(const std::string& key);
    long long created() const { return created_; }
    int size() const { return static_cast<int>(entries_.size()); }
    std::size_t bytes() const { return bytes_; }
    static constexpr std::size_t kBudgetBytes = std::size_t{64} << 20;

private:
    struct Entry {
        TexturePtr owner;
        CachedTexture view;
        long long lastUsed = 0;
    };
    std::map<std::string, Entry> entries_;
    long long created_ = 0;
    std::size_t bytes_ = 0;
};

class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* r) : r_(r) {}
    // A texture for drawing the sprite at pxW x pxH (fitted into it, its aspect
    // kept, with `fit`): an SVG is rasterised at exactly that size, so it is
    // copied, not scaled, each frame. While a sprite changes size from frame
    // to frame, a raster at least as large is scaled instead of rasterising one
    // a frame. Other pictures have their own size. nullopt when the sprite is
    // missing or unreadable (said once in the log).
    std::optional<CachedTexture> Get(const std::string& sprite, int pxW, int pxH, long long frame, bool fit = false);
    // The pictures a frame is about to ask for: those not made yet are made
    // together (several threads share them where there are), for the Get
    // that follows in the same frame. A sprite changing size is left to Get.
    struct Wanted {
        const std::string* sprite;  // alive until MakeAhead returns
        int w = 0, h = 0;
        bool fit = false;
    };
    void MakeAhead(const std::vector<Wanted>& wanted, long long frame);
    // The raster with a colour and alpha of its own multiplied in once, so the
    // software renderer copies it with its fast blitters instead of modulating
    // every pixel every frame. Made only for a tint asked again on a later
    // frame (a fade changes it every frame); nullopt until then.
    std::optional<CachedTexture> Tinted(const CachedTexture& base, SDL_Color tint, long long frame);
    // Lets go of the sprite's raster at that size (its pixels are kept in another form).
    void Forget(const std::string& sprite, int w, int h);
    TextureStore& store() { return store_; }
    const TextureStore& store() const { return store_; }

private:
    struct Info {
        bool ok = false;
        bool svg = false;
        std::string file;
        std::string bytes;      // SVG source, kept to re-rasterise without the disk
        int w = 0, h = 0;       // natural size, its longer side 512
        double aw = 0, ah = 0;  // the shape as declared, unrounded
        struct Size {
            int w, h;
            long long asked;  // the frame it was last asked for (or, made to stand in, used)
            bool standIn;     // a larger raster made for an animation, not a size asked for
        };
        std::vector<Size> sizes;  // rasters made or asked for lately
    };
    struct Size {
        int w, h;
    };
    const Info& Lookup(const std::string& sprite);
    static Size RasterSize(const Info& info, int pxW, int pxH, bool fit);
    static bool Resizing(const Info& info, Size size, long long frame);
    SDL_Renderer* r_;
    std::map<std::string, RasterJob> ahead_;  // made by MakeAhead, by key, until Get takes them
    std::map<std::string, Info> info_;
    std::map<std::string, long long> tintsAsked_;  // key of a tinted raster, the frame it was first asked for
    TextureStore store_;
};

}  // namespace engine::sdl
