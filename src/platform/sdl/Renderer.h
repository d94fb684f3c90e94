#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"

// What the SDL renderers show beyond IRenderer: cache counters for tests and
// benchmarks, and a PNG reader so tests can look at screenshots.
namespace engine::sdl {

struct RenderStats {
    long long framesDrawn = 0;
    long long texturesCreated = 0;  // sprite rasters and text textures made so far
    int texturesCached = 0;         // held right now
    long long layersBuilt = 0;      // cached layers drawn anew so far
    int layersHeld = 0;
    int layersOpaque = 0;          // of those held, copied without blending
    std::size_t textureBytes = 0;  // of the pictures and labels held
    std::size_t layerBytes = 0;    // of the cached layers and the background frame held
};

class CanvasRenderer : public IRenderer {
public:
    virtual RenderStats Stats() const = 0;
    // Equal for two frames exactly when they would show the same picture.
    virtual std::uint64_t Signature() const = 0;
};

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA, row by row from the top
    Color At(int x, int y) const { return Color::FromHex(pixels[static_cast<size_t>(y) * width + x]); }
};
// Reads a PNG (or anything SDL_image reads); nullopt when it cannot.
std::optional<RgbaImage> ReadImage(const std::string& path);

// True when one colour covers nearly the whole picture (a screen that drew
// nothing, or only a backdrop): the share of its commonest colour is at least
// `share`.
bool LooksBlank(const RgbaImage& img, double share = 0.97);

}  // namespace engine::sdl
