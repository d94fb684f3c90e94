#pragma once
// Internal: fonts and rendered label textures, cached by (text, style, scale).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Widgets.h"
#include "platform/sdl/RichText.h"
#include "platform/sdl/SdlCommon.h"
#include "platform/sdl/SpriteCache.h"

namespace engine::sdl {

// DejaVu Sans from the system font package, or the file of the setting
// "fontPath"; each face is opened from memory at each pixel size asked for.
class FontSet {
public:
    TTF_Font* Get(bool bold, bool italic, int px);
    // Closes every open size once more than `keep` are open (animated sizes
    // would pile up); call only between layouts, which hold the fonts.
    void Trim(std::size_t keep);

private:
    struct Face {
        std::shared_ptr<const std::string> bytes;  // shared when one file serves several faces
        int style = TTF_STYLE_NORMAL;              // synthesised when the file lacks the face
        bool loaded = false;
    };
    const Face& Load(int face);
    bool customRead_ = false;
    std::shared_ptr<const std::string> custom_;
    Face faces_[4];  // regular, bold, italic, bold italic
    struct Open {
        std::shared_ptr<const std::string> bytes;  // what the font reads from, so it outlives it
        FontPtr font;
        TTF_Font* get() const { return font.get(); }
    };
    std::map<std::pair<int, int>, Open> open_;
};

// A laid-out label: lines of words and spaces in their fonts and colours.
namespace text {
struct Piece {
    std::string text;
    TTF_Font* font = nullptr;
    SDL_Color color{};
    int w = 0;
    bool space = false;
};
struct Line {
    std::vector<Piece> pieces;
    int w = 0, ascent = 0, descent = 0, skip = 0;
    int Height() const { return std::max(skip, ascent + descent); }
    int ContentWidth() const {  // without trailing spaces
        int cut = w;
        for (auto it = pieces.rbegin(); it != pieces.rend() && it->space; ++it) cut -= it->w;
        return cut;
    }
};
}  // namespace text

class TextCache {
public:
    explicit TextCache(SDL_Renderer* r) : r_(r) {}
    // The label drawn at `scale` output pixels per canvas unit into a box of
    // boxW x boxH of those pixels (wrapped at boxW; 0: only at line breaks),
    // lines aligned by the label's anchor. nullopt when there is nothing to draw.
    // While the label's scale changes from frame to frame the texture may be a
    // larger one, to be drawn at its `scale`.
    // `units`: the box in canvas units, which an animated scale leaves as it is.
    std::optional<CachedTexture> Get(const Text& t, float scale, int boxW, int boxH, long long frame, Vec2 units);
    TextureStore& store() { return store_; }
    const TextureStore& store() const { return store_; }

private:
    struct Layout {
        std::vector<text::Line> lines;
        int width = 0, height = 0, maxPx = 1;
    };
    Layout LayOut(const std::vector<TextRun>& runs, bool bold, float baseSize, float scale, int wrapPx);
    SurfacePtr Render(const Text& t, float scale, int boxW, int boxH, int& padX);
    // The scales each label was asked at lately, and the raster of each.
    struct Label {
        struct Scale {
            float scale;
            long long asked;  // the frame it was last asked for (or, made to stand in, used)
            std::string key;  // of its raster in the store
            bool standIn;     // a larger raster made for an animation, not a scale asked for
        };
        std::vector<Scale> scales;
    };
    SDL_Renderer* r_;
    FontSet fonts_;
    TextureStore store_;
    std::map<std::string, Label> labels_;
    long long gets_ = 0;
};

}  // namespace engine::sdl
