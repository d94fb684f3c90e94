#pragma once
// Internal: fonts and rendered label textures, cached by (text, style, scale).
#include <map>
#include <optional>
#include <string>

#include "platform/Widgets.h"
#include "platform/sdl/SdlCommon.h"
#include "platform/sdl/SpriteCache.h"

namespace engine::sdl {

// DejaVu Sans from the system font package, or the file of the setting
// "fontPath"; each face is opened from memory at each pixel size asked for.
class FontSet {
public:
    TTF_Font* Get(bool bold, bool italic, int px);

private:
    struct Face {
        std::string bytes;
        int style = TTF_STYLE_NORMAL;  // synthesised when the file lacks the face
    };
    void Resolve();
    bool resolved_ = false;
    Face faces_[4];  // regular, bold, italic, bold italic
    std::map<std::pair<int, int>, FontPtr> open_;
};

class TextCache {
public:
    explicit TextCache(SDL_Renderer* r) : r_(r) {}
    // The label drawn at `scale` output pixels per canvas unit, wrapped at
    // wrapPx (0: only at line breaks), lines aligned by the label's anchor.
    // nullopt when there is nothing to draw.
    std::optional<CachedTexture> Get(const Text& t, float scale, int wrapPx, long long frame);
    TextureStore& store() { return store_; }
    const TextureStore& store() const { return store_; }

private:
    SurfacePtr Render(const Text& t, float scale, int wrapPx, int& padX);
    SDL_Renderer* r_;
    FontSet fonts_;
    TextureStore store_;
};

}  // namespace engine::sdl
